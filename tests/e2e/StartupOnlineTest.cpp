// Start-up with the app's remote configuration and line-art client, against the local services on
// 127.0.0.1: online it logs in, fetches the configuration and hands the promoted app's link and
// picture to the cross-promotion button; with the services down it does neither and still ends on
// the gallery.

#include "app/ScreenLayout.h"
#include "app/StartupScreens.h"
#include "engine/graphics/Texture2D.h"
#include "engine/services/GameServices.h"
#include "engine/services/Settings.h"
#include "engine/storage/PlayerPrefs.h"
#include "tessery/controllers/AppController.h"
#include "tessery/controllers/DrawingGeneratorController.h"
#include "tessery/controllers/GalleryController.h"
#include "tessery/controllers/HUDController.h"
#include "tessery/ui/LoaderController.h"
#include "tests/support/GpuTest.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/LocalServices.h"
#include "tests/support/StepUntilReal.h"

namespace tessery::testing {
namespace {

using namespace engine;
using State = AppController::State;

// Notes the arguments of each Initialize call, so the test can check how often start-up calls it
// as well as what it hands over.
struct RecordingCrossPromotion : ICrossPromoController {
    std::vector<std::pair<std::string, bool>> calls;  // link, whether a picture came
    void Initialize(const std::string& link, Ref<Sprite> sprite) override {
        calls.emplace_back(link, sprite != nullptr);
    }
    void Show() override {}
    void Hide() override {}
};

class StartupOnlineTest : public GpuTest, public ::testing::WithParamInterface<bool> {
protected:
    // The base fixture comes first; Settings and GameServices are static state, so both are
    // cleared before the test's own services are set up.
    void SetUp() override {
        GpuTest::SetUp();
        Settings::Reset();
        GameServices::Reset();
        auto picture = Texture2D::Create(4, 4);
        const auto png = picture->EncodeToPNG();
        Destroy(picture);
        // The handler keeps its own copy of the bytes, since it runs after SetUp has returned and
        // its locals are gone.
        cdn.server.Get("/promo.png", [png = std::string(png.begin(), png.end())](const httplib::Request&,
                                                                                 httplib::Response& response) {
            response.set_content(png, "image/png");
        });
        cdn.Start();
        // Put together after cdn.Start() because it embeds cdn.Origin(). Here "link" is the
        // picture's address, while "appUrl" is what the button receives as its link.
        const std::string config = R"({"production": {"google_crosspromo": {"key": "spring", "link": ")" +
                                   cdn.Origin() + R"(/promo.png", "appUrl": "https://example.org/promoted"}}})";
        services = std::make_unique<LocalServices>(dataDir(), config);
    }
    // The layout goes while the services still exist, and the base fixture is torn down last,
    // mirroring SetUp.
    void TearDown() override {
        layout.Destroy();
        services.reset();
        PlayerPrefs::Close();
        GameServices::Reset();
        Settings::Reset();
        GpuTest::TearDown();
    }

    HttpTestServer cdn;
    std::unique_ptr<LocalServices> services;
    app::ScreenLayout layout;
};

TEST_P(StartupOnlineTest, TheOnlineStepsFollowTheProbe) {
    const bool online = GetParam();
    // Stopped before the first frame, so the probe already finds the services down. The picture
    // server keeps running: offline, the picture is missing because no configuration named it.
    if (!online) services->Stop();
    layout = app::ScreenLayout::Build();
    auto screens = app::StartupScreens::Build(layout);
    // Without a stored acceptance start-up would wait at the terms and never reach Running.
    layout.playerPrefsController->SaveHasAcceptedAgreement(true);
    auto& app = *screens.appController;
    auto& generator = *layout.online.generator.generator;
    auto crossPromo = std::make_shared<RecordingCrossPromotion>();
    // Swapped in before any frame is stepped, so that start-up calls the recorder.
    app.crossPromoController = crossPromo;

    ASSERT_TRUE(StepUntilReal([&] { return app.state() == State::Running; }));
    EXPECT_EQ(app.isConnectedToInternet, online);
    EXPECT_EQ(generator.wasLoggedIn, online);
    // Exactly one call is expected offline too; the assertion also guards the calls[0] reads
    // below.
    ASSERT_EQ(crossPromo->calls.size(), 1u);
    if (online) {
        EXPECT_EQ(crossPromo->calls[0], std::make_pair(std::string("https://example.org/promoted"), true));
        // The promoted picture was the one remote image the loader waited for.
        EXPECT_FLOAT_EQ(layout.loaderController->currentProgressAmount, 1);
    } else {
        // Offline the call still comes, with an empty link and no sprite, and with no picture to
        // load the progress stays at 0.
        EXPECT_EQ(crossPromo->calls[0], std::make_pair(std::string(), false));
        EXPECT_FLOAT_EQ(layout.loaderController->currentProgressAmount, 0);
    }
    EXPECT_TRUE(layout.hudController->mainPanel->activeInHierarchy());
    EXPECT_FALSE(layout.galleryController->children.empty());
    EXPECT_FALSE(layout.loaderController->mainPanel->activeSelf());
}

// Bool() yields false and true, giving test names that end in /Offline and /Online.
INSTANTIATE_TEST_SUITE_P(Launches, StartupOnlineTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Online" : "Offline"); });

}  // namespace
}  // namespace tessery::testing
