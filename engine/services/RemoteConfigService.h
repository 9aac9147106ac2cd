// Remote configuration of the game-services platform. FetchConfigs starts a fetch and returns at
// once; listeners hear when it completes, with where the values came from:
//   Remote  - the platform answered; the values are cached on disk for offline starts
//   Cached  - the platform did not answer; the last good fetch of this environment is in force
//   Default - neither; every read gives its default
// Reads take a key and a default, used when the key is missing or has another type.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/JsonUtility.h"

namespace engine {

enum class ConfigOrigin { Default, Cached, Remote };
const char* ToString(ConfigOrigin origin);

struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
};

class RuntimeConfig {
public:
    RuntimeConfig();
    // `configsJson` is a JSON object of key to value.
    RuntimeConfig(ConfigOrigin origin, std::string_view configsJson);

    ConfigOrigin origin() const { return origin_; }
    bool HasKey(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;
    // An object or array as JSON text; a text value as it stands.
    std::string GetJson(std::string_view key, std::string_view defaultValue = "{}") const;

private:
    struct Values;
    ConfigOrigin origin_ = ConfigOrigin::Default;
    std::shared_ptr<const Values> values_;
};

class RemoteConfigService {
public:
    using FetchCompleted = std::function<void(const ConfigResponse&)>;
    static int AddFetchCompletedListener(FetchCompleted listener);
    static void RemoveFetchCompletedListener(int id);

    template <JsonRecord UserAttributes, JsonRecord AppAttributes>
    static void FetchConfigs(const UserAttributes& user, const AppAttributes& app) {
        FetchConfigsJson(JsonUtility::ToJson(user), JsonUtility::ToJson(app));
    }
    // The attribute records as JSON objects.
    static void FetchConfigsJson(std::string userAttributes, std::string appAttributes);

    // The values of the last completed fetch.
    static const RuntimeConfig& appConfig();
    static std::filesystem::path CacheFile();

    // Forgets values and listeners (tests); the cache file stays.
    static void Reset();
};

}  // namespace engine
