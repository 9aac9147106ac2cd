/*
 * Builds one canvas object, hangs the online controllers on it as components and links them to
 * each other and to the preferences and loader passed in. The order follows the links: analytics
 * comes before remote configuration, which refers to it, and remote configuration before
 * cross-promotion. The dialogs go under this canvas, while the promotion area goes under the
 * caller's parent. Links to the gallery and the screen flow are not made here;
 * ScreenLayout::WireScreenFlow adds them afterwards.
 */
#include "app/OnlineLayout.h"

#include "app/LayoutKit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "tessery/controllers/CrossPromoController.h"
#include "tessery/controllers/DialogController.h"
#include "tessery/controllers/RateUsController.h"
#include "tessery/controllers/RemoteConfigController.h"
#include "tessery/other/OurAnalytics.h"

namespace tessery::app {

using namespace engine;

namespace {

// Above the generator's screens (a rating may be asked for over anything), below notices.
constexpr int kCanvasOrder = 30;
constexpr Color kOnAccent{1, 1, 1};
// Side of a square star button, used both for the buttons and for the width of their row.
constexpr float kStar = 112;
// Left of the header's round button: its margin, its width and a gap.
constexpr Vector2 kBesideHeaderButton{-48 - 112 - 24, -40};

// Button 0 dismisses; buttons 1 to 5 give that many stars, in that order.
Ref<DialogController> RatingDialog(Transform& canvas) {
    return LayoutKit::Dialog(
        canvas, "Rating Dialog", {888, 528}, "Enjoying Tessery?", "How many stars would you give it?",
        [](DialogController& dialog, Transform& card) {
            // Pushed before the stars so that it takes index 0 and star n lands at index n.
            dialog.buttons.push_back(
                LayoutKit::PillButton("Not Now", card, "Not now", Look::kSurface, Look::kInk, {320, 96}, {0, -184}));
            // Five stars of 112 and four gaps of 24 make a row 656 wide, which leaves 116 free on
            // each side of the 888 card. A change to the star size or the spacing must keep this
            // sum and the group's spacing in step.
            auto stars = LayoutKit::Element("Stars", card, {5 * kStar + 4 * 24, kStar}, {0.5f, 0.5f}, {0, -40});
            stars->AddComponent<HorizontalLayoutGroup>()->spacing = 24;
            // The buttons get no position of their own, because the layout group sets them out in
            // the order they are added.
            for (int star = 1; star <= 5; ++star)
                dialog.buttons.push_back(LayoutKit::PillButton(std::to_string(star), stars->transform(),
                                                               std::to_string(star), Look::kAccent, kOnAccent,
                                                               {kStar, kStar}, {}));
        });
}

Ref<DialogController> FeedbackForm(Transform& canvas) {
    return LayoutKit::Dialog(canvas, "Feedback Form", {888, 464}, "Thanks for telling us",
                             "Thank you. We keep working to make Tessery better for you.",
                             [](DialogController& dialog, Transform& card) {
                                 // The sole button, so the form can yield no index but 0.
                                 dialog.buttons.push_back(LayoutKit::PillButton("Close", card, "Close", Look::kAccent,
                                                                                kOnAccent, {368, 112}, {200, -120}));
                             });
}

// The area (hidden until shown), left of the generator's button at the top right of `parent`,
// and the template of its button, whose built-in picture is a pill.
void CrossPromotion(Transform& parent, CrossPromoController& promo) {
    // Anchor and pivot are both the top right corner, so the offset is measured to the area's own
    // right edge. In a parent 1080 wide that edge is at 1080 - 184 = 896 and the left one at 576.
    auto area = LayoutKit::Element("Cross Promotion", parent, {320, 112}, {1, 1}, kBesideHeaderButton);
    area->SetActive(false);
    promo.crossPromotionArea = area->AddComponent<Animated>();
    // The controller keeps a shared reference, which RectOf cannot give, hence the cast. It would
    // yield null for a plain transform.
    promo.content = std::dynamic_pointer_cast<RectTransform>(area->transformRef());
    // Made directly because LayoutKit::Element needs a parent and a template has none; the layer
    // and the rectangle are therefore set by hand.
    auto button = GameObject::CreateTemplate<RectTransform>("Promoted App");
    button->layer = GameObject::kUILayer;
    // Anchors at opposite corners with no extra size make a copy fill whatever it is placed under.
    LayoutKit::RectOf(button).SetAnchors({0, 0}, {1, 1});
    LayoutKit::RectOf(button).SetSizeDelta({});
    auto face = LayoutKit::Fill(button, Look::kSurface, Look::kPillRadius);
    LayoutKit::Label(LayoutKit::Stretched("Caption", button->transform()), "More to colour", Look::kCaptionSize,
                     Look::kInk, TextAnchor::MiddleCenter, FontStyle::Bold);
    button->AddComponent<Button>()->targetGraphic = face;
    promo.linkButtonTemplate = button;
}

}  // namespace

// The references come by value: preferences are copied into two controllers, while the database
// and loader are moved on at the end. A null loader is passed along as it is.
OnlineLayout OnlineLayout::Build(Ref<PlayerPrefsController> prefs, Ref<DatabaseController> database,
                                 Ref<LoaderController> loader, Transform& crossPromotionParent) {
    OnlineLayout layout;
    layout.canvas = GameObject::Create<RectTransform>("Online Canvas");
    layout.canvas->layer = GameObject::kUILayer;
    layout.canvas->AddComponent<Canvas>()->sortingOrder = kCanvasOrder;
    auto& canvas = layout.canvas->transform();

    layout.ourAnalytics = layout.canvas->AddComponent<OurAnalytics>();
    layout.remoteConfigController = layout.canvas->AddComponent<RemoteConfigController>();
    layout.remoteConfigController->playerPrefsController = prefs;
    layout.remoteConfigController->loaderController = loader;
    layout.remoteConfigController->ourAnalytics = layout.ourAnalytics;

    layout.rateUsController = layout.canvas->AddComponent<RateUsController>();
    layout.rateUsController->playerPrefsController = prefs;
    layout.rateUsController->rateUsDialog = RatingDialog(canvas);
    layout.rateUsController->feedBackForm = FeedbackForm(canvas);

    layout.crossPromoController = layout.canvas->AddComponent<CrossPromoController>();
    layout.crossPromoController->remoteConfigController = layout.remoteConfigController;
    CrossPromotion(crossPromotionParent, *layout.crossPromoController);

    // Kept last because it moves from `database` and `loader`; both are empty afterwards, so a
    // controller that needs either must be given it above this line.
    layout.generator = GeneratorLayout::Build(std::move(database), std::move(loader));
    return layout;
}

}  // namespace tessery::app
