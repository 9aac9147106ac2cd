// A reference to an asset of the app package by its path under assets/. LoadAssetAsync reads the
// file on a worker thread and makes the asset on the main thread: a Texture2D (uploaded, CPU copy
// kept) for .png/.jpg/.jpeg, a TextAsset otherwise. The loaded asset belongs to the reference
// until ReleaseAsset destroys it. Copies of a reference share nothing: each loads on its own.
#pragma once

#include <string>

#include "engine/async/Task.h"
#include "engine/core/Object.h"

namespace engine {

class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string assetPath) : assetPath_(std::move(assetPath)) {}

    const std::string& AssetPath() const { return assetPath_; }
    // Whether the reference names an asset at all.
    bool RuntimeKeyIsValid() const { return !assetPath_.empty(); }

    // Starts a load (releasing any earlier one) and yields the asset; fails with an error naming
    // the file when it is missing or cannot be decoded. `keepGrey`: see TextureLoader::Decode.
    Task<Ref<Object>> LoadAssetAsync(bool keepGrey = false);
    // A load finished successfully and has not been released.
    bool IsDone() const { return IsAlive(asset_); }
    // The loaded asset, or none.
    Ref<Object> Asset() const { return IsDone() ? asset_ : nullptr; }
    void ReleaseAsset();
    // The loaded asset, or none, handed to the caller: the reference lets go of it without
    // destroying it.
    Ref<Object> TakeAsset();

private:
    std::string assetPath_;
    Ref<Object> asset_;
};

}  // namespace engine
