/*
 * Chooses where a colouring page's line art, painting and thumbnail come from and starts their
 * loading as tasks. The choice rests on the three stored file names, where an empty one stands for
 * no file. GetOriginalArtworkAsync notes its source in isLoadedFromAsset, which ReleaseArtWork and
 * TakeArtWork read later, so both answer for the line art requested last.
 */
#include "tessery/data/DrawingItem.h"

#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/Texture2D.h"
#include "engine/storage/AssetDirectory.h"
#include "tessery/other/UtilitiesFiles.h"

namespace tessery {

namespace {

// The texture of a package reference, loading it unless a finished load is at hand; none when
// the asset is not a texture. `keepGrey`: see engine::TextureLoader::Decode.
DrawingItem::TextureTask LoadFromPackageAsync(engine::AssetReference& reference, bool keepGrey) {
    engine::Ref<engine::Object> asset = reference.Asset();
    if (!asset) asset = co_await reference.LoadAssetAsync(keepGrey);
    co_return std::dynamic_pointer_cast<engine::Texture2D>(asset);
}

// Loads a user file in place of the texture remembered in `remembered`, which is destroyed first.
DrawingItem::TextureTask ReloadUserFileAsync(engine::WeakRef<engine::Texture2D>& remembered, std::string fullFileName) {
    // The file name is a copy, but `remembered` refers to a field of the item, so the item must
    // stay alive until the task ends. The old texture goes before the load starts, so it is gone
    // even if that load fails.
    if (auto previous = engine::Lock(remembered)) engine::Destroy(previous);
    auto texture = co_await UtilitiesFiles::LoadTextureAsync(fullFileName);
    remembered = texture;
    co_return texture;
}

}  // namespace

void DrawingItem::SetOriginalDownloadedArtworkFullFileName(std::optional<std::string> newValue) {
    downloadedOriginalArtworkFullFileName_ = std::move(newValue).value_or("");
}
void DrawingItem::SetArtworkThumbnailFullFileName(std::optional<std::string> newValue) {
    artworkThumbnailFullFileName_ = std::move(newValue).value_or("");
}
void DrawingItem::SetModifiedArtworkFullFileName(std::optional<std::string> newValue) {
    modifiedArtworkFullFileName_ = std::move(newValue).value_or("");
}

engine::LocalTime DrawingItem::GetLastModifiedTime(const std::string& fullFileName) const {
    if (modifiedArtworkFullFileName_.empty() || fullFileName.empty()) return engine::LocalTime::min();
    return engine::File::GetLastWriteTime(fullFileName);
}

DrawingItem::TextureTask DrawingItem::GetOriginalArtworkAsync() {
    if (downloadedOriginalArtworkFullFileName_.empty()) {
        // This method is no coroutine itself, so the flag is set at the call, before the load has
        // finished or failed.
        isLoadedFromAsset = true;
        return LoadFromPackageAsync(builtInArtwork, true);
    }
    isLoadedFromAsset = false;
    return UtilitiesFiles::LoadTextureAsync(downloadedOriginalArtworkFullFileName_, true);
}

std::optional<engine::Vector2Int> DrawingItem::LineArtSize() const {
    try {
        // The same choice as in GetOriginalArtworkAsync, but isLoadedFromAsset stays untouched, so
        // asking for the size never changes who owns a loaded picture.
        const std::filesystem::path file = IsDownloaded()
                                               ? std::filesystem::path(downloadedOriginalArtworkFullFileName_)
                                               : engine::AssetDirectory::Resolve(builtInArtwork.AssetPath());
        if (!engine::File::Exists(file)) return std::nullopt;
        return engine::ImageCodec::PngSize(engine::File::ReadFirstBytes(file, engine::ImageCodec::kPngHeadBytes));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

DrawingItem::TextureTask DrawingItem::GetUserModifiedArtworkAsync() {
    // Ending here skips ReloadUserFileAsync, so a painting texture remembered from an earlier load
    // is not destroyed.
    if (modifiedArtworkFullFileName_.empty()) co_return nullptr;
    co_return co_await ReloadUserFileAsync(loadedArtworkTexture, modifiedArtworkFullFileName_);
}

DrawingItem::TextureTask DrawingItem::GetArtworkThumbnailAsync() {
    // The thumbnail's own name is not tested, so whoever sets a line art or painting name must set
    // the thumbnail name too.
    if (IsDownloaded() || IsUserModified())
        return ReloadUserFileAsync(loadedArtworkThumbnailTexture, artworkThumbnailFullFileName_);
    return LoadFromPackageAsync(builtInArtworkThumbnail, false);
}

bool DrawingItem::ReleaseArtWork() {
    // The flag is also false before any line art was requested.
    if (!isLoadedFromAsset) return false;
    builtInArtwork.ReleaseAsset();
    return true;
}

void DrawingItem::TakeArtWork() {
    if (isLoadedFromAsset) builtInArtwork.TakeAsset();
}

}  // namespace tessery
