// Tessery's entry point: parses the command line, builds the scene and runs the frame loop.
#include <CLI/CLI.hpp>

#include <iostream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/FrameLoop.h"
#include "engine/storage/PersistentData.h"
#include "tessery/crash_reporting/CrashReportingInitializer.h"
#include "tessery/other/Utilities.h"

int main(int argc, char** argv) {
    CLI::App cli{"Tessery, a colouring book for adults"};
    bool headless = false;
    int frames = 120;
    std::string dataDir;
    cli.add_flag("--headless", headless, "run without a window");
    cli.add_option("--frames", frames, "frames to run headless before leaving")->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", dataDir, "directory for the user's drawings and settings");
    CLI11_PARSE(cli, argc, argv);

    if (!dataDir.empty()) engine::PersistentData::SetPath(dataDir);
    using tessery::Utilities;

    auto services = engine::GameObject::Create("Services");
    services->AddComponent<tessery::CrashReportingInitializer>();

    Utilities::Print("starting, data in " + engine::PersistentData::Path().string());
    for (int i = 0; i < frames; ++i) engine::FrameLoop::Step(1.f / 60.f);
    Utilities::Print("ran " + std::to_string(engine::Time::frameCount()) + " frames, " +
                     std::to_string(engine::Time::time()) + " s");
    engine::FrameLoop::Reset();
    return 0;
}
