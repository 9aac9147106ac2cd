/*
 * Passes the platform's context events on, to the GL device first on creation and last on loss, so
 * that idle temporaries and the scene renderer are dealt with before the device is told.
 */
#include "engine/graphics/GraphicsContext.h"

#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/graphics/gl/GLDevice.h"

namespace engine {

void GraphicsContext::OnCreated() {
    gl::GLDevice::OnContextCreated();
    SceneRenderer::Invalidate();
}

void GraphicsContext::OnLost() {
    RenderTexture::ReleaseUnusedTemporaries();
    SceneRenderer::Reset();
    gl::GLDevice::OnContextLost();
}

std::string GraphicsContext::RendererName() { return gl::GLDevice::RendererName(); }

}  // namespace engine
