/*
 * Loads one package file as a texture or a text object, chosen by extension, and holds it in
 * asset_. Each load first releases the previous asset and stores the new one only once reading and
 * decoding succeed, so a failed load leaves the reference empty.
 */
#include "engine/assets/AssetReference.h"

#include <stdexcept>

#include "engine/assets/TextAsset.h"
#include "engine/assets/TextureLoader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/storage/AssetDirectory.h"
#include "engine/storage/File.h"

namespace engine {

Task<Ref<Object>> AssetReference::LoadAssetAsync(bool keepGrey) {
    ReleaseAsset();
    if (!RuntimeKeyIsValid()) throw std::runtime_error("the asset reference names no asset");
    const auto path = AssetDirectory::Resolve(assetPath_);
    const auto bytes = co_await File::ReadAllBytesAsync(path);
    Ref<Object> asset;
    if (TextureLoader::IsImagePath(path))
        asset = TextureLoader::Decode(bytes, path, keepGrey);
    else
        asset = std::make_shared<TextAsset>(path.stem().string(), std::string(bytes.begin(), bytes.end()));
    asset_ = asset;
    co_return asset;
}

Ref<Object> AssetReference::TakeAsset() {
    Ref<Object> asset = Asset();
    // Reset without Destroy, so the object lives on for the caller.
    asset_.reset();
    return asset;
}

void AssetReference::ReleaseAsset() {
    Destroy(asset_);
    asset_.reset();
}

}  // namespace engine
