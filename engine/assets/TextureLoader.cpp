/*
 * Recognises pictures by extension and decodes their bytes into a new texture; the packaged load
 * resolves and reads the file, then takes the same decoding path.
 */
#include "engine/assets/TextureLoader.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/graphics/Texture2D.h"
#include "engine/storage/AssetDirectory.h"
#include "engine/storage/File.h"

namespace engine {

bool TextureLoader::IsImagePath(const std::filesystem::path& path) {
    auto extension = path.extension().string();
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // non-ASCII byte in a plain char can be. ".PNG" becomes ".png".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

Ref<Texture2D> TextureLoader::Decode(std::span<const uint8_t> bytes, const std::filesystem::path& fileName,
                                     bool keepGrey) {
    // The decoder resizes the texture to the picture.
    auto texture = Texture2D::Create(2, 2, TextureFormat::RGBA32, fileName.stem().string());
    std::string whyNot;
    if (!texture->LoadImage(bytes, whyNot, keepGrey)) {
        // The caller never receives this texture when decoding fails, so it has to be destroyed
        // before the throw.
        Destroy(texture);
        throw std::runtime_error("cannot decode the picture " + fileName.string() + ": " + whyNot);
    }
    if (keepGrey) texture->ConvertToGrey();
    return texture;
}

Ref<Texture2D> TextureLoader::LoadPackaged(const std::filesystem::path& relativePath) {
    const auto path = AssetDirectory::Resolve(relativePath);
    return Decode(File::ReadAllBytes(path), path);
}

}  // namespace engine
