// Start-up on the app's real layout, headless: the terms panel a first launch shows, tapped through
// the pointer route; the loader's picture; the message and Retry of a step that fails. Screenshots
// go to <temp>/tessery-screens/.
#include <filesystem>
#include <fstream>

#include "app/LoaderArt.h"
#include "app/ScreenLayout.h"
#include "app/StartupScreens.h"
#include "engine/services/GameServices.h"
#include "engine/services/Settings.h"
#include "engine/services/UrlOpener.h"
#include "engine/storage/PersistentData.h"
#include "tessery/controllers/AppController.h"
#include "tessery/controllers/CrossPromoController.h"
#include "tessery/controllers/GalleryController.h"
#include "tessery/controllers/HUDController.h"
#include "tests/support/GpuTest.h"
#include "tests/support/InterfaceKit.h"
#include "tests/support/ScreenshotFile.h"
#include "tests/support/StepUntilReal.h"

namespace tessery::testing {
namespace {

using namespace engine;
using State = AppController::State;

float Brightness(Color c) { return (c.r + c.g + c.b) / 3; }

class StartupScreensTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        Settings::Reset();
        GameServices::Reset();
        // Nobody listens there: the probe answers "offline" at once.
        Settings::Set("connectivity_probe_url", "http://127.0.0.1:1/");
        Screen::SetResolution(540, 960);
        DialogController::activeDialogsCount = 0;
    }
    void TearDown() override {
        layout.Destroy();
        GameServices::Reset();
        Settings::Reset();
        Screen::Reset();
        GpuTest::TearDown();
    }
    void Launch() {
        layout.Destroy();
        FrameLoop::Reset();
        layout = app::ScreenLayout::Build();
        screens = app::StartupScreens::Build(layout);
    }
    State StateNow() const { return screens.appController->state(); }
    // Start-up has ended on the gallery, with its cells.
    bool ShowsTheGallery() const {
        return StateNow() == State::Running && layout.hudController->mainPanel->activeInHierarchy() &&
               layout.galleryController->mainPanel->activeInHierarchy() && !layout.galleryController->children.empty();
    }

    app::ScreenLayout layout;
    app::StartupScreens screens;
};

TEST_F(StartupScreensTest, FirstLaunchShowsTheTermsUntilAcceptIsTappedAndTheNextLaunchSkipsThem) {
    Launch();
    Step(5);
    ASSERT_EQ(StateNow(), State::AwaitingAcceptance);
    auto shot = CaptureScreenshotFile("start-up-terms");
    EXPECT_FALSE(layout.loaderController->mainPanel->activeSelf());
    const auto& accept = screens.termsAndConditionController->acceptButton;
    // The accent pill near the bottom, the paper around the card, ink text on the card.
    const Vector2 at = CentreOf(accept->gameObject());
    EXPECT_LT(at.y, 200);
    const Color pill = shot->GetPixel(int(at.x) + 150, int(at.y));
    EXPECT_NEAR(pill.r, 0xE2 / 255.f, 0.03f);
    EXPECT_NEAR(pill.g, 0x72 / 255.f, 0.03f);
    EXPECT_NEAR(Brightness(shot->GetPixel(8, 480)), Brightness(Color{0xF4 / 255.f, 0xF1 / 255.f, 0xEA / 255.f}), 0.02f);
    int ink = 0;
    for (int y = 500; y < 900; y += 2)
        for (int x = 60; x < 480; x += 2) ink += Brightness(shot->GetPixel(x, y)) < 0.4f;
    EXPECT_GT(ink, 300) << "the terms text shows";

    Step(30);
    EXPECT_EQ(StateNow(), State::AwaitingAcceptance);
    TapScreen(at);
    EXPECT_TRUE(layout.playerPrefsController->HasAcceptedAgreement());
    EXPECT_FALSE(screens.termsAndConditionController->termsAndconditionsPanel->activeSelf());
    ASSERT_TRUE(StepUntilReal([&] { return StateNow() == State::Running; }));
    EXPECT_TRUE(ShowsTheGallery());
    EXPECT_FALSE(screens.appController->isConnectedToInternet);

    Launch();
    Step();
    EXPECT_NE(StateNow(), State::AwaitingAcceptance);
    EXPECT_FALSE(screens.termsAndConditionController->termsAndconditionsPanel->activeSelf());
    ASSERT_TRUE(StepUntilReal([&] { return StateNow() == State::Running; }));
    EXPECT_TRUE(ShowsTheGallery());
}

struct CountingLogin : ILineArtLogin {
    int calls = 0;
    Task<bool> LogInAsync() override {
        ++calls;
        co_return true;
    }
};

struct LaunchCase {
    const char* name;
    RefreshRate display;
    int frameRate;
    bool gameServicesFail;
};

class StartupLaunchTest : public StartupScreensTest, public ::testing::WithParamInterface<LaunchCase> {};

// Offline every time: the probe's address is unreachable.
TEST_P(StartupLaunchTest, AnOfflineLaunchReachesTheGalleryWithoutLoggingIn) {
    const auto& c = GetParam();
    Screen::SetRefreshRate(c.display);
    Launch();
    FrameLoop::SetTargetFrameRate(30);  // what start-up sets replaces it
    layout.playerPrefsController->SaveHasAcceptedAgreement(true);
    auto login = std::make_shared<CountingLogin>();
    screens.appController->drawingGeneratorController = login;
    if (c.gameServicesFail) screens.appController->environment = "";
    ASSERT_TRUE(StepUntilReal([&] { return StateNow() == State::Running; }));
    EXPECT_FALSE(screens.appController->isConnectedToInternet);
    EXPECT_EQ(login->calls, 0);
    EXPECT_EQ(GameServices::IsInitialized(), !c.gameServicesFail);
    EXPECT_EQ(Screen::targetFrameRate(), c.frameRate);
    EXPECT_FALSE(layout.loaderController->mainPanel->activeSelf());
    EXPECT_TRUE(ShowsTheGallery());
}

