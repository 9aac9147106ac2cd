/*
 * Exercises a typed key-value store kept in a SQLite file, and the app's named settings built on
 * top of it. The store is static and shared: it opens by itself on first use, in the current data
 * directory, and stays open until Close. Closing it and reading again therefore stands in for
 * restarting the app. The controller tests write through one layer and read the raw keys through
 * the other, so a renamed key or changed value shows up.
 */
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/storage/File.h"

#include "tessery/controllers/PlayerPrefsController.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::PlayerPrefs;
using tessery::PlayerPrefsController;

class PlayerPrefsTest : public tessery::testing::EngineTest {
protected:
    void TearDown() override {
        // The store outlives the test object, so it has to be closed here, before the base class
        // ends the test whose directory it uses.
        PlayerPrefs::Close();
        EngineTest::TearDown();
    }
};

TEST_F(PlayerPrefsTest, KeepsIntegersAndStringsApartByType) {
    EXPECT_FALSE(PlayerPrefs::HasKey("n"));
    EXPECT_EQ(PlayerPrefs::GetInt("n", 7), 7);
    // The smallest int is written as a subtraction because 2147483648 alone does not fit an int.
    PlayerPrefs::SetInt("n", -2147483647 - 1);
    // The explicit length keeps the zero byte and the b after it; without it the string would end
    // at "a".
    PlayerPrefs::SetString("s", std::string("a\0b", 3));
    EXPECT_EQ(PlayerPrefs::GetInt("n"), -2147483647 - 1);
    EXPECT_EQ(PlayerPrefs::GetString("s"), std::string("a\0b", 3));
    // A key read as the other type gives the default, as an absent key does.
    EXPECT_EQ(PlayerPrefs::GetString("n", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("s", 5), 5);
    // Writing text under a key that held a number replaces the number, so the integer read below
    // falls back to its default, 9.
    PlayerPrefs::SetString("n", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("n", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("n"), "now text");
}

TEST_F(PlayerPrefsTest, KeysAndValuesAreDataNotSql) {
    // Pasted into a statement, this key would close the quoted text and start a command of its
    // own. It has to come back as an ordinary key.
    const std::string key = "x'); DROP TABLE prefs; --";
    PlayerPrefs::SetString(key, "' OR '1'='1");
    PlayerPrefs::SetInt("other", 1);
    EXPECT_EQ(PlayerPrefs::GetString(key), "' OR '1'='1");
    EXPECT_FALSE(PlayerPrefs::HasKey("' OR '1'='1"));
    // In a SQL pattern match the percent sign stands for any text. Keys must be compared exactly,
    // so "other" survives.
    PlayerPrefs::DeleteKey("%");
    EXPECT_TRUE(PlayerPrefs::HasKey("other"));
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("a");
    // Deleting a key that is not there is allowed and changes nothing.
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, SurvivesClosingAndReopeningTheStore) {
    PlayerPrefs::SetInt("count", 3);
    PlayerPrefs::SetString("name", "Tessery");
    PlayerPrefs::Close();
    // No call reopens the store; this read does it.
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Tessery");
    EXPECT_TRUE(std::filesystem::exists(dataDir() / PlayerPrefs::kFileName));
}

TEST_F(PlayerPrefsTest, WritesOfAProcessThatEndsAbruptlyAreKept) {
    tessery::testing::ChildProcess child(TESSERY_STORAGE_CHILD, {"prefs", dataDir().string()});
    // The parent touches the store only after the child has ended, so the values below can come
    // only from what the child left on disk.
    ASSERT_EQ(child.Wait(std::chrono::seconds(30)), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Restarted"), 42);
    EXPECT_EQ(PlayerPrefs::GetString("Greeting"), "h\xc3\xa9llo");
}

// A damaged database once left the app unusable until it was removed by hand.
TEST_F(PlayerPrefsTest, ADamagedDatabaseIsMovedAsideAndTheAppStartsFresh) {
    const auto file = dataDir() / PlayerPrefs::kFileName;
    PlayerPrefs::SetInt("LastGeneratedNumber", 7);
    // Closed first, so that the file read next is complete and no longer in use.
    PlayerPrefs::Close();
    auto database = engine::File::ReadAllBytes(file);
    auto torn = database;
    // A SQLite file starts with a 100-byte header. Keeping it makes the file still look like a
    // database, so the damage appears only when its pages are read; the other sample, 3000 equal
    // bytes, fails from the start.
    std::fill(torn.begin() + 100, torn.end(), uint8_t{0xA5});  // the header kept, the pages gone
    for (const auto& damaged : {std::vector<uint8_t>(3000, 0x42), torn}) {
        // Empties the directory before each round, or the file kept in the first round would be
        // counted again in the second.
        for (const auto& entry : std::filesystem::directory_iterator(dataDir())) std::filesystem::remove(entry.path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
        std::vector<std::string> warnings;
        const int listener = engine::Log::AddListener([&](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
        });
        // This first access opens the damaged file. The default 0, not the saved 7, shows that a
        // new store has taken its place.
        EXPECT_EQ(PlayerPrefs::GetInt("LastGeneratedNumber"), 0);
        PlayerPrefs::SetInt("MuteMusic", 1);
        // Removed before the ASSERT lines, which can leave the test early: the listener refers to
        // warnings, which would be gone by then.
        engine::Log::RemoveListener(listener);
        EXPECT_EQ(PlayerPrefs::GetInt("MuteMusic"), 1);
        // One warning for the whole round: the write after the first read must not report the
        // damage again.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("fresh preferences"), std::string::npos) << warnings[0];
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
            if (entry.path().filename().string().starts_with("prefs.sqlite.damaged-")) kept.push_back(entry.path());
        ASSERT_EQ(kept.size(), 1u);
        // The old file is moved, not rewritten, so its bytes must be exactly those put there.
        EXPECT_EQ(engine::File::ReadAllBytes(kept[0]), damaged);
        // Releases the new file, so the next round can delete it and plant its own.
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, FollowsTheDataDirectory) {
    PlayerPrefs::SetInt("here", 1);
    const auto elsewhere = dataDir() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    engine::PersistentData::SetPath(elsewhere);
    // The store must notice the new path on its next use, without a call to Close.
    EXPECT_FALSE(PlayerPrefs::HasKey("here"));
    engine::PersistentData::SetPath(dataDir());
    EXPECT_TRUE(PlayerPrefs::HasKey("here"));
}

class PlayerPrefsControllerTest : public PlayerPrefsTest {
protected:
    PlayerPrefsController prefs;
};

TEST_F(PlayerPrefsControllerTest, FreshInstallReadsAsNothingSet) {
    EXPECT_FALSE(prefs.HasAcceptedAgreement());
    EXPECT_FALSE(prefs.IsMusicMuted());
    EXPECT_FALSE(prefs.IsSoundEffectsMuted());
    EXPECT_FALSE(prefs.WasRatedBefore());
    EXPECT_EQ(prefs.LastGeneratedNumber(), 0);
    // With nothing saved, any name counts as changed, even an empty one, so "never saved" differs
    // from "saved as empty".
    EXPECT_TRUE(prefs.OtherEventWasChanged("variant_a"));
    EXPECT_TRUE(prefs.OtherEventWasChanged(""));
}

TEST_F(PlayerPrefsControllerTest, FlagsSurviveARestartUnderTheirKeys) {
    // Pairs each raw key with its setter and getter as member pointers, so one loop can check all
    // four flags alike.
    struct Case {
        const char* key;
        void (PlayerPrefsController::*set)(bool);
        bool (PlayerPrefsController::*get)() const;
    };
    const Case cases[] = {
        {"WasAcceptedAgreement", &PlayerPrefsController::SaveHasAcceptedAgreement,
         &PlayerPrefsController::HasAcceptedAgreement},
        {"MuteMusic", &PlayerPrefsController::SetMusicStatus, &PlayerPrefsController::IsMusicMuted},
        {"MuteEffects", &PlayerPrefsController::SetSoundEffectsStatus, &PlayerPrefsController::IsSoundEffectsMuted},
        {"WasRatedBefore", &PlayerPrefsController::SetWasRatedBefore, &PlayerPrefsController::WasRatedBefore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        (prefs.*c.set)(true);
        // Forces the getter to read from the file and not from the open store.
        PlayerPrefs::Close();
        EXPECT_TRUE((prefs.*c.get)());
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), 1);
        (prefs.*c.set)(false);
        // The default of -1 tells a stored 0 from a missing key: turning a flag off must write 0,
        // not delete it.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 0);
        // Only 1 reads as true.
        PlayerPrefs::SetInt(c.key, 2);
        EXPECT_FALSE((prefs.*c.get)());
    }
}

TEST_F(PlayerPrefsControllerTest, RunningNumberCountsUpAcrossRestarts) {
    prefs.IncreaseLastGeneratedNumber();
    // The controller object lives on, but the store is reopened, so the second increase has to
    // build on the stored 1 to reach 2.
    PlayerPrefs::Close();
    prefs.IncreaseLastGeneratedNumber();
    EXPECT_EQ(prefs.LastGeneratedNumber(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("LastGeneratedNumber"), 2);
}

TEST_F(PlayerPrefsControllerTest, OtherEventComparesWithTheSavedName) {
    prefs.SaveOtherEvent("variant_a");
    EXPECT_FALSE(prefs.OtherEventWasChanged("variant_a"));
    // The comparison is case-sensitive, so a capital letter alone makes it another event.
    EXPECT_TRUE(prefs.OtherEventWasChanged("Variant_a"));
    EXPECT_TRUE(prefs.OtherEventWasChanged("variant_b"));
    EXPECT_EQ(PlayerPrefs::GetString("other_event"), "variant_a");
}

TEST_F(PlayerPrefsControllerTest, DeleteEverythingForgetsEveryKey) {
    prefs.SetMusicStatus(true);
    prefs.SaveOtherEvent("v");
    prefs.DeleteEverything();
    // Reopening shows that the deletion reached the file.
    PlayerPrefs::Close();
    EXPECT_FALSE(prefs.IsMusicMuted());
    EXPECT_TRUE(prefs.OtherEventWasChanged("v"));
}

}  // namespace
