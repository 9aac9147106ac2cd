// A whole session with every service, good and bad requests alike: no secret (the line-art
// service's app key and password, the analytics key, the tokens handed out) appears in a log
// line or in any file but the user's settings file.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/net/WebRequest.h"
#include "engine/services/AuthenticationService.h"
#include "engine/services/GameServices.h"
#include "engine/services/RemoteConfigService.h"
#include "tessery/other/OurAnalytics.h"
#include "tessery/other/QuenvaleAES.h"
#include "tests/support/LocalServices.h"
#include "tests/support/NetworkTest.h"
#include "tools/tessery-services/EventStore.h"

namespace tessery::testing {
namespace {

// Plays one session against local services, gathering secrets as they are read or handed out, then
// searches the log and the data folder for them. The services have to be running before Post or
// the engine's clients are used, and the search comes last so that it covers what the whole
// session wrote. NoAttributes has no fields to visit and fills both attribute arguments of the
// configuration fetches.
struct NoAttributes {
    template <class Self, class Visit>
    static void VisitFields(Self&, Visit&&) {}
};

class SecretsStayInSettingsTest : public NetworkTest {
protected:
    // Sends one JSON request, waits for it to finish and returns the status code; the body is
    // copied to answer when a pointer is given. A refusal counts as finished, so callers can
    // expect 401 or 400.
    long Post(const std::string& path, const std::string& body,
              std::vector<std::pair<std::string, std::string>> headers, std::string* answer = nullptr) {
        auto request = engine::WebRequest::Post(services->Origin() + path, body, "application/json");
        for (auto& [name, value] : headers) request->SetRequestHeader(name, value);
        auto task = request->SendWebRequest();
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and this
        // function has to return one.
        EXPECT_TRUE(Finish(task));
        if (answer) *answer = request->text();
        return request->responseCode();
    }
    std::unique_ptr<LocalServices> services;
};

TEST_F(SecretsStayInSettingsTest, NoSecretInLogsOrFiles) {
    services = std::make_unique<LocalServices>(dataDir(), R"({"production":{"google_other_event":"exp"}})");
    std::vector<std::string> secrets;
    // The order counts: the first two are picked out by index for the logins, and the last loop
    // looks for these three in the settings file.
    for (const char* key : {"line_art_auth", "line_art_password", "analytics_key"})
        secrets.push_back(*engine::Settings::Get(key));
    const std::string auth = secrets[0];
    const nlohmann::json credentials{{"username", *engine::Settings::Get("line_art_user_name")},
                                     {"password", secrets[1]}};

    // Line-art: refused and accepted logins, generations with and without the token.
    EXPECT_EQ(Post("/api/v1/auth/login", credentials.dump(), {{"x-user-auth", "wrong"}}), 401);
    std::string answer;
    // Without an accepted login there is no token to parse, so a failure ends the test here.
    ASSERT_EQ(Post("/api/v1/auth/login", credentials.dump(), {{"x-user-auth", auth}}, &answer), 200);
    const std::string token = nlohmann::json::parse(answer)["token"];
    secrets.push_back(token);
    // The right app key is not enough without the token from the login.
    EXPECT_EQ(Post("/api/v1/images/line-art", R"({"prompt":"sun"})", {{"x-user-auth", auth}}), 401);
    EXPECT_EQ(Post("/api/v1/images/line-art", R"({"prompt":"sun"})", {{"x-user-auth", auth}, {"x-user-token", token}}),
              200);

    // Analytics: one good event, one that does not decipher.
    auto analytics = engine::GameObject::Create("Analytics")->AddComponent<OurAnalytics>();
    analytics->LogAnalytics("exp_properties", {{"crossPromo", "spring"}});
    // Logging the event does not wait for the server, so the test runs on until the server's store
    // holds it.
    ASSERT_TRUE(StepUntilWall([&] { return services->server().events().All().size() == 1; }));
    EXPECT_EQ(Post("/api/v1/analytics/valdrune/event", "garbage",
                   {{"mainorigin", *engine::Settings::Get("analytics_origin")}}),
              400);

    // Game services: sign-in and a fetch, then an offline fetch from the cache.
    auto init = engine::GameServices::InitializeAsync({});
    ASSERT_TRUE(Finish(init));
    auto signIn = engine::AuthenticationService::SignInAnonymouslyAsync();
    ASSERT_TRUE(Finish(signIn));
    // The token is there once sign-in has finished, so it joins the list here and is searched for
    // with the others.
    secrets.push_back(engine::AuthenticationService::AccessToken());
    int fetches = 0;
    engine::RemoteConfigService::AddFetchCompletedListener([&](const engine::ConfigResponse&) { ++fetches; });
    engine::RemoteConfigService::FetchConfigs(NoAttributes{}, NoAttributes{});
    ASSERT_TRUE(StepUntilWall([&] { return fetches == 1; }));
    // With the server gone, the second fetch has to complete without it, and the listener must
    // still be called.
    services->Stop();
    engine::RemoteConfigService::FetchConfigs(NoAttributes{}, NoAttributes{});
    ASSERT_TRUE(StepUntilWall([&] { return fetches == 2; }));

    const auto lines = LogLines();
    ASSERT_FALSE(lines.empty());
    for (const auto& secret : secrets) {
        // An empty secret would be found in any line and a very short one could match by chance,
        // so a length below 12 stops the test.
        ASSERT_GE(secret.size(), 12u);
        for (const auto& line : lines) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    const auto settingsFile = engine::Settings::UserFile();
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir())) {
        // Paths are compared as written, not by file identity, so UserFile has to spell its path
        // as the walk from dataDir() does. Otherwise the settings file itself would be searched.
        if (!entry.is_regular_file() || entry.path() == settingsFile) continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses keep this from being read as a function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const auto& secret : secrets) EXPECT_EQ(bytes.find(secret), std::string::npos) << entry.path();
    }
    EXPECT_GE(files, 3);  // the picture, the event database, the configuration cache
    std::ifstream in(settingsFile);
    const std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The three configured secrets must be found where they belong, in plain text, which also
    // shows that a search for these strings can succeed. The tokens added later are not looked for
    // here.
    for (size_t i = 0; i < 3; ++i) EXPECT_NE(settings.find(secrets[i]), std::string::npos);
}

}  // namespace
}  // namespace tessery::testing
