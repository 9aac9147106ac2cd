// The interface pass: draws the interface draw list over whatever the cameras left in the target,
// with alpha blending, in list order.
#pragma once

#include <vector>

#include "engine/graphics/RenderTexture.h"
#include "engine/ui/UIDrawCommand.h"

namespace engine {

class UIRenderer {
public:
    // Into `target` (none: the screen). Needs a GL context. A command whose material fails to
    // draw is skipped after one logged error per message.
    static void Render(const std::vector<UIDrawCommand>& commands, Texture* target);
    // Builds the draw list of the active scene, runs the OnGUI pass over it and renders both.
    static void RenderScene(Texture* target);
    // Drops the cached default material (tests, after the GL context changes).
    static void Reset();
};

}  // namespace engine
