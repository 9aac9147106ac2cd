// Files of the persistent-data directory and the package: test, read (also on a worker thread),
// write, delete, last-write time. Writing replaces a file atomically: the bytes go to a hidden
// temporary file in the same directory, are synced to disk and renamed over the target, so a
// crash leaves the old file or the new one, never part of either. Errors throw FileError naming
// the file, or std::runtime_error where no system error is behind them.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/async/Task.h"

namespace engine {

// A wall-clock time in the machine's local time zone.
using LocalTime = std::chrono::local_time<std::chrono::system_clock::duration>;

class File {
public:
    // No picture or catalogue is larger: a bigger file is refused before it is read.
    static constexpr size_t kMaxReadBytes = size_t{256} << 20;

    static bool Exists(const std::filesystem::path& path);
    // Throws, without reading, for a file longer than `maxBytes`.
    static std::vector<uint8_t> ReadAllBytes(const std::filesystem::path& path, size_t maxBytes = kMaxReadBytes);
    // The first `count` bytes of the file, or all of a shorter one; throws as ReadAllBytes does
    // when it cannot be read.
    static std::vector<uint8_t> ReadFirstBytes(const std::filesystem::path& path, size_t count);
    // Reads on a worker thread and resumes the awaiter on the main thread.
    static Task<std::vector<uint8_t>> ReadAllBytesAsync(const std::filesystem::path& path,
                                                        size_t maxBytes = kMaxReadBytes);
    // Atomic replace as above; the directory must exist. Safe on any thread.
    static void WriteAllBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);
    // Nothing happens when the file does not exist.
    static void Delete(const std::filesystem::path& path);
    // LocalTime::min() when the file does not exist.
    static LocalTime GetLastWriteTime(const std::filesystem::path& path);

    // Deletes the temporary files that writes interrupted by a crash left in `directory`.
    static void RemoveLeftoverTemporaryFiles(const std::filesystem::path& directory);
};

}  // namespace engine
