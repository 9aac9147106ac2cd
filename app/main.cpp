// Tessery's entry point: parses the command line, opens the window (or the headless surface),
// builds the scene and runs the frame loop.
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/FillCommand.h"
#include "app/TestPictureScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/graphics/ScreenCapture.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/storage/PersistentData.h"
#include "tessery/crash_reporting/CrashReportingInitializer.h"
#include "tessery/other/Utilities.h"

int main(int argc, char** argv) {
    CLI::App cli{"Tessery, a colouring book for adults"};
    bool headless = false;
    int frames = 120;
    std::string dataDir;
    std::string screenshot;
    cli.add_flag("--headless", headless, "run without a window (also when there is no display)");
    cli.add_option("--frames", frames, "frames to run headless, or before a screenshot, before leaving")
        ->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", dataDir, "directory for the user's drawings and settings");
    cli.add_option("--screenshot", screenshot,
                   "after the frames, write what the screen shows to this PNG file");
    tessery::app::FillOptions fill;
    auto* fillCommand = tessery::app::AddFillCommand(cli, fill);
    CLI11_PARSE(cli, argc, argv);

    if (!dataDir.empty()) engine::PersistentData::SetPath(dataDir);
    using tessery::Utilities;

    engine::WindowSettings window;
    window.headless = engine::PlatformWindow::ShouldRunHeadless(headless || fillCommand->parsed());
    try {
        engine::PlatformWindow::Open(window);
    } catch (const std::exception& e) {
        std::cerr << "tessery: " << e.what() << "\n";
        return 1;
    }

    if (fillCommand->parsed()) {
        const int fillStatus = tessery::app::RunFill(fill);
        engine::FrameLoop::Reset();
        engine::PlatformWindow::Close();
        return fillStatus;
    }

    auto services = engine::GameObject::Create("Services");
    services->AddComponent<tessery::CrashReportingInitializer>();
    tessery::TestPictureScene::Build();

    Utilities::Print("starting, data in " + engine::PersistentData::Path().string());
    int status = 0;
    if (window.headless || !screenshot.empty()) {
        for (int i = 0; i < frames && !engine::FrameLoop::IsQuitting(); ++i)
            engine::FrameLoop::Step(1.f / 60.f);
        if (!screenshot.empty() && !engine::ScreenCapture::CaptureScreenshot(screenshot)) status = 1;
    } else {
        engine::FrameLoop::Run();
    }
    Utilities::Print("ran " + std::to_string(engine::Time::frameCount()) + " frames, " +
                     std::to_string(engine::Time::time()) + " s");
    engine::FrameLoop::Reset();
    engine::PlatformWindow::Close();
    return status;
}
