// Tessery's entry point: parses the command line, opens the window (or the headless surface),
// builds the scene and runs the frame loop.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

#include "app/AppSession.h"
#include "app/CommandLine.h"
#include "app/DemoCommand.h"
#include "app/FillCommand.h"
#include "app/GenerateCommand.h"
#include "app/MainLoop.h"
#include "app/OpenCommand.h"
#include "app/TimelapseCommand.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/services/Settings.h"
#include "engine/storage/PersistentData.h"
#include "tessery/other/UtilitiesGeneral.h"

// Subcommands and options are registered first, then parsed once; after that exactly one branch
// runs and its status becomes the exit code.
int main(int argc, char** argv) {
    CLI::App cli{"Tessery, a colouring book for adults"};
    // Options before or after a subcommand's own: `tessery open art.png --frames 60`.
    cli.fallthrough();
    tessery::app::MainLoopOptions loop;
    std::string dataDir;
    std::string drawing;
    cli.add_flag("--headless", loop.headless, "run without a window (also when there is no display)");
    cli.add_option("--frames", loop.frames, "frames to run headless, or before a screenshot, before leaving")
        ->check(CLI::Range(1, 1000000));
    cli.add_option("--data-dir", dataDir, "directory for the user's drawings and settings");
    cli.add_option("--screenshot", loop.screenshot, "after the frames, write what the screen shows to this PNG file");
    cli.add_option("--drawing", drawing, "open this shipped drawing at once instead of the gallery");
    // Each options struct is filled by reference during the parse, so it is declared here in main,
    // where it lives until its command has run.
    tessery::app::FillOptions fill;
    auto* fillCommand = tessery::app::AddFillCommand(cli, fill);
    tessery::app::OpenOptions open;
    auto* openCommand = tessery::app::AddOpenCommand(cli, open);
    tessery::app::DemoOptions demo;
    auto* demoCommand = tessery::app::AddDemoCommand(cli, demo);
    tessery::app::GenerateOptions generate;
    auto* generateCommand = tessery::app::AddGenerateCommand(cli, generate);
    tessery::app::TimelapseOptions timelapse;
    auto* timelapseCommand = tessery::app::AddTimelapseCommand(cli, timelapse);
    // A status returned here means the program ends now, with that as its exit code.
    if (auto status = tessery::app::CommandLine::Parse(cli, argc, argv)) return *status;

    // The data directory also holds the settings, so it is set before the first setting is read.
    // The limit below is given in megapixels: "40" becomes 40,000,000 pixels, and a missing or
    // non-numeric value becomes 0.
    if (!dataDir.empty()) engine::PersistentData::SetPath(dataDir);
    // What one decoded picture may cost in memory.
    engine::ImageCodec::SetMaxPixels(
        std::strtoull(engine::Settings::GetOr("max_picture_megapixels", "0").c_str(), nullptr, 10) * 1'000'000);
    // Generating returns before a window is opened, so it needs neither a display nor the clean-up
    // at the end.
    if (generateCommand->parsed()) return tessery::app::RunGenerate(generate);
    using tessery::UtilitiesGeneral;

    engine::WindowSettings window;
    // Fill, timelapse and demo ask for a headless surface whatever the flag says; open, --drawing
    // and the gallery follow the flag.
    window.headless = engine::PlatformWindow::ShouldRunHeadless(loop.headless || fillCommand->parsed() ||
                                                                timelapseCommand->parsed() || demoCommand->parsed());
    // The answer is copied back so that the main loop agrees with the window about running
    // headless.
    loop.headless = window.headless;
    try {
        engine::PlatformWindow::Open(window);
    } catch (const std::exception& e) {
        std::cerr << "tessery: " << e.what() << "\n";
        return 1;
    }

    int status = 0;
    // Subcommands are tested before --drawing, so that option has no effect beside one of them.
    // The gallery is what remains when nothing was asked for.
    if (fillCommand->parsed()) {
        status = tessery::app::RunFill(fill);
    } else if (timelapseCommand->parsed()) {
        status = tessery::app::RunTimelapse(timelapse);
    } else if (openCommand->parsed()) {
        status = tessery::app::RunOpen(open, loop);
    } else if (demoCommand->parsed()) {
        status = tessery::app::RunDemo(demo);
    } else if (!drawing.empty()) {
        status = tessery::app::RunShippedDrawing(drawing, loop);
    } else {
        UtilitiesGeneral::Print("starting, data in " + engine::PersistentData::Path().string());
        status = tessery::app::AppSession().Run(loop);
    }
    // The frame loop is reset while the window is still open, and both steps run whatever status
    // the branch gave.
    engine::FrameLoop::Reset();
    engine::PlatformWindow::Close();
    return status;
}
