#include "app/OpenCommand.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <iostream>
#include <stdexcept>

#include "app/AppSession.h"
#include "app/FrameAwait.h"
#include "app/KeyboardShortcuts.h"
#include "app/MainLoop.h"
#include "app/OwnDrawing.h"
#include "app/ScreenLayout.h"
#include "engine/platform/FrameLoop.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/controllers/PaintController.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/data/DrawingsDB.h"
#include "tessery/other/Utilities.h"

namespace tessery::app {

CLI::App* AddOpenCommand(CLI::App& cli, OpenOptions& o) {
    auto* open = cli.add_subcommand("open", "open a line-art file (PNG or JPEG) for colouring, as a drawing of your own");
    open->add_option("art", o.art, "the line-art file; reopening the same name continues where you left")
        ->required()
        ->check(CLI::ExistingFile);
    return open;
}

namespace {

// Opens the drawing `pick` chooses in the paint screen, runs the frame loop and saves on leaving.
int RunPaintSession(const std::function<engine::Ref<DrawingItem>(DatabaseController&)>& pick,
                    const MainLoopOptions& loop) {
    ScreenLayout layout = ScreenLayout::Build();
    auto& paint = *layout.paintController;
    int status = 0;
    try {
        layout.databaseController->Initialize();
        auto item = pick(*layout.databaseController);
        Utilities::Print("opening '" + item->artworkName + "'");
        AwaitByStepping(paint.InitializeAsync(item));
        paint.Show();
        layout.keyboardShortcuts->SelectColor(0);
        if (!RunMainLoop(loop)) status = 1;
        AppSession::SaveAndClose(paint);
    } catch (const std::exception& e) {
        std::cerr << "tessery: " << e.what() << "\n";
        status = 1;
    }
    layout.Destroy();
    return status;
}

}  // namespace

int RunOpen(const OpenOptions& options, const MainLoopOptions& loop) {
    return RunPaintSession(
        [&](DatabaseController& database) {
            return OpenOrCreateOwnDrawing(database, options.art, DrawingNameForFile(options.art));
        },
        loop);
}

int RunShippedDrawing(const std::string& name, const MainLoopOptions& loop) {
    return RunPaintSession(
        [&](DatabaseController& database) {
            const auto& artworks = database.databaseFile->artworks;
            if (artworks.empty()) throw std::runtime_error("the drawing catalogue is empty");
            if (name.empty()) return artworks.front();
            for (const auto& item : artworks)
                if (item->artworkName == name) return item;
            throw std::runtime_error("there is no drawing named '" + name + "'");
        },
        loop);
}

}  // namespace tessery::app
