// A GPU-only render target without depth buffer, linear colour. Temporary ones come from a pool:
// GetTemporary lends one (contents undefined), ReleaseTemporary gives it back; one not lent again
// within 60 frames is destroyed. The active render texture is where Graphics and cameras without a
// target draw; none means the screen.
#pragma once

#include <string>
#include <vector>

#include "engine/graphics/Texture.h"

namespace engine {

class RenderTexture : public Texture {
public:
    // Throws std::invalid_argument for a side outside 1..16384.
    RenderTexture(int width, int height, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;
    static Ref<RenderTexture> Create(int width, int height, RenderTextureFormat format = RenderTextureFormat::ARGB32,
                                     std::string name = {});

    RenderTextureFormat format() const { return format_; }
    TextureFormat gpuLayout() const override { return PixelFormat::ReadbackLayout(format_); }
    bool isTemporary() const { return temporary_; }

    // A pooled render texture of that size and format; give it back with ReleaseTemporary.
    static Ref<RenderTexture> GetTemporary(int width, int height,
                                           RenderTextureFormat format = RenderTextureFormat::ARGB32);
    // Back to the pool; a render texture that is not a lent temporary is ignored with a warning.
    static void ReleaseTemporary(const Ref<RenderTexture>& texture);
    // Destroys every pooled render texture that is not lent out.
    static void ReleaseUnusedTemporaries();

    static Ref<RenderTexture> active();
    static void SetActive(const Ref<RenderTexture>& texture);

    gl::GLTexture& GpuTexture() override;

protected:
    void OnDestroyObject() override;

private:
    // Destroys idle temporaries released more than `keptFrames` frames ago (0: every idle one).
    static void DestroyIdleTemporaries(int keptFrames);

    RenderTextureFormat format_;
    std::unique_ptr<gl::GLTexture> gpu_;
    bool temporary_ = false;
    bool lent_ = false;
    int releasedFrame_ = 0;

    static inline std::vector<Ref<RenderTexture>> pool_;
    static inline WeakRef<RenderTexture> active_;
};

}  // namespace engine
