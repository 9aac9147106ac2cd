// The shipped drawing catalogue, authored as a JSON data asset of the package (Load). At run time
// its `artworks` list is the live catalogue: the shipped items in authored order, then the
// generated ones the store appends. Nothing is written back; the list is rebuilt at every start.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "tessery/data/DrawingItem.h"

namespace tessery {

class DrawingsDB : public engine::Object {
public:
    static constexpr const char* kAssetPath = "data/DrawingsDB.json";

    // Reads the catalogue from assets/<relativePath>. The JSON holds "categories", each with a
    // "name" and its "drawings" (artworkName, builtInArtwork, builtInArtworkThumbnail, tolerance,
    // expandSize, and id, which defaults to the position in the list); the items are listed category by
    // category. Throws naming the file when it cannot be read or parsed.
    static engine::Ref<DrawingsDB> Load(const std::filesystem::path& relativePath = kAssetPath);

    bool doNotPatchRemoteValuesInEditor = true;
    std::vector<engine::Ref<DrawingItem>> artworks;
    // The gallery's category names in authored order; every shipped name contains its category's.
    std::vector<std::string> categoryNames;

    // Authoring tools; nothing in the running app calls them.
    void ReadMe() {}
    void SetModifiedFileNamesAsNull();
    void ResetIds();
};

}  // namespace tessery
