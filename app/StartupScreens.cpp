/*
 * Builds the two start-up panels and connects the AppController to them and to the controllers of
 * a finished layout. The terms come first because the AppController takes their controller, and
 * the failure dialog comes after it because building that dialog writes into the AppController.
 * Both controllers share one host object, and the returned struct refers to the same objects the
 * AppController holds.
 */
#include "app/StartupScreens.h"

#include "app/LayoutKit.h"
#include "app/ScreenLayout.h"
#include "tessery/controllers/AppController.h"
#include "tessery/controllers/CrossPromoController.h"
#include "tessery/controllers/DrawingGeneratorController.h"
#include "tessery/controllers/HUDController.h"
#include "tessery/controllers/RemoteConfigController.h"

namespace tessery::app {

using engine::GameObject;
using engine::Ref;
using engine::TextAnchor;

const char* const StartupScreens::kTermsTitle = "Before you start";
const char* const StartupScreens::kTermsText =
    "Tessery keeps what you make on this device. Your colours and thumbnails are saved as pictures in "
    "Tessery's data folder, your settings (sound, this agreement) in a small file beside them, and a "
    "report there if the app ever crashes. Nothing you paint leaves the device unless you share it.\n\n"
    "When you create a new page, the words you type are sent to the page generator, which draws it. "
    "Tessery also sends a few usage events, never your pictures or your words. Analytics can be "
    "switched off in settings: leave \"analytics_url\" empty in Tessery's settings.json.\n\n"
    "The pages that come with Tessery are public-domain clip art from the Open Clip Art Library and "
    "Tessery's own drawings (CC0 1.0): free to colour, print and share. The Quicksand font is under "
    "the SIL Open Font License; the icons are Material Design icons (Apache 2.0); the music is in the "
    "public domain; the fill sound is from the freedesktop.org sound theme, CC BY 3.0.";
const char* const StartupScreens::kAcceptLabel = "Accept and start";

namespace {

constexpr float kMargin = 64;
constexpr float kPadding = 56;
constexpr engine::Vector2 kTop{0.5f, 1}, kBottom{0.5f, 0};

Ref<TermsAndConditionController> BuildTerms(const ScreenLayout& layout, GameObject& host) {
    // Over the loader, which is not up yet while the terms wait.
    auto canvas = LayoutKit::Canvas("Terms", 200);
    auto panel = LayoutKit::Stretched("Terms Panel", canvas->transform());
    LayoutKit::Fill(panel, Look::kPaper);
    auto card = LayoutKit::Stretched("Terms Card", panel->transform(), kMargin, kMargin, kMargin, kMargin);
    LayoutKit::Card("Card", card->transform(), Look::kDialogRadius);
    LayoutKit::Label(LayoutKit::Strip("Title", card->transform(), 80, true, kPadding), StartupScreens::kTermsTitle,
                     Look::kTitleSize, Look::kInk, TextAnchor::MiddleCenter, engine::FontStyle::Bold);
    // The top inset is the padding of 56, the title's 80 and a gap of 48, so 184. The bottom inset
    // of 272 clears the button, whose top edge lies 80 + 112 = 192 above the card's lower edge,
    // and leaves 80 between them.
    auto body = LayoutKit::Stretched("Text", card->transform(), kPadding, kPadding, kPadding + 80 + 48, 272);
    LayoutKit::Label(body, StartupScreens::kTermsText, Look::kBodySize, Look::kInk, TextAnchor::UpperLeft);
    auto accept = LayoutKit::PillButton("Accept", card->transform(), StartupScreens::kAcceptLabel, Look::kAccent,
                                        Look::kSurface, {640, 112}, {});
    // Anchors and pivot move to the bottom centre, so the position set below measures from the
    // card's lower edge to the button's: 56 + 24 = 80, whatever the card's height.
    LayoutKit::RectOf(accept->gameObject()).SetAnchors(kBottom, kBottom);
    LayoutKit::RectOf(accept->gameObject()).SetPivot(kBottom);
    LayoutKit::RectOf(accept->gameObject()).SetAnchoredPosition({0, kPadding + 24});

    auto terms = host.AddComponent<TermsAndConditionController>();
    terms->playerPrefsController = layout.playerPrefsController;
    terms->termsAndconditionsPanel = panel;
    terms->acceptButton = accept;
    // The panel starts hidden and the controller holds it, so the terms cover the screen only once
    // they are called for.
    panel->SetActive(false);
    return terms;
}

void BuildStartUpFailed(AppController& app) {
    // Over the loader, which stays up behind it, and clear of the loader's text.
    auto canvas = LayoutKit::Canvas("Start-up Failed", 300);
    // The body is left empty on purpose: its text is handed to the AppController below, which can
    // fill in what went wrong.
    auto dialog =
        LayoutKit::Dialog(canvas->transform(), "Start-up Failed", {888, 464}, "Tessery couldn't start", "",
                          [](DialogController& d, engine::Transform& card) {
                              d.buttons = {LayoutKit::PillButton("Try Again", card, "Try again", Look::kAccent,
                                                                 Look::kSurface, {368, 112}, {0, -136})};
                          });
    // Raised by 160, the 464 high card spans from -72 to 392 around the centre. The loader's text
    // reaches up to -248, so it stays readable below the card.
    LayoutKit::RectOf(dialog->mainPanel).SetAnchoredPosition({0, 160});
    app.startUpFailedDialog = dialog;
    // The text is found by the child name "Body", so that name has to match the one
    // LayoutKit::Dialog gives it.
    app.startUpFailedText = dialog->mainPanel->FindChild("Body")->GetComponent<engine::Text>();
}

}  // namespace

StartupScreens StartupScreens::Build(const ScreenLayout& layout) {
    StartupScreens screens;
    auto host = GameObject::Create("Start-up");
    screens.termsAndConditionController = BuildTerms(layout, *host);
    // The host is already active here, but the sequence starts on the next frame, so the
    // references below must all be set before this method returns.
    auto app = host->AddComponent<AppController>();
    app->playerPrefsController = layout.playerPrefsController;
    app->termsAndConditionController = screens.termsAndConditionController;
    app->loaderController = layout.loaderController;
    app->hUDController = layout.hudController;
    app->remoteConfigController = layout.online.remoteConfigController;
    app->crossPromoController = layout.online.crossPromoController;
    app->drawingGeneratorController = layout.online.generator.generator;
    BuildStartUpFailed(*app);
    screens.startUpFailedDialog = app->startUpFailedDialog;
    screens.appController = app;
    return screens;
}

}  // namespace tessery::app
