// Remote configuration at start-up: the cross-promotion record and variant under the store's
// keys, the image cache under AbTest/, the analytics events that reach the local endpoint, and
// the cross-promotion button and rate-us prompt that use them.
#include "tessery/controllers/RemoteConfigController.h"

#include <gtest/gtest.h>

#include <atomic>

#include "engine/graphics/Texture2D.h"
#include "engine/services/AuthenticationService.h"
#include "engine/services/GameServices.h"
#include "engine/services/UrlOpener.h"
#include "engine/storage/PlayerPrefs.h"
#include "tessery/controllers/CrossPromoController.h"
#include "tessery/controllers/PlayerPrefsController.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/LocalServices.h"
#include "tests/support/NetworkTest.h"
#include "tools/tessery-services/EventStore.h"

namespace tessery::testing {
namespace {

namespace fs = std::filesystem;

// The fixture runs two local servers: cdn_ hands out pictures and counts the downloads, while
// services_ serves the configuration and stores the analytics events. A test calls Serve and then
// Start, which builds a new controller each time. Files in the data directory outlive a Start, so
// a second Start in one test plays a later launch of the same installation.
class RemoteConfigControllerTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        const auto picture = engine::Texture2D::Create(4, 4);
        std::vector<engine::Color32> pixels(16, engine::Color32{255, 255, 255, 255});
        // Index 1 + 1 * 4 = 5 is pixel (1, 1), the only coloured one. It sits off centre, so a
        // picture flipped by encoding or decoding would show it in row or column 2 and fail the
        // later pixel check.
        pixels[1 + 1 * 4] = {200, 40, 40, 255};
        picture->SetPixels32(pixels);
        const auto encoded = picture->EncodeToPNG();
        engine::Destroy(picture);
        // The handler owns a copy of the PNG bytes, so it doesn't depend on the texture destroyed
        // above. Every name made of word characters gets the same picture, which lets tests vary
        // the URL without preparing more images.
        cdn_.server.Get(R"(/promo/(\w+)\.png)", [this, png = std::string(encoded.begin(), encoded.end())](
                                                    const httplib::Request&, httplib::Response& response) {
            ++downloads_;
            response.set_content(png, "image/png");
        });
        cdn_.Start();
        opened_ = std::make_shared<std::vector<std::string>>();
        // The handler shares ownership of the list rather than capturing the fixture, so the list
        // lives as long as the handler does.
        engine::UrlOpener::SetHandler([opened = opened_](const std::string& url) {
            opened->push_back(url);
            return true;
        });
    }
    // The controller's object is destroyed while the services it talks to still exist, and the
    // preferences are closed before the base class tears down. holder_ is still null if a test
    // ends before its first Start.
    void TearDown() override {
        engine::UrlOpener::SetHandler(nullptr);
        if (holder_) engine::Destroy(holder_);
        services_.reset();
        engine::PlayerPrefs::Close();
        NetworkTest::TearDown();
    }

    // The remote configuration of the production environment, for the google store.
    std::string RemoteConfig(const std::string& variant, const std::string& key, const std::string& picture) {
        // RemoteConfig("exp_b", "spring", "summer") gives the variant exp_b and a record with key
        // spring whose link ends in /promo/summer.png. Key and picture are separate so that a test
        // can change one alone. The arguments are pasted in unescaped, so they must not hold
        // quotes or backslashes.
        return R"({"production": {"google_other_event": ")" + variant + R"(", "google_crosspromo": {"key": ")" + key +
               R"(", "link": ")" + cdn_.Origin() + "/promo/" + picture +
               R"(.png", "appUrl": "https://example.org/promoted"}}})";
    }
    void Serve(const std::string& remoteConfig) {
        // The service is created by the first call only; later calls keep it, with the events it
        // has stored, and just rewrite its file. The temporary stream closes at the end of the
        // statement, so the text is on disk before a following Start fetches it.
        if (!services_) services_ = std::make_unique<LocalServices>(dataDir(), remoteConfig);
        std::ofstream(services_->dataDir() / "remote-config.json") << remoteConfig;
    }

    // One start of the app: the platform initialised, then the controller's whole step.
    RemoteConfigController& Start(bool online = true) {
        // This ends the previous launch, so a reference returned by an earlier Start must not be
        // used after this point.
        if (holder_) engine::Destroy(holder_);
        engine::GameServices::Reset();
        auto init =
            engine::GameServices::InitializeAsync(engine::InitializationOptions{}.SetEnvironmentName("production"));
        EXPECT_TRUE(Finish(init));
        holder_ = engine::GameObject::Create("Remote");
        controller_ = holder_->AddComponent<RemoteConfigController>();
        // The controller's collaborators are wired by hand and must be in place before its step
        // runs.
        controller_->playerPrefsController = holder_->AddComponent<PlayerPrefsController>();
        controller_->ourAnalytics = holder_->AddComponent<OurAnalytics>();
        // The key differs from the served "spring", so a check of the key tells which source a
        // record came from.
        controller_->defaultCrossPromoJson = R"({"key":"builtin","link":"","appUrl":"https://example.org/built-in"})";
        auto step = controller_->InititlizeAsync(online);
        EXPECT_TRUE(Finish(step));
        result_ = step.Result();
        return *controller_;
    }
    // Rebuilds the path of a cached picture: AbTest, then the key, then a name made from the whole
    // URL. It needs controller_, so Start must have run.
    fs::path CacheFile(const std::string& key, const std::string& picture) const {
        return dataDir() / "AbTest" / key /
               controller_->ConvertUrlToFileName(cdn_.Origin() + "/promo/" + picture + ".png");
    }
    // The events the endpoint stored, once `count` have arrived (a few frames more to catch extras).
    std::vector<services::StoredEvent> Events(size_t count) {
        // With a count of 0 the wait ends at once, and the ten extra frames alone give an unwanted
        // event time to show up.
        auto& store = services_->server().events();
        EXPECT_TRUE(StepUntilWall([&] { return store.All().size() >= count; }));
        Step(10);
        return store.All();
    }

    HttpTestServer cdn_;
    // Atomic because the server's handler increments it on another thread than the one the test
    // reads it from.
    std::atomic<int> downloads_ = 0;
    std::shared_ptr<std::vector<std::string>> opened_;
    std::unique_ptr<LocalServices> services_;
    engine::Ref<engine::GameObject> holder_;
    engine::Ref<RemoteConfigController> controller_;
    // What the last Start's step returned: true with fetched or cached values, false when only
    // defaults were left.
    bool result_ = false;
};

