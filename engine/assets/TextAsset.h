// A text file of the app package, such as an authored JSON data asset.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class TextAsset : public Object {
public:
    TextAsset(std::string assetName, std::string content) : Object(std::move(assetName)), text(std::move(content)) {}

    // No catalogue or other text asset is longer.
    static constexpr size_t kMaxBytes = size_t{16} << 20;

    // Reads assets/<relativePath> at once; throws std::runtime_error naming the file when it cannot
    // (also when it is longer than kMaxBytes).
    static Ref<TextAsset> Load(const std::filesystem::path& relativePath);

    std::string text;
};

}  // namespace engine
