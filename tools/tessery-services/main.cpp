// tessery-services [--port PORT] [--data-dir DIR] [--allow-origin ORIGIN]: the line-art service,
// the analytics endpoint and the game-services platform on 127.0.0.1. The first line printed is
// the address.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/services/Settings.h"
#include "engine/storage/PersistentData.h"
#include "tools/tessery-services/ServiceSecrets.h"
#include "tools/tessery-services/ServicesServer.h"

namespace {
// A signal handler receives no context of its own, so it reaches the server through this pointer.
tessery::services::ServicesServer* running = nullptr;
void StopOnSignal(int) {
    if (running) running->Stop();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Tessery's outside services, served locally"};
    // The setting supplies the default, which --port replaces.
    int port = std::atoi(engine::Settings::GetOr("services_port", "8765").c_str());
    std::string dataDir = engine::PersistentData::UserDataDirectory("tessery-services").string();
    cli.add_option("--port", port, "port on 127.0.0.1 (0: any free port)")->check(CLI::Range(0, 65535));
    cli.add_option("--data-dir", dataDir, "where pictures, events and remote-config.json live");
    std::string pageOrigin;
    cli.add_option("--allow-origin", pageOrigin, "the web page (http://host:port) allowed to call from a browser");
    CLI11_PARSE(cli, argc, argv);

    try {
        // Must run before FromSettings, which throws on missing values. The line-art user name and
        // analytics origin are not made up, so they have to be set beforehand.
        tessery::services::ServiceSecrets::EnsureGenerated();
        auto config = tessery::services::ServicesConfig::FromSettings(dataDir);
        config.pageOrigin = pageOrigin;
        if (!std::filesystem::exists(config.remoteConfigFile))
            engine::Log::Warning("no remote configuration at " + config.remoteConfigFile.string() +
                                 "; every fetch answers an empty one");
        tessery::services::ServicesServer server(std::move(config));
        server.Bind(port);
        // Printed after Bind so that port 0 shows the port really chosen; endl flushes, so a
        // program reading through a pipe sees it at once.
        std::cout << server.Address() << std::endl;
        // Set before the handlers are installed, so an early signal already finds the server.
        running = &server;
        std::signal(SIGINT, StopOnSignal);
        std::signal(SIGTERM, StopOnSignal);
        server.Listen();
        // The server is destroyed at the end of this block; a signal arriving later must find
        // null.
        running = nullptr;
    } catch (const std::exception& e) {
        // Failed settings and a port that cannot be bound both end here, with exit code 1.
        engine::Log::Error(std::string("tessery-services: ") + e.what());
        return 1;
    }
    return 0;
}
