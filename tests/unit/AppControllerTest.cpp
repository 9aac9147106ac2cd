// The start-up sequence against stand-ins for the screen flow and the online parts, with the
// connectivity probe answered by a real server on 127.0.0.1 (or by a port nobody listens on).
#include <atomic>

#include "engine/graphics/Screen.h"
#include "engine/graphics/Texture2D.h"
#include "engine/input/TouchInput.h"
#include "engine/services/GameServices.h"
#include "engine/services/Settings.h"
#include "tessery/controllers/AppController.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/InterfaceKit.h"
#include "tests/support/NetworkTest.h"

namespace tessery::testing {
namespace {

using namespace engine;
using State = AppController::State;

// Drives AppController from launch to the gallery and checks what each stage asked of its
// collaborators. The fakes count or record their calls and can be told to fail a set number of
// times, while the fixture builds a fresh scene around them and answers the connectivity probe
// over HTTP. A test launches, stores the accepted terms if it wants to get past them, then steps
// frames until the state it waits for and reads the counts. Order matters: Launch copies the fakes
// into the controller and creates the preferences, so fakes are swapped before it and acceptance
// is saved after it, before the first frame.
struct FakeScreenFlow : IScreenFlow {
    int initialized = 0, shown = 0, failuresLeft = 0;
    void Initialize() override {
        if (failuresLeft > 0) {
            --failuresLeft;
            throw std::runtime_error("the drawings folder cannot be read");
        }
        // Counts completed runs only: with failuresLeft at 2, the first two calls throw and leave
        // this at 0, and the third raises it to 1.
        ++initialized;
    }
    void ShowHUD() override { ++shown; }
};

struct FakeRemoteConfiguration : IRemoteConfiguration {
    std::vector<bool> calls;  // the connectivity each call was given
    bool answer = false;
    int failuresLeft = 0;
    Ref<Texture2D> picture;
    Task<bool> InititlizeAsync(bool online) override {
        // Recorded before the wait and the possible throw, so failed attempts count too.
        calls.push_back(online);
        // Keeps the step pending across a frame, so a test polling between frames can catch the
        // controller in ConfigurationLoading.
        co_await NextFrame();
        if (failuresLeft > 0) {
            --failuresLeft;
            throw std::runtime_error("remote configuration broke");
        }
        co_return answer;
    }
    std::string CrossPromoAppUrl() const override { return "https://example.org/app"; }
    Ref<Texture2D> CrossPromoTexture() const override { return picture; }
};

struct FakeCrossPromotion : ICrossPromoController {
    std::vector<std::pair<std::string, bool>> calls;  // link, whether a sprite came
    void Initialize(const std::string& link, Ref<Sprite> sprite) override {
        calls.emplace_back(link, sprite != nullptr);
    }
    void Show() override {}
    void Hide() override {}
};

struct FakeLogin : ILineArtLogin {
    int calls = 0;
    Task<bool> LogInAsync() override {
        ++calls;
        // Login is refused in all these tests, so the online cases that reach Running also show
        // that start-up does not hinge on its success.
        co_return false;
    }
};

class AppControllerTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        // The handler is in place before Start below, so the first request already finds it.
        probe.server.Get("/", [this](const httplib::Request&, httplib::Response& response) {
            ++probes;
            response.set_content("ok", "text/plain");
        });
        Settings::Set("connectivity_probe_url", probe.Start() + "/");
        Settings::Set("game_services_url", probe.Origin());
        Screen::Reset();
        // This count is static and would otherwise carry over dialogs left open by an earlier
        // test.
        DialogController::activeDialogsCount = 0;
    }
    void TearDown() override {
        Screen::Reset();
        NetworkTest::TearDown();
    }

