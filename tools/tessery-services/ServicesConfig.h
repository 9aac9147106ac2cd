// What the local services need to know, read from the same settings the app reads.
#pragma once

#include <filesystem>
#include <string>

namespace tessery::services {

struct ServicesConfig {
    std::string lineArtAuth;  // "x-user-auth" of every line-art request (secret)
    std::string lineArtUserName;
    std::string lineArtPassword;             // secret
    std::string analyticsKey;                // 16 bytes (secret)
    std::string analyticsOrigin;             // expected "mainorigin"
    std::filesystem::path dataDir;           // pictures, the event database
    std::filesystem::path remoteConfigFile;  // {"environment": {key: value, ...}, ...}
    std::string pageOrigin;                  // the web page that may call from a browser; empty: none

    // Throws std::runtime_error naming the first setting that is missing (never its value).
    static ServicesConfig FromSettings(const std::filesystem::path& dataDir);
};

}  // namespace tessery::services
