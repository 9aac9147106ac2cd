// The app's private persistent-data directory: $XDG_DATA_HOME/tessery (~/.local/share/tessery),
// or the directory given with --data-dir. User files lie flat in it.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class PersistentData {
public:
    // Created on first use.
    static std::filesystem::path Path();
    static void SetPath(std::filesystem::path path);
    // Back to the default location (tests).
    static void ResetPath();
    // Where a program of this user keeps its data: $XDG_DATA_HOME/NAME, else ~/.local/share/NAME,
    // else NAME in the temporary directory.
    static std::filesystem::path UserDataDirectory(const std::string& programName);
};

}  // namespace engine
