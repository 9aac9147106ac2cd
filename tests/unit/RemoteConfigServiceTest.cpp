// The game-services client against the local platform: initialisation, anonymous sign-in and
// remote configuration with its origin (remote, cached after an outage, default when never fetched).
#include <gtest/gtest.h>

#include <optional>

#include "engine/services/AuthenticationService.h"
#include "engine/services/GameServices.h"
#include "engine/services/RemoteConfigService.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/LocalServices.h"
#include "tests/support/NetworkTest.h"

namespace tessery::testing {
namespace {

using engine::AuthenticationService;
using engine::ConfigOrigin;
using engine::GameServices;
using engine::RemoteConfigService;

// Stands for both attribute arguments of FetchConfigs. Its VisitFields never calls the visitor, so
// it offers no fields.
struct NoAttributes {
    template <class Self, class Visit>
    static void VisitFields(Self&, Visit&&) {}
};

// Each production value exercises one way of reading: text, an object, a real boolean, a boolean
// written as text, and a number. Staging gives apple_other_event another value, so mixed-up
// environments would show.
constexpr const char* kRemoteConfig = R"({
  "production": {"apple_other_event": "exp_b", "apple_crosspromo": {"key": "spring", "link": "http://x/a.png"},
                 "flag_on": true, "flag_text": "false", "count": 3},
  "staging": {"apple_other_event": "exp_staging"}
})";

// Start plays one launch and returns where the configuration came from. Calling it again after
// stopping or restarting services_ shows what the client keeps between launches.
class RemoteConfigServiceTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        services_ = std::make_unique<LocalServices>(dataDir(), kRemoteConfig);
    }
    void TearDown() override {
        services_.reset();
        NetworkTest::TearDown();
    }

    // A fresh start of the app: initialise, sign in (failures tolerated as start-up does), fetch.
    std::optional<ConfigOrigin> Start(const std::string& environment = "production") {
        GameServices::Reset();
        origins.clear();
        // Added before the fetch so that its answer can't be missed. The list is cleared first, so
        // it holds this launch's answers only.
        RemoteConfigService::AddFetchCompletedListener(
            [this](const engine::ConfigResponse& response) { origins.push_back(response.requestOrigin); });
        auto init = GameServices::InitializeAsync(engine::InitializationOptions{}.SetEnvironmentName(environment));
        EXPECT_TRUE(Finish(init));
        auto signIn = AuthenticationService::SignInAnonymouslyAsync();
        EXPECT_TRUE(Finish(signIn));
        // The error is read and dropped: a failed sign-in must not end the launch, since the fetch
        // below may still fall back on the cache.
        signIn.Exception();
        RemoteConfigService::FetchConfigs(NoAttributes{}, NoAttributes{});
        // An empty optional means no answer came in time. It equals none of the origins, so the
        // caller's comparison fails.
        if (!StepUntilWall([this] { return !origins.empty(); })) return std::nullopt;
        // One fetch must give one answer; a listener left over from an earlier launch would add a
        // second entry.
        EXPECT_EQ(origins.size(), 1u);
        return origins.front();
    }

    std::unique_ptr<LocalServices> services_;
    std::vector<ConfigOrigin> origins;
};

TEST_F(RemoteConfigServiceTest, SignInGivesAPlayerAndAToken) {
    auto init = GameServices::InitializeAsync({});
    ASSERT_TRUE(Finish(init));
    EXPECT_FALSE(AuthenticationService::IsSignedIn());
    auto signIn = AuthenticationService::SignInAnonymouslyAsync();
    ASSERT_TRUE(Finish(signIn));
    EXPECT_NO_THROW(signIn.Result());
    EXPECT_TRUE(AuthenticationService::IsSignedIn());
    EXPECT_TRUE(AuthenticationService::PlayerId().starts_with("player-"));
}

TEST_F(RemoteConfigServiceTest, FailuresOfInitialisationAndSignInAreErrors) {
    // Result is read without stepping any frames, so this error must not depend on a reply from
    // the platform.
    auto noEnvironment = GameServices::InitializeAsync(engine::InitializationOptions{}.SetEnvironmentName(""));
    EXPECT_THROW(noEnvironment.Result(), std::invalid_argument);
    // Has to come before the successful initialisation below, because it tests signing in without
    // one.
    auto beforeInit = AuthenticationService::SignInAnonymouslyAsync();
    EXPECT_THROW(beforeInit.Result(), engine::AuthenticationException);

    auto init = GameServices::InitializeAsync({});
    ASSERT_TRUE(Finish(init));
    // Initialisation has succeeded by now, so the same exception type here comes from the
    // unreachable platform.
    services_->Stop();
    auto signIn = AuthenticationService::SignInAnonymouslyAsync();
    ASSERT_TRUE(Finish(signIn));
    EXPECT_THROW(signIn.Result(), engine::AuthenticationException);
    EXPECT_FALSE(AuthenticationService::IsSignedIn());

    engine::Settings::Set("game_services_url", "");
    auto unset = GameServices::InitializeAsync({});
    EXPECT_THROW(unset.Result(), std::runtime_error);
    EXPECT_TRUE(Logged("game_services_url is not set"));
}

