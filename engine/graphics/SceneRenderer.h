// The render stage of a frame: every enabled camera in depth order, or a black screen without one.
// A camera that fails to draw (a shader that does not compile) is logged once and skipped, so a
// broken asset does not stop the app.
#pragma once

namespace engine {

class SceneRenderer {
public:
    static void RenderFrame();
};

}  // namespace engine
