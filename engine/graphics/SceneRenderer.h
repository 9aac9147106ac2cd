// The render stage of a frame: every enabled camera in depth order, or a black screen without one,
// then the interface over them.
// A camera that fails to draw (a shader that does not compile) is logged once and skipped, so a
// broken asset does not stop the app.
// The frame is drawn into a texture of the screen's size that is then copied to the screen. Its
// calls are recorded first: when they would draw just what that texture holds, nothing is drawn
// and nothing presented; when only calls reading _Time would change it, only the pixels those
// cover are drawn again.
#pragma once

#include <functional>

#include "engine/graphics/RenderTexture.h"

namespace engine {

class Texture;

class SceneRenderer {
public:
    enum class Drawn { Nothing, Part, Whole };

    // What this frame drew: nothing (the screen already shows it; present nothing), the part
    // that changes with time, or the whole frame.
    static Drawn RenderFrame();
    static Drawn lastFrame() { return last_; }
    // What the screen shows since the last frame drawn; none before the first.
    static const Ref<RenderTexture>& frameTexture() { return frame_; }
    // The next frame is drawn whole: the window was exposed or resized, or its context is new.
    static void Invalidate() { invalidated_ = true; }

    // Draws the interface over what the cameras left in `target` (none: the screen). The
    // interface's renderer installs it; without one nothing is drawn over the cameras.
    using InterfacePass = std::function<void(Texture* target)>;
    static void SetInterfacePass(InterfacePass pass) { interfacePass_ = std::move(pass); }
    static void RenderInterface(Texture* target) {
        if (interfacePass_) interfacePass_(target);
    }

    // Forgets the frame texture and what it showed (tests, a new context).
    static void Reset();

private:
    static void DrawCameras();

    static inline InterfacePass interfacePass_;
    static inline Ref<RenderTexture> frame_;
    static inline uint64_t shownHash_ = 0;
    static inline bool invalidated_ = true;
    static inline Drawn last_ = Drawn::Nothing;
};

}  // namespace engine
