// Reading an authored JSON data asset of the package. Included only by the .cpp files of data
// assets, since it brings in the JSON library.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/assets/TextAsset.h"
#include "engine/net/JsonParse.h"

namespace tessery {

class JsonDataAsset {
public:
    // Hands the parsed content of assets/<relativePath> to `parse` and returns the asset's name.
    // A missing file, bad JSON (also JSON nested too deep) or an error thrown by `parse` fails with
    // an error naming the file.
    static std::string Read(const std::filesystem::path& relativePath, const char* kind,
                            const std::function<void(const nlohmann::json&)>& parse) {
        const auto asset = engine::TextAsset::Load(relativePath);
        try {
            parse(engine::JsonParse::ParseOrThrow(asset->text));
        } catch (const std::exception& e) {
            throw std::runtime_error(std::string(kind) + " " + relativePath.string() + " is not valid: " + e.what());
        }
        return asset->name;
    }
};

}  // namespace tessery
