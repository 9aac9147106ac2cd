/*
 * Keeps one 2D GL texture, and on demand a framebuffer that draws into it, alive across GL context
 * changes. The texture name is stored with the device generation it was made in, and a name from
 * another generation counts as no storage. Upload and AllocateTarget make the name when needed and
 * define its image; UploadRegion and Framebuffer throw unless that has happened. The size and
 * format remembered from the last upload decide whether the next one can overwrite the image in
 * place.
 */
#include "engine/graphics/gl/GLTexture.h"

#include <GLES3/gl3.h>

#include <stdexcept>
#include <string>

#include "engine/graphics/gl/GLDevice.h"

namespace engine::gl {

namespace {

struct Layout {
    GLint internalFormat;
    GLenum format, type;
};

Layout LayoutOf(TextureFormat f) {
    switch (f) {
        case TextureFormat::RGBA32:
        case TextureFormat::ARGB32: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
        case TextureFormat::RGBA4444: return {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        case TextureFormat::RGBAFloat: return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
        // Luminance samples as grey in every shader, in GLES 3 and WebGL 2 alike.
        case TextureFormat::Grey8: return {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE};
    }
    // Reached only by a value outside the enumerators above, which is then treated as four bytes
    // per pixel.
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

}  // namespace

bool GLTexture::HasStorage() const { return id_ != 0 && generation_ == GLDevice::Generation(); }

// Does nothing when the name is still valid; otherwise clears the stale state through Release
// before making a new name. It sets sampling parameters but defines no image, so the caller must
// do that next.
void GLTexture::Create() {
    GLDevice::Require("a GPU texture");
    if (HasStorage()) return;
    Release();
    glGenTextures(1, &id_);
    generation_ = GLDevice::Generation();
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

// Null `pixels` allocates the image with undefined contents and never takes the in-place path.
void GLTexture::Upload(int width, int height, TextureFormat format, const void* pixels) {
    const bool inPlace = HasStorage() && pixels && width == width_ && height == height_ && uploadedFormat_ == format;
    Create();
    glBindTexture(GL_TEXTURE_2D, id_);
    const Layout l = LayoutOf(format);
    // Rows are tightly packed: a Grey8 image 5 pixels wide has 5-byte rows, which GL's default
    // alignment of 4 would step through 8 bytes at a time.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (inPlace) {
        // Re-specifying the image would make the driver allocate (and on some, clear) it again.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, l.format, l.type, pixels);
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, l.internalFormat, width, height, 0, l.format, l.type, pixels);
    // ARGB32 goes up as its raw bytes; the swizzle makes a sampler read r, g, b, a all the same.
    const bool argb = format == TextureFormat::ARGB32;
    // A pixel stored as A=255, R=10, G=20, B=30 lands in GL's channels as r=255, g=10, b=20, a=30,
    // so red must read green (10) and alpha must read red (255).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, argb ? GL_GREEN : GL_RED);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, argb ? GL_BLUE : GL_GREEN);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, argb ? GL_ALPHA : GL_BLUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, argb ? GL_RED : GL_ALPHA);
    width_ = width;
    height_ = height;
    uploadedFormat_ = format;
    filterable_ = format != TextureFormat::RGBAFloat || GLDevice::HasExtension("GL_OES_texture_float_linear");
}

// `pixels` points at the rectangle's first pixel and `rowLength` is the source image's width in
// pixels. With RGBA32 and a rowLength of 100, a rectangle 10 wide takes 40 bytes from each row and
// steps 400 to the next.
void GLTexture::UploadRegion(int x, int y, int width, int height, int rowLength, TextureFormat format,
                             const void* pixels) {
    if (!HasStorage()) throw std::logic_error("region upload to a texture without storage");
    glBindTexture(GL_TEXTURE_2D, id_);
    const Layout l = LayoutOf(format);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows as long as the rectangle are the default layout, which drivers copy fastest.
    const bool strided = rowLength != width;
    if (strided) glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, l.format, l.type, pixels);
    // Unpack state belongs to the context, so a leftover row length would skew the next Upload,
    // which doesn't set it.
    if (strided) glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void GLTexture::AllocateTarget(int width, int height, RenderTextureFormat format) {
    Create();
    glBindTexture(GL_TEXTURE_2D, id_);
    if (format == RenderTextureFormat::ARGBFloat) {
        if (!GLDevice::CanRenderToFloat()) throw std::runtime_error("this GPU cannot render to float textures");
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
        filterable_ = GLDevice::HasExtension("GL_OES_texture_float_linear");
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        filterable_ = true;
    }
    width_ = width;
    height_ = height;
    // With no uploaded format, the next Upload defines the image and swizzle anew even at the same
    // size.
    uploadedFormat_.reset();
}

// Made on first use and cached until Release. Only the creating call leaves it bound, so callers
// must bind the returned name themselves.
unsigned GLTexture::Framebuffer() {
    if (!HasStorage()) throw std::logic_error("framebuffer of a texture without storage");
    if (framebuffer_ == 0) {
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id_, 0);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &framebuffer_);
            // Zero makes a later call try again instead of returning the deleted name.
            framebuffer_ = 0;
            throw std::runtime_error("texture cannot be a render target (framebuffer status " + std::to_string(status) +
                                     ")");
        }
    }
    return framebuffer_;
}

void GLTexture::Release() {
    // Names of an older context died with it.
    if (id_ && generation_ == GLDevice::Generation() && GLDevice::IsAvailable()) {
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &id_);
    }
    // Reset even when nothing was deleted, since in a new context the old numbers could name other
    // objects.
    id_ = framebuffer_ = 0;
    generation_ = -1;
    width_ = height_ = 0;
    uploadedFormat_.reset();
}

}  // namespace engine::gl
