#include "tessery/data/DrawingsDB.h"

#include "tessery/data/JsonDataAsset.h"

namespace tessery {

engine::Ref<DrawingsDB> DrawingsDB::Load(const std::filesystem::path& relativePath) {
    auto db = std::make_shared<DrawingsDB>();
    db->name = JsonDataAsset::Read(relativePath, "drawing catalogue", [&](const nlohmann::json& json) {
        db->doNotPatchRemoteValuesInEditor = json.value("doNotPatchRemoteValuesInEditor", true);
        for (const auto& category : json.at("categories")) {
            db->categoryNames.push_back(category.at("name").get<std::string>());
            for (const auto& drawing : category.at("drawings")) {
                auto item = std::make_shared<DrawingItem>();
                item->artworkName = drawing.at("artworkName").get<std::string>();
                item->name = item->artworkName;
                item->id = drawing.value("id", static_cast<int32_t>(db->artworks.size()));
                item->builtInArtwork =
                    engine::AssetReference(drawing.at("builtInArtwork").get<std::string>());
                item->builtInArtworkThumbnail =
                    engine::AssetReference(drawing.at("builtInArtworkThumbnail").get<std::string>());
                item->tolerance = drawing.value("tolerance", item->tolerance);
                item->expandSize = drawing.value("expandSize", item->expandSize);
                item->closeGaps = drawing.value("closeGaps", item->closeGaps);
                db->artworks.push_back(std::move(item));
            }
        }
    });
    return db;
}

void DrawingsDB::SetModifiedFileNamesAsNull() {
    for (auto& item : artworks) {
        item->SetModifiedArtworkFullFileName(std::nullopt);
        item->SetArtworkThumbnailFullFileName(std::nullopt);
    }
}

void DrawingsDB::ResetIds() {
    for (size_t i = 0; i < artworks.size(); ++i) artworks[i]->id = static_cast<int32_t>(i);
    SetModifiedFileNamesAsNull();
}

}  // namespace tessery
