#include "app/OnlineLayout.h"

#include "app/LayoutBlocks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "tessery/controllers/CrossPromoController.h"
#include "tessery/controllers/DialogController.h"
#include "tessery/controllers/RateUsController.h"
#include "tessery/controllers/RemoteConfigController.h"
#include "tessery/other/OurAnalytics.h"

namespace tessery::app {

using namespace engine;
using namespace kit;

namespace {

// Button 0 dismisses; buttons 1 to 5 give that many stars, in that order.
Ref<DialogController> RatingDialog(Transform& canvas) {
    return DialogCard(canvas, "Rating Dialog", "Enjoying Tessery?", "How many stars would you give it?", 520,
                      [](DialogController& dialog, Transform& card) {
                          dialog.buttons.push_back(
                              Pill("Not now", card, {0.5f, 0}, {0, 48}, {320, 96}, look::kSurface, look::kInk));
                          auto stars = Element("Stars", card, {0.5f, 0}, {0, 176}, {5 * 112 + 4 * 24, 112});
                          stars->AddComponent<HorizontalLayoutGroup>()->spacing = 24;
                          for (int star = 1; star <= 5; ++star)
                              dialog.buttons.push_back(Pill(std::to_string(star), stars->transform(), {0, 1}, {},
                                                            {112, 112}, look::kAccent, {1, 1, 1}));
                      });
}

Ref<DialogController> FeedbackForm(Transform& canvas) {
    return DialogCard(canvas, "Feedback Form", "Thanks for telling us",
                      "What would make Tessery better for you? We read every note.", 464,
                      [](DialogController& dialog, Transform& card) {
                          dialog.buttons.push_back(
                              Pill("Close", card, {1, 0}, {-56, 56}, {320, 112}, look::kAccent, {1, 1, 1}));
                      });
}

// The area (hidden until shown) and the template of its button, whose built-in picture is a pill.
void CrossPromotion(Transform& canvas, CrossPromoController& promo) {
    auto area = Element("Cross Promotion", canvas, {1, 0}, {-look::kMargin, 272}, {320, 112});
    area->SetActive(false);
    promo.crossPromotionArea = area->AddComponent<Animated>();
    promo.content = std::dynamic_pointer_cast<RectTransform>(area->transformRef());
    auto button = GameObject::CreateTemplate<RectTransform>("Promoted App");
    RectOf(button).SetAnchors({0, 0}, {1, 1});
    RectOf(button).SetSizeDelta({});
    auto image = Fill(button, look::kSurface, 56);
    Label(Stretched("Label", button->transform(), 16), "More to colour", 32, look::kInk, TextAnchor::MiddleCenter,
          FontStyle::Bold);
    button->AddComponent<Button>()->targetGraphic = image;
    promo.linkButtonTemplate = button;
}

}  // namespace

OnlineLayout OnlineLayout::Build(Ref<PlayerPrefsController> prefs, Ref<DatabaseController> database,
                                 Ref<LoaderController> loader) {
    OnlineLayout layout;
    layout.canvas = GameObject::Create<RectTransform>("Online Canvas");
    layout.canvas->layer = GameObject::kUILayer;
    // Above the generator's screens: a rating may be asked for over anything.
    layout.canvas->AddComponent<Canvas>()->sortingOrder = look::kCanvasOrder + 10;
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
    CrossPromotion(canvas, *layout.crossPromoController);

    layout.generator = GeneratorLayout::Build(std::move(database), std::move(loader));
    return layout;
}

}  // namespace tessery::app