INSTANTIATE_TEST_SUITE_P(Launches, StartupLaunchTest,
                         ::testing::Values(LaunchCase{"At59_94Hz", {60000, 1001}, 59, false},
                                           LaunchCase{"At120Hz", {120, 1}, 120, false},
                                           LaunchCase{"GameServicesFail", {60, 1}, 60, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Offline the remote configuration gives no link: the button leads to its built-in one, from the
// gallery's header, beside the generator's button, and leaves with the gallery.
TEST_F(StartupScreensTest, AnOfflineLaunchShowsTheBuiltInCrossPromotionInTheGallery) {
    std::vector<std::string> opened;
    UrlOpener::SetHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Launch();
    layout.playerPrefsController->SaveHasAcceptedAgreement(true);
    ASSERT_TRUE(StepUntilReal([&] { return StateNow() == State::Running; }));
    Step(70);
    CaptureScreenshotFile("start-up-gallery-cross-promotion");
    const auto& promo = layout.online.crossPromoController;
    ASSERT_TRUE(promo->crossPromoBtnInstance);
    const auto button = promo->crossPromoBtnInstance->gameObject();
    ASSERT_TRUE(button->activeInHierarchy());
    const Vector2 at = CentreOf(button);
    EXPECT_GT(at.y, 960 - 160) << "in the header";
    EXPECT_LT(at.x + 80, CentreOf(layout.generateImageButton).x) << "left of the generator's button";
    TapScreen(at);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with("https://")) << opened[0];

    layout.hudController->HideHUD();
    EXPECT_FALSE(button->activeInHierarchy());
    UrlOpener::SetHandler(nullptr);
}

TEST_F(StartupScreensTest, StartUpLoaderRevealsTheMosaicOnWhite) {
    Launch();
    layout.playerPrefsController->SaveHasAcceptedAgreement(true);
    ASSERT_TRUE(StepUntilReal([&] { return StateNow() == State::Running; }));
    // Shown again as start-up shows it, with the one remote picture's progress.
    auto& loader = *layout.loaderController;
    loader.Initialize();
    loader.Show(false, false, false, true, true, true, false, true);
    static_cast<void>(loader.AddProgressAsync(1));
    Step(70);
    auto shot = CaptureScreenshotFile("start-up-loader");
    EXPECT_GT(Brightness(shot->GetPixel(5, 5)), 0.98f);
    // The picture's middle tile is terracotta; the ring of tiles holds ink lines and colours.
    const Vector2 middle = CentreOf(loader.customizedLoaderImage->gameObject());
    const Color centre = shot->GetPixel(int(middle.x), int(middle.y));
    EXPECT_NEAR(centre.r, 0xE2 / 255.f, 0.03f);
    EXPECT_NEAR(centre.b, 0x5B / 255.f, 0.03f);
    int ink = 0, coloured = 0;
    for (int x = int(middle.x) - 150; x < int(middle.x) + 150; ++x) {
        const Color c = shot->GetPixel(x, int(middle.y) + 40);
        ink += Brightness(c) < 0.3f;
        coloured += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.12f;
    }
    EXPECT_GT(ink, 4);
    EXPECT_GT(coloured, 60);
}

TEST_F(StartupScreensTest, AFailedStepShowsAMessageOverTheLoaderAndTryAgainCarriesOn) {
    Launch();
    layout.playerPrefsController->SaveHasAcceptedAgreement(true);
    // While the probe runs, a file takes the data directory's place: the screen flow can read
    // neither the settings nor the drawings.
    const auto blocked = dataDir() / "blocked";
    std::ofstream(blocked) << "not a directory";
    ASSERT_TRUE(StepUntilReal([&] { return StateNow() == State::Probing; }));
    PersistentData::SetPath(blocked);
    ASSERT_TRUE(StepUntilReal([&] { return screens.appController->failedStep() == State::ScreenFlowInitialising; }));
    Step(3);
    auto shot = CaptureScreenshotFile("start-up-failed");
    EXPECT_TRUE(layout.loaderController->mainPanel->activeSelf());
    const auto& dialog = *screens.startUpFailedDialog;
    ASSERT_TRUE(dialog.mainPanel->activeSelf());
    EXPECT_EQ(screens.appController->startUpFailedText->text, "Couldn't open your drawings. Try again.");
    EXPECT_FALSE(layout.hudController->mainPanel->activeSelf());
    // The loader dimmed by the scrim around a white card.
    EXPECT_LT(Brightness(shot->GetPixel(5, 5)), 0.7f);
    const Vector2 card = CentreOf(dialog.mainPanel);
    EXPECT_GT(Brightness(shot->GetPixel(int(card.x) - 200, int(card.y) + 10)), 0.97f);

    std::filesystem::remove(blocked);
    TapScreen(CentreOf(dialog.buttons[0]->gameObject()));
    ASSERT_TRUE(StepUntilReal([&] { return StateNow() == State::Running; }));
    EXPECT_TRUE(ShowsTheGallery());
    EXPECT_FALSE(dialog.mainPanel->activeSelf());
    EXPECT_FALSE(layout.loaderController->mainPanel->activeSelf());
    // Wired once although the screen flow was initialised twice: one tap, one action.
    EXPECT_EQ(layout.hudController->backBtn->onClick.listenerCount(), 1);
    EXPECT_EQ(layout.galleryController->onItemSelected.listenerCount(), 1);
}

}  // namespace
}  // namespace tessery::testing
