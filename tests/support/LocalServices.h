// The local services started in-process on a free port, and the app's settings pointed at them.
// Secrets are made up as the program makes them, into a user settings file in a private
// configuration directory. Stop and Restart (same port) simulate an outage.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/services/Settings.h"
#include "tools/tessery-services/ServiceSecrets.h"
#include "tools/tessery-services/ServicesServer.h"

namespace tessery::testing {

class LocalServices {
public:
    // `remoteConfig` is the JSON of the remote configuration file.
    explicit LocalServices(const std::filesystem::path& dataDir, const std::string& remoteConfig = "{}")
        : dataDir_(dataDir / "services") {
        std::filesystem::create_directories(dataDir_);
        std::ofstream(dataDir_ / "remote-config.json") << remoteConfig;
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfigHome_ = old;
        setenv("XDG_CONFIG_HOME", (dataDir / "config").c_str(), 1);
        services::ServiceSecrets::EnsureGenerated();
        engine::Settings::Set("services_remote_config", (dataDir_ / "remote-config.json").string());
        Start(0);
        const std::string origin = Origin();
        engine::Settings::Set("connectivity_probe_url", origin + "/");
        engine::Settings::Set("line_art_login_url", origin + "/api/v1/auth/login");
        engine::Settings::Set("line_art_prompt_url", origin + "/api/v1/images/line-art");
        engine::Settings::Set("analytics_url", origin + "/api/v1/analytics/valdrune/event");
        engine::Settings::Set("game_services_url", origin);
    }

    ~LocalServices() {
        server_.reset();
        setenv("XDG_CONFIG_HOME", oldConfigHome_.c_str(), 1);
    }

    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    services::ServicesServer& server() { return *server_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    void Stop() { server_.reset(); }
    // Serves again on the same port.
    void Restart() { Start(port_); }

private:
    void Start(int port) {
        server_.reset();
        server_ = std::make_unique<services::ServicesServer>(services::ServicesConfig::FromSettings(dataDir_));
        port_ = server_->Bind(port);
        server_->Start();
    }

    std::filesystem::path dataDir_;
    std::string oldConfigHome_;
    int port_ = 0;
    std::unique_ptr<services::ServicesServer> server_;
};

}  // namespace tessery::testing
