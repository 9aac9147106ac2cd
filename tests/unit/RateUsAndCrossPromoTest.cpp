// The rating conversation (dialog index 0 dismisses, others are the stars) with what it stores
// and opens, and the cross-promotion button made once with its link and picture.
#include <gtest/gtest.h>

#include "engine/services/UrlOpener.h"
#include "engine/storage/PlayerPrefs.h"
#include "tessery/controllers/CrossPromoController.h"
#include "tessery/controllers/DialogController.h"
#include "tessery/controllers/PlayerPrefsController.h"
#include "tessery/controllers/RateUsController.h"
#include "tessery/controllers/RemoteConfigController.h"
#include "tests/support/EngineTest.h"
#include "tests/support/InterfaceKit.h"

namespace tessery::testing {
namespace {

using namespace engine;

// Runs the rating and cross-promotion controllers with a URL handler that records addresses
// instead of opening them, so tests can compare what would have left the app. The shared fixture
// supplies the canvas, the preferences and dialogs whose buttons are pressed from code. RateUsTest
// plays whole conversations through Converse, and CrossPromoTest initialises the promotion area
// and presses the button made in it.
class OutsideAppTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The count is static and outlives a test, so a dialog left open by an earlier one would
        // still be counted here.
        DialogController::activeDialogsCount = 0;
        UrlOpener::SetHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        canvas = MakeCanvas();
        holder = GameObject::Create("Holder");
        prefs = holder->AddComponent<PlayerPrefsController>();
    }
    void TearDown() override {
        // The handler captures this fixture and must be removed before the fixture is destroyed.
        UrlOpener::SetHandler(nullptr);
        PlayerPrefs::Close();
        EngineTest::TearDown();
    }
    // A dialog with `buttons` buttons, pressed from code.
    Ref<DialogController> MakeDialog(int buttons) {
        auto dialog = GameObject::Create("Dialog")->AddComponent<DialogController>();
        dialog->mainPanel = MakeElement("Panel", canvas->transform());
        for (int i = 0; i < buttons; ++i)
            dialog->buttons.push_back(MakeElement("Button", dialog->mainPanel->transform())->AddComponent<Button>());
        // Called by hand, after the panel and buttons are filled in, so that Awake finds them all
        // set.
        dialog->Awake();
        return dialog;
    }
    std::vector<std::string> opened;
    Ref<GameObject> canvas, holder;
    Ref<PlayerPrefsController> prefs;
};

class RateUsTest : public OutsideAppTest {
protected:
    void SetUp() override {
        OutsideAppTest::SetUp();
        rateUs = holder->AddComponent<RateUsController>();
        rateUs->playerPrefsController = prefs;
        // Index 0 dismisses and 1 to 5 are the stars, hence six buttons. The feedback form needs
        // only the one that closes it.
        rateUs->rateUsDialog = MakeDialog(6);
        rateUs->feedBackForm = MakeDialog(1);
        rateUs->ratingURL = "https://example.org/rate-tessery";
    }
    // One conversation in which the user presses `button` (and closes the form if it shows).
    void Converse(int button) {
        // The dialog must be showing as soon as this call returns, since the button is pressed
        // before any frame is stepped.
        auto conversation = rateUs->AskToRateUsAsync(0);
        ASSERT_TRUE(rateUs->rateUsDialog->mainPanel->activeSelf());
        rateUs->rateUsDialog->buttons[size_t(button)]->Press();
        Step();
        // Noted before the form is closed, because afterwards its panel no longer tells whether it
        // was shown. The step above gives the conversation a frame to react to the press.
        feedbackShown = rateUs->feedBackForm->mainPanel->activeSelf();
        if (feedbackShown) rateUs->feedBackForm->buttons[0]->Press();
        ASSERT_TRUE(StepUntil([&] { return conversation.IsDone(); }, 5));
        conversation.Result();
    }
    Ref<RateUsController> rateUs;
    bool feedbackShown = false;
};

TEST_F(RateUsTest, LowRatingsGetTheFormHighOnesTheStoreAndBothAreRemembered) {
    struct Case {
        int stars;
        bool form;
        bool store;
    };
    // Three stars is the highest rating that gets the form and four the lowest that gets the
    // store; 1 and 5 check the ends.
    for (const Case c : {Case{3, true, false}, Case{4, false, true}, Case{5, false, true}, Case{1, true, false}}) {
        opened.clear();
        // Cleared on every pass, so that the true expected below comes from this conversation and
        // not from the one before.
        prefs->SetWasRatedBefore(false);
        Converse(c.stars);
        EXPECT_EQ(feedbackShown, c.form) << c.stars;
        EXPECT_EQ(opened,
                  c.store ? std::vector<std::string>{"https://example.org/rate-tessery"} : std::vector<std::string>{})
            << c.stars;
        EXPECT_TRUE(prefs->WasRatedBefore()) << c.stars;
        EXPECT_EQ(rateUs->userRate, c.stars);
        EXPECT_TRUE(rateUs->WasAskedToRateUsThisSession());
    }
}

