/*
 * Turns the catalogue's JSON into drawing items in a single pass, flattening the categories into
 * one list in authored order and keeping their names separately. JsonDataAsset reads and parses
 * the file and wraps errors, while the callback given to it fills the catalogue. The other two
 * functions reset ids and file names on the finished list.
 */
#include "tessery/data/DrawingsDB.h"

#include <algorithm>

#include "tessery/data/JsonDataAsset.h"

namespace tessery {

engine::Ref<DrawingsDB> DrawingsDB::Load(const std::filesystem::path& relativePath) {
    auto db = std::make_shared<DrawingsDB>();
    // Read runs the callback before it returns, so capturing db by reference is enough; if
    // anything throws, the half-filled catalogue is dropped.
    db->name = JsonDataAsset::Read(relativePath, "drawing catalogue", [&](const nlohmann::json& json) {
        db->doNotPatchRemoteValuesInEditor = json.value("doNotPatchRemoteValuesInEditor", true);
        for (const auto& category : json.at("categories")) {
            db->categoryNames.push_back(category.at("name").get<std::string>());
            for (const auto& drawing : category.at("drawings")) {
                auto item = std::make_shared<DrawingItem>();
                item->artworkName = drawing.at("artworkName").get<std::string>();
                item->name = item->artworkName;
                // The size is taken before the item is appended, so a missing id becomes the
                // item's own index, counted across categories.
                item->id = engine::JsonParse::Member(drawing, "id", static_cast<int32_t>(db->artworks.size()));
                item->builtInArtwork = engine::AssetReference(drawing.at("builtInArtwork").get<std::string>());
                item->builtInArtworkThumbnail =
                    engine::AssetReference(drawing.at("builtInArtworkThumbnail").get<std::string>());
                // What the bucket can use: a grey level, a few pixels under the lines, gaps it can close.
                item->tolerance = std::clamp(engine::JsonParse::Member(drawing, "tolerance", item->tolerance), 0, 255);
                item->expandSize =
                    std::clamp(engine::JsonParse::Member(drawing, "expandSize", item->expandSize), 0, 16);
                // The lower bound is the marker -1 itself: -5 becomes -1, 100 becomes 64.
                item->closeGaps = std::clamp(engine::JsonParse::Member(drawing, "closeGaps", item->closeGaps),
                                             DrawingItem::kCloseGapsForSize, 64);
                db->artworks.push_back(std::move(item));
            }
        }
    });
    return db;
}

void DrawingsDB::SetModifiedFileNamesAsNull() {
    for (auto& item : artworks) {
        // Line art names stay, so generated drawings still count as downloaded.
        item->SetModifiedArtworkFullFileName(std::nullopt);
        item->SetArtworkThumbnailFullFileName(std::nullopt);
    }
}

void DrawingsDB::ResetIds() {
    for (size_t i = 0; i < artworks.size(); ++i) artworks[i]->id = static_cast<int32_t>(i);
    SetModifiedFileNamesAsNull();
}

}  // namespace tessery
