// Settings: shipped file, user file, environment and overrides, later ones winning; a missing
// setting is reported once, without crashing.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

#include "engine/services/Settings.h"
#include "tests/support/NetworkTest.h"

namespace tessery::testing {
namespace {

using engine::Settings;

// Checks the settings against real files and environment variables, with the user file moved into
// the test's data folder. SetUp points XDG_CONFIG_HOME there and then resets the settings, in that
// order, so that the tests work on a user file of their own. Each test then adds sources or writes
// a broken file and looks at what Get, Require, SaveToUserFile and the log make of it.
class SettingsTest : public NetworkTest {
protected:
    void SetUp() override {
        // The base has to run first, because the next line builds on dataDir().
        NetworkTest::SetUp();
        configHome_ = dataDir() / "config";
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfigHome_ = old;
        setenv("XDG_CONFIG_HOME", configHome_.c_str(), 1);
        Settings::Reset();
    }
    void TearDown() override {
        // An environment variable belongs to the process and would outlive the test. Removing it
        // here also covers a test that ends early.
        unsetenv("TESSERY_TEST_LAYERED");
        setenv("XDG_CONFIG_HOME", oldConfigHome_.c_str(), 1);
        NetworkTest::TearDown();
    }
    std::filesystem::path configHome_;
    std::string oldConfigHome_;
};

TEST_F(SettingsTest, LaterSourcesWin) {
    const std::string key = "test_layered";
    EXPECT_FALSE(Settings::Get(key));
    // Weaker sources stay in place as stronger ones are added, so each answer shows which one
    // wins. No Reset comes in between: a change counts from the next Get.
    Settings::SaveToUserFile(key, "from user file");
    EXPECT_EQ(Settings::Get(key), "from user file");
    // The variable's name is the key in capitals behind TESSERY_, so test_layered becomes
    // TESSERY_TEST_LAYERED.
    setenv("TESSERY_TEST_LAYERED", "from environment", 1);
    EXPECT_EQ(Settings::Get(key), "from environment");
    Settings::Set(key, "override");
    EXPECT_EQ(Settings::Get(key), "override");
}

TEST_F(SettingsTest, UserFileIsPrivateAndKeepsOtherKeys) {
    Settings::SaveToUserFile("first", "1");
    Settings::SaveToUserFile("second", "2");
    EXPECT_EQ(Settings::UserFile(), configHome_ / "tessery" / "settings.json");
    const auto perms = std::filesystem::status(Settings::UserFile()).permissions();
    // The mask keeps the bits of group and others: mode 0600 leaves none, while 0644 would leave
    // two read bits.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    EXPECT_EQ(Settings::Get("first"), "1");
    EXPECT_EQ(Settings::Get("second"), "2");
}

TEST_F(SettingsTest, BrokenUserFileIsSkippedWithAWarning) {
    // No save has made the folder yet, and opening a file for writing does not create one.
    std::filesystem::create_directories(Settings::UserFile().parent_path());
    std::ofstream(Settings::UserFile()) << "{not json";
    EXPECT_EQ(Settings::Get("line_art_user_name"), "tessa");  // the shipped value still holds
    EXPECT_TRUE(Logged("is not a JSON object"));
}

TEST_F(SettingsTest, AUserFileThatDoesNotParseIsNeverOverwritten) {
    std::filesystem::create_directories(configHome_ / "tessery");
    const std::string mine = "{\"my_own\": \"kept\", \"broken\": }\n";
    std::ofstream(configHome_ / "tessery" / "settings.json") << mine;
    // A save has to keep the keys already there and cannot learn them from a file that does not
    // parse, so it throws and leaves the bytes as they are.
    EXPECT_THROW(Settings::SaveToUserFile("line_art_auth", "new secret"), std::runtime_error);
    std::ifstream in(configHome_ / "tessery" / "settings.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), mine);
}

TEST_F(SettingsTest, MissingSettingTurnsItsFeatureOffWithOneLogLine) {
    EXPECT_FALSE(Settings::Require("test_absent", "the test feature"));
    // Asked twice on purpose: the answer stays the same, but the second call must add no line.
    EXPECT_FALSE(Settings::Require("test_absent", "the test feature"));
    int lines = 0;
    for (const auto& line : LogLines())
        if (line.find("test_absent is not set") != std::string::npos &&
            line.find("the test feature is off") != std::string::npos)
            ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(SettingsTest, ShippedSettingsHoldNoSecrets) {
    std::ifstream in(Settings::ShippedFile());
    const auto shipped = nlohmann::json::parse(in);
    for (const char* secret : {"line_art_auth", "line_art_password", "analytics_key"})
        EXPECT_FALSE(shipped.contains(secret)) << secret;
    for (const auto& [key, value] : shipped.items()) {
        // Fatal, because reading a value of another type as a string below would throw.
        ASSERT_TRUE(value.is_string()) << key;
        if (key.ends_with("_url")) {
            // Shipped services point to the local machine, and the closing colon makes an explicit
            // port part of the rule.
            EXPECT_TRUE(value.get<std::string>().starts_with("http://127.0.0.1:")) << key;
        }
    }
}

}  // namespace
}  // namespace tessery::testing
