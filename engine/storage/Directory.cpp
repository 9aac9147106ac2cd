/*
 * Wraps directory calls so that failures to create or list surface as exceptions naming the path,
 * while the existence test just answers false. Listing filters the entries through the wildcard
 * matcher.
 */
#include "engine/storage/Directory.h"

#include <cerrno>
#include <stdexcept>

#include "engine/storage/FileError.h"

namespace engine {

bool Directory::Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

void Directory::CreateDirectory(const std::filesystem::path& path) {
    std::error_code ec;
    // A directory that already exists is not an error, so repeated calls are harmless.
    std::filesystem::create_directories(path, ec);
    // Without an error, a path that is still no directory is a file in the way.
    if (ec || !Exists(path))
        throw FileError("cannot create directory", path, ec ? ec : std::error_code(ENOTDIR, std::generic_category()));
}

bool Directory::MatchesPattern(std::string_view name, std::string_view pattern) {
    // Greedy wildcard match with one backtrack point: the last '*' seen.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the last star takes one more character and matching resumes just after
            // it. For "aab" against "*ab", the star first takes nothing and 'b' fails against the
            // second 'a'; it then takes one 'a', and "ab" matches the rest.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> Directory::GetFiles(const std::filesystem::path& path, std::string_view pattern) {
    std::error_code ec;
    std::filesystem::directory_iterator it(path, ec), end;
    if (ec) throw std::runtime_error("cannot list directory " + path.string() + ": " + ec.message());
    const bool hiddenWanted = !pattern.empty() && pattern.front() == '.';
    std::vector<std::string> files;
    // A failed increment turns the iterator into the end one, so the loop stops and the check
    // after it throws instead of returning a partial list.
    for (; it != end; it.increment(ec)) {
        std::error_code entryError;
        // An entry whose type cannot be read is skipped; its own error code keeps that from
        // failing the whole listing.
        if (!it->is_regular_file(entryError)) continue;
        const auto name = it->path().filename().string();
        if (name.front() == '.' && !hiddenWanted) continue;
        if (MatchesPattern(name, pattern)) files.push_back(it->path().string());
    }
    if (ec) throw std::runtime_error("cannot list directory " + path.string() + ": " + ec.message());
    return files;
}

}  // namespace engine
