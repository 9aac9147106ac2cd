/*
 * Looks a drawing up by its cleaned name and decodes the art file when there is none yet. Saves
 * are asynchronous, so they go through AwaitByStepping, which lets these functions return or throw
 * with the outcome known.
 */
#include "app/OwnDrawing.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "app/FrameAwait.h"
#include "engine/assets/TextureLoader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/storage/File.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/controllers/PaintController.h"
#include "tessery/data/DrawingFileName.h"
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
                                                const std::string& wantedName) {
    // Cleaned before the lookup, so that the name searched for has the same form as the one
    // stored.
    const auto name = DrawingFileName::Clean(wantedName);
    // A drawing that exists is returned without touching `art`, so changes made to the file since
    // then are not picked up.
    if (auto item = FindDrawing(database, name)) {
        if (!item->IsDownloaded()) throw std::runtime_error("'" + name + "' is a shipped drawing, not one of your own");
        return item;
    }
    if (!engine::File::Exists(art)) throw std::runtime_error("cannot read " + art);
    auto texture = engine::TextureLoader::Decode(engine::File::ReadAllBytes(art), art);
    texture->name = name;
    // The decoded texture is a temporary of this function and has to be destroyed on both ways
    // out, after the save has finished with it.
    try {
        auto item = AwaitByStepping(database.SaveOriginalArtworkAsync(texture));
        engine::Destroy(texture);
        return item;
    } catch (...) {
        engine::Destroy(texture);
        throw;
    }
}

void LeaveDrawing(PaintController& paint) {
    try {
        AwaitByStepping(paint.FinishDrawingAsync());
    } catch (const std::exception& e) {
        // Puts the context in front of the reason, since the message is shown to the user.
        throw std::runtime_error(std::string("couldn't save your colours: ") + e.what());
    }
}

void AddCloseGapsOption(CLI::App& command, std::optional<int>& closeGaps) {
    command.add_option("--close-gaps", closeGaps, "close gaps in the lines of up to N pixels (0 leaves them open)")
        ->check(CLI::Range(0, 64));
}

std::string DrawingNameForFile(const std::string& file) {
    return DrawingFileName::Clean(std::filesystem::path(file).stem().string());
}

}  // namespace tessery::app
