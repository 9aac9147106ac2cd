/*
 * Resolves text settings by asking the run-time overrides first, then the process environment,
 * then one map in which the user's file has been merged over the shipped one. The two files are
 * read by the first lookup that the overrides and the environment do not answer, and the result is
 * kept until a save or a reset drops it. One process-wide state behind one mutex holds that map,
 * the overrides and the keys already reported as missing.
 */
#include "engine/services/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/core/GlobalState.h"
#include "engine/core/Log.h"
#include "engine/net/JsonParse.h"

namespace engine {

namespace {

using Values = std::map<std::string, std::string, std::less<>>;

// The mutex guards the other three members and is not recursive, so code that holds it must not
// call Get, Set or Reset. An empty `loaded` means the files have not been read yet, which differs
// from files that were read and held no keys.
struct State {
    std::mutex mutex;
    std::optional<Values> loaded;
    Values overrides;
    std::set<std::string, std::less<>> reportedMissing;
};
// A function-local static is built on first use, so code that runs during static initialization
// finds it ready.
State& GetState() {
    static State state;
    return state;
}

// A file that is missing adds nothing; one that cannot be read is logged and skipped.
void MergeFile(const std::filesystem::path& file, Values& into) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;
    auto json = JsonParse::ParseFile(file);
    if (json.is_discarded() || !json.is_object()) {
        Log::Warning("Settings: " + file.string() + " is not a JSON object; it is ignored");
        return;
    }
    // Text is stored without its JSON quotes; numbers and booleans keep their JSON spelling, so
    // 8080 becomes "8080" and true becomes "true". A null, array or object is skipped, which
    // leaves the value an earlier file gave for that key in force.
    for (const auto& [key, value] : json.items()) {
        if (value.is_string())
            into[key] = value.get<std::string>();
        else if (value.is_boolean() || value.is_number())
            into[key] = value.dump();
        else
            Log::Warning("Settings: " + key + " in " + file.string() + " is not a text value; it is ignored");
    }
}

}  // namespace

// With the executable at /opt/app/bin/tessery this gives /opt/app/config/settings.json if that is
// a regular file, and otherwise the source tree's copy, whether or not that exists.
std::filesystem::path Settings::ShippedFile() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = exe.parent_path().parent_path() / "config" / "settings.json";
        if (std::filesystem::is_regular_file(installed, ec)) return installed;
    }
    return std::filesystem::path(TESSERY_SOURCE_DIR) / "config" / "settings.json";
}

std::filesystem::path Settings::UserFile() {
    // A variable that is set but empty counts as unset; otherwise the result would be a path
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tessery" / "settings.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "tessery" / "settings.json";
    return std::filesystem::temp_directory_path() / "tessery" / "settings.json";
}

std::string Settings::EnvironmentName(std::string_view key) {
    std::string name = "TESSERY_";
    // toupper is undefined for negative values, hence the cast to unsigned char first. The key
    // "api_url" gives "TESSERY_API_URL".
    for (char c : key) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The caller must hold the state's mutex, and may use the returned reference only while holding
// it, because a save or a reset destroys the map.
const Values& Settings::Loaded() {
    auto& state = GetState();
    if (!state.loaded) {
        Values values;
        // The order sets the precedence: the second merge overwrites keys that both files hold.
        MergeFile(ShippedFile(), values);
        MergeFile(UserFile(), values);
        state.loaded = std::move(values);
    }
    return *state.loaded;
}

std::optional<std::string> Settings::Get(std::string_view key) {
    auto& state = GetState();
    std::lock_guard lock(state.mutex);
    if (auto it = state.overrides.find(key); it != state.overrides.end()) return it->second;
    // A variable that is set but empty still counts: it hides the files' value, and Get returns an
    // empty string rather than none.
    if (const char* env = std::getenv(EnvironmentName(key).c_str())) return std::string(env);
    const auto& values = Loaded();
    if (auto it = values.find(key); it != values.end()) return it->second;
    return std::nullopt;
}

// The fallback stands in only for a key that no source has; a value that is set but empty is
// returned as it is.
std::string Settings::GetOr(std::string_view key, std::string_view fallback) {
    auto value = Get(key);
    return value ? *value : std::string(fallback);
}

std::optional<std::string> Settings::Require(std::string_view key, std::string_view feature) {
    auto value = Get(key);
    if (value && !value->empty()) return value;
    // Get has released the mutex by now, so it can be taken again. The insertion tells whether the
    // key is new, so of several threads asking at once just one logs.
    auto& state = GetState();
    bool first;
    {
        std::lock_guard lock(state.mutex);
        first = state.reportedMissing.emplace(key).second;
    }
    if (first)
        Log::Warning("Settings: " + std::string(key) + " is not set (" + EnvironmentName(key) + " or " +
                     UserFile().string() + "); " + std::string(feature) + " is off");
    return std::nullopt;
}

void Settings::Set(std::string key, std::string value) {
    auto& state = GetState();
    std::lock_guard lock(state.mutex);
    state.overrides[std::move(key)] = std::move(value);
}

void Settings::SaveToUserFile(const std::string& key, const std::string& value) {
    const auto file = UserFile();
    std::filesystem::create_directories(file.parent_path());
    // The ordered variant keeps the keys in the order the user wrote them; a new key goes to the
    // end.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        // The user's own settings are never rewritten from nothing: one bad value would lose them all.
        auto existing = JsonParse::ParseFile<nlohmann::ordered_json>(file);
        if (!existing.is_object())
            throw std::runtime_error(file.string() + " is not a JSON object, so " + key +
                                     " cannot be added to it; the file is kept as it is: mend it or move it away");
        json = std::move(existing);
    }
    json[key] = value;
    // Written beside the file, private to the user from the start, then renamed over it.
    const auto temporary = file.string() + ".tmp";
    const std::string text = json.dump(2) + "\n";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) throw std::runtime_error("could not write " + temporary);
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) throw std::runtime_error("could not write " + temporary);
    // The data was synced before this point, so the rename puts a complete file in place of the
    // old one.
    std::filesystem::rename(temporary, file);
    auto& state = GetState();
    std::lock_guard lock(state.mutex);
    // Makes the next lookup that needs the files merge them again and see the saved value. An
    // override or environment variable for the same key still wins over it.
    state.loaded.reset();
}

void Settings::Reset() {
    auto& state = GetState();
    std::lock_guard lock(state.mutex);
    state.loaded.reset();
    state.overrides.clear();
    state.reportedMissing.clear();
}

namespace {
// A clean start: settings read afresh.
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register(ResetStage::State, [] { Settings::Reset(); });
}  // namespace

}  // namespace engine