TEST_F(RemoteConfigServiceTest, RemoteValuesAreReadByTypeWithDefaults) {
    ASSERT_EQ(Start(), ConfigOrigin::Remote);
    const auto& config = RemoteConfigService::appConfig();
    EXPECT_EQ(config.GetString("apple_other_event"), "exp_b");
    EXPECT_EQ(config.GetString("missing", "fallback"), "fallback");
    // count is the number 3, and GetString returns the default instead of converting it to "3".
    EXPECT_EQ(config.GetString("count", "not text"), "not text");
    // The object comes back as compact JSON, without the spaces it has in kRemoteConfig.
    EXPECT_EQ(config.GetJson("apple_crosspromo"), R"({"key":"spring","link":"http://x/a.png"})");
    EXPECT_EQ(config.GetJson("google_crosspromo"), "{}");
    EXPECT_TRUE(config.GetBool("flag_on"));
    // The default is true, so a false result shows that the text "false" was really read.
    EXPECT_FALSE(config.GetBool("flag_text", true));
    EXPECT_TRUE(config.GetBool("missing", true));
}

TEST_F(RemoteConfigServiceTest, EnvironmentsHaveTheirOwnValues) {
    ASSERT_EQ(Start("staging"), ConfigOrigin::Remote);
    EXPECT_EQ(RemoteConfigService::appConfig().GetString("apple_other_event"), "exp_staging");
}

TEST_F(RemoteConfigServiceTest, OriginIsRemoteThenCachedWhileThePlatformIsDown) {
    // This good fetch fills the cache that the next launch depends on.
    ASSERT_EQ(Start(), ConfigOrigin::Remote);
    services_->Stop();
    ASSERT_EQ(Start(), ConfigOrigin::Cached);
    EXPECT_EQ(RemoteConfigService::appConfig().GetString("apple_other_event"), "exp_b");
    // The cache is of one environment only.
    ASSERT_EQ(Start("staging"), ConfigOrigin::Default);
    // An outage leaves nothing sticky: once the platform answers again, its values win over the
    // cache.
    services_->Restart();
    ASSERT_EQ(Start(), ConfigOrigin::Remote);
}

TEST_F(RemoteConfigServiceTest, OriginIsDefaultWhenThereNeverWasAGoodFetch) {
    services_->Stop();
    ASSERT_EQ(Start(), ConfigOrigin::Default);
    EXPECT_EQ(RemoteConfigService::appConfig().GetString("apple_other_event", "none"), "none");
    // A failed fetch must not write a cache file, or the next launch could take defaults for
    // cached values.
    EXPECT_FALSE(std::filesystem::exists(RemoteConfigService::CacheFile()));
}

TEST_F(RemoteConfigServiceTest, BrokenCacheCountsAsNoCache) {
    services_->Stop();
    // The text breaks off after "configs":, but its environment is the one Start asks for, so only
    // the broken syntax can rule it out.
    std::ofstream(RemoteConfigService::CacheFile()) << "{\"environment\":\"production\",\"configs\":";
    ASSERT_EQ(Start(), ConfigOrigin::Default);
}

// A platform that answers a configuration nested 200,000 deep once crashed the app while the
// answer was copied into the cache; it now counts as no answer.
TEST_F(RemoteConfigServiceTest, ADeeplyNestedAnswerIsRefused) {
    HttpTestServer hostile;
    hostile.server.Post("/api/v1/game-services/auth/anonymous", [](const httplib::Request&, httplib::Response& r) {
        // Sign-in gets a normal answer, which leaves the configuration as the only unusual reply.
        r.set_content(R"({"playerId":"player-1","idToken":"t"})", "application/json");
    });
    hostile.server.Post("/api/v1/game-services/config", [](const httplib::Request&, httplib::Response& r) {
        // The 200,000 opening brackets are matched by as many closing ones, so the JSON is well
        // formed and only its depth can get it refused.
        r.set_content(
            R"({"configs":{"apple_other_event":)" + std::string(200000, '[') + std::string(200000, ']') + "}}",
            "application/json");
    });
    // Must precede Start, whose initialisation and requests are meant to go to this server.
    engine::Settings::Set("game_services_url", hostile.Start());
    EXPECT_EQ(Start(), ConfigOrigin::Default);
    EXPECT_FALSE(std::filesystem::exists(RemoteConfigService::CacheFile()));
}

}  // namespace
}  // namespace tessery::testing
