/*
 * Maps drawings to files in the user-files directory and keeps the list in databaseFile->artworks
 * in step with them. Initialize must run first, and once, as it appends items: it scans the
 * directory, attaches saved paintings to built-in drawings, adds the generated ones, then repairs
 * thumbnails and reads progress. The save and delete tasks later change both the files and the
 * item. A file is tied to its drawing by name alone, with suffixes telling line art, thumbnail and
 * history from the painting, so changing a suffix would orphan files already saved.
 */
#include "tessery/controllers/DatabaseController.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <set>
#include <stdexcept>

#include "engine/assets/TextureLoader.h"
#include "engine/core/NonFatal.h"
#include "engine/graphics/Texture2D.h"
#include "engine/storage/Directory.h"
#include "engine/storage/File.h"
#include "tessery/data/DrawingFileName.h"
#include "tessery/other/DrawingComposite.h"
#include "tessery/other/UtilitiesFiles.h"
#include "tessery/other/UtilitiesGeneral.h"
#include "tessery/replay/StrokeHistory.h"

namespace tessery {

namespace {

// tolower is undefined for negative values, which a plain char can hold for bytes above 127, hence
// the unsigned char parameter.
std::string ToLowerInvariant(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A name that stays one file inside the user-files directory. Names of generated drawings come
// from a web address and from file names on disk.
bool IsDrawingName(const std::string& name) {
    // The length 2 puts the NUL character into the forbidden set; without it the string would end
    // after the slash. A slash would lead into another directory, and a NUL would cut the path
    // short in system calls.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

}  // namespace

// Catches a save that ended between its two writes: SaveModifiedDrawingAsync writes the painting
// before the thumbnail, so a thumbnail older than its painting shows an earlier state. Equal times
// count as fresh. A failure while rebuilding is reported and swallowed, so that one unreadable
// picture does not stop Initialize.
void DatabaseController::RebuildThumbnailIfStale(const DrawingItem& item) const {
    if (!item.IsUserModified()) return;
    const auto& paintingFile = item.ModifiedArtworkFullFileName();
    const auto& thumbnailFile = item.ArtworkThumbnailFullFileName();
    if (engine::File::Exists(thumbnailFile) &&
        engine::File::GetLastWriteTime(thumbnailFile) >= engine::File::GetLastWriteTime(paintingFile))
        return;
    try {
        engine::Ref<engine::Texture2D> lineArt;
        if (item.IsDownloaded())
            lineArt =
                engine::TextureLoader::Decode(engine::File::ReadAllBytes(item.DownloadedOriginalArtworkFullFileName()),
                                              item.DownloadedOriginalArtworkFullFileName());
        else if (item.builtInArtwork.RuntimeKeyIsValid())
            lineArt = engine::TextureLoader::LoadPackaged(item.builtInArtwork.AssetPath());
        else
            return;
        auto painting = engine::TextureLoader::Decode(engine::File::ReadAllBytes(paintingFile), paintingFile);
        engine::Ref<engine::Texture2D> thumbnail;
        // A size mismatch leaves `thumbnail` null instead of throwing at once, so that both
        // textures are destroyed before the error is raised.
        if (painting->width() == lineArt->width() && painting->height() == lineArt->height())
            thumbnail = DrawingComposite::ScaledTo(*lineArt, *painting, "thumbnail", kThumbnailSize, kThumbnailSize);
        engine::Destroy(lineArt);
        engine::Destroy(painting);
        if (!thumbnail) throw std::runtime_error(paintingFile + " does not match the size of its line art");
        const auto png = thumbnail->EncodeToPNG();
        engine::Destroy(thumbnail);
        engine::File::WriteAllBytes(thumbnailFile, png);
        UtilitiesGeneral::Print("rebuilt the thumbnail of '" + item.artworkName + "' from its painting");
    } catch (...) {
        // The painting is intact; the gallery shows the old thumbnail until the next save.
        engine::NonFatal::Report(std::current_exception());
    }
}

void DatabaseController::Initialize() {
    const std::string directory = UtilitiesFiles::GenerateUserFilesDirectoryPath();
    // Writes a crash interrupted leave hidden temporary files; the files they would have
    // replaced are intact.
    engine::File::RemoveLeftoverTemporaryFiles(directory);
    // Names starting with '.' were once possible: their files are the user's work too.
    auto files = engine::Directory::GetFiles(directory, "*.png");
    for (auto& hidden : engine::Directory::GetFiles(directory, ".*.png")) files.push_back(std::move(hidden));

    // Files are sorted first and attached later, because the listing may name a painting before
    // its line art. A painting that belongs to no built-in drawing waits in otherPaintings for its
    // line art; without line art it yields no item.
    std::vector<std::string> paintedBuiltIn, generatedLineArts;
    std::set<std::string> otherPaintings;
    for (const auto& file : files) {
        const auto parsed = DrawingFileName::Parse(UtilitiesFiles::OnlyFileName(file));
        const bool builtIn = IsBuiltIn(file);
        if (builtIn && parsed.kind == DrawingFileName::Kind::Painting) paintedBuiltIn.push_back(file);
        if (parsed.kind == DrawingFileName::Kind::LineArt)
            generatedLineArts.push_back(file);
        else if (parsed.kind == DrawingFileName::Kind::Painting && !builtIn)
            otherPaintings.insert(parsed.drawing);
    }

    for (const auto& file : paintedBuiltIn) {
        const auto name = UtilitiesFiles::OnlyFileName(file);
        auto& artworks = databaseFile->artworks;
        const auto item = std::find_if(artworks.begin(), artworks.end(),
                                       [&](const auto& candidate) { return candidate->artworkName == name; });
        if (item == artworks.end()) continue;
        (*item)->SetModifiedArtworkFullFileName(file);
        (*item)->SetArtworkThumbnailFullFileName(GenerateThumbnailFullFileName(name));
    }

    for (const auto& file : generatedLineArts) {
        const auto name = DrawingFileName::Parse(UtilitiesFiles::OnlyFileName(file)).drawing;
        // "-Original.png" or "..-Original.png" names no drawing: ignored like any unrelated file.
        if (!IsDrawingName(name)) continue;
        // GenerateDrawingItem already adds the item to the list, so line art without a painting
        // still gives a drawing, just an unpainted one.
        auto item = GenerateDrawingItem(name);
        if (!otherPaintings.contains(name)) continue;
        item->SetModifiedArtworkFullFileName(GenerateArtworkFullFileName(name, std::nullopt));
        item->SetArtworkThumbnailFullFileName(GenerateThumbnailFullFileName(name));
    }

    // Runs last because it needs the painting and thumbnail paths set by the two loops above, for
    // built-in and generated drawings alike.
    for (const auto& item : databaseFile->artworks) {
        RebuildThumbnailIfStale(*item);
        if (item->IsUserModified())
            item->savedProgress = StrokeHistory(GenerateHistoryFullFileName(item->artworkName)).SavedProgress();
    }
}

std::vector<engine::Ref<DrawingItem>> DatabaseController::GetDrawingItems(const std::string& targetCategory) const {
    // The user category is matched exactly. Others are searched for inside the artwork name
    // without regard to case: "cat" finds "Cat-01" and "Bobcat", and an empty category finds every
    // drawing.
    if (targetCategory == userDrawingCategory) return GetDownloadedArtwroksOrUserModifiedDrawingItems();
    const auto category = ToLowerInvariant(targetCategory);
    std::vector<engine::Ref<DrawingItem>> items;
    for (const auto& item : databaseFile->artworks)
        if (ToLowerInvariant(item->artworkName).find(category) != std::string::npos) items.push_back(item);
    return items;
}

std::vector<engine::Ref<DrawingItem>> DatabaseController::GetDownloadedArtwroksOrUserModifiedDrawingItems() const {
    std::vector<engine::Ref<DrawingItem>> items;
    for (const auto& item : databaseFile->artworks)
        if (item->IsUserModified() || item->IsDownloaded()) items.push_back(item);
    return items;
}

bool DatabaseController::IsEmpty(const std::string& targetCategory) const {
    return GetDrawingItems(targetCategory).empty();
}

std::string DatabaseController::GetUniqueArtworkName(const std::string& artworkName) {
    // The counter is raised before it is read, so two calls in a row get different numbers: from
    // 7, the next name ends in 8 before it is cleaned.
    playerPrefsController->IncreaseLastGeneratedNumber();
    return DrawingFileName::Clean(artworkName + uniqueNameSuffix +
                                  std::to_string(playerPrefsController->LastGeneratedNumber()));
}

bool DatabaseController::IsBuiltIn(const std::string& userFile) const {
    const auto parsed = DrawingFileName::Parse(UtilitiesFiles::OnlyFileName(userFile));
    // A line-art file carries a suffix, so its drawing part is compared; other names are compared
    // whole. Downloaded items are passed over, so a generated drawing does not make a file count
    // as built-in.
    const auto name =
        parsed.kind == DrawingFileName::Kind::LineArt ? parsed.drawing : UtilitiesFiles::OnlyFileName(userFile);
    return std::any_of(databaseFile->artworks.begin(), databaseFile->artworks.end(),
                       [&](const auto& item) { return !item->IsDownloaded() && item->artworkName == name; });
}

std::string DatabaseController::GenerateArtworkFullFileName(const std::string& artworkName,
                                                            const std::optional<std::string>& suffix) const {
    // The check sits here because the painting, thumbnail, line-art and history paths composed in
    // this class all pass through this method.
    if (!IsDrawingName(artworkName)) throw std::invalid_argument("\"" + artworkName + "\" is not a drawing name");
    return UtilitiesFiles::GenerateUserFilesDirectoryPath() + artworkName + suffix.value_or("") + ".png";
}

std::string DatabaseController::GenerateThumbnailFullFileName(const std::string& artworkName) const {
    return GenerateArtworkFullFileName(artworkName, thumbnailSuffix);
}

std::string DatabaseController::GenerateHistoryFullFileName(const std::string& artworkName) const {
    const std::string png = GenerateArtworkFullFileName(artworkName, historySuffix);
    // Drops the 4 characters of ".png" before adding the new extension, so the history lies beside
    // the painting and its name passes the same check.
    return png.substr(0, png.size() - 4) + ".jsonl";
}

// The item is listed and its paths are set before any file is known to exist, so a caller that
// goes on to write the line art must take the item out again if that fails.
engine::Ref<DrawingItem> DatabaseController::GenerateDrawingItem(const std::string& originalArtworkName) {
    auto item = std::make_shared<DrawingItem>();
    item->name = originalArtworkName;
    item->artworkName = originalArtworkName;
    // The user's own line art comes from scans and generators, whose lines often do not close.
    item->closeGaps = DrawingItem::kCloseGapsForSize;
    item->SetOriginalDownloadedArtworkFullFileName(
        GenerateArtworkFullFileName(originalArtworkName, originalDownloadedArtworkSuffix));
    item->SetArtworkThumbnailFullFileName(GenerateThumbnailFullFileName(originalArtworkName));
    databaseFile->artworks.push_back(item);
    return item;
}

engine::Task<engine::Ref<DrawingItem>> DatabaseController::SaveOriginalArtworkAsync(
    engine::Ref<engine::Texture2D> artwork) {
    auto item = GenerateDrawingItem(artwork->name);
    std::exception_ptr failed;
    try {
        co_await UtilitiesFiles::SaveTextureAsync(artwork, item->DownloadedOriginalArtworkFullFileName());
    } catch (...) {
        failed = std::current_exception();
    }
    if (failed) {
        // Without its line art on disk the drawing does not exist.
        std::erase(databaseFile->artworks, item);
        std::rethrow_exception(failed);
    }
    // By now the line art is on disk, so an error here fails the task but leaves the item in the
    // list.
    co_await UtilitiesFiles::SaveThumbnailVersionAsync(artwork, item->ArtworkThumbnailFullFileName(), kThumbnailSize,
                                                       kThumbnailSize);
    co_return item;
}

engine::Task<> DatabaseController::SaveModifiedDrawingAsync(engine::Ref<DrawingItem> modifiedDrawing,
                                                            engine::Ref<engine::Texture2D> userPaintedTexture,
                                                            engine::Ref<engine::Texture2D> finalResultThumbnail) {
    const auto painting = GenerateArtworkFullFileName(modifiedDrawing->artworkName, std::nullopt);
    const auto thumbnail = GenerateThumbnailFullFileName(modifiedDrawing->artworkName);
    // A failure fails the task. The item then stays as it was, or, when only the thumbnail failed,
    // names the new painting; the old thumbnail beside it is made again at the next start.
    co_await UtilitiesFiles::SaveTextureAsync(userPaintedTexture, painting);
    modifiedDrawing->SetModifiedArtworkFullFileName(painting);
    modifiedDrawing->SetArtworkThumbnailFullFileName(thumbnail);
    co_await UtilitiesFiles::SaveTextureAsync(finalResultThumbnail, thumbnail);
}

engine::Task<> DatabaseController::DeleteModifiedDrawingFilesAsync(engine::Ref<DrawingItem> drawingItem) {
    // Empty names and files already gone are skipped, so a drawing without a painting or thumbnail
    // can pass through here as well.
    for (const auto& file : {drawingItem->ModifiedArtworkFullFileName(), drawingItem->ArtworkThumbnailFullFileName()})
        if (!file.empty() && engine::File::Exists(file)) engine::File::Delete(file);
    drawingItem->SetModifiedArtworkFullFileName(std::nullopt);
    if (!drawingItem->IsDownloaded()) {
        drawingItem->SetArtworkThumbnailFullFileName(std::nullopt);
        co_return;
    }
    // A downloaded drawing stays in the list, and the thumbnail just deleted may have shown the
    // painting, so a new one is made from the bare line art. The loaded texture is this method's
    // to destroy.
    auto lineArt = co_await drawingItem->OriginalArtwork();
    const auto thumbnail = GenerateThumbnailFullFileName(drawingItem->artworkName);
    // Without its line-art file the drawing cannot be opened either; its thumbnail stays missing.
    if (lineArt) {
        co_await UtilitiesFiles::SaveThumbnailVersionAsync(lineArt, thumbnail, kThumbnailSize, kThumbnailSize);
        engine::Destroy(lineArt);
    }
    drawingItem->SetArtworkThumbnailFullFileName(thumbnail);
}

}  // namespace tessery
