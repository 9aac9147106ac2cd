/*
 * Makes textures, render textures and sprites, and copies pictures between CPU and GPU memory.
 * Both Clone forms build a ClonePixelRule and pass it to CloneInto, which reads, changes and
 * stores the pixels in a single pass. Making a texture from a render texture goes through the
 * synchronous read-back. Where a method takes copyResultBackToGPU, the flag decides whether Apply
 * uploads the result before it is returned; otherwise the CPU pixels are the ones to rely on.
 */
#include "tessery/other/UtilitiesTexture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/graphics/BilinearResampler.h"
#include "engine/graphics/Graphics.h"
#include "tessery/other/UtilitiesColor.h"

namespace tessery {

using engine::Color32;
using engine::Ref;
using engine::RenderTexture;
using engine::Texture2D;

namespace {
// `what` names the calling operation at the head of the message. The result is a plain reference,
// so the caller's Ref must outlive its use.
const Texture2D& Require(const Ref<Texture2D>& texture, const char* what) {
    if (!engine::IsAlive(texture))
        throw std::invalid_argument(std::string(what) + ": the texture is missing or destroyed");
    return *texture;
}

// What a clone does to each pixel: keep it, set its alpha, or (with or without the alpha) replace
// it by black or white, which depends on red alone and so is looked up by red.
class ClonePixelRule {
public:
    // -1 means "leave alpha alone" and is tested before masking, since its low 8 bits would
    // otherwise read as 255. Other values keep their low byte: 0 stays 0 and 257 becomes 1. The
    // table costs 256 RemoveAntiAlias calls once, however large the picture.
    ClonePixelRule(int resetAlphaValue, bool removeAntiAlias, int whiteTolerance)
        : resetsAlpha_(resetAlphaValue != -1),
          removesAntiAlias_(removeAntiAlias),
          alpha_(static_cast<uint8_t>(resetAlphaValue & 0xFF)) {
        if (!removesAntiAlias_) return;
        for (int red = 0; red < 256; ++red) {
            Color32& pixel = byRed_[size_t(red)];
            pixel.r = uint8_t(red);
            UtilitiesColor::RemoveAntiAlias(pixel, whiteTolerance);
            // Set after RemoveAntiAlias so that the requested alpha wins over whatever that call
            // left in the entry.
            if (resetsAlpha_) pixel.a = alpha_;
        }
    }

