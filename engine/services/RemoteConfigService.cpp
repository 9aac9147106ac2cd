/*
 * Fetches configuration values from the platform and keeps them for typed lookup. FetchConfigsJson
 * builds the request and starts Fetch, which takes the remote answer, else the cached one for the
 * same environment, else no values. It then replaces the current configuration and tells the
 * listeners, so a fetch that fails for want of an answer still completes for them.
 */
#include "engine/services/RemoteConfigService.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <system_error>

#include "engine/core/GlobalState.h"
#include "engine/core/Log.h"
#include "engine/net/JsonParse.h"
#include "engine/net/WebRequest.h"
#include "engine/services/AuthenticationService.h"
#include "engine/services/GameServices.h"
#include "engine/storage/PersistentData.h"

namespace engine {

const char* ToString(ConfigOrigin origin) {
    switch (origin) {
        case ConfigOrigin::Default: return "default";
        case ConfigOrigin::Cached: return "cached";
        case ConfigOrigin::Remote: return "remote";
    }
    // Reached only by a value outside the enum; the switch has no default case.
    return "unknown";
}

// Kept behind a shared pointer, so copies of a RuntimeConfig share one parsed object. `configs` is
// an object from the start, and the constructor replaces it only with another object.
struct RuntimeConfig::Values {
    nlohmann::json configs = nlohmann::json::object();
    // Null when the key is absent. Otherwise the pointer leads into `configs` and is good only as
    // long as this object lives.
    const nlohmann::json* Find(std::string_view key) const {
        auto it = configs.find(key);
        return it == configs.end() ? nullptr : &*it;
    }
};

// Even an empty configuration gets its Values, because the getters use values_ without a null
// check.
RuntimeConfig::RuntimeConfig() : values_(std::make_shared<Values>()) {}

RuntimeConfig::RuntimeConfig(ConfigOrigin origin, std::string_view configsJson) : origin_(origin) {
    auto values = std::make_shared<Values>();
    auto parsed = JsonParse::Parse(configsJson);
    // Anything but an object leaves the configuration empty, and every getter then gives the
    // caller's default.
    if (parsed.is_object()) values->configs = std::move(parsed);
    values_ = std::move(values);
}

// Tells of presence only: a key holding null, or a value of another type, counts too, though a
// getter may still give its default.
bool RuntimeConfig::HasKey(std::string_view key) const { return values_->Find(key) != nullptr; }

std::string RuntimeConfig::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* value = values_->Find(key);
    // No conversion: for the number 5 the default is returned.
    if (value && value->is_string()) return value->get<std::string>();
    return std::string(defaultValue);
}

bool RuntimeConfig::GetBool(std::string_view key, bool defaultValue) const {
    const auto* value = values_->Find(key);
    if (!value) return defaultValue;
    if (value->is_boolean()) return value->get<bool>();
    // The texts "true" and "false" count as booleans, in exactly this spelling; "True" or the
    // number 1 gives the default.
    if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        if (text == "true") return true;
        if (text == "false") return false;
    }
    return defaultValue;
}

std::string RuntimeConfig::GetJson(std::string_view key, std::string_view defaultValue) const {
    const auto* value = values_->Find(key);
    if (!value || value->is_null()) return std::string(defaultValue);
    // A string comes back as it is, without quotes, so JSON stored as text reads the same as a
    // nested object: both "{\"x\":1}" and {"x":1} give {"x":1}. Numbers and booleans fall through
    // to the default.
    if (value->is_string()) return value->get<std::string>();
    if (value->is_object() || value->is_array()) return value->dump();
    return std::string(defaultValue);
}