TEST_F(RemoteConfigControllerTest, ARemotePictureIsDownloadedOnceThenReadFromTheCache) {
    Serve(RemoteConfig("exp_b", "spring", "spring"));
    auto& first = Start();
    EXPECT_TRUE(result_);
    ASSERT_TRUE(first.crossPromo_Request);
    EXPECT_EQ(first.crossPromo_Request->key, "spring");
    EXPECT_EQ(first.crossPromo_Request->appUrl, "https://example.org/promoted");
    ASSERT_TRUE(engine::IsAlive(first.crossPromo_Tex));
    EXPECT_FALSE(first.IsUsingDefaultSkin("crossPromo"));
    EXPECT_EQ(downloads_, 1);
    EXPECT_TRUE(fs::exists(CacheFile("spring", "spring")));

    auto& second = Start();
    ASSERT_TRUE(engine::IsAlive(second.crossPromo_Tex));
    EXPECT_EQ(second.crossPromo_Tex->GetPixel32(1, 1), (engine::Color32{200, 40, 40, 255}));
    // The count stays at 1 over two starts, so the second texture came from disk.
    EXPECT_EQ(downloads_, 1);

    // A new picture under the same key misses the cache and replaces the key's directory.
    Serve(RemoteConfig("exp_b", "spring", "summer"));
    Start();
    EXPECT_EQ(downloads_, 2);
    EXPECT_TRUE(fs::exists(CacheFile("spring", "summer")));
    EXPECT_FALSE(fs::exists(CacheFile("spring", "spring")));
}

TEST_F(RemoteConfigControllerTest, AFailedFetchKeepsTheCachedValuesAndOfflineUsesTheDefaults) {
    Serve(RemoteConfig("exp_b", "spring", "spring"));
    Start();
    // Only the configuration service goes down. The picture is already on disk from the first
    // start.
    services_->Stop();
    auto& cached = Start();
    EXPECT_TRUE(result_);
    ASSERT_TRUE(cached.crossPromo_Request);
    EXPECT_EQ(cached.crossPromo_Request->key, "spring");
    EXPECT_EQ(cached.current_other_event, "exp_b");
    EXPECT_TRUE(engine::IsAlive(cached.crossPromo_Tex));

    // The cache is still there and served the start above; the offline flag alone makes the
    // controller ignore it.
    auto& offline = Start(false);
    EXPECT_FALSE(result_);
    EXPECT_FALSE(offline.crossPromo_Request);
    EXPECT_FALSE(engine::IsAlive(offline.crossPromo_Tex));
}

TEST_F(RemoteConfigControllerTest, NeverFetchedMeansDefaultsNoRecordAndNoEvents) {
    Serve(R"({})");
    // Stopped before the first Start, so no fetch has ever succeeded and there is nothing cached
    // to fall back on.
    services_->Stop();
    auto& controller = Start();
    EXPECT_FALSE(result_);
    EXPECT_FALSE(controller.weAreUsingCashedOrNewValues);
    EXPECT_FALSE(controller.crossPromo_Request);
    // The endpoint must be up again before the tap, or an empty store would prove nothing.
    services_->Restart();
    controller.Log_CrossPromo_Clicked();
    EXPECT_TRUE(Events(0).empty());
}