    void Apply(std::span<Color32> pixels) const {
        if (removesAntiAlias_) {
            // The whole pixel is replaced, so the source's green, blue and alpha are lost; the
            // requested alpha is already in the table. Red is a byte and cannot index past the 256
            // entries.
            for (Color32& pixel : pixels) pixel = byRed_[pixel.r];
        } else if (resetsAlpha_) {
            for (Color32& pixel : pixels) pixel.a = alpha_;
        }
    }

private:
    bool resetsAlpha_, removesAntiAlias_;
    uint8_t alpha_;
    std::array<Color32, 256> byRed_{};
};

// One pass a block at a time: each block of the source is read, changed and appended to the
// clone's pixels (through the handed-out array when there is one) while it is still in the cache.
// The clone takes the bytes over, so they are written once and never cleared first.
Ref<Texture2D> CloneInto(const Ref<Texture2D>& source, std::vector<Color32>* clonedColors, bool copyResultBackToGPU,
                         const ClonePixelRule& rule) {
    constexpr size_t kBlock = 4096;
    // Checked before anything else, so a bad source throws while the caller's `clonedColors` is
    // still untouched.
    const Texture2D& original = Require(source, "Clone");
    const size_t count = size_t(original.width()) * size_t(original.height());
    // Sized once before the loop, because the blocks point into this storage and a later resize
    // could move it. Former contents are overwritten.
    if (clonedColors) clonedColors->resize(count);
    std::array<Color32, kBlock> scratch;
    std::vector<uint8_t> pixels;
    // Reserving the full size keeps the appends below from reallocating.
    pixels.reserve(count * sizeof(Color32));
    for (size_t first = 0; first < count; first += kBlock) {
        // The last block may be short: 10000 pixels go as 4096, 4096 and 1808. An empty picture
        // skips the loop.
        const size_t length = std::min(kBlock, count - first);
        const std::span<Color32> block(clonedColors ? clonedColors->data() + first : scratch.data(), length);
        original.GetPixels32(first, block);
        // The rule works in place, before the bytes are appended, which is why the handed-out
        // colours and the clone's pixels agree.
        rule.Apply(block);
        // Pixels are appended as they lie in memory, so Color32 must keep the byte order of RGBA32
        // and have no padding.
        const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
        pixels.insert(pixels.end(), bytes, bytes + length * sizeof(Color32));
    }
    auto clone = std::make_shared<Texture2D>(original.width(), original.height(), engine::TextureFormat::RGBA32,
                                             std::move(pixels));
    if (copyResultBackToGPU) clone->Apply();
    return clone;
}
}  // namespace

Ref<Texture2D> UtilitiesTexture::CreateTexture2D(int width, int height, std::string_view,
                                                 engine::TextureFormat textureFormat) {
    return Texture2D::Create(width, height, textureFormat);
}

Ref<Texture2D> UtilitiesTexture::CreateTexture2D(const Ref<RenderTexture>& renderTexture, bool copyResultBackToGPU,
                                                 std::string_view name) {
    if (!engine::IsAlive(renderTexture))
        throw std::invalid_argument("CreateTexture2D: the render texture is missing or destroyed");
    Ref<Texture2D> texture = CreateTexture2D(renderTexture->width(), renderTexture->height(), name);
    CopyFromGPUToCPU_Synchronously(*texture, *renderTexture);
    // The read-back only schedules an upload for the first use; this one happens now.
    if (copyResultBackToGPU) texture->Apply();
    return texture;
}

Ref<RenderTexture> UtilitiesTexture::CreateEmptyRenderTexture(int width, int height, bool isTemporary,
                                                              std::string_view name,
                                                              engine::RenderTextureFormat format) {
    Ref<RenderTexture> texture =
        isTemporary ? RenderTexture::GetTemporary(width, height, format) : RenderTexture::Create(width, height, format);
    // Pooled textures are named as well, so each loan carries the name given for it.
    texture->name = std::string(name);
    return texture;
}

Ref<RenderTexture> UtilitiesTexture::CreateRenderTexture(const Ref<engine::Texture>& source, std::string_view name,
                                                         engine::RenderTextureFormat format) {
    if (!engine::IsAlive(source))
        throw std::invalid_argument("CreateRenderTexture: the source is missing or destroyed");
    // Not temporary: the result belongs to the caller and must not be returned to the pool.
    Ref<RenderTexture> texture = CreateEmptyRenderTexture(source->width(), source->height(), false, name, format);
    engine::Graphics::Blit(source, texture);
    // Clears the active target whatever it was before the call; a caller that was drawing into one
    // has to set it again.
    RenderTexture::SetActive(nullptr);
    return texture;
}

Ref<engine::Sprite> UtilitiesTexture::CreateSprite(const Ref<engine::Texture>& texture) {
    return engine::Sprite::Create(texture);
}

Ref<Texture2D> UtilitiesTexture::Clone(const Ref<Texture2D>& source, bool copyResultBackToGPU,
                                       std::string_view /*name*/, int resetAlphaValue, bool removeAntiAlias,
                                       int whiteToleranceForAntiAliasRemoval) {
    // With no array to fill, CloneInto works through its own scratch block.
    return CloneInto(source, nullptr, copyResultBackToGPU,
                     ClonePixelRule(resetAlphaValue, removeAntiAlias, whiteToleranceForAntiAliasRemoval));
}

Ref<Texture2D> UtilitiesTexture::Clone(const Ref<Texture2D>& source, std::vector<Color32>& clonedColors,
                                       bool copyResultBackToGPU, std::string_view /*name*/, int resetAlphaValue,
                                       bool removeAntiAlias, int whiteToleranceForAntiAliasRemoval) {
    return CloneInto(source, &clonedColors, copyResultBackToGPU,
                     ClonePixelRule(resetAlphaValue, removeAntiAlias, whiteToleranceForAntiAliasRemoval));
}

Ref<Texture2D> UtilitiesTexture::ScaleTo(const Ref<Texture2D>& tex, std::string_view textureName,
                                         bool copyResultBackToGPU, int width, int height) {
    const Texture2D& source = Require(tex, "ScaleTo");
    Ref<Texture2D> scaled = CreateTexture2D(width, height, textureName, source.format());
    // The resampler is given no sizes, so the scale follows from the dimensions `scaled` was
    // created with.
    engine::BilinearResampler::Resample(source, *scaled);
    if (copyResultBackToGPU) scaled->Apply();
    return scaled;
}

void UtilitiesTexture::CopyOnGPUFrom(const Ref<engine::Texture>& target, const Ref<engine::Texture>& source) {
    // The argument order is reversed here: this method takes the target first, CopyTexture the
    // source.
    engine::Graphics::CopyTexture(source, target);
}

void UtilitiesTexture::CopyFromGPUToCPU_Synchronously(Texture2D& targetTexture, engine::Texture& GPUTexture) {
    // Fills the target's CPU pixels, so it has to come before the upload is scheduled.
    engine::Graphics::ReadPixels(GPUTexture, targetTexture);
    // Most read-backs are saved or encoded and never drawn: the GPU copy waits until one is.
    targetTexture.ApplyOnFirstUse();
}

engine::Task<void> UtilitiesTexture::CopyFromGPUToCPU_Asynchronously(Ref<engine::Texture> GPUTexture,
                                                                     Ref<Texture2D> CPUTexture2D) {
    // Both Refs are taken by value, so the coroutine holds them while it is suspended even if the
    // caller lets go of its own. Apply has to wait for the read to finish, or it would upload the
    // old pixels.
    co_await engine::Graphics::ReadPixelsAsync(GPUTexture, CPUTexture2D);
    CPUTexture2D->Apply();
}

}  // namespace tessery
