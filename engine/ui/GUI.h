// The immediate-mode diagnostic pass: components draw labels and pictures from OnGUI, in screen
// pixels with the origin at the top-left, and what they draw goes on top of the interface for this
// frame only. Outside OnGUI the calls are dropped.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UIDrawCommand.h"

namespace engine {

struct GUIStyle {
    float fontSize = 24;
    bool bold = false;
    Color color = Color::White();
};

class GUI {
public:
    static void Label(Rect position, const std::string& text, const GUIStyle& style = {});
    // Scaled to fit inside `position` at the picture's aspect ratio.
    static void DrawTexture(Rect position, const Ref<Texture>& texture, bool alphaBlend = true);

    // Runs every component's OnGUI and returns what they drew.
    static std::vector<UIDrawCommand> RunPass();

private:
    static inline std::vector<UIDrawCommand>* commands_ = nullptr;
};

}  // namespace engine
