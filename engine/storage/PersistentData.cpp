/*
 * Holds one process-wide data directory, chosen from the environment on first use unless one was
 * set before. The mutex guards the stored path, and callers get a copy.
 */
#include "engine/storage/PersistentData.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "engine/core/GlobalState.h"

namespace engine {

namespace {

std::mutex pathMutex;
std::optional<std::filesystem::path> current;

}  // namespace

std::filesystem::path PersistentData::Path() {
    std::lock_guard lock(pathMutex);
    if (!current) current = UserDataDirectory("tessery");
    std::error_code ec;
    // Runs on each call, so a folder deleted meanwhile comes back. An error is dropped and the
    // path returned anyway; a later file operation there will report it.
    std::filesystem::create_directories(*current, ec);
    return *current;
}

void PersistentData::SetPath(std::filesystem::path path) {
    std::lock_guard lock(pathMutex);
    current = std::move(path);
}

void PersistentData::ResetPath() {
    std::lock_guard lock(pathMutex);
    // The next Path call reads the environment again.
    current.reset();
}

std::filesystem::path PersistentData::UserDataDirectory(const std::string& programName) {
    // An empty variable counts as unset. With XDG_DATA_HOME=/data, "tessery" gives /data/tessery.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / programName;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / programName;
    return std::filesystem::temp_directory_path() / programName;
}

namespace {
// A clean start: the default data directory.
[[maybe_unused]] const bool kResetRegistered =
    GlobalState::Register(ResetStage::State, [] { PersistentData::ResetPath(); });
}  // namespace

}  // namespace engine