TEST_F(RemoteConfigControllerTest, ANewVariantIsReportedOnceAndEveryTapWithItsPicture) {
    Serve(RemoteConfig("exp_b", "spring", "spring"));
    Start();
    // The variant is unchanged, so this start must add no event; Events(1) would catch an extra
    // one in its trailing frames.
    Start();
    auto events = Events(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eventName, "exp_b_properties");
    EXPECT_EQ(events[0].customParams, R"({"crossPromo":"spring"})");

    Serve(RemoteConfig("exp_c", "spring", "spring"));
    auto& controller = Start();
    controller.Log_CrossPromo_Clicked();
    events = Events(3);
    ASSERT_EQ(events.size(), 3u);
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.eventName + " " + e.customParams);
    // The order of arrival isn't part of the rule, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{R"(exp_b_properties {"crossPromo":"spring"})",
                                               R"(exp_c_ckd {"crossPromo":"spring"})",
                                               R"(exp_c_properties {"crossPromo":"spring"})"}));
}

TEST_F(RemoteConfigControllerTest, APictureThatCannotBeHadKeepsTheBuiltInOneAndTapsSayIt) {
    Serve(RemoteConfig("exp_b", "spring", "spring"));
    // The configuration can still be fetched, so the step succeeds and only the picture is lost.
    cdn_.Stop();
    auto& controller = Start();
    EXPECT_TRUE(result_);
    EXPECT_FALSE(engine::IsAlive(controller.crossPromo_Tex));
    EXPECT_TRUE(controller.IsUsingDefaultSkin("crossPromo"));
    controller.Log_CrossPromo_Clicked();
    const auto events = Events(2);
    ASSERT_EQ(events.size(), 2u);
    // The variant's report carries the configured key, spring, while the tap names the default
    // skin, the one actually on screen.
    for (const auto& e : events)
        EXPECT_EQ(e.customParams, e.eventName == "exp_b_ckd" ? R"({"crossPromo":"default_skin_crossPromo"})"
                                                             : R"({"crossPromo":"spring"})");
}

TEST_F(RemoteConfigControllerTest, NoAnalyticsKeyNoEventSent) {
    Serve(RemoteConfig("exp_b", "spring", "spring"));
    // Set before Start because starting already reports a new variant; that event and the tap's
    // must both be absent.
    engine::Settings::Set("analytics_key", "");
    auto& controller = Start();
    controller.Log_CrossPromo_Clicked();
    EXPECT_TRUE(Events(0).empty());
}

TEST_F(RemoteConfigControllerTest, AKeyThatIsNotAPlainNameIsNeverUsedAsACachePath) {
    Serve(RemoteConfig("exp_b", "..", "spring"));
    auto& controller = Start();
    // A refused key costs only the caching: the picture is still loaded.
    EXPECT_TRUE(engine::IsAlive(controller.crossPromo_Tex));
    EXPECT_FALSE(
        fs::exists(dataDir() / "AbTest" / controller.ConvertUrlToFileName(cdn_.Origin() + "/promo/spring.png")));
    EXPECT_FALSE(
        fs::exists(dataDir().parent_path() / controller.ConvertUrlToFileName(cdn_.Origin() + "/promo/spring.png")));
}

TEST(RemoteConfigNamesTest, StoreNamesAndCacheFileNames) {
    EXPECT_EQ(StoreName(TargetStore::GoogleStore), "google");
    EXPECT_EQ(StoreName(TargetStore::AmazonStore), "amazon");
    EXPECT_EQ(StoreName(TargetStore::AppStore), "apple");
    EXPECT_EQ(StoreName(static_cast<TargetStore>(7)), "unknown");
    RemoteConfigController controller;
    // The scheme, the host suffix and the slashes drop out: d1abc, skins, spring and button.png
    // are joined, and the dot of the extension stays.
    controller.cdnHostSuffix = ".cloudfront.net";
    EXPECT_EQ(controller.ConvertUrlToFileName("https://d1abc.cloudfront.net/skins/spring/button.png"),
              "d1abcskinsspringbutton.png");
    // "{}" counts as no record because GetJson returns it for a key that is missing from the
    // configuration.
    for (const char* json : {"", "{}"}) EXPECT_TRUE(RemoteConfigController::IsJsonNull(std::string(json)));
    EXPECT_TRUE(RemoteConfigController::IsJsonNull(std::nullopt));
    EXPECT_FALSE(RemoteConfigController::IsJsonNull(std::string(R"({"key":"a"})")));
}

}  // namespace
}  // namespace tessery::testing
