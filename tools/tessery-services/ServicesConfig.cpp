/*
 * Collects the settings into one struct and stops at the first required one that is missing or
 * empty. Later code can therefore rely on the required values being non-empty, which is why an
 * absent header or login field cannot match one.
 */
#include "tools/tessery-services/ServicesConfig.h"

#include <stdexcept>

#include "engine/services/Settings.h"

namespace tessery::services {

namespace {
std::string Required(const char* key) {
    auto value = engine::Settings::Get(key);
    if (!value || value->empty())
        throw std::runtime_error(std::string("setting ") + key + " is not set (" +
                                 engine::Settings::EnvironmentName(key) + " or " +
                                 engine::Settings::UserFile().string() + ")");
    return *value;
}
}  // namespace

// `pageOrigin` is left empty here; the caller sets it afterwards.
ServicesConfig ServicesConfig::FromSettings(const std::filesystem::path& dataDir) {
    ServicesConfig config;
    config.lineArtAuth = Required("line_art_auth");
    config.lineArtUserName = Required("line_art_user_name");
    config.lineArtPassword = Required("line_art_password");
    config.analyticsKey = Required("analytics_key");
    config.analyticsOrigin = Required("analytics_origin");
    // size() counts bytes, so a key with non-ASCII characters reaches 16 sooner than its visible
    // length suggests.
    if (config.analyticsKey.size() != 16) throw std::runtime_error("setting analytics_key must be 16 characters");
    config.dataDir = dataDir;
    config.remoteConfigFile =
        engine::Settings::GetOr("services_remote_config", (dataDir / "remote-config.json").string());
    return config;
}

}  // namespace tessery::services