namespace {

struct State {
    RuntimeConfig config;
    std::map<int, RemoteConfigService::FetchCompleted> listeners;
    int nextId = 1;
    Task<void> fetch;  // the fetch under way, held so that it is not reported as unobserved
};
State& GetState() {
    static State state;
    return state;
}

// The cache holds the last good fetch: {"environment": name, "configs": {...}}.
void WriteCache(const std::string& environment, const nlohmann::json& configs) {
    const auto file = RemoteConfigService::CacheFile();
    // Written beside the cache and then renamed over it, so a write that breaks off leaves the
    // last good file. Being in the same directory keeps the rename within one file system.
    const auto temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << nlohmann::json{{"environment", environment}, {"configs", configs}}.dump();
        // Flushed so that a full disk shows in the check below; the block then closes the file
        // before the rename.
        out.flush();
        if (!out) {
            Log::Warning("Remote config: could not write the cache " + temporary);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) Log::Warning("Remote config: could not replace the cache: " + ec.message());
}

std::optional<nlohmann::json> ReadCache(const std::string& environment) {
    auto cache = JsonParse::ParseFile(RemoteConfigService::CacheFile());
    // Values cached for another environment are not used: a "staging" cache gives nothing to
    // "production".
    if (!cache.is_object() || cache.value("environment", std::string()) != environment) return std::nullopt;
    auto it = cache.find("configs");
    if (it == cache.end() || !it->is_object()) return std::nullopt;
    return *it;
}

// The platform's answer, or none with the reason logged.
Task<std::optional<nlohmann::json>> FetchRemote(std::string body) {
    if (!GameServices::IsInitialized()) {
        Log::Warning("Remote config: game services are not initialised; no fetch");
        co_return std::nullopt;
    }
    auto request =
        WebRequest::Post(GameServices::BaseUrl() + "/api/v1/game-services/config", std::move(body), "application/json");
    request->timeout = GameServices::kRequestTimeoutSeconds;
    // Signing in is optional here: without a token the request goes out with no Authorization
    // header.
    if (AuthenticationService::IsSignedIn())
        request->SetRequestHeader("Authorization", "Bearer " + AuthenticationService::AccessToken());
    co_await request->SendWebRequest();
    std::optional<nlohmann::json> configs;
    if (request->result() == WebRequestResult::Success) {
        auto answer = JsonParse::Parse(request->text());
        // The order matters: operator[] on a mutable object would insert a missing key as null.
        if (answer.is_object() && answer.contains("configs") && answer["configs"].is_object())
            configs = std::move(answer["configs"]);
        else
            Log::Warning("Remote config: the platform's answer is not a configuration");
    } else {
        Log::Warning(std::string("Remote config: fetch failed (") + ToString(request->result()) + ": " +
                     request->error() + ")");
    }
    request->Dispose();
    co_return configs;
}

// Takes the body by value, so the coroutine owns it; a reference could outlive the caller's string
// while the request is under way.
Task<void> Fetch(std::string body) {
    // A copy, because Reset may clear the name during the wait; the answer is cached under the
    // environment it was asked for.
    const std::string environment = GameServices::EnvironmentName();
    auto remote = co_await FetchRemote(std::move(body));
    RuntimeConfig config;
    if (remote) {
        WriteCache(environment, *remote);
        // The constructor takes text, so the values are dumped and parsed once more.
        config = RuntimeConfig(ConfigOrigin::Remote, remote->dump());
    } else if (auto cached = ReadCache(environment)) {
        config = RuntimeConfig(ConfigOrigin::Cached, cached->dump());
    }
    Log::Info(std::string("Remote config: values from ") + ToString(config.origin()));
    auto& state = GetState();
    // Set before the listeners run, so that appConfig() already gives them the new values.
    state.config = config;
    const ConfigResponse response{config.origin()};
    // A copy, so a listener may add or remove listeners while they are being called.
    auto listeners = state.listeners;
    for (auto& [id, listener] : listeners) listener(response);
}

}  // namespace

int RemoteConfigService::AddFetchCompletedListener(FetchCompleted listener) {
    auto& state = GetState();
    const int id = state.nextId++;
    state.listeners[id] = std::move(listener);
    return id;
}

void RemoteConfigService::RemoveFetchCompletedListener(int id) { GetState().listeners.erase(id); }

void RemoteConfigService::FetchConfigsJson(std::string userAttributes, std::string appAttributes) {
    nlohmann::json body = nlohmann::json::object();
    body["environment"] = GameServices::EnvironmentName();
    auto attributes = [](const std::string& text) {
        auto parsed = JsonParse::Parse(text);
        // Attributes that are not a JSON object, such as "[1]", are sent as {}.
        return parsed.is_object() ? parsed : nlohmann::json::object();
    };
    body["userAttributes"] = attributes(userAttributes);
    body["appAttributes"] = attributes(appAttributes);
    GetState().fetch = Fetch(body.dump());
}

// The reference stays valid, but what it refers to changes with each completed fetch and with
// Reset; copy it to keep one set of values.
const RuntimeConfig& RemoteConfigService::appConfig() { return GetState().config; }

std::filesystem::path RemoteConfigService::CacheFile() { return PersistentData::Path() / "remote-config-cache.json"; }

// Leaves nextId alone, so an id from before the reset cannot remove a listener added after it. The
// cache file stays on disk as well.
void RemoteConfigService::Reset() {
    auto& state = GetState();
    state.config = RuntimeConfig();
    state.listeners.clear();
    state.fetch = {};
}

namespace {
// A clean start: no fetched values or listeners.
[[maybe_unused]] const bool kResetRegistered =
    GlobalState::Register(ResetStage::State, [] { RemoteConfigService::Reset(); });
}  // namespace

}  // namespace engine
