/*
 * Runs the file helpers and the directory listing against real files in the test's data directory,
 * where `Write` creates fixtures through the same `File::WriteAllBytes` that several tests
 * examine. `Names` shows what a listing returns, while `Entries` reads the directory directly and
 * so also reveals hidden files left by a write. Failures are expected as exceptions carrying the
 * path or a readable reason. The tests also cover the asynchronous read, local file times and the
 * limits on how much is read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/storage/Directory.h"
#include "engine/storage/File.h"
#include "engine/storage/FileError.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StepUntilReal.h"

namespace {

using engine::Directory;
using engine::File;

class FileStorageTest : public tessery::testing::EngineTest {
protected:
    // `name` may contain a subdirectory, which has to exist already because the write doesn't
    // create it. The span covers `text.size()` bytes, so no terminating zero reaches the file and
    // an empty string gives an empty file.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const auto path = dataDir() / name;
        File::WriteAllBytes(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        return path;
    }
    std::string Read(const std::filesystem::path& path) {
        const auto bytes = File::ReadAllBytes(path);
        return std::string(bytes.begin(), bytes.end());
    }
    // Sorted because a directory is listed in no guaranteed order, which would make comparisons
    // with a fixed vector unstable.
    std::vector<std::string> Names(const std::string& pattern) {
        std::vector<std::string> names;
        for (const auto& f : Directory::GetFiles(dataDir(), pattern))
            names.push_back(std::filesystem::path(f).filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Every entry of the data directory, hidden ones included.
    std::vector<std::string> Entries() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dataDir()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A pattern has to cover the whole name, so "Cats-3.png.bak" fails "*.png". `?` takes exactly one
// character, `*` takes zero or more, and case counts. In "ab" against "a*b*" both stars match
// nothing. An empty pattern rejects "abc", while "*" accepts even an empty name.
TEST(DirectoryPattern, MatchesWildcards) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"Cats-3.png", "*.png", true},
        {"Cats-3.png.bak", "*.png", false},
        {"a.PNG", "*.png", false},
        {"x.png", "?.png", true},
        {"xy.png", "?.png", false},
        {"dog_4-Original.png", "*-Original*", true},
        {"aaab", "*a*b", true},
        {"ab", "a*b*", true},
        {"", "*", true},
        {"abc", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Directory::MatchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST_F(FileStorageTest, ListsMatchingFilesAtTheTopLevelOnly) {
    Write("a.png", "1");
    Write("b-Thumbnail.png", "2");
    Write("notes.txt", "3");
    Write(".hidden.png", "4");
    // A directory whose own name fits the pattern, so the listing has to check the entry's kind as
    // well as its name.
    std::filesystem::create_directories(dataDir() / "sub.png");
    // Has to precede the write of "deeper/c.png", which would otherwise throw for want of its
    // directory.
    Directory::CreateDirectory(dataDir() / "deeper");
    Write("deeper/c.png", "5");
    // Of the entries that end in ".png", the hidden file, the directory and the nested file are
    // all left out.
    EXPECT_EQ(Names("*.png"), (std::vector<std::string>{"a.png", "b-Thumbnail.png"}));
    const auto full = Directory::GetFiles(dataDir(), "a.png");
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0], (dataDir() / "a.png").string());
    // A missing directory is an error, not an empty listing.
    EXPECT_THROW(Directory::GetFiles(dataDir() / "missing"), std::runtime_error);
}

TEST_F(FileStorageTest, ReplacesAFileWholeAndLeavesNoTemporaryFile) {
    const auto path = Write("Cats-3.png", "old work");
    Write("Cats-3.png", "new work");
    EXPECT_EQ(Read(path), "new work");
    // Checked with `Entries`, since a leftover temporary file has a leading dot and `Names` would
    // not show it.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Cats-3.png"}));
}

TEST_F(FileStorageTest, AFailedWriteKeepsTheOldFileAndCleansUp) {
    const auto kept = Write("Cats-3.png", "old work");
    // The target is a directory: the rename fails after the bytes were written and synced.
    std::filesystem::create_directories(dataDir() / "blocked.png" / "inside");
    EXPECT_THROW(Write("blocked.png", "new"), std::runtime_error);
    // The directory does not exist: the temporary file cannot even be made.
    std::string message;
    // If nothing is thrown, `message` stays empty and the substring check below fails, so no
    // separate failure call is needed. The message must name the requested target, not just the
    // temporary file.
    try {
        Write("missing/x.png", "new");
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    EXPECT_THAT(message, ::testing::HasSubstr("missing/x.png"));
    EXPECT_EQ(Read(kept), "old work");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Cats-3.png", "blocked.png"}));
}

TEST_F(FileStorageTest, RemovesOnlyLeftoverTemporaryFiles) {
    Write("Cats-3.png", "work");
    // The shape of a temporary name: a dot, the target's name, ".tmp-" and a suffix. ".config" is
    // hidden too but lacks the ".tmp-" part, so a cleanup that went by the leading dot alone would
    // wrongly delete it.
    Write(".Cats-3.png.tmp-a1B2c3", "half");
    Write(".config", "kept");
    File::RemoveLeftoverTemporaryFiles(dataDir());
    EXPECT_EQ(Entries(), (std::vector<std::string>{".config", "Cats-3.png"}));
}

TEST_F(FileStorageTest, ReadsOnAWorkerAndResumesOnTheMainThread) {
    const auto path = Write("data.bin", std::string(100000, 'x'));
    const auto mainThread = std::this_thread::get_id();
    std::thread::id resumedOn;
    size_t size = 0;
    // The coroutine reaches its captures through the closure object, so the lambda is kept in the
    // named local `read`, which outlives the task. Calling a temporary lambda here would leave the
    // captures dangling after the first suspension.
    auto read = [&]() -> engine::Task<> {
        const auto bytes = co_await File::ReadAllBytesAsync(path);
        resumedOn = std::this_thread::get_id();
        size = bytes.size();
    };
    auto task = read();
    ASSERT_TRUE(tessery::testing::StepUntilReal([&] { return task.IsDone(); }));
    task.Result();
    EXPECT_EQ(size, 100000u);
    // The part after `co_await` must run on the thread that steps the frames, so callers can touch
    // main-thread state there without locking.
    EXPECT_EQ(resumedOn, mainThread);

    EXPECT_THAT(tessery::testing::AwaitErrorReal(File::ReadAllBytesAsync(dataDir() / "gone.png")),
                ::testing::HasSubstr("gone.png"));
}

TEST_F(FileStorageTest, ExistsAndDelete) {
    const auto path = Write("a.png", "1");
    EXPECT_TRUE(File::Exists(path));
    // `Exists` answers for files only: a directory that is present still gives false.
    EXPECT_FALSE(File::Exists(dataDir()));
    EXPECT_THROW(File::ReadAllBytes(dataDir()), std::runtime_error);
    File::Delete(path);
    // The second delete meets a missing file and must pass quietly, so deletion can be repeated.
    File::Delete(path);
    EXPECT_FALSE(File::Exists(path));
}

TEST_F(FileStorageTest, LastWriteTimeIsLocalTime) {
    // Central European summer time, given as a rule so that no zone database is needed.
    const std::string previous = std::getenv("TZ") ? std::getenv("TZ") : "";
    // In this notation "-1" means one hour east of UTC. Summer time runs from the last Sunday of
    // March to the last Sunday of October, so 1 June is two hours ahead.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    const auto path = Write("a.png", "1");
    // 2021-06-01 12:00:00 UTC is 14:00 in Berlin.
    const std::chrono::sys_seconds utc =
        std::chrono::sys_days(std::chrono::year(2021) / 6 / 1) + std::chrono::hours(12);
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(utc));
    const auto local = File::GetLastWriteTime(path);
    // The zone belongs to the whole process, so it is put back before the checks, and `tzset`
    // makes the C library read it again.
    if (previous.empty())
        unsetenv("TZ");
    else
        setenv("TZ", previous.c_str(), 1);
    tzset();
    EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(local),
              std::chrono::local_days(std::chrono::year(2021) / 6 / 1) + std::chrono::hours(14));
    // A missing file yields the smallest time value instead of an exception.
    EXPECT_EQ(File::GetLastWriteTime(dataDir() / "missing.png"), engine::LocalTime::min());
}

}  // namespace

namespace {

TEST_F(FileStorageTest, TheFirstBytesOfAFileOrAllOfAShorterOne) {
    const auto path = Write("head.png", "0123456789");
    const auto text = [](const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
    EXPECT_EQ(text(File::ReadFirstBytes(path, 4)), "0123");
    // Asking for 24 of 10 bytes returns just the 10, without padding. An empty file likewise gives
    // an empty result, while a missing file or a directory throws.
    EXPECT_EQ(text(File::ReadFirstBytes(path, 24)), "0123456789");
    EXPECT_EQ(text(File::ReadFirstBytes(Write("empty.png", ""), 4)), "");
    EXPECT_THROW(File::ReadFirstBytes(dataDir() / "gone.png", 4), std::runtime_error);
    EXPECT_THROW(File::ReadFirstBytes(dataDir(), 4), std::runtime_error);
}

// A sparse file of 4 GiB once took 4.5 GB to read: a file over the cap is refused unread.
TEST_F(FileStorageTest, AFileOverTheReadCapIsRefusedUnread) {
    const auto path = dataDir() / "huge.png";
    // `resize_file` needs an existing file, so an empty one is made first. It then grows to one
    // byte past the cap, the smallest size that has to be refused.
    std::ofstream(path).close();
    std::filesystem::resize_file(path, File::kMaxReadBytes + 1);
    try {
        File::ReadAllBytes(path);
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("MiB"));
    }
    // The cap can be passed per call and is inclusive: 5 bytes against a cap of 4 throw, 4 bytes
    // are read.
    EXPECT_THROW(File::ReadAllBytes(Write("small.json", "12345"), 4), std::runtime_error);
    EXPECT_EQ(File::ReadAllBytes(Write("fits.json", "1234"), 4).size(), 4u);
}

TEST(FileErrorTest, SystemErrorsReadAsReasonsAPersonCanActOn) {
    const std::vector<std::pair<int, std::string>> cases = {
        {ENOSPC, "the disk is full"},
        {EDQUOT, "the disk is full"},
        {EROFS, "the folder is read-only"},
        {EACCES, "the folder is read-only"},
        {EISDIR, "a folder is in the way of the file"},
        {ENOTDIR, "a file is in the way of the folder"},
    };
    for (const auto& [error, reason] : cases) {
        // The codes are errno values, which is what `generic_category` interprets. Several codes
        // may share one reason, as a full disk and an exhausted quota do.
        const engine::FileError e("cannot write", "/x/y.png", std::error_code(error, std::generic_category()));
        EXPECT_EQ(e.Reason(), reason) << error;
        EXPECT_THAT(e.what(), ::testing::HasSubstr("/x/y.png"));
    }
}

TEST(FileErrorTest, AWriteWhereAFolderStandsFailsWithItsReason) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("tessery-file-error-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "picture.png");
    try {
        File::WriteAllBytes(dir / "picture.png", std::vector<uint8_t>{1});
        ADD_FAILURE() << "the write succeeded";
    } catch (const engine::FileError& e) {
        EXPECT_EQ(e.Reason(), "a folder is in the way of the file");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
