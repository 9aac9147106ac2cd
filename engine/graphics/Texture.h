// What a material can sample: a CPU-readable Texture2D or a GPU-only RenderTexture. Both clamp to
// the edge, have no mipmaps and are linear colour (no sRGB conversion).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/graphics/ChangeRecord.h"
#include "engine/graphics/TextureFormat.h"

namespace engine {

namespace gl {
class GLTexture;
}

class Texture : public Object {
public:
    Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture() override;

    // 0 once destroyed.
    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;

    // The CPU format whose raw bytes match the GPU copy, as a read-back delivers them.
    virtual TextureFormat gpuLayout() const = 0;

    // Grows whenever the contents change: an upload, or a draw or copy into the GPU copy outside the
    // screen's own frame. With the instance id it tells a frame whether what it samples changed.
    virtual uint64_t contentVersion() const { return gpuWrites_; }
    // Renderer side: the GPU copy was drawn or copied into.
    void NoteGpuWrite() {
        ++gpuWrites_;
        NoteChange();
    }
    // Which changes a material declared (see Material::ChangeWithin).
    const ChangeRecord& changeRecord() const { return changes_; }

    // Renderer side: the GPU texture, made (and, for a Texture2D, uploaded as Apply asked) on first
    // use. Needs a GL context.
    virtual gl::GLTexture& GpuTexture() = 0;

protected:
    // After every change that moves contentVersion on.
    void NoteChange() { changes_.Changed(contentVersion()); }

    int width_ = 0;
    int height_ = 0;

private:
    uint64_t gpuWrites_ = 0;
    ChangeRecord changes_;
};

}  // namespace engine
