// A painting being saved when the process is killed is found whole on the next start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <random>
#include <tuple>
#include <thread>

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

class InterruptedSaveTest : public tessery::testing::EngineTest {
protected:
    // Changes with every change of the file: its inode and modification time; zeros while there is none.
    std::tuple<ino_t, time_t, long> Stamp() const {
        struct stat info {};
        if (::stat(painting().c_str(), &info) != 0) return {};
        return {info.st_ino, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    }
    std::filesystem::path painting() const { return dataDir() / "Cats-3.png"; }

    // The version of the painting on disk; fails the test unless it is one whole version.
    std::optional<uint32_t> VersionOnDisk() {
        try {
            const auto texture = engine::TextureLoader::Decode(engine::File::ReadAllBytes(painting()), painting());
            const auto version = VersionedPainting::VersionOf(*texture);
            engine::Destroy(texture);
            EXPECT_TRUE(version.has_value()) << "the file on disk mixes versions";
            return version;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the file on disk is not a whole picture: " << e.what();
            return std::nullopt;
        }
    }

    // Polls the file until `until`, checking every state it is seen in while the child saves.
    // Returns whether it changed at all.
    bool WatchUntil(std::chrono::steady_clock::time_point until, bool stopAtFirstChange) {
        const auto first = Stamp();
        auto seen = first;
        while (std::chrono::steady_clock::now() < until) {
            const auto now = Stamp();
            if (now != seen) {
                seen = now;
                if (std::get<0>(now) != 0) VersionOnDisk();
                if (stopAtFirstChange) return true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return seen != first;
    }
};

TEST_F(InterruptedSaveTest, AKilledSaveLeavesOneCompleteVersion) {
    std::mt19937 random(::testing::UnitTest::GetInstance()->random_seed());
    constexpr uint32_t kRoundSpan = 1000000;
    for (uint32_t round = 1; round <= 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            ChildProcess child(TESSERY_STORAGE_CHILD, {"save-loop", dataDir().string(), std::to_string(round * kRoundSpan)});
            // Kill it at a random moment after its first save of this round.
            const auto now = std::chrono::steady_clock::now();
            ASSERT_TRUE(WatchUntil(now + std::chrono::seconds(30), true)) << "the child saved nothing";
            WatchUntil(std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(std::uniform_int_distribution(0, 150)(random)),
                       false);
            child.Kill();
        }
        const auto version = VersionOnDisk();
        ASSERT_TRUE(version.has_value());
        EXPECT_GE(*version, round * kRoundSpan);
        EXPECT_LT(*version, (round + 1) * kRoundSpan);

        // Only the painting and, at most, the temporary file of the write that was cut short.
        EXPECT_EQ(engine::Directory::GetFiles(dataDir()).size(), 1u);
        engine::File::RemoveLeftoverTemporaryFiles(dataDir());
        EXPECT_TRUE(engine::Directory::GetFiles(dataDir(), ".*").empty());
    }
}

}  // namespace
