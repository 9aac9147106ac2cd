// The render stage of a frame: every enabled camera in depth order, or a black screen without one,
// then the interface over them.
// A camera that fails to draw (a shader that does not compile) is logged once and skipped, so a
// broken asset does not stop the app.
#pragma once

#include <functional>

namespace engine {

class Texture;

class SceneRenderer {
public:
    static void RenderFrame();

    // Draws the interface over what the cameras left in `target` (none: the screen). The
    // interface's renderer installs it; without one nothing is drawn over the cameras.
    using InterfacePass = std::function<void(Texture* target)>;
    static void SetInterfacePass(InterfacePass pass) { interfacePass_ = std::move(pass); }
    static void RenderInterface(Texture* target) {
        if (interfacePass_) interfacePass_(target);
    }

private:
    static inline InterfacePass interfacePass_;
};

}  // namespace engine
