#include "tessery/other/UtilitiesTexture.h"

#include <stdexcept>
#include <string>

#include "engine/graphics/Graphics.h"
#include "tessery/other/UtilitiesColor.h"

namespace tessery {

using engine::Color32;
using engine::Ref;
using engine::RenderTexture;
using engine::Texture2D;

namespace {
const Texture2D& Require(const Ref<Texture2D>& texture, const char* what) {
    if (!engine::IsAlive(texture))
        throw std::invalid_argument(std::string(what) + ": the texture is missing or destroyed");
    return *texture;
}
}  // namespace

Ref<Texture2D> UtilitiesTexture::CreateTexture2D(int width, int height, std::string_view,
                                                 engine::TextureFormat textureFormat) {
    return Texture2D::Create(width, height, textureFormat);
}

Ref<Texture2D> UtilitiesTexture::CreateTexture2D(const Ref<RenderTexture>& renderTexture,
                                                 bool copyResultBackToGPU, std::string_view name) {
    if (!engine::IsAlive(renderTexture))
        throw std::invalid_argument("CreateTexture2D: the render texture is missing or destroyed");
    Ref<Texture2D> texture = CreateTexture2D(renderTexture->width(), renderTexture->height(), name);
    CopyFromGPUToCPU_Synchronously(*texture, *renderTexture);
    if (copyResultBackToGPU) texture->Apply();
    return texture;
}

Ref<RenderTexture> UtilitiesTexture::CreateEmptyRenderTexture(int width, int height, bool isTemporary,
                                                              std::string_view name,
                                                              engine::RenderTextureFormat format) {
    Ref<RenderTexture> texture = isTemporary ? RenderTexture::GetTemporary(width, height, format)
                                             : RenderTexture::Create(width, height, format);
    texture->name = std::string(name);
    return texture;
}

Ref<RenderTexture> UtilitiesTexture::CreateRenderTexture(const Ref<engine::Texture>& source,
                                                         std::string_view name,
                                                         engine::RenderTextureFormat format) {
    if (!engine::IsAlive(source))
        throw std::invalid_argument("CreateRenderTexture: the source is missing or destroyed");
    Ref<RenderTexture> texture =
        CreateEmptyRenderTexture(source->width(), source->height(), false, name, format);
    engine::Graphics::Blit(source, texture);
    RenderTexture::SetActive(nullptr);
    return texture;
}

Ref<engine::Sprite> UtilitiesTexture::CreateSprite(const Ref<engine::Texture>& texture) {
    return engine::Sprite::Create(texture);
}

Ref<Texture2D> UtilitiesTexture::Clone(const Ref<Texture2D>& source, bool copyResultBackToGPU,
                                       std::string_view name, int resetAlphaValue, bool removeAntiAlias,
                                       int whiteToleranceForAntiAliasRemoval) {
    std::vector<Color32> clonedColors;
    return Clone(source, clonedColors, copyResultBackToGPU, name, resetAlphaValue, removeAntiAlias,
                 whiteToleranceForAntiAliasRemoval);
}

Ref<Texture2D> UtilitiesTexture::Clone(const Ref<Texture2D>& source, std::vector<Color32>& clonedColors,
                                       bool copyResultBackToGPU, std::string_view name, int resetAlphaValue,
                                       bool removeAntiAlias, int whiteToleranceForAntiAliasRemoval) {
    const Texture2D& original = Require(source, "Clone");
    Ref<Texture2D> clone =
        CreateTexture2D(original.width(), original.height(), name, engine::TextureFormat::RGBA32);
    clonedColors = original.GetPixels32();
    if (resetAlphaValue != -1) {
        const auto alpha = static_cast<uint8_t>(resetAlphaValue & 0xFF);
        for (Color32& pixel : clonedColors) {
            if (removeAntiAlias) UtilitiesColor::RemoveAntiAlias(pixel, whiteToleranceForAntiAliasRemoval);
            pixel.a = alpha;
        }
    } else if (removeAntiAlias) {
        UtilitiesColor::RemoveAntiAlias(clonedColors, whiteToleranceForAntiAliasRemoval);
    }
    clone->SetPixels32(clonedColors);
    if (copyResultBackToGPU) clone->Apply();
    return clone;
}

Ref<Texture2D> UtilitiesTexture::ScaleTo(const Ref<Texture2D>& tex, std::string_view textureName,
                                         bool copyResultBackToGPU, int width, int height) {
    const Texture2D& source = Require(tex, "ScaleTo");
    Ref<Texture2D> scaled = CreateTexture2D(width, height, textureName, source.format());
    std::vector<engine::Color> colors(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j)
            colors[static_cast<size_t>(j) + static_cast<size_t>(i) * static_cast<size_t>(width)] =
                source.GetPixelBilinear(static_cast<float>(j) / static_cast<float>(width),
                                        static_cast<float>(i) / static_cast<float>(height));
    scaled->SetPixels(colors);
    if (copyResultBackToGPU) scaled->Apply();
    return scaled;
}

void UtilitiesTexture::CopyOnGPUFrom(const Ref<engine::Texture>& target, const Ref<engine::Texture>& source) {
    engine::Graphics::CopyTexture(source, target);
}

void UtilitiesTexture::CopyFromGPUToCPU_Synchronously(Texture2D& targetTexture, engine::Texture& GPUTexture) {
    engine::Graphics::ReadPixels(GPUTexture, targetTexture);
    targetTexture.Apply();
}

engine::Task<void> UtilitiesTexture::CopyFromGPUToCPU_Asynchronously(Ref<engine::Texture> GPUTexture,
                                                                     Ref<Texture2D> CPUTexture2D) {
    co_await engine::Graphics::ReadPixelsAsync(GPUTexture, CPUTexture2D);
    CPUTexture2D->Apply();
}

}  // namespace tessery
