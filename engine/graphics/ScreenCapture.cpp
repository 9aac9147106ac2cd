/*
 * Draws each camera that has no living target of its own, then the interface, into a temporary
 * render texture of the screen's size and reads it back into a new texture. A camera is lent the
 * target only for its own Render call. The file variant encodes that picture as PNG and writes it
 * out in one go.
 */
#include "engine/graphics/ScreenCapture.h"

#include <fstream>

#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/gl/GLRenderer.h"

namespace engine {

Ref<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    auto target = RenderTexture::GetTemporary(Screen::width(), Screen::height());
    gl::GLRenderer::BindTarget(target.get(), 0, 0);
    gl::GLRenderer::Clear(Color::Black());
    for (const auto& camera : Camera::allCameras()) {
        // A camera with a living target draws into its own texture and not to the screen, so it
        // adds nothing here.
        if (IsAlive(camera->targetTexture)) continue;
        camera->targetTexture = target;
        try {
            camera->Render();
        } catch (...) {
            // Taken back before rethrowing, or the camera would go on drawing into a temporary
            // that has been released.
            camera->targetTexture = nullptr;
            RenderTexture::ReleaseTemporary(target);
            throw;
        }
        camera->targetTexture = nullptr;
    }
    SceneRenderer::RenderInterface(target.get());
    auto picture = Texture2D::Create(target->width(), target->height(), TextureFormat::RGBA32, "Screenshot");
    Graphics::ReadPixels(*target, *picture);
    RenderTexture::ReleaseTemporary(target);
    return picture;
}

bool ScreenCapture::CaptureScreenshot(const std::filesystem::path& file) {
    const auto png = CaptureScreenshotAsTexture()->EncodeToPNG();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    // A failed open, write or closing flush leaves the stream in a failed state, so this one test
    // after close covers all three.
    if (!out) {
        Log::Error("Screenshot could not be written to " + file.string());
        return false;
    }
    Log::Info("Screenshot written to " + file.string());
    return true;
}

}  // namespace engine
