// A colour catalogue: the entries a colour palette offers, in palette order. Authored as a JSON
// data asset of the package (Load); generated sub-colours live only in the loaded asset.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "tessery/data/ColorDescriptor.h"

namespace tessery {

class ColorsAsset : public engine::Object {
public:
    static constexpr int32_t kSubColorsStartFrom = 40;
    static constexpr int32_t kSubColorsSteps = 11;

    // Reads assets/<relativePath>: {"colors": [entry, ...]} where an entry has "color" ("#RRGGBB"
    // or "#RRGGBBAA"), optional flags named as the fields, optional "subColors" (entries), and
    // optional "colorIcon" and "texture" (image paths under assets/, decoded at once). Throws
    // naming the file when it cannot be read, parsed or decoded.
    static engine::Ref<ColorsAsset> Load(const std::filesystem::path& relativePath);

    std::vector<engine::Ref<ColorDescriptor>> colors;
    int32_t ReGenerateSubColors = 0;

    // Generates the sub-colours of every entry that asks for them and has none generated yet.
    // Called by the colour palette.
    void GenerateSubColorsIfAny();
    // The colour of entry index modulo the number of entries.
    // Nothing in the app calls this or GetRandomColor.
    engine::Color GetCircularColor(int32_t index) const;
    engine::Color GetRandomColor() const;
    // Authoring tool: entry k gets id k, its sub-colour j the id k * 100 + 100 + j.
    void ResetIds();
};

}  // namespace tessery
