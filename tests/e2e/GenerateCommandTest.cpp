// `tessery generate` as a user runs it against the local services: the new drawing's name on
// its own line, its files in the data directory, and a failing exit with the notice offline.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>

#include "tests/support/LocalServices.h"
#include "tests/support/NetworkTest.h"

namespace tessery::testing {
namespace {

namespace fs = std::filesystem;

class GenerateCommandTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        services_ = std::make_unique<LocalServices>(dataDir());
        // The app is another process: it finds the services through the environment and the
        // secrets in the user's settings file that the services wrote.
        for (const char* key : {"line_art_login_url", "line_art_prompt_url"})
            setenv(engine::Settings::EnvironmentName(key).c_str(), engine::Settings::Get(key)->c_str(), 1);
    }
    void TearDown() override {
        for (const char* key : {"line_art_login_url", "line_art_prompt_url"})
            unsetenv(engine::Settings::EnvironmentName(key).c_str());
        services_.reset();
        NetworkTest::TearDown();
    }
    // Runs the command; its exit status, with what it printed in `output` (stderr after stdout).
    int Generate(const std::string& prompt, std::string& output) {
        const std::string command = std::string(TESSERY_APP) + " generate '" + prompt + "' --data-dir '" +
                                    (dataDir() / "user").string() + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return -1;
        std::array<char, 256> chunk;
        output.clear();
        while (fgets(chunk.data(), chunk.size(), pipe)) output += chunk.data();
        const int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::unique_ptr<LocalServices> services_;
};

TEST_F(GenerateCommandTest, PrintsTheNewDrawingWhoseFilesAreStored) {
    std::string output;
    ASSERT_EQ(Generate("a cat among flowers", output), 0) << output;
    // Log lines come first; the name is the last line.
    std::string name = output.substr(0, output.find_last_not_of('\n') + 1);
    name = name.substr(name.rfind('\n') + 1);
    EXPECT_TRUE(name.starts_with("flower-")) << output;
    EXPECT_TRUE(name.ends_with("_1")) << output;
    EXPECT_TRUE(fs::exists(dataDir() / "user" / (name + "-Original.png"))) << name;
    EXPECT_TRUE(fs::exists(dataDir() / "user" / (name + "-Thumbnail.png"))) << name;

    std::string again;
    ASSERT_EQ(Generate("a cat among flowers", again), 0) << again;
    EXPECT_NE(again.find(name.substr(0, name.size() - 2) + "_2"), std::string::npos) << again;
}

TEST_F(GenerateCommandTest, WithoutTheServiceItFailsWithTheNotice) {
    services_->Stop();
    std::string output;
    EXPECT_EQ(Generate("owl", output), 1);
    EXPECT_NE(output.find("Can't reach the page generator"), std::string::npos) << output;
    if (fs::exists(dataDir() / "user")) {
        for (const auto& file : fs::directory_iterator(dataDir() / "user")) {
            EXPECT_NE(file.path().extension(), ".png") << file.path();
        }
    }
}

}  // namespace
}  // namespace tessery::testing
