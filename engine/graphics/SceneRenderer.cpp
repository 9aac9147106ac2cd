/*
 * Records the draw calls of the cameras and the interface, then compares their hash with that of
 * the frame last shown to decide how much to draw. The recording is either discarded or replayed,
 * whole or within one rectangle, into a texture that persists between frames and is then copied to
 * the screen. A partial replay relies on that texture still holding the previous frame.
 */
#include "engine/graphics/SceneRenderer.h"

#include <set>
#include <string>

#include "engine/core/GlobalState.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/gl/GLDevice.h"
#include "engine/graphics/gl/GLRenderer.h"

namespace engine {

using gl::GLRenderer;

void SceneRenderer::DrawCameras() {
    const auto cameras = Camera::allCameras();
    if (cameras.empty()) {
        GLRenderer::BindTarget(nullptr, Screen::width(), Screen::height());
        GLRenderer::Clear(Color::Black());
    }
    static std::set<std::string> reported;
    for (const auto& camera : cameras) {
        try {
            camera->Render();
        } catch (const std::exception& e) {
            // The set outlives the frame and is keyed by message, so two cameras failing with the
            // same text log it once.
            if (reported.insert(e.what()).second) Log::Error(std::string("Rendering failed: ") + e.what());
        }
    }
}

SceneRenderer::Drawn SceneRenderer::RenderFrame() {
    if (!gl::GLDevice::IsAvailable()) return last_ = Drawn::Nothing;
    const int width = Screen::width(), height = Screen::height();
    if (!IsAlive(frame_) || frame_->width() != width || frame_->height() != height) {
        Destroy(frame_);
        frame_ = RenderTexture::Create(width, height, RenderTextureFormat::ARGB32, "Frame");
        // A new texture holds no earlier frame, so a partial replay would leave the rest
        // undefined.
        invalidated_ = true;
    }
    GLRenderer::BeginRecording();
    try {
        DrawCameras();
        RenderInterface(nullptr);
    } catch (...) {
        // Camera exceptions derived from std::exception are caught in DrawCameras; others, such as
        // the interface's, end the recording here before passing on.
        GLRenderer::DiscardRecording();
        throw;
    }
    const GLRenderer::FrameSummary frame = GLRenderer::EndRecording();
    const bool changed = frame.hash != shownHash_;
    // A changed hash without a known changed area gives no rectangle to limit the drawing to, so
    // the whole frame is replayed.
    const bool whole = invalidated_ || frame.animatedOffScreen || (changed && !frame.changedOnScreen);
    if (!whole && !changed && !frame.animatedOnScreen) {
        GLRenderer::DiscardRecording();
        lastPart_.reset();
        return last_ = Drawn::Nothing;
    }
    // Outside what changed and what reads the time, the frame draws what the screen shows.
    std::optional<GLRenderer::PixelRect> part = frame.animatedOnScreen;
    if (changed && frame.changedOnScreen)
        part = part ? GLRenderer::Union(*part, *frame.changedOnScreen) : frame.changedOnScreen;
    GLRenderer::SetScreenTarget(frame_.get());
    GLRenderer::Replay(whole ? std::nullopt : part);
    lastPart_ = whole ? std::nullopt : part;
    GLRenderer::SetScreenTarget(nullptr);
    GLRenderer::CopyToScreen(*frame_, width, height);
    // Stored only after replay and copy, so an exception in either leaves the old hash and the
    // invalidated flag in place.
    shownHash_ = frame.hash;
    invalidated_ = false;
    return last_ = whole ? Drawn::Whole : Drawn::Part;
}

void SceneRenderer::Reset() {
    Destroy(frame_);
    frame_ = nullptr;
    shownHash_ = 0;
    invalidated_ = true;
    last_ = Drawn::Nothing;
    lastPart_.reset();
}

namespace {
// A clean start: the next frame is drawn whole into a new frame texture.
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register(ResetStage::State, [] { SceneRenderer::Reset(); });
}  // namespace

}  // namespace engine
