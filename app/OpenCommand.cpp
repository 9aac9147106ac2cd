/*
 * Registers the subcommand and gives ScreensSession::Run a callback that picks the drawing, either
 * the user's own or a shipped one.
 */
#include "app/OpenCommand.h"

#include <CLI/CLI.hpp>

#include <stdexcept>

#include "app/OwnDrawing.h"
#include "app/ScreensSession.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/data/DrawingsDB.h"

namespace tessery::app {

// The parser keeps references into `o` and fills them while parsing, so `o` must outlive `cli`'s
// parse.
CLI::App* AddOpenCommand(CLI::App& cli, OpenOptions& o) {
    auto* open =
        cli.add_subcommand("open", "open a line-art file (PNG or JPEG) for colouring, as a drawing of your own");
    open->add_option("art", o.art, "the line-art file; reopening the same name continues where you left")
        ->required()
        ->check(CLI::ExistingFile);
    AddCloseGapsOption(*open, o.closeGaps);
    return open;
}

int RunOpen(const OpenOptions& options, const MainLoopOptions& loop) {
    return ScreensSession::Run(
        [&](DatabaseController& database) {
            auto item = OpenOrCreateOwnDrawing(database, options.art, DrawingNameForFile(options.art));
            // Without the option the drawing keeps its stored value. An explicit 0 counts as given
            // and replaces it.
            if (options.closeGaps) item->closeGaps = *options.closeGaps;
            return item;
        },
        loop);
}

int RunShippedDrawing(const std::string& name, const MainLoopOptions& loop) {
    return ScreensSession::Run(
        [&](DatabaseController& database) {
            const auto& artworks = database.databaseFile->artworks;
            // The name must match exactly, including upper and lower case.
            for (const auto& item : artworks)
                if (item->artworkName == name) return item;
            throw std::runtime_error("there is no drawing named '" + name + "'");
        },
        loop);
}

}  // namespace tessery::app
