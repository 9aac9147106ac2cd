#include "app/StartupScreens.h"

#include "app/LayoutKit.h"
#include "app/LoaderArt.h"
#include "app/ScreenLayout.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/UIInputModule.h"
#include "tessery/controllers/AppController.h"

namespace tessery::app {

using engine::Vector2;
using K = LayoutKit;

const char* const StartupScreens::kTermsTitle = "Before you start";
const char* const StartupScreens::kTermsText =
    "Tessery keeps what you make on this device. Your colours and thumbnails are saved as pictures in "
    "Tessery's data folder, your settings (sound, this agreement) in a small file beside them, and a "
    "report there if the app ever crashes. Nothing you paint leaves the device unless you share it.\n\n"
    "When you create a new page, the words you type are sent to the page generator, which draws it. "
    "Tessery also sends a few usage events, never your pictures or your words. Analytics can be "
    "switched off in settings: leave \"analytics_url\" empty in Tessery's settings.json.\n\n"
    "The pages that come with Tessery are its own drawings, free to colour, print and share under "
    "CC0 1.0 (public domain). The Quicksand font is under the SIL Open Font License; the music is in "
    "the public domain; the fill sound is from the freedesktop.org sound theme, CC BY 3.0.";
const char* const StartupScreens::kAcceptLabel = "Accept and start";

namespace {

constexpr float kMargin = 64;
constexpr float kPadding = 56;

// Anchored to the top of its parent, full width less the padding, `top` units down.
engine::Ref<engine::GameObject> TopRow(const std::string& name, engine::Transform& parent, float top, float height) {
    auto go = K::Element(name, parent);
    K::Rect(go).SetAnchors({0, 1}, {1, 1});
    K::Rect(go).SetPivot({0.5f, 1});
    K::Rect(go).SetSizeDelta({-2 * kPadding, height});
    K::Rect(go).SetAnchoredPosition({0, -top});
    return go;
}

// A button centred at the bottom of its parent.
engine::Ref<engine::Button> BottomButton(const std::string& label, engine::Transform& parent) {
    auto button = K::PillButton(label, parent, {640, 112}, {});
    auto go = button->gameObject();
    K::Rect(go).SetAnchors({0.5f, 0}, {0.5f, 0});
    K::Rect(go).SetPivot({0.5f, 0});
    K::Rect(go).SetAnchoredPosition({0, kPadding});
    return button;
}

engine::Ref<TermsAndConditionController> BuildTerms(const ScreenLayout& layout, engine::GameObject& host) {
    auto canvas = K::Canvas("Terms Canvas", 200);
    auto panel = K::Element("Terms Panel", canvas->transform());
    K::Stretch(panel);
    K::Panel(panel, K::kPaper);
    auto card = K::Card("Terms Card", panel->transform(), {}, 32);
    K::Stretch(card, kMargin);
    K::Label(TopRow("Terms Title", card->transform(), kPadding, 80), StartupScreens::kTermsTitle, K::kTitleSize, K::kInk,
             engine::TextAnchor::MiddleLeft, engine::FontStyle::Bold);
    auto body = TopRow("Terms Text", card->transform(), kPadding + 80 + 40, 1360);
    K::Label(body, StartupScreens::kTermsText, K::kBodySize);
    auto terms = host.AddComponent<TermsAndConditionController>();
    terms->playerPrefsController = layout.playerPrefsController;
    terms->termsAndconditionsPanel = panel;
    terms->acceptButton = BottomButton(StartupScreens::kAcceptLabel, card->transform());
    panel->SetActive(false);
    return terms;
}

engine::Ref<LoaderController> BuildLoader(engine::GameObject& host) {
    auto canvas = K::Canvas("Loader Canvas", 100);
    auto panel = K::Element("Loader Panel", canvas->transform());
    K::Stretch(panel);
    auto block = K::Element("Loader Block", panel->transform());
    K::Stretch(block);
    auto loader = host.AddComponent<LoaderController>();
    loader->mainPanel = panel;
    loader->blockPanel = K::Panel(block, K::kSurface);
    loader->defaultLoaderImage = K::Panel(K::Element("Loader Ring", panel->transform(), {224, 224}), K::kAccent, 112);
    auto picture = K::Element("Loader Picture", panel->transform(), {640, 640}, {0, 160});
    loader->customizedLoaderImage = picture->AddComponent<engine::Image>();
    loader->customizedLoaderImage->sprite = engine::Sprite::Create(LoaderArt::Paint());
    loader->customizedLoaderImage->material = engine::Material::Create("Reveal");
    loader->customizedLoaderImage->preserveAspect = true;
    loader->loadingText = K::Label(K::Element("Loading Text", panel->transform(), {880, 80}, {0, -288}),
                                   "Getting your pages ready\xE2\x80\xA6", K::kBodySize, K::kInkQuiet,
                                   engine::TextAnchor::MiddleCenter);
    panel->SetActive(false);
    return loader;
}

void BuildStartUpFailed(AppController& app) {
    auto canvas = K::Canvas("Start-up Failed Canvas", 300);
    auto scrim = engine::GameObject::CreateTemplate<engine::RectTransform>("Start-up Failed Block");
    scrim->layer = engine::GameObject::kUILayer;
    K::Stretch(scrim);
    K::Panel(scrim, K::kScrim);
    // Above the loader's text, which stays up behind the scrim.
    auto card = K::Card("Start-up Failed Panel", canvas->transform(), {880, 464}, 32);
    K::Rect(card).SetAnchoredPosition({0, 160});
    K::Label(TopRow("Start-up Failed Title", card->transform(), kPadding, 72), "Tessery couldn't start", K::kTitleSize,
             K::kInk, engine::TextAnchor::MiddleLeft, engine::FontStyle::Bold);
    auto message = K::Label(TopRow("Start-up Failed Message", card->transform(), kPadding + 72 + 32, 120), "",
                            K::kBodySize, K::kInkQuiet);
    auto dialogObject = engine::GameObject::Create("Start-up Failed Dialog");
    // Wired before it wakes, so the dialog hands its buttons their handlers.
    dialogObject->SetActive(false);
    auto dialog = dialogObject->AddComponent<DialogController>();
    dialog->mainPanel = card;
    dialog->blockPanelTemplate = scrim;
    dialog->buttons = {BottomButton("Try again", card->transform())};
    dialogObject->SetActive(true);
    app.startUpFailedDialog = dialog;
    app.startUpFailedText = message;
}

}  // namespace

StartupScreens StartupScreens::Build(const ScreenLayout& layout) {
    StartupScreens screens;
    engine::GameObject::Create("Event System")->AddComponent<engine::UIInputModule>();
    auto host = engine::GameObject::Create("Start-up");
    screens.termsAndConditionController = BuildTerms(layout, *host);
    screens.loaderController = BuildLoader(*host);
    auto app = host->AddComponent<AppController>();
    app->playerPrefsController = layout.playerPrefsController;
    app->termsAndConditionController = screens.termsAndConditionController;
    app->loaderController = screens.loaderController;
    BuildStartUpFailed(*app);
    screens.startUpFailedDialog = app->startUpFailedDialog;
    screens.appController = app;
    return screens;
}

}  // namespace tessery::app
