// A painting that carries its version: pixel 0 holds the version number, every other pixel noise
// that depends on it, so a file mixing two versions or cut short does not pass as one.
#pragma once

#include <cstdint>
#include <optional>

#include "tests/support/TestTextures.h"

namespace tessery::testing {

class VersionedPainting {
public:
    static constexpr int kSize = 512;
    static constexpr int kThumbnailSize = 256;

    static engine::Ref<engine::Texture2D> Make(uint32_t version, int size) {
        auto pixels = NoisePixels(size, size, version);
        pixels[0] = {static_cast<uint8_t>(version), static_cast<uint8_t>(version >> 8),
                     static_cast<uint8_t>(version >> 16), 255};
        auto texture = engine::Texture2D::Create(size, size);
        texture->SetPixels32(pixels);
        return texture;
    }

    // The version of a complete painting, or none when the pixels are not exactly one version.
    static std::optional<uint32_t> VersionOf(const engine::Texture2D& texture, int size) {
        if (texture.width() != size || texture.height() != size) return std::nullopt;
        const auto pixels = texture.GetPixels32();
        const uint32_t version = pixels[0].r | (pixels[0].g << 8) | (pixels[0].b << 16);
        for (size_t i = 1; i < pixels.size(); ++i)
            if (!(pixels[i] == NoisePixel(version, static_cast<uint32_t>(i)))) return std::nullopt;
        return version;
    }
};

}  // namespace tessery::testing
