/*
 * Reads a colour catalogue from JSON and answers queries on it. Load runs ParseEntry on each entry
 * inside the callback it gives to JsonDataAsset::Read, whose result becomes the catalogue's name.
 * Generated sub-colours are not made at load; they appear when GenerateSubColorsIfAny is called.
 */
#include "tessery/data/ColorsAsset.h"

#include <stdexcept>

#include "engine/assets/TextureLoader.h"
#include "engine/core/Random.h"
#include "engine/graphics/Texture2D.h"
#include "tessery/data/JsonDataAsset.h"

namespace tessery {

namespace {

engine::Ref<engine::Texture2D> OptionalTexture(const nlohmann::json& entry, const char* key) {
    if (!entry.contains(key)) return nullptr;
    return engine::TextureLoader::LoadPackaged(entry.at(key).get<std::string>());
}

engine::Ref<ColorDescriptor> ParseEntry(const nlohmann::json& entry) {
    auto descriptor = std::make_shared<ColorDescriptor>();
    auto& d = *descriptor;
    d.id = engine::JsonParse::Member(entry, "id", 0);
    d.hasAnIcon = entry.value("hasAnIcon", false);
    // The default differs from the field's own: an entry that omits isColor is a colour, and one
    // that omits "color" too is white.
    d.isColor = entry.value("isColor", true);
    const auto text = entry.value("color", std::string("#FFFFFF"));
    if (!engine::ParseHtmlColor(text, d.color)) throw std::runtime_error("\"" + text + "\" is not a colour");
    d.hasSubColors = entry.value("hasSubColors", false);
    d.isSubColor = entry.value("isSubColor", false);
    d.subColorsAreGenerated = entry.value("subColorsAreGenerated", false);
    // Sub-colours are parsed as full entries, so they may carry icons, textures and sub-colours of
    // their own.
    if (entry.contains("subColors"))
        for (const auto& sub : entry.at("subColors")) d.subColors.push_back(ParseEntry(sub));
    d.colorIcon = OptionalTexture(entry, "colorIcon");
    d.texture = OptionalTexture(entry, "texture");
    return descriptor;
}

}  // namespace

engine::Ref<ColorsAsset> ColorsAsset::Load(const std::filesystem::path& relativePath) {
    auto colors = std::make_shared<ColorsAsset>();
    colors->name = JsonDataAsset::Read(relativePath, "colour catalogue", [&](const nlohmann::json& json) {
        colors->ReGenerateSubColors = engine::JsonParse::Member(json, "ReGenerateSubColors", 0);
        for (const auto& entry : json.at("colors")) colors->colors.push_back(ParseEntry(entry));
    });
    return colors;
}

// Visits top-level entries only. Calling it again is harmless, since each entry generates its row
// just once.
void ColorsAsset::GenerateSubColorsIfAny() {
    for (auto& entry : colors)
        if (entry->hasSubColors && entry->subColorsAreGenerated)
            entry->GenerateSubColors(kSubColorsStartFrom, kSubColorsSteps);
}

engine::Color ColorsAsset::GetCircularColor(int32_t index) const {
    // Without this check the remainder below would divide by zero. With five entries, index 7
    // gives entry 2.
    if (colors.empty()) throw std::out_of_range("GetCircularColor of an empty colour catalogue");
    return colors.at(static_cast<size_t>(index) % colors.size())->color;
}

engine::Color ColorsAsset::GetRandomColor() const {
    // On an empty catalogue at() throws std::out_of_range, whatever index is drawn.
    return colors.at(static_cast<size_t>(engine::Random::Range(0, static_cast<int>(colors.size()))))->color;
}

// Sub-colour 3 of entry 1 gets 203. Ids stay distinct for up to 100 entries with up to 100
// sub-colours each; entry 100 would share its id with the first sub-colour of entry 0.
void ColorsAsset::ResetIds() {
    for (size_t k = 0; k < colors.size(); ++k) {
        colors[k]->id = static_cast<int32_t>(k);
        for (size_t j = 0; j < colors[k]->subColors.size(); ++j)
            colors[k]->subColors[j]->id = static_cast<int32_t>(k * 100 + 100 + j);
    }
}

}  // namespace tessery
