/*
 * Builds the brush catalogue from a JSON file and the parameter files it points to. Load walks the
 * entries in file order: for each it makes the icon and the template, has LoadBrushAsset fill a
 * parameter object, and passes template and parameters to the maker registered for the entry's
 * kind. The catalogue keeps its own reference to each parameter object beside the descriptors,
 * because OnDestroyObject needs them to release the brush textures.
 */
#include "tessery/data/BrushesAsset.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/assets/TextureLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"
#include "engine/net/JsonParse.h"
#include "engine/storage/File.h"
#include "tessery/data/BuketBrushAsset.h"
#include "tessery/data/ColorsAsset.h"

namespace tessery {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Only the parsing is inside the try: a parse error gains the file's path, while a failure of
// ReadAllBytes passes through as it was thrown.
json ReadJson(const fs::path& file) {
    const auto bytes = engine::File::ReadAllBytes(file, engine::JsonParse::kMaxFileBytes);
    try {
        return engine::JsonParse::ParseOrThrow(std::string(bytes.begin(), bytes.end()));
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

// Numbers are refused, with the member's name, when the field's type cannot hold them.
template <class T>
void Read(const json& j, const char* key, T& field) {
    // An absent key leaves the field untouched, which is how the asset's defaults survive. A key
    // holding null counts as present and goes on to the conversion.
    if (auto it = j.find(key); it != j.end()) {
        // std::is_arithmetic is true for bool as well, so the second test sends flags to get<T>()
        // instead of the number check.
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
            field = engine::JsonParse::Number<T>(*it, key);
        else
            field = it->get<T>();
    }
}

// A picture named by `key`, relative to the assets directory; none when the key is absent.
engine::Ref<engine::Texture2D> ReadPicture(const json& j, const char* key, const fs::path& assetsRoot,
                                           const fs::path& file) {
    if (!j.contains(key)) return nullptr;
    const fs::path picture = assetsRoot / j[key].get<std::string>();
    std::vector<uint8_t> bytes;
    try {
        bytes = engine::File::ReadAllBytes(picture);
    } catch (const std::exception& e) {
        // Names the JSON file as well as the picture, so a wrong path can be traced to the file
        // that holds it.
        throw std::runtime_error(file.string() + ": cannot read " + picture.string() + ": " + e.what());
    }
    return engine::TextureLoader::Decode(bytes, picture);
}

// Paths inside a brush file are relative to the assets directory, the catalogue's parent.
engine::Ref<PaintBrushAsset> LoadBrushAsset(const fs::path& file, const fs::path& assetsRoot) {
    const json j = ReadJson(file);
    const std::string kind = j.value("kind", "PaintBrushAsset");
    engine::Ref<PaintBrushAsset> asset;
    if (kind == "BuketBrushAsset") {
        // The bucket's own members are read while the pointer still has the derived type; the
        // members common to both kinds are read once, below, through the base type.
        auto bucket = std::make_shared<BuketBrushAsset>();
        Read(j, "animationSpeed", bucket->animationSpeed);
        Read(j, "splashShapeDeformation", bucket->splashShapeDeformation);
        Read(j, "splashShapeDistortion", bucket->splashShapeDistortion);
        Read(j, "splashSharpness", bucket->splashSharpness);
        asset = bucket;
    } else if (kind == "PaintBrushAsset") {
        asset = std::make_shared<PaintBrushAsset>();
    } else {
        throw std::runtime_error(file.string() + ": unknown brush asset kind '" + kind + "'");
    }
    asset->name = file.stem().string();
    Read(j, "shouldRevealTexture", asset->shouldRevealTexture);
    Read(j, "drawTouchContactPoint", asset->drawTouchContactPoint);
    Read(j, "minDrawDistance", asset->minDrawDistance);
    Read(j, "connectPoints", asset->connectPoints);
    Read(j, "shouldRotateBrushAtDraw", asset->shouldRotateBrushAtDraw);
    Read(j, "rotationAmount", asset->rotationAmount);
    Read(j, "fillEmptySpaces", asset->fillEmptySpaces);
    Read(j, "useDynamicFillRate", asset->useDynamicFillRate);
    Read(j, "slowSpeedThreshold", asset->slowSpeedThreshold);
    Read(j, "minDrawDistanceAtHighSpeed", asset->minDrawDistanceAtHighSpeed);
    Read(j, "strength", asset->strength);
    Read(j, "crispness", asset->crispness);
    Read(j, "size", asset->size);
    Read(j, "hasSound", asset->hasSound);
    Read(j, "doNotPlayWhilePainting", asset->doNotPlayWhilePainting);
    Read(j, "fadeDelay", asset->fadeDelay);
    Read(j, "minPitch", asset->minPitch);
    Read(j, "maxPitch", asset->maxPitch);
    Read(j, "smoothTime", asset->smoothTime);
    // ColorsAsset::Load takes a path relative to the assets directory, so this one is not joined
    // to assetsRoot as the sound and picture paths are.
    if (j.contains("colorsAsset")) asset->colorsAsset = ColorsAsset::Load(j["colorsAsset"].get<std::string>());
    if (j.contains("brushSound"))
        asset->brushSound = engine::AudioClip::Load(assetsRoot / j["brushSound"].get<std::string>());
    if (j.contains("drawShader")) {
        const auto shader = j["drawShader"].get<std::string>();
        asset->drawShader = engine::Shader::Find(shader);
        // Leaving drawShader out is allowed, but a name that Find does not resolve stops the load.
        if (!asset->drawShader) throw std::runtime_error(file.string() + ": no shader '" + shader + "'");
    }
    asset->brushTexture = ReadPicture(j, "brushTexture", assetsRoot, file);
    return asset;
}

}  // namespace

BrushesAsset::~BrushesAsset() = default;

engine::Ref<BrushesAsset> BrushesAsset::Load(const fs::path& catalogueFile, const BrushKinds& kinds) {
    const json j = ReadJson(catalogueFile);
    // Two steps up: assets/brushes/brushes.json gives assets/brushes, then assets. The catalogue
    // must therefore sit exactly one directory below the root.
    const fs::path assetsRoot = catalogueFile.parent_path().parent_path();
    auto catalogue = std::make_shared<BrushesAsset>();
    catalogue->name = catalogueFile.stem().string();
    // at() makes this list mandatory, as it does name, kind and asset in each entry; isDefault and
    // brushIcon may be left out.
    for (const json& entry : j.at("brushesDescriptors")) {
        const std::string name = entry.at("name").get<std::string>();
        const std::string kind = entry.at("kind").get<std::string>();
        // Looked up first, so an unknown kind throws before an icon or template is made for the
        // entry.
        auto maker = kinds.find(kind);
        if (maker == kinds.end())
            throw std::runtime_error(catalogueFile.string() + ": unknown brush kind '" + kind + "'");
        BrushDescriptor descriptor;
        Read(entry, "isDefault", descriptor.isDefault);
        if (auto icon = ReadPicture(entry, "brushIcon", assetsRoot, catalogueFile))
            descriptor.brushIcon = engine::Sprite::Create(icon);
        descriptor.brushTemplate = engine::GameObject::CreateTemplate(name);
        auto asset = LoadBrushAsset(assetsRoot / entry.at("asset").get<std::string>(), assetsRoot);
        // Must come before the next line, which moves the pointer away and leaves asset empty.
        catalogue->brushAssets_.push_back(asset);
        maker->second(*descriptor.brushTemplate, std::move(asset));
        catalogue->brushesDescriptors.push_back(std::move(descriptor));
    }
    return catalogue;
}

void BrushesAsset::OnDestroyObject() {
    for (auto& d : brushesDescriptors) {
        // The texture is reached through the sprite, so it has to go first.
        if (d.brushIcon) engine::Destroy(d.brushIcon->texture());
        engine::Destroy(d.brushIcon);
        engine::Destroy(d.brushTemplate);
    }
    brushesDescriptors.clear();
    // Of what the parameter objects refer to, only the texture decoded for them by ReadPicture is
    // destroyed; sounds, shaders and colour catalogues are just let go.
    for (auto& asset : brushAssets_) engine::Destroy(asset->brushTexture);
    brushAssets_.clear();
}

}  // namespace tessery
