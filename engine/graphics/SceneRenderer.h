// The render stage of a frame: every enabled camera in depth order, or a black screen without one,
// then the interface over them.
// A camera that fails to draw (a shader that does not compile) is logged once and skipped, so a
// broken asset does not stop the app.
// The frame is drawn into a texture of the screen's size that is then copied to the screen. Its
// calls are recorded first: when they would draw just what that texture holds, nothing is drawn
// and nothing presented; when they differ from the frame shown only in some draws, only the pixels
// those may change are drawn again: where calls reading _Time draw, and where a draw changed (the
// whole quad, or the part of it a region upload or its material's declared change reaches).
#pragma once

#include <array>
#include <functional>
#include <optional>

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
    // The screen pixels (x, y, width, height from the bottom-left) the last frame drew when it drew
    // part of the screen.
    static const std::optional<std::array<int, 4>>& lastPart() { return lastPart_; }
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
    static inline std::optional<std::array<int, 4>> lastPart_;
};

}  // namespace engine