    // The scene as a launch finds it; the sequence starts with the first frame.
    void Launch() {
        auto canvas = MakeCanvas();
        auto prefsObject = GameObject::Create("Prefs");
        prefs = prefsObject->AddComponent<PlayerPrefsController>();

        auto termsPanel = MakeElement("Terms", canvas->transform());
        termsPanel->SetActive(false);
        auto accept = MakeElement("Accept", termsPanel->transform())->AddComponent<Button>();
        terms = prefsObject->AddComponent<TermsAndConditionController>();
        terms->playerPrefsController = prefs;
        terms->termsAndconditionsPanel = termsPanel;
        terms->acceptButton = accept;

        auto loaderPanel = MakeElement("Loader", canvas->transform());
        auto loaderObject = GameObject::Create("Loader Controller");
        loader = loaderObject->AddComponent<LoaderController>();
        loader->mainPanel = loaderPanel;
        loader->blockPanel = AddPanel(MakeElement("Block", loaderPanel->transform()), Color::White());
        loader->defaultLoaderImage = AddPanel(MakeElement("Ring", loaderPanel->transform()), palette::kAccent);
        loader->customizedLoaderImage = AddPanel(MakeElement("Picture", loaderPanel->transform()), palette::kCard);
        loaderPanel->SetActive(false);

        auto failedObject = GameObject::Create("Start-up Failed");
        // Inactive until the panel and the button are assigned, so that whatever the dialog does
        // on activation finds both.
        failedObject->SetActive(false);
        auto failedPanel = MakeElement("Start-up Failed Panel", canvas->transform());
        auto failed = failedObject->AddComponent<DialogController>();
        failed->mainPanel = failedPanel;
        failed->buttons = {MakeElement("Retry", failedPanel->transform())->AddComponent<Button>()};
        failedObject->SetActive(true);

        auto appObject = GameObject::Create("App");
        app = appObject->AddComponent<AppController>();
        app->playerPrefsController = prefs;
        app->termsAndConditionController = terms;
        app->loaderController = loader;
        app->remoteConfigController = remoteConfig;
        app->crossPromoController = crossPromo;
        app->drawingGeneratorController = login;
        app->hUDController = flow;
        app->startUpFailedDialog = failed;
        app->startUpFailedText = AddLabel(MakeElement("Message", failedPanel->transform()), "", 36);
    }
    bool ReachesRunning() {
        // The probe's answer travels over a real socket, so the number of frames until Running is
        // not fixed and the wait cannot be a plain Step count.
        return StepUntilWall([&] { return app->state() == State::Running; });
    }
    // A second launch within one test. Only the screen flow is replaced, so its counts restart at
    // zero; the other fakes, the probe count and the stored preferences carry on, and a test that
    // needs them fresh clears them itself. Set up failures on the flow after this call, since it
    // discards the old one.
    void Relaunch() {
        FrameLoop::Reset();
        flow = std::make_shared<FakeScreenFlow>();
        Launch();
    }
    void PressRetry() { app->startUpFailedDialog->buttons[0]->Press(); }

    HttpTestServer probe;
    // Atomic because the HTTP server raises it from its own thread while the test reads it.
    std::atomic<int> probes = 0;
    std::shared_ptr<FakeScreenFlow> flow = std::make_shared<FakeScreenFlow>();
    std::shared_ptr<FakeRemoteConfiguration> remoteConfig = std::make_shared<FakeRemoteConfiguration>();
    std::shared_ptr<FakeCrossPromotion> crossPromo = std::make_shared<FakeCrossPromotion>();
    std::shared_ptr<FakeLogin> login = std::make_shared<FakeLogin>();
    Ref<PlayerPrefsController> prefs;
    Ref<TermsAndConditionController> terms;
    Ref<LoaderController> loader;
    Ref<AppController> app;
};

TEST_F(AppControllerTest, FirstLaunchHoldsEverythingAtTheTermsUntilAcceptedAndTheSecondSkipsThem) {
    Launch();
    // Far more frames than the sequence needs to move on, so the zero counts below mean it is held
    // and not merely slow.
    Step(30);
    EXPECT_EQ(app->state(), State::AwaitingAcceptance);
    EXPECT_TRUE(terms->termsAndconditionsPanel->activeSelf());
    EXPECT_FALSE(loader->mainPanel->activeSelf());
    EXPECT_EQ(probes, 0);
    EXPECT_TRUE(remoteConfig->calls.empty());
    EXPECT_EQ(flow->initialized, 0);

    terms->acceptButton->Press();
    EXPECT_FALSE(terms->termsAndconditionsPanel->activeSelf());
    ASSERT_TRUE(ReachesRunning());
    EXPECT_EQ(flow->initialized, 1);
    EXPECT_EQ(flow->shown, 1);
    EXPECT_FALSE(loader->mainPanel->activeSelf());

    // The preferences component is new here, so skipping the terms proves that the acceptance was
    // stored and read back.
    Relaunch();
    Step();
    EXPECT_FALSE(terms->termsAndconditionsPanel->activeSelf());
    EXPECT_NE(app->state(), State::AwaitingAcceptance);
    ASSERT_TRUE(ReachesRunning());
    EXPECT_FALSE(terms->termsAndconditionsPanel->activeSelf());
}

