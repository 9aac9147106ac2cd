// Build settings: every outside address, credential and key. Values come, later ones winning,
// from the shipped config/settings.json (never a secret), the user's file
// $XDG_CONFIG_HOME/tessery/settings.json, TESSERY_<KEY> environment variables (the key in upper
// case) and run-time overrides (command line, tests). Keys are lower-case snake case; files are
// one flat JSON object of text values. Values are never logged.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    static std::optional<std::string> Get(std::string_view key);
    static std::string GetOr(std::string_view key, std::string_view fallback);
    // The value, or none after logging once that `feature` is off for want of it.
    static std::optional<std::string> Require(std::string_view key, std::string_view feature);

    // Highest precedence; lasts until Reset.
    static void Set(std::string key, std::string value);

    static std::filesystem::path ShippedFile();
    static std::filesystem::path UserFile();
    // Writes `key` into the user's file, creating it readable by the user alone.
    static void SaveToUserFile(const std::string& key, const std::string& value);

    // Forgets loaded values and overrides; the next read loads the files again.
    static void Reset();

    static std::string EnvironmentName(std::string_view key);

private:
    static const std::map<std::string, std::string, std::less<>>& Loaded();
};

}  // namespace engine
