// One colouring page, shipped or generated: where its line art, painting and thumbnail come from,
// and the bucket-fill parameters of its line art. The store sets the three file names; an empty
// name means the file does not exist.
//
// Ownership of the pictures it loads: line art from builtInArtwork stays with the asset reference
// until ReleaseArtWork or TakeArtWork; line art from a file belongs to the caller. A painting or thumbnail loaded
// from a file is handed to the caller and remembered weakly: the next load of the same kind
// destroys the previous texture if it is still alive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/storage/File.h"
#include "tessery/other/GapCloser.h"

namespace engine {
class Texture2D;
}

namespace tessery {

class DrawingItem : public engine::Object {
public:
    using TextureTask = engine::Task<engine::Ref<engine::Texture2D>>;

    int32_t id = 0;
    engine::AssetReference builtInArtwork;
    engine::AssetReference builtInArtworkThumbnail;
    std::string artworkName;
    int32_t tolerance = 80;
    int32_t expandSize = 1;
    // Gaps in the lines of up to this many pixels stop the bucket as a line would; 0 leaves the
    // lines as drawn, kCloseGapsForSize picks a width for the picture's size when it opens.
    static constexpr int32_t kCloseGapsForSize = -1;
    int32_t closeGaps = 0;
    // How much of the page its saved painting colours (PaintingProgress), as the gallery shows it.
    float savedProgress = 0;
    // The joins that close those gaps, found when the drawing opens.
    std::vector<GapCloser::Join> gapJoins;
    // The widest gap closed in line art `width` pixels wide.
    int MaxGap(int width) const { return closeGaps == kCloseGapsForSize ? GapCloser::DefaultMaxGap(width) : closeGaps; }
    engine::WeakRef<engine::Texture2D> loadedArtworkTexture;
    engine::WeakRef<engine::Texture2D> loadedArtworkThumbnailTexture;
    bool isLoadedFromAsset = false;

    const std::string& DownloadedOriginalArtworkFullFileName() const { return downloadedOriginalArtworkFullFileName_; }
    const std::string& ArtworkThumbnailFullFileName() const { return artworkThumbnailFullFileName_; }
    const std::string& ModifiedArtworkFullFileName() const { return modifiedArtworkFullFileName_; }
    // An absent value is stored as the empty string.
    void SetOriginalDownloadedArtworkFullFileName(std::optional<std::string> newValue);
    void SetArtworkThumbnailFullFileName(std::optional<std::string> newValue);
    void SetModifiedArtworkFullFileName(std::optional<std::string> newValue);

    bool IsUserModified() const { return !modifiedArtworkFullFileName_.empty(); }
    bool IsDownloaded() const { return !downloadedOriginalArtworkFullFileName_.empty(); }
    // Read by the gallery.
    engine::LocalTime LastModifiedTime() const { return GetLastModifiedTime(modifiedArtworkFullFileName_); }
    // The smallest time when this item has no painting or `fullFileName` is empty, else the
    // file's last-write time in local time.
    engine::LocalTime GetLastModifiedTime(const std::string& fullFileName) const;

    TextureTask OriginalArtwork() { return GetOriginalArtworkAsync(); }
    TextureTask ModifiedArtwork() { return GetUserModifiedArtworkAsync(); }
    // Read by the gallery's cells.
    TextureTask ArtworkThumbnail() { return GetArtworkThumbnailAsync(); }

    // The line art: the shipped asset, or the "-Original" file of a generated drawing (none when
    // that file is missing); a grey one as Grey8.
    TextureTask GetOriginalArtworkAsync();
    // The line art's width and height as its file's header gives them, without decoding it; none
    // when the file is missing, cannot be read or is not a PNG.
    std::optional<engine::Vector2Int> LineArtSize() const;
    // The saved painting, or none when there is none.
    TextureTask GetUserModifiedArtworkAsync();
    // The thumbnail file of a painted or generated drawing, else the shipped thumbnail.
    TextureTask GetArtworkThumbnailAsync();
    // True when the line art came from the package and has now been released; false tells the
    // caller that it owns the line-art texture and must destroy it.
    bool ReleaseArtWork();
    // Makes the loaded line art the caller's to keep and destroy: the package's asset is let go of
    // by its reference, not destroyed; line art from a file was the caller's already.
    void TakeArtWork();

private:
    std::string downloadedOriginalArtworkFullFileName_;
    std::string artworkThumbnailFullFileName_;
    std::string modifiedArtworkFullFileName_;
};

}  // namespace tessery