TEST_F(AppControllerTest, AnOpaqueWhiteLoaderCoversTheScreenWhileTheServicesStart) {
    Launch();
    // Must come after Launch, which creates the preferences, and before the first frame, which
    // starts the sequence.
    prefs->SaveHasAcceptedAgreement(true);
    bool coveredWhileConfiguring = false;
    ASSERT_TRUE(StepUntilWall([&] {
        // Starts false and is rewritten on each poll in this state, so the test fails both when
        // the loader is not covering and when the state is never seen.
        if (app->state() == State::ConfigurationLoading)
            coveredWhileConfiguring = loader->mainPanel->activeSelf() &&
                                      loader->blockPanel->gameObject()->activeSelf() &&
                                      loader->blockPanel->color == Color::White();
        return app->state() == State::Running;
    }));
    EXPECT_TRUE(coveredWhileConfiguring);
    EXPECT_FALSE(loader->mainPanel->activeSelf());
    EXPECT_TRUE(GameServices::IsInitialized());
    EXPECT_EQ(GameServices::EnvironmentName(), "production");
}

// One row of inputs (online, remoteValues, hasPicture) and the outcome expected from them (logins,
// crossPromo).
struct ConnectivityCase {
    const char* name;
    bool online;
    bool remoteValues;
    bool hasPicture;
    int logins;
    std::pair<std::string, bool> crossPromo;  // link, sprite given
};

class AppControllerConnectivityTest : public AppControllerTest,
                                      public ::testing::WithParamInterface<ConnectivityCase> {};

