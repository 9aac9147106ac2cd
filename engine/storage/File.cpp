/*
 * Reads whole files or their beginnings into memory and replaces files by way of a temporary
 * sibling. A write goes through creation, writing, syncing, renaming and syncing of the directory,
 * and a failure up to the rename removes the temporary file and throws, leaving the target as it
 * was. The cleanup of leftovers relies on the same name marker that the temporary names are built
 * with.
 */
#include "engine/storage/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include "engine/async/Scheduler.h"
#include "engine/storage/Directory.h"
#include "engine/storage/FileError.h"
#include "engine/storage/StorageSync.h"

namespace engine {

namespace {

constexpr const char* kTemporaryMarker = ".tmp-";

// Call it straight after the failed system call, since a later call may overwrite errno.
[[noreturn]] void FailErrno(const char* what, const std::filesystem::path& path) {
    throw FileError(what, path, std::error_code(errno, std::generic_category()));
}

// A hidden sibling of `target`: ".name.tmp-XXXXXX", never matched by a listing of "*.png".
std::string TemporaryTemplate(const std::filesystem::path& target) {
    // Appended, not prefixed: GCC 12 misreads "." + std::string&& as an overlapping copy (-Wrestrict).
    std::string name(".");
    name += target.filename().string();
    name += kTemporaryMarker;
    // mkstemp needs the name to end in six X characters and replaces them in place. The target
    // "a.png" gives ".a.png.tmp-XXXXXX"; being in the same directory keeps the rename within one
    // file system.
    name += "XXXXXX";
    return (target.parent_path() / name).string();
}

void WriteFully(int fd, std::span<const uint8_t> bytes, const std::filesystem::path& path) {
    size_t done = 0;
    while (done < bytes.size()) {
        // One write may take only part of the data: if 6 of 10 bytes go out, the next round starts
        // at offset 6 with 4 left. An interrupted call is simply repeated.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) FailErrno("cannot write", path);
        done += static_cast<size_t>(n);
    }
}

// Makes a rename in `directory` durable.
void SyncDirectory(const std::filesystem::path& directory) {
    // The parent path of a bare file name is empty, which stands for the working directory.
    // Failures are ignored here because the rename has already taken place.
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool File::Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::vector<uint8_t> File::ReadAllBytes(const std::filesystem::path& path, size_t maxBytes) {
    // A directory opens as a stream too, with a meaningless size.
    if (Directory::Exists(path)) throw std::runtime_error("cannot read " + path.string() + ": it is a directory");
    std::ifstream in(path, std::ios::binary);
    if (!in) FailErrno("cannot open", path);
    std::vector<uint8_t> bytes;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size < 0) throw std::runtime_error("cannot read " + path.string());
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (static_cast<unsigned long long>(size) > maxBytes)
        throw std::runtime_error("cannot read " + path.string() + ": it holds " + std::to_string(size >> 20) +
                                 " MiB, more than the " + std::to_string(maxBytes >> 20) + " MiB such a file may have");
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0, std::ios::beg);
    // An empty file skips the read and gives an empty vector. A file that shrank after it was
    // measured makes the read fall short and throws, so no partly filled buffer is returned.
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw std::runtime_error("cannot read " + path.string());
    return bytes;
}

std::vector<uint8_t> File::ReadFirstBytes(const std::filesystem::path& path, size_t count) {
    if (Directory::Exists(path)) throw std::runtime_error("cannot read " + path.string() + ": it is a directory");
    std::ifstream in(path, std::ios::binary);
    if (!in) FailErrno("cannot open", path);
    std::vector<uint8_t> bytes(count);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    // Reaching the end early sets the fail and end bits but not the bad bit, so a short file is no
    // error: asking for 100 bytes of a 40-byte file returns 40. The buffer for `count` bytes is
    // allocated up front, with no upper limit.
    if (in.bad()) throw std::runtime_error("cannot read " + path.string());
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

Task<std::vector<uint8_t>> File::ReadAllBytesAsync(const std::filesystem::path& path, size_t maxBytes) {
    // The path is captured by value because the caller's object may be gone by the time the worker
    // runs.
    return RunOnWorker([path, maxBytes] { return ReadAllBytes(path, maxBytes); });
}

void File::WriteAllBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::string temporary = TemporaryTemplate(path);
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) FailErrno("cannot create a temporary file for", path);
    bool closed = false;
    try {
        WriteFully(fd, bytes, path);
        // mkstemp creates the file for its owner alone, so the mode is widened here. The sync has
        // to precede the rename, or a crash could leave the new name on data that never reached
        // the disk.
        if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) FailErrno("cannot sync", path);
        // Set before the call because Linux releases the descriptor even when close reports an
        // error; closing it again could hit one that another thread has just opened.
        closed = true;
        if (::close(fd) != 0) FailErrno("cannot close", path);
    } catch (...) {
        if (!closed) ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // unlink may change errno, so the rename's error is kept for the message.
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        FailErrno("cannot replace", path);
    }
    SyncDirectory(path.parent_path());
    StorageSync::AfterWrite();
}

void File::Delete(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) throw FileError("cannot delete", path, ec);
}

LocalTime File::GetLastWriteTime(const std::filesystem::path& path) {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(path, ec);
    // Any failure to read the time gives this minimum, not only a missing file.
    if (ec) return LocalTime::min();
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
    // This libc++ (the web build's) lacks to_sys; its file clock counts from the Unix epoch too.
    const auto system = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(written.time_since_epoch()));
#else
    const auto system = std::chrono::file_clock::to_sys(written);
#endif
    const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    // The offset is the one in force at the moment of the write, so daylight saving is respected:
    // 12:00 UTC with an offset of 7200 seconds becomes 14:00. Fractions of a second are kept.
    return LocalTime(system.time_since_epoch() + std::chrono::seconds(local.tm_gmtoff));
}

void File::RemoveLeftoverTemporaryFiles(const std::filesystem::path& directory) {
    for (const auto& file : Directory::GetFiles(directory, std::string(".*") + kTemporaryMarker + "??????"))
        Delete(file);
}

}  // namespace engine
