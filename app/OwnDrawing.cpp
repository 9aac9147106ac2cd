#include "app/OwnDrawing.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "app/FrameAwait.h"
#include "engine/graphics/Texture2D.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/data/DrawingsDB.h"

namespace tessery::app {

namespace {

engine::Ref<DrawingItem> FindDrawing(const DatabaseController& database, const std::string& name) {
    for (auto& item : database.databaseFile->artworks)
        if (item->artworkName == name) return item;
    return nullptr;
}

}  // namespace

engine::Ref<DrawingItem> OpenOrCreateOwnDrawing(DatabaseController& database, const std::string& art,
                                                const std::string& name) {
    if (auto item = FindDrawing(database, name)) {
        if (!item->IsDownloaded()) throw std::runtime_error("'" + name + "' is a shipped drawing, not one of your own");
        return item;
    }
    std::ifstream in(art, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + art);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto texture = engine::Texture2D::Create(2, 2);
    if (!texture->LoadImage(bytes)) {
        engine::Destroy(texture);
        throw std::runtime_error(art + " is not a PNG or JPEG picture");
    }
    texture->name = name;
    try {
        auto item = AwaitByStepping(database.SaveOriginalArtworkAsync(texture));
        engine::Destroy(texture);
        return item;
    } catch (...) {
        engine::Destroy(texture);
        throw;
    }
}

void AddCloseGapsOption(CLI::App& command, std::optional<int>& closeGaps) {
    command.add_option("--close-gaps", closeGaps, "close gaps in the lines of up to N pixels (0 leaves them open)")
        ->check(CLI::Range(0, 64));
}

std::string DrawingNameForFile(const std::string& file) {
    return DatabaseController::SafeArtworkName(std::filesystem::path(file).stem().string());
}

}  // namespace tessery::app
