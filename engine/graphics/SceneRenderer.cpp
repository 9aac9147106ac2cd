#include "engine/graphics/SceneRenderer.h"

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/gl/GLDevice.h"
#include "engine/graphics/gl/GLRenderer.h"

namespace engine {

void SceneRenderer::RenderFrame() {
    if (!gl::GLDevice::IsAvailable()) return;
    const auto cameras = Camera::allCameras();
    if (cameras.empty()) {
        gl::GLRenderer::BindTarget(nullptr, Screen::width(), Screen::height());
        gl::GLRenderer::Clear(Color::Black());
    }
    static std::set<std::string> reported;
    for (const auto& camera : cameras) {
        try {
            camera->Render();
        } catch (const std::exception& e) {
            if (reported.insert(e.what()).second) Log::Error(std::string("Rendering failed: ") + e.what());
        }
    }
    SceneRenderer::RenderInterface(nullptr);
}

}  // namespace engine
