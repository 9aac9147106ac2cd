// Directories: test, create, and list the files at the top level that match a wildcard pattern.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Directory {
public:
    static bool Exists(const std::filesystem::path& path);
    // Creates the directory and its missing parents; throws std::runtime_error when it cannot.
    static void CreateDirectory(const std::filesystem::path& path);
    // Full paths of the regular files directly in `path` whose names match `pattern` ('*' any run
    // of characters, '?' one character), in the order the file system lists them. Hidden files
    // match only a pattern that starts with '.'. Throws std::runtime_error when `path` cannot be read.
    static std::vector<std::string> GetFiles(const std::filesystem::path& path, std::string_view pattern = "*");
    static bool MatchesPattern(std::string_view name, std::string_view pattern);
};

}  // namespace engine
