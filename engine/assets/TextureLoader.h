// Turns picture files (PNG, JPEG) into textures: RGBA 8-bit (or, for a caller that asks, Grey8 for
// a picture of greys), no mipmaps, linear, the CPU copy kept readable and uploaded. The caller
// owns the texture it gets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Texture2D;

class TextureLoader {
public:
    // Whether the path names a picture by its extension (.png, .jpg, .jpeg in any case).
    static bool IsImagePath(const std::filesystem::path& path);
    // The picture in `bytes`, named after the file; throws std::runtime_error naming `fileName`
    // when the bytes are not a picture this engine decodes. With `keepGrey`, a picture whose every
    // pixel is grey comes as Grey8, as Texture2D::ConvertToGrey leaves it: an 8-bit PNG straight from
    // the decoder, any other after a pass over its pixels, on the caller's thread either way.
    static Ref<Texture2D> Decode(std::span<const uint8_t> bytes, const std::filesystem::path& fileName,
                                 bool keepGrey = false);
    // Reads and decodes assets/<relativePath> at once.
    static Ref<Texture2D> LoadPackaged(const std::filesystem::path& relativePath);
};

}  // namespace engine
