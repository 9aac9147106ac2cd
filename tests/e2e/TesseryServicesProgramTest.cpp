// The tessery-services program as a user runs it: it makes up its secrets into the user's
// settings, prints its address first, serves every service there and stops on SIGTERM.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/net/WebRequest.h"
#include "engine/services/Settings.h"
#include "tests/support/NetworkTest.h"

extern char** environ;

namespace tessery::testing {
namespace {

class TesseryServicesProgramTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        configHome_ = dataDir() / "config";
        setenv("XDG_CONFIG_HOME", configHome_.c_str(), 1);
        engine::Settings::Reset();
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        NetworkTest::TearDown();
    }

    // Starts the program and returns its first line ("" when none came within the bound).
    std::string Launch() {
        int pipeFds[2];
        EXPECT_EQ(pipe(pipeFds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        const std::string dir = (dataDir() / "services").string();
        std::vector<std::string> args{TESSERY_SERVICES_EXE, "--port", "0", "--data-dir", dir};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        out_ = pipeFds[0];

        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd fd{out_, POLLIN, 0};
            if (poll(&fd, 1, 100) <= 0) continue;
            char c;
            if (read(out_, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return {};
    }

    // Exit status after SIGTERM, or -1 when it did not end within the bound.
    int Terminate() {
        kill(pid_, SIGTERM);
        for (int i = 0; i < 2000; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    engine::Ref<engine::WebRequest> Send(engine::Ref<engine::WebRequest> request) {
        auto task = request->SendWebRequest();
        EXPECT_TRUE(Finish(task));
        return request;
    }

    std::filesystem::path configHome_;
    pid_t pid_ = -1;
    int out_ = -1;
};

TEST_F(TesseryServicesProgramTest, PrintsItsAddressServesAndStops) {
    const std::string address = Launch();
    ASSERT_TRUE(address.starts_with("http://127.0.0.1:")) << address;

    EXPECT_EQ(Send(engine::WebRequest::Head(address + "/"))->responseCode(), 200);

    // The app on this machine reads the secrets the program made up.
    engine::Settings::Reset();
    const auto auth = engine::Settings::Get("line_art_auth");
    const auto password = engine::Settings::Get("line_art_password");
    ASSERT_TRUE(auth && password);
    EXPECT_EQ(auth->size(), 39u);
    EXPECT_EQ(engine::Settings::Get("analytics_key")->size(), 16u);
    const nlohmann::json login{{"username", *engine::Settings::Get("line_art_user_name")}, {"password", *password}};
    auto accepted = engine::WebRequest::Post(address + "/api/v1/auth/login", login.dump(), "application/json");
    accepted->SetRequestHeader("x-user-auth", *auth);
    EXPECT_EQ(Send(accepted)->responseCode(), 200);
    auto refused = engine::WebRequest::Post(address + "/api/v1/auth/login", login.dump(), "application/json");
    refused->SetRequestHeader("x-user-auth", "not the key");
    EXPECT_EQ(Send(refused)->responseCode(), 401);

    EXPECT_EQ(Terminate(), 0);
    EXPECT_EQ(Send(engine::WebRequest::Head(address + "/"))->result(), engine::WebRequestResult::ConnectionError);
}

// One bad value in the user's settings once had the program write the file anew, with only its
// secrets in it: now it refuses to start and leaves the file as it was.
TEST_F(TesseryServicesProgramTest, ASettingsFileThatDoesNotParseIsKeptAndTheProgramRefusesToStart) {
    const auto file = configHome_ / "tessery" / "settings.json";
    std::filesystem::create_directories(file.parent_path());
    const std::string mine = "{\"my_own\": \"value\", \"services_port\": 87 65}\n";
    std::ofstream(file) << mine;
    EXPECT_EQ(Launch(), "");
    int status = 0;
    ASSERT_EQ(waitpid(pid_, &status, 0), pid_);
    pid_ = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), mine);
}

}  // namespace
}  // namespace tessery::testing
