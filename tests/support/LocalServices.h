// The local services started in-process on a free port, with fresh random secrets, and the
// app's settings pointed at them. Stop and Restart (same port) simulate an outage.
#pragma once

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
        using services::ServiceSecrets;
        std::filesystem::create_directories(dataDir_);
        std::ofstream(dataDir_ / "remote-config.json") << remoteConfig;
        engine::Settings::Set("line_art_auth", ServiceSecrets::Random(39, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&*+-.=?@^_~"));
        engine::Settings::Set("line_art_password", ServiceSecrets::Random(12, "abcdefghijklmnopqrstuvwxyz0123456789"));
        engine::Settings::Set("analytics_key", ServiceSecrets::Random(16, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
        engine::Settings::Set("services_remote_config", (dataDir_ / "remote-config.json").string());
        Start(0);
        const std::string origin = Origin();
        engine::Settings::Set("connectivity_probe_url", origin + "/");
        engine::Settings::Set("line_art_login_url", origin + "/api/v1/auth/login");
        engine::Settings::Set("line_art_prompt_url", origin + "/api/v1/images/line-art");
        engine::Settings::Set("analytics_url", origin + "/api/v1/analytics/valdrune/event");
        engine::Settings::Set("game_services_url", origin);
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
    int port_ = 0;
    std::unique_ptr<services::ServicesServer> server_;
};

}  // namespace tessery::testing
