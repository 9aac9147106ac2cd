/*
 * Keeps the context's state in statics that the platform layer's two notifications change. The
 * generation rises on creation and on loss alike, so an object that stored an earlier number can
 * tell its GL names are stale.
 */
#include "engine/graphics/gl/GLDevice.h"

#include <GLES3/gl3.h>

#include <stdexcept>

#include "engine/graphics/Shader.h"
#include "engine/graphics/gl/GLRenderer.h"

namespace engine::gl {

void GLDevice::OnContextCreated() {
    ++generation_;
    thread_ = std::this_thread::get_id();
    available_ = true;
}

void GLDevice::OnContextLost() {
    if (!IsAvailable()) return;
    // Must run before the flag and generation change: ReleaseResources returns early on another
    // generation, and GLProgram's destructor deletes only while both still match.
    GLRenderer::ReleaseResources();
    Shader::ClearCache();
    available_ = false;
    ++generation_;
}

bool GLDevice::HasExtension(const std::string& name) {
    if (!IsAvailable()) return false;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
        if (name == reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)))) return true;
    return false;
}

bool GLDevice::CanRenderToFloat() { return HasExtension("GL_EXT_color_buffer_float"); }

std::string GLDevice::RendererName() {
    if (!IsAvailable()) return "none";
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return s ? s : "unknown";
}

void GLDevice::Require(const char* what) {
    if (!available_) throw std::runtime_error(std::string(what) + " needs a GL context (open the platform window)");
}

}  // namespace engine::gl