TEST_P(AppControllerConnectivityTest, OnlineServicesFollowTheProbe) {
    const auto& c = GetParam();
    if (!c.online) {
        probe.Stop();  // nobody listens on its port any more
    }
    remoteConfig->answer = c.remoteValues;
    if (c.hasPicture) remoteConfig->picture = Texture2D::Create(4, 4);
    Launch();
    prefs->SaveHasAcceptedAgreement(true);
    ASSERT_TRUE(ReachesRunning());
    EXPECT_EQ(app->isConnectedToInternet, c.online);
    // Exactly one call is expected, offline as well: the configuration is still asked, but told
    // there is no connection.
    EXPECT_EQ(remoteConfig->calls, std::vector<bool>{c.online});
    EXPECT_EQ(login->calls, c.logins);
    // Cross promotion is set up once in every case; without remote values it gets an empty link
    // and no sprite. The assertion also guards the index below.
    ASSERT_EQ(crossPromo->calls.size(), 1u);
    EXPECT_EQ(crossPromo->calls[0], c.crossPromo);
    EXPECT_EQ(flow->shown, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppControllerConnectivityTest,
    ::testing::Values(
        ConnectivityCase{"Offline", false, false, false, 0, {"", false}},
        ConnectivityCase{"OnlineWithoutRemoteValues", true, false, false, 1, {"", false}},
        ConnectivityCase{"OnlineWithRemoteValues", true, true, true, 1, {"https://example.org/app", true}},
        ConnectivityCase{"RemoteValuesWithoutPicture", true, true, false, 1, {"https://example.org/app", false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppControllerTest, WithoutTheOnlinePartsStartUpStillReachesTheGallery) {
    // Cleared before Launch, which hands these pointers to the controller.
    remoteConfig = nullptr;
    crossPromo = nullptr;
    login = nullptr;
    Launch();
    prefs->SaveHasAcceptedAgreement(true);
    ASSERT_TRUE(ReachesRunning());
    EXPECT_EQ(flow->shown, 1);
}

TEST_F(AppControllerTest, GameServicesThatFailToStartDoNotStopStartUp) {
    Launch();
    app->environment = "";  // the platform refuses an empty environment name
    prefs->SaveHasAcceptedAgreement(true);
    ASSERT_TRUE(ReachesRunning());
    EXPECT_FALSE(GameServices::IsInitialized());
    // NotStarted here means no step was recorded as failed, so no retry is offered for the game
    // services.
    EXPECT_EQ(app->failedStep(), State::NotStarted);
    EXPECT_EQ(flow->shown, 1);
}

TEST_F(AppControllerTest, AFailedStepOffersRetryAndRetryCarriesOnFromThatStep) {
    struct Case {
        State step;
        const char* message;
    };
    const Case cases[] = {
        {State::ConfigurationLoading, "Couldn't load Tessery's settings. Check the connection and try again."},
        {State::ScreenFlowInitialising, "Couldn't open your drawings. Try again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Relaunch();
        // These two outlive the relaunch and would still hold the previous case's counts.
        remoteConfig->calls.clear();
        probes = 0;
        // Fails twice, then works.
        (c.step == State::ConfigurationLoading ? remoteConfig->failuresLeft : flow->failuresLeft) = 2;
        prefs->SaveHasAcceptedAgreement(true);
        // Two rounds use up failuresLeft, 2 to 1 to 0, so the run after the second retry succeeds.
        for (int attempt = 0; attempt < 2; ++attempt) {
            ASSERT_TRUE(StepUntilWall([&] { return app->failedStep() == c.step; }));
            // Extra frames show that the sequence waits for the button and neither retries nor
            // moves on by itself.
            Step(5);
            EXPECT_EQ(app->state(), c.step);
            EXPECT_TRUE(app->startUpFailedDialog->mainPanel->activeSelf());
            EXPECT_EQ(app->startUpFailedText->text, c.message);
            // The loader stays up behind the message; the gallery does not show.
            EXPECT_TRUE(loader->mainPanel->activeSelf());
            EXPECT_EQ(flow->shown, 0);
            PressRetry();
            // Gives the retry a frame to begin, as the next wait could otherwise be met by the
            // failure just dismissed.
            Step();
        }
        ASSERT_TRUE(ReachesRunning());
        EXPECT_FALSE(app->startUpFailedDialog->mainPanel->activeSelf());
        EXPECT_EQ(flow->shown, 1);
        // The steps before the failed one ran once.
        EXPECT_EQ(probes, 1);
        // Two failures and one success make 3 when configuration is the failing step. When the
        // screen flow fails, configuration has already finished and retry does not repeat it, so
        // 1.
        const size_t configurationRuns = c.step == State::ConfigurationLoading ? 3 : 1;
        EXPECT_EQ(remoteConfig->calls.size(), configurationRuns);
    }
}

TEST_F(AppControllerTest, FrameRateIsTheRefreshRateTruncatedAndPointerEventsArriveUnmerged) {
    struct Case {
        RefreshRate display;
        int expected;
    };
    // 60000/1001 is about 59.94 and gives 59, and 144000/1001 is about 143.86 and gives 143, where
    // rounding would give 60 and 144.
    for (const auto& c : {Case{{60000, 1001}, 59}, Case{{120, 1}, 120}, Case{{144000, 1001}, 143}}) {
        SCOPED_TRACE(c.expected);
        Relaunch();
        Screen::SetRefreshRate(c.display);
        // Both settings start at values the test does not expect, so it passes only if start-up
        // changes them.
        FrameLoop::SetTargetFrameRate(30);
        TouchInput::Main().SetRedundantEventsMerging(true);
        prefs->SaveHasAcceptedAgreement(true);
        ASSERT_TRUE(ReachesRunning());
        EXPECT_EQ(Screen::targetFrameRate(), c.expected);
        EXPECT_FALSE(TouchInput::Main().redundantEventsMerging());
    }
    // A zero denominator yields no frame rate at all instead of a division by zero.
    EXPECT_EQ(AppController::TargetFrameRateFor({60, 0}), std::nullopt);
}

}  // namespace
}  // namespace tessery::testing
