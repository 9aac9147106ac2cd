// The drawing store: owns the catalogue while the app runs. Initialize rebuilds it from the
// shipped DrawingsDB and the flat user-files directory, which is the only record of user work:
// for a drawing named N, N.png is the painting, N-Thumbnail.png its thumbnail and, for a
// generated drawing, N-Original.png its line art. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "tessery/controllers/PlayerPrefsController.h"
#include "tessery/data/DrawingFileName.h"
#include "tessery/data/DrawingsDB.h"

namespace tessery {

class DatabaseController : public engine::ComponentBase<DatabaseController> {
public:
    static constexpr const char* userDrawingCategory = "My Creations";
    static constexpr const char* originalDownloadedArtworkSuffix = DrawingFileName::kOriginalSuffix;
    static constexpr const char* thumbnailSuffix = DrawingFileName::kThumbnailSuffix;
    static constexpr const char* historySuffix = "-History";
    static constexpr char uniqueNameSuffix = '_';
    static constexpr int kThumbnailSize = 256;

    engine::Ref<DrawingsDB> databaseFile;
    engine::Ref<PlayerPrefsController> playerPrefsController;

    // Attaches saved paintings to the shipped drawings and appends the generated drawings found
    // on disk. Called once, before anything else; an error stops it and reaches the caller.
    void Initialize();

    // "My Creations": the painted or generated drawings; any other category: the drawings whose
    // name contains it, ignoring case; both in catalogue order.
    // Called by the gallery.
    std::vector<engine::Ref<DrawingItem>> GetDrawingItems(const std::string& targetCategory) const;
    std::vector<engine::Ref<DrawingItem>> GetDownloadedArtwroksOrUserModifiedDrawingItems() const;
    // Both called by the gallery.
    bool IsEmpty(const std::string& targetCategory) const;
    bool IsThereIsUserModifiedDrawings() const { return !IsEmpty(userDrawingCategory); }

    // Increments the stored running number and returns artworkName + "_" + the number.
    // Called by the line-art generator for each new drawing.
    std::string GetUniqueArtworkName(const std::string& artworkName);
    // Whether the file's name, without "-Original", is that of a shipped drawing.
    bool IsBuiltIn(const std::string& userFile) const;
    // Throws std::invalid_argument for a name that is not a plain file name (empty, "." or "..",
    // or holding '/' or NUL).
    std::string GenerateArtworkFullFileName(const std::string& artworkName,
                                            const std::optional<std::string>& suffix) const;
    std::string GenerateThumbnailFullFileName(const std::string& artworkName) const;
    // The drawing's history of strokes, beside its painting: N-History.jsonl.
    std::string GenerateHistoryFullFileName(const std::string& artworkName) const;
    // Appends a generated drawing (no file is written) and returns it.
    engine::Ref<DrawingItem> GenerateDrawingItem(const std::string& originalArtworkName);

    // Adds the generated picture (named after the new drawing) to the catalogue and writes its
    // line art and thumbnail. The caller keeps `artwork`. A failed write fails the task with a
    // short reason (see SaveTextureAsync); the drawing is then not in the catalogue unless its
    // line art was written.
    engine::Task<engine::Ref<DrawingItem>> SaveOriginalArtworkAsync(engine::Ref<engine::Texture2D> artwork);
    // Writes the painting and the finished 256 x 256 thumbnail and records both on the item. A
    // failed write fails the task with a short reason a person can read ("the disk is full").
    engine::Task<> SaveModifiedDrawingAsync(engine::Ref<DrawingItem> modifiedDrawing,
                                            engine::Ref<engine::Texture2D> userPaintedTexture,
                                            engine::Ref<engine::Texture2D> finalResultThumbnail);
    // Restart: deletes the painting and thumbnail; a generated drawing gets a fresh thumbnail of
    // its line art.
    engine::Task<> DeleteModifiedDrawingFilesAsync(engine::Ref<DrawingItem> drawingItem);

private:
    // A kill between the painting's rename and the thumbnail's leaves a thumbnail older than its
    // painting (or none): it is made again from the painting and the line art.
    void RebuildThumbnailIfStale(const DrawingItem& item) const;
};

}  // namespace tessery
