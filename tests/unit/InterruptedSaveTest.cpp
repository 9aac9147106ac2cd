// A drawing being saved when the process is killed is found whole on the next start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <random>
#include <thread>
#include <tuple>

#include "engine/assets/TextureLoader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/storage/Directory.h"
#include "engine/storage/File.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineTest.h"
#include "tests/support/VersionedPainting.h"

namespace {

using tessery::testing::ChildProcess;
using tessery::testing::VersionedPainting;
using Clock = std::chrono::steady_clock;

class InterruptedSaveTest : public tessery::testing::EngineTest {
protected:
    struct SavedFile {
        std::filesystem::path path;
        int size;
    };
    using Stamp = std::tuple<ino_t, time_t, long>;

    // Changes with every change of the file: its inode and modification time; zeros while there is none.
    static Stamp StampOf(const SavedFile& file) {
        struct stat info {};
        if (::stat(file.path.c_str(), &info) != 0) return {};
        return {info.st_ino, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    }

    // The version of the picture on disk; fails the test unless it is one whole version.
    static std::optional<uint32_t> VersionOnDisk(const SavedFile& file) {
        try {
            const auto texture = engine::TextureLoader::Decode(engine::File::ReadAllBytes(file.path), file.path);
            const auto version = VersionedPainting::VersionOf(*texture, file.size);
            engine::Destroy(texture);
            EXPECT_TRUE(version.has_value()) << file.path << " mixes versions";
            return version;
        } catch (const std::exception& e) {
            ADD_FAILURE() << file.path << " is not a whole picture: " << e.what();
            return std::nullopt;
        }
    }

    // Polls both files until `until`, checking every state either is seen in while the child
    // saves. With `stopWhenThumbnailChanges`, returns as soon as the thumbnail has been replaced.
    bool WatchUntil(Clock::time_point until, bool stopWhenThumbnailChanges) {
        Stamp seen[2] = {StampOf(painting), StampOf(thumbnail)};
        const Stamp thumbnailBefore = seen[1];
        while (Clock::now() < until) {
            for (int i = 0; i < 2; ++i) {
                const SavedFile& file = i == 0 ? painting : thumbnail;
                const Stamp now = StampOf(file);
                if (now == seen[i]) continue;
                seen[i] = now;
                if (std::get<0>(now) != 0) VersionOnDisk(file);
            }
            if (stopWhenThumbnailChanges && seen[1] != thumbnailBefore) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return seen[1] != thumbnailBefore;
    }

    void SetUp() override {
        EngineTest::SetUp();
        painting = {dataDir() / "Cats-3.png", VersionedPainting::kSize};
        thumbnail = {dataDir() / "Cats-3-Thumbnail.png", VersionedPainting::kThumbnailSize};
    }

    SavedFile painting, thumbnail;
};

TEST_F(InterruptedSaveTest, AKilledSaveLeavesWholeFilesOfTheLastVersions) {
    std::mt19937 random(::testing::UnitTest::GetInstance()->random_seed());
    constexpr uint32_t kRoundSpan = 1000000;
    for (uint32_t round = 1; round <= 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            ChildProcess child(TESSERY_STORAGE_CHILD,
                               {"save-loop", dataDir().string(), std::to_string(round * kRoundSpan)});
            // Kill it at a random moment after its first complete save of this round.
            ASSERT_TRUE(WatchUntil(Clock::now() + std::chrono::seconds(30), true)) << "the child saved nothing";
            WatchUntil(Clock::now() + std::chrono::milliseconds(std::uniform_int_distribution(0, 150)(random)), false);
            child.Kill();
        }
        const auto paintingVersion = VersionOnDisk(painting);
        const auto thumbnailVersion = VersionOnDisk(thumbnail);
        ASSERT_TRUE(paintingVersion && thumbnailVersion);
        EXPECT_GE(*thumbnailVersion, round * kRoundSpan);
        EXPECT_LT(*paintingVersion, (round + 1) * kRoundSpan);
        // The painting is written first: the thumbnail is of the same save or of the one before.
        EXPECT_TRUE(*thumbnailVersion == *paintingVersion || *thumbnailVersion + 1 == *paintingVersion)
            << *paintingVersion << " / " << *thumbnailVersion;

        // The two pictures and, at most, the temporary file of the write that was cut short.
        EXPECT_EQ(engine::Directory::GetFiles(dataDir(), "*.png").size(), 2u);
        EXPECT_LE(engine::Directory::GetFiles(dataDir(), ".*").size(), 1u);
        engine::File::RemoveLeftoverTemporaryFiles(dataDir());
        EXPECT_TRUE(engine::Directory::GetFiles(dataDir(), ".*").empty());
    }
}

}  // namespace
