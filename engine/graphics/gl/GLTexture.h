// One GL texture and, on demand, a framebuffer with it attached (for drawing into it, copying from
// it and reading it back). Owned by a Texture2D or RenderTexture; released with it.
#pragma once

#include <optional>

#include "engine/graphics/TextureFormat.h"

namespace engine::gl {

class GLTexture {
public:
    GLTexture() = default;
    GLTexture(const GLTexture&) = delete;
    GLTexture& operator=(const GLTexture&) = delete;
    ~GLTexture() { Release(); }

    // Fills the storage from `pixels` in the format's raw layout, rows bottom-up (undefined when
    // null). Storage of that size and format is written over in place; otherwise it is remade.
    void Upload(int width, int height, TextureFormat format, const void* pixels);
    // Replaces a rectangle of the existing storage (which must be in `format`) with the pixels at
    // `pixels`, its first row first, rows `rowLength` pixels apart in memory.
    void UploadRegion(int x, int y, int width, int height, int rowLength, TextureFormat format, const void* pixels);
    // (Re)creates the storage as a colour render target.
    void AllocateTarget(int width, int height, RenderTextureFormat format);

    bool HasStorage() const;
    unsigned id() const { return HasStorage() ? id_ : 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Whether sampling may filter linearly (float textures cannot in plain GLES 3.0).
    bool filterable() const { return filterable_; }
    // A framebuffer whose colour attachment is this texture. Throws when it is not renderable.
    unsigned Framebuffer();

    void Release();

private:
    void Create();
    unsigned id_ = 0;
    unsigned framebuffer_ = 0;
    int generation_ = -1;
    int width_ = 0, height_ = 0;
    std::optional<TextureFormat> uploadedFormat_;  // none for a render target
    bool filterable_ = true;
};

}  // namespace engine::gl
