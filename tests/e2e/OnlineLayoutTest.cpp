// The online pieces as the app lays them out: the rating dialog's buttons in star order leading
// to the store page, and the cross-promotion button opening its link.
#include <gtest/gtest.h>

#include "app/LayoutKit.h"
#include "app/OnlineLayout.h"
#include "engine/core/Scene.h"
#include "engine/services/UrlOpener.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/UIInputModule.h"
#include "tessery/controllers/CrossPromoController.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/controllers/DialogController.h"
#include "tessery/controllers/PlayerPrefsController.h"
#include "tessery/controllers/RateUsController.h"
#include "tests/support/GpuTest.h"
#include "tests/support/InterfaceKit.h"
#include "tests/support/ScreenshotFile.h"

namespace tessery::testing {
namespace {

// The whole online layout is built for each test, with link opening replaced by a recorder.
class OnlineLayoutTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        // The handler captures this fixture and reports success, so links end up in the list and
        // no browser starts.
        engine::UrlOpener::SetHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        auto storage = engine::GameObject::Create("Storage");
        storage->AddComponent<engine::UIInputModule>();
        prefs = storage->AddComponent<PlayerPrefsController>();
        auto store = storage->AddComponent<DatabaseController>();
        header = app::LayoutKit::Canvas("Gallery Header", 0);
        layout = app::OnlineLayout::Build(prefs, store, nullptr, header->transform());
        // Set after Build, so the rating test compares against an address it controls.
        layout.rateUsController->ratingURL = "https://example.org/rate-tessery";
        Step();
    }
    // The handler goes first because it points into this fixture. The layout's references are
    // dropped before the scene is cleared, and the preferences are closed before the base class
    // tears down.
    void TearDown() override {
        engine::UrlOpener::SetHandler(nullptr);
        layout = {};
        engine::Scene::Active().Clear();
        engine::PlayerPrefs::Close();
        GpuTest::TearDown();
    }
    // Kept in order of opening, so comparing with a one-element list also proves that nothing was
    // opened twice.
    std::vector<std::string> opened;
    engine::Ref<PlayerPrefsController> prefs;
    engine::Ref<engine::GameObject> header;
    app::OnlineLayout layout;
};

TEST_F(OnlineLayoutTest, TheFourthStarLeadsToTheStorePage) {
    auto& rateUs = *layout.rateUsController;
    // The conversation stays pending until a button is tapped, so the test keeps its handle and
    // steps the frames itself.
    auto conversation = rateUs.AskToRateUsAsync(0);
    Step(2);
    CaptureScreenshotFile("rate-us");
    const auto& buttons = rateUs.rateUsDialog->buttons;
    // Stops the test before the indexing below if buttons are missing. Stars are counted from
    // index 1, which makes index 4 the fourth.
    ASSERT_EQ(buttons.size(), 6u);
    EXPECT_LT(CentreOf(buttons[3]->gameObject()).x, CentreOf(buttons[4]->gameObject()).x);
    TapScreen(CentreOf(buttons[4]->gameObject()));
    ASSERT_TRUE(StepUntil([&] { return conversation.IsDone(); }, 10));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/rate-tessery"});
    EXPECT_TRUE(prefs->WasRatedBefore());
}

TEST_F(OnlineLayoutTest, TheCrossPromotionButtonOpensItsLink) {
    auto& promo = *layout.crossPromoController;
    promo.Initialize("https://example.org/promoted", nullptr);
    promo.Show();
    // The button's centre is read only after these frames, so the tap lands where the button
    // stands by then.
    Step(70);
    CaptureScreenshotFile("cross-promotion");
    TapScreen(CentreOf(promo.crossPromoBtnInstance->gameObject()));
    // No frame is stepped here after the tap, so the link must be open by the time TapScreen
    // returns.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/promoted"});
}

}  // namespace
}  // namespace tessery::testing
