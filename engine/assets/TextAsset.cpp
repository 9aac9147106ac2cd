/*
 * Reads a whole file in one blocking call and copies its bytes unchanged into a text object named
 * after the file's stem.
 */
#include "engine/assets/TextAsset.h"

#include "engine/storage/AssetDirectory.h"
#include "engine/storage/File.h"

namespace engine {

Ref<TextAsset> TextAsset::Load(const std::filesystem::path& relativePath) {
    const auto bytes = File::ReadAllBytes(AssetDirectory::Resolve(relativePath), kMaxBytes);
    return std::make_shared<TextAsset>(relativePath.stem().string(), std::string(bytes.begin(), bytes.end()));
}

}  // namespace engine
