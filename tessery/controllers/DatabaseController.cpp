#include "tessery/controllers/DatabaseController.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/graphics/Texture2D.h"
#include "engine/storage/Directory.h"
#include "engine/storage/File.h"
#include "tessery/other/UtilitiesFiles.h"

namespace tessery {

namespace {

std::string ToLowerInvariant(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool Contains(const std::string& text, const char* term) {
    return text.find(term) != std::string::npos;
}

// A name that stays one file inside the user-files directory. Names of generated drawings come
// from a web address and from file names on disk.
bool IsDrawingName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

}  // namespace

void DatabaseController::Initialize() {
    const std::string directory = UtilitiesFiles::GenerateUserFilesDirectoryPath();
    // Writes a crash interrupted leave hidden temporary files; the files they would have
    // replaced are intact.
    engine::File::RemoveLeftoverTemporaryFiles(directory);
    const auto files = engine::Directory::GetFiles(directory, "*.png");

    std::vector<std::string> paintedBuiltIn, generatedLineArts, otherPaintings;
    for (const auto& file : files) {
        const auto name = UtilitiesFiles::OnlyFileName(file);
        const bool builtIn = IsBuiltIn(file);
        if (builtIn) paintedBuiltIn.push_back(file);
        if (Contains(name, originalDownloadedArtworkSuffix))
            generatedLineArts.push_back(file);
        else if (!Contains(name, thumbnailSuffix) && !builtIn)
            otherPaintings.push_back(file);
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
        const auto name = UtilitiesFiles::Without(UtilitiesFiles::OnlyFileName(file), originalDownloadedArtworkSuffix);
        // "-Original.png" or "..-Original.png" names no drawing: ignored like any unrelated file.
        if (!IsDrawingName(name)) continue;
        auto item = GenerateDrawingItem(name);
        const auto painting = UtilitiesFiles::Without(file, originalDownloadedArtworkSuffix);
        if (std::find(otherPaintings.begin(), otherPaintings.end(), painting) == otherPaintings.end())
            continue;
        item->SetModifiedArtworkFullFileName(painting);
        item->SetArtworkThumbnailFullFileName(GenerateThumbnailFullFileName(item->artworkName));
    }
}

std::vector<engine::Ref<DrawingItem>> DatabaseController::GetDrawingItems(
    const std::string& targetCategory) const {
    if (targetCategory == userDrawingCategory) return GetDownloadedArtwroksOrUserModifiedDrawingItems();
    const auto category = ToLowerInvariant(targetCategory);
    std::vector<engine::Ref<DrawingItem>> items;
    for (const auto& item : databaseFile->artworks)
        if (ToLowerInvariant(item->artworkName).find(category) != std::string::npos) items.push_back(item);
    return items;
}

std::vector<engine::Ref<DrawingItem>> DatabaseController::GetDownloadedArtwroksOrUserModifiedDrawingItems()
    const {
    std::vector<engine::Ref<DrawingItem>> items;
    for (const auto& item : databaseFile->artworks)
        if (item->IsUserModified() || item->IsDownloaded()) items.push_back(item);
    return items;
}

bool DatabaseController::IsEmpty(const std::string& targetCategory) const {
    return GetDrawingItems(targetCategory).empty();
}

std::string DatabaseController::SafeArtworkName(std::string_view name) {
    auto safe = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    };
    std::string result(name.substr(0, kMaxArtworkNameLength));
    for (char& c : result)
        if (!safe(c)) c = '_';
    if (result.empty()) result = "drawing";
    for (std::string_view reserved : {thumbnailSuffix, originalDownloadedArtworkSuffix})
        if (result.ends_with(reserved)) {
            if (result.size() < kMaxArtworkNameLength) result += '_';
            else result.back() = '_';
        }
    return result;
}

std::string DatabaseController::GetUniqueArtworkName(const std::string& artworkName) {
    playerPrefsController->IncreaseLastGeneratedNumber();
    return artworkName + uniqueNameSuffix + std::to_string(playerPrefsController->LastGeneratedNumber());
}

bool DatabaseController::IsBuiltIn(const std::string& userFile) const {
    const auto name = UtilitiesFiles::Without(UtilitiesFiles::OnlyFileName(userFile), originalDownloadedArtworkSuffix);
    return std::any_of(databaseFile->artworks.begin(), databaseFile->artworks.end(),
                       [&](const auto& item) { return !item->IsDownloaded() && item->artworkName == name; });
}

std::string DatabaseController::GenerateArtworkFullFileName(const std::string& artworkName,
                                                            const std::optional<std::string>& suffix) const {
    if (!IsDrawingName(artworkName))
        throw std::invalid_argument("\"" + artworkName + "\" is not a drawing name");
    return UtilitiesFiles::GenerateUserFilesDirectoryPath() + artworkName + suffix.value_or("") + ".png";
}

std::string DatabaseController::GenerateThumbnailFullFileName(const std::string& artworkName) const {
    return GenerateArtworkFullFileName(artworkName, thumbnailSuffix);
}

std::string DatabaseController::GenerateHistoryFullFileName(const std::string& artworkName) const {
    const std::string png = GenerateArtworkFullFileName(artworkName, historySuffix);
    return png.substr(0, png.size() - 4) + ".jsonl";
}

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
    co_await UtilitiesFiles::SaveTextureAsync(artwork, item->DownloadedOriginalArtworkFullFileName());
    co_await UtilitiesFiles::SaveThumbnailVersionAsync(artwork, item->ArtworkThumbnailFullFileName(),
                                                  kThumbnailSize, kThumbnailSize);
    co_return item;
}

engine::Task<> DatabaseController::SaveModifiedDrawingAsync(
    engine::Ref<DrawingItem> modifiedDrawing, engine::Ref<engine::Texture2D> userPaintedTexture,
    engine::Ref<engine::Texture2D> finalResultThumbnail) {
    const auto painting = GenerateArtworkFullFileName(modifiedDrawing->artworkName, std::nullopt);
    const auto thumbnail = GenerateThumbnailFullFileName(modifiedDrawing->artworkName);
    co_await UtilitiesFiles::SaveTextureAsync(userPaintedTexture, painting);
    co_await UtilitiesFiles::SaveTextureAsync(finalResultThumbnail, thumbnail);
    modifiedDrawing->SetModifiedArtworkFullFileName(painting);
    modifiedDrawing->SetArtworkThumbnailFullFileName(thumbnail);
}

engine::Task<> DatabaseController::DeleteModifiedDrawingFilesAsync(engine::Ref<DrawingItem> drawingItem) {
    for (const auto& file :
         {drawingItem->ModifiedArtworkFullFileName(), drawingItem->ArtworkThumbnailFullFileName()})
        if (!file.empty() && engine::File::Exists(file)) engine::File::Delete(file);
    drawingItem->SetModifiedArtworkFullFileName(std::nullopt);
    if (!drawingItem->IsDownloaded()) {
        drawingItem->SetArtworkThumbnailFullFileName(std::nullopt);
        co_return;
    }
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
