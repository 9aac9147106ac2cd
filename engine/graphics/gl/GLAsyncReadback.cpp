/*
 * Reads a texture back in three steps: the constructor queues a copy into a pixel-pack buffer and
 * sets a fence behind it, IsReady polls the fence, and Take copies the buffer out. The buffer and
 * fence belong to the context generation noted at construction.
 */
#include "engine/graphics/gl/GLAsyncReadback.h"

#ifdef __EMSCRIPTEN__
#include <webgl/webgl2.h>
#else
#include <GLES3/gl3.h>
#endif

#include <cstring>
#include <stdexcept>

#include "engine/graphics/Texture.h"
#include "engine/graphics/gl/GLDevice.h"
#include "engine/graphics/gl/GLRenderer.h"
#include "engine/graphics/gl/GLTexture.h"

namespace engine::gl {

GLAsyncReadback::GLAsyncReadback(Texture& source)
    : layout_(GLRenderer::ReadLayout(source.gpuLayout())), generation_(GLDevice::Generation()) {
    GLDevice::Require("a read-back");
    GLTexture& gpu = source.GpuTexture();
    width_ = gpu.width();
    height_ = gpu.height();
    size_ = size_t(width_) * size_t(height_) * PixelFormat::BytesPerPixel(layout_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer_);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(size_), nullptr, GL_STREAM_READ);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a pack buffer bound the last argument is an offset into it, so null means its start and
    // the call need not wait for the pixels.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GLRenderer::ReadType(layout_), nullptr);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Left bound, it would make a later glReadPixels into client memory treat its pointer as an
    // offset.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    fence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Polling the status does not flush, so without this the fence might never reach the GPU.
    glFlush();
}

GLAsyncReadback::~GLAsyncReadback() {
    // After a context change the same numbers may name other objects, so they are not deleted.
    if (generation_ != GLDevice::Generation() || !GLDevice::IsAvailable()) return;
    if (fence_) glDeleteSync(static_cast<GLsync>(fence_));
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

bool GLAsyncReadback::IsReady() {
    if (generation_ != GLDevice::Generation()) throw std::runtime_error("read-back lost with the GL context");
    GLint status = GL_UNSIGNALED;
    glGetSynciv(static_cast<GLsync>(fence_), GL_SYNC_STATUS, 1, nullptr, &status);
    return status == GL_SIGNALED;
}

void GLAsyncReadback::Take(std::span<uint8_t> out) {
    // Checked before any GL call, so a refused size leaves the bindings alone.
    GLRenderer::RequireReadSize(width_, height_, layout_, out.size());
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer_);
#ifdef __EMSCRIPTEN__
    // WebGL2 maps no buffer for reading; it copies out of one instead.
    glGetBufferSubData(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(size_), out.data());
#else
    const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(size_), GL_MAP_READ_BIT);
    if (!mapped) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        throw std::runtime_error("read-back buffer could not be mapped");
    }
    std::memcpy(out.data(), mapped, size_);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
#endif
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

}  // namespace engine::gl
