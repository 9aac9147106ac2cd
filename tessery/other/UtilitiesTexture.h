// Texture members of Utilities: creating, cloning, resampling and copying pictures between the
// CPU and the GPU. Textures made here are linear colour without mipmaps; the caller owns what it
// gets and destroys it. Everything needing the GPU needs a GL context and the main thread.
#pragma once

#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"

namespace tessery {

class UtilitiesTexture {
public:
    // Contents transparent black until written. The name is not kept (only render textures carry
    // the names they are given).
    static engine::Ref<engine::Texture2D> CreateTexture2D(
        int width, int height, std::string_view name,
        engine::TextureFormat textureFormat = engine::TextureFormat::RGBA32);
    // An RGBA32 copy of the render texture's picture, read back synchronously and so already
    // uploaded; uploaded once more when `copyResultBackToGPU`.
    static engine::Ref<engine::Texture2D> CreateTexture2D(const engine::Ref<engine::RenderTexture>& renderTexture,
                                                          bool copyResultBackToGPU, std::string_view name);

    // Lent from the pool when `isTemporary` (give it back with RenderTexture::ReleaseTemporary),
    // newly made otherwise.
    static engine::Ref<engine::RenderTexture> CreateEmptyRenderTexture(
        int width, int height, bool isTemporary, std::string_view name,
        engine::RenderTextureFormat format = engine::RenderTextureFormat::ARGB32);
    // A new render texture of the source's size holding a plain copy of it; afterwards no render
    // texture is active.
    static engine::Ref<engine::RenderTexture> CreateRenderTexture(
        const engine::Ref<engine::Texture>& source, std::string_view name,
        engine::RenderTextureFormat format = engine::RenderTextureFormat::ARGB32);

    // The whole texture, pivot at its centre, 100 pixels per unit; none for none.
    static engine::Ref<engine::Sprite> CreateSprite(const engine::Ref<engine::Texture>& texture);

    // An RGBA32 copy of the source's CPU pixels. With `resetAlphaValue` other than -1 every pixel
    // first loses its anti-aliasing (when `removeAntiAlias`) and then takes the low 8 bits of
    // `resetAlphaValue` as alpha; with -1 and `removeAntiAlias` the pixels only lose their
    // anti-aliasing. Uploaded only when `copyResultBackToGPU`.
    // Throws std::invalid_argument for a missing or destroyed source.
    static engine::Ref<engine::Texture2D> Clone(const engine::Ref<engine::Texture2D>& source, bool copyResultBackToGPU,
                                                std::string_view name, int resetAlphaValue = -1,
                                                bool removeAntiAlias = false,
                                                int whiteToleranceForAntiAliasRemoval = 0);
    // The same; `clonedColors` receives the very pixels written into the clone, for the caller to
    // change and write back without reading them again.
    static engine::Ref<engine::Texture2D> Clone(const engine::Ref<engine::Texture2D>& source,
                                                std::vector<engine::Color32>& clonedColors, bool copyResultBackToGPU,
                                                std::string_view name, int resetAlphaValue = -1,
                                                bool removeAntiAlias = false,
                                                int whiteToleranceForAntiAliasRemoval = 0);

    // A `width` x `height` texture in the source's format, each pixel a bilinear sample of the
    // source at its lower-left corner (j / width, i / height). Uploaded only when asked.
    static engine::Ref<engine::Texture2D> ScaleTo(const engine::Ref<engine::Texture2D>& tex,
                                                  std::string_view textureName, bool copyResultBackToGPU, int width,
                                                  int height);

    // GPU to GPU, whole picture, same size; CPU pixels are not touched.
    static void CopyOnGPUFrom(const engine::Ref<engine::Texture>& target, const engine::Ref<engine::Texture>& source);
    // Blocks until the GPU picture is read into the target's CPU pixels, then uploads the target.
    // The target must have the source's size; its format should be the source's GPU layout
    // (RGBA32 for an ARGB32 render texture), other formats are converted.
    static void CopyFromGPUToCPU_Synchronously(engine::Texture2D& targetTexture, engine::Texture& GPUTexture);
    // The same without blocking: completes on the main thread in a later frame, once the pixels are
    // in `CPUTexture2D` and uploaded.
    static engine::Task<void> CopyFromGPUToCPU_Asynchronously(engine::Ref<engine::Texture> GPUTexture,
                                                              engine::Ref<engine::Texture2D> CPUTexture2D);
};

}  // namespace tessery