TEST_F(RateUsTest, DismissingStoresWhetherTheUserRatedEarlierInThisRun) {
    // Nothing has been rated yet, so the dismissal stores false. After the two stars below, a
    // second dismissal must leave true stored.
    Converse(0);
    EXPECT_FALSE(prefs->WasRatedBefore());
    Converse(2);
    Converse(0);
    EXPECT_TRUE(prefs->WasRatedBefore());
}

TEST_F(RateUsTest, TheRequestIsArmedOnlyForUsersWhoNeverRated) {
    int armed = 0;
    rateUs->ShouldRateUsAfterPlayingABit.AddListener([&] { ++armed; });
    rateUs->Initialize();
    EXPECT_EQ(armed, 1);
    prefs->SetWasRatedBefore(true);
    // The second call finds a stored rating and must not raise the event again, so the count stays
    // at 1.
    rateUs->Initialize();
    EXPECT_EQ(armed, 1);
}

TEST_F(RateUsTest, AnUnfilledStoreLinkOpensNothing) {
    rateUs->ratingURL = RateUsController::kUnfilledRatingUrl;
    // Five stars would normally open the store. With the placeholder link nothing is opened, yet
    // the rating is still remembered.
    Converse(5);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(prefs->WasRatedBefore());
}

class CrossPromoTest : public OutsideAppTest {
protected:
    void SetUp() override {
        OutsideAppTest::SetUp();
        remote = holder->AddComponent<RemoteConfigController>();
        // The built-in entry has an empty link, so the address expected from the fallback is its
        // appUrl.
        remote->defaultCrossPromoJson = R"({"key":"builtin","link":"","appUrl":"https://example.org/built-in"})";
        area = MakeElement("Cross Promotion", canvas->transform());
        auto buttonTemplate = GameObject::CreateTemplate<RectTransform>("Promoted App");
        // Tests compare sprites by reference, so this one and a remote one of the same size are
        // still told apart.
        builtIn = Sprite::Create(Texture2D::Create(2, 2));
        buttonTemplate->AddComponent<Image>()->sprite = builtIn;
        buttonTemplate->AddComponent<Button>();
        promo = holder->AddComponent<CrossPromoController>();
        promo->remoteConfigController = remote;
        promo->crossPromotionArea = area->AddComponent<Animated>();
        promo->content = std::dynamic_pointer_cast<RectTransform>(area->transformRef());
        promo->linkButtonTemplate = buttonTemplate;
    }
    // Valid only after Initialize, which makes the button instance.
    Ref<Image> ButtonImage() { return promo->crossPromoBtnInstance->gameObject()->GetComponent<Image>(); }
    Ref<RemoteConfigController> remote;
    Ref<GameObject> area;
    Ref<Sprite> builtIn;
    Ref<CrossPromoController> promo;
};

TEST_F(CrossPromoTest, MadeOnceWithTheFirstLinkAndPicture) {
    auto remoteSprite = Sprite::Create(Texture2D::Create(2, 2));
    promo->Initialize("https://example.org/remote", remoteSprite);
    // A different link and no picture: the second call must neither add a button nor change the
    // first one's link or sprite.
    promo->Initialize("https://example.org/other", nullptr);
    EXPECT_EQ(area->transform().childCount(), 1);
    EXPECT_EQ(ButtonImage()->sprite, remoteSprite);
    promo->crossPromoBtnInstance->Press();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/remote"});
}

TEST_F(CrossPromoTest, NoRemoteLinkOrPictureFallsBackToTheBuiltInOnes) {
    // Link and picture are both absent here, so each must fall back: the picture to the template's
    // own sprite, the link to the built-in JSON.
    promo->Initialize("", nullptr);
    EXPECT_EQ(ButtonImage()->sprite, builtIn);
    promo->crossPromoBtnInstance->Press();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/built-in"});
    promo->Hide();
    EXPECT_FALSE(area->activeSelf());
    promo->Show();
    EXPECT_TRUE(area->activeSelf());
}

TEST_F(CrossPromoTest, ARemoteLinkThatIsNoWebAddressIsNeverOpened) {
    // The button is still made and can be pressed, but the address must not reach the handler,
    // which would record it whatever its scheme.
    promo->Initialize("file:///etc/passwd", nullptr);
    promo->crossPromoBtnInstance->Press();
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace tessery::testing
