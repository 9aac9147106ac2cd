// What shows over the screens, each on its own canvas: the restart dialog over a scrim, a short
// notice above the palette tray, and the loader on top of everything.
#include "app/LayoutKit.h"
#include "app/LoaderArt.h"
#include "app/ScreenLayout.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Sprite.h"
#include "tessery/controllers/DialogController.h"
#include "tessery/ui/LoaderController.h"
#include "tessery/ui/NoticeController.h"

namespace tessery::app {

using engine::GameObject;
using engine::Ref;
using engine::TextAnchor;

// Fills the Dialogs canvas, whose 10 is below the 50 of the notices and the 100 of the loader, so
// both of those show over this dialog. The card is made first and the controller last, since the
// controller takes the finished card, scrim and buttons.
void ScreenLayout::BuildRestartDialog() {
    auto canvas = LayoutKit::Canvas("Dialogs", 10);
    auto scrim = LayoutKit::Scrim("Scrim");
    // The scrim is given no parent here, as the controller takes it as a template; templates_
    // holds it along with the palette item templates.
    templates_.push_back(scrim);

    auto dialog = LayoutKit::Element("Restart Dialog", canvas->transform(), {888, 528});
    LayoutKit::Card("Card", dialog->transform(), Look::kDialogRadius);
    auto title = LayoutKit::Element("Title", dialog->transform(), {792, 80}, {0.5f, 0.5f}, {0, 150});
    LayoutKit::Label(title, "Start over?", Look::kTitleSize, Look::kInk, TextAnchor::MiddleCenter,
                     engine::FontStyle::Bold);
    auto body = LayoutKit::Element("Body", dialog->transform(), {792, 112}, {0.5f, 0.5f}, {0, 32});
    LayoutKit::Label(body, "Your colours on this page will be cleared.", Look::kBodySize, Look::kInkQuiet,
                     TextAnchor::MiddleCenter);
    // The confirming button is the first one and sits on the right.
    auto startOver = LayoutKit::PillButton("Start Over", dialog->transform(), "Start over", Look::kDanger,
                                           Look::kSurface, {368, 112}, {200, -144});
    // The two buttons mirror each other: 368 wide and centred at 200 and -200, they leave 32
    // between them and 60 to each side of the 888 wide card.
    auto keepPainting = LayoutKit::PillButton("Keep Painting", dialog->transform(), "Keep painting", Look::kAccentSoft,
                                              Look::kInk, {368, 112}, {-200, -144});

    auto host = GameObject::Create("Restart Dialog Controller");
    // The host stays inactive until the panel, scrim and buttons are assigned, so the controller
    // never becomes active with its references half set.
    host->SetActive(false);
    clearDialogController = host->AddComponent<DialogController>();
    clearDialogController->mainPanel = dialog;
    clearDialogController->blockPanelTemplate = scrim;
    clearDialogController->buttons = {startOver, keepPainting};
    host->SetActive(true);
}

void ScreenLayout::BuildNotice() {
    auto canvas = LayoutKit::Canvas("Notices", 50);
    // Anchored to the bottom edge and lifted 432, the pill clears the palette tray, which rises
    // 392 from that edge. A taller tray needs a larger lift here.
    auto pill = LayoutKit::Element("Notice", canvas->transform(), {984, 104}, {0.5f, 0}, {0, 432});
    LayoutKit::Fill(pill, Look::kInk, Look::kPillRadius)->raycastTarget = false;
    auto text = LayoutKit::Label(LayoutKit::Stretched("Message", pill->transform(), 40, 40, 0, 0), "", Look::kBodySize,
                                 Look::kSurface, TextAnchor::MiddleCenter);
    auto host = GameObject::Create("Notice Controller");
    host->SetActive(false);
    noticeController = host->AddComponent<NoticeController>();
    noticeController->mainPanel = pill;
    noticeController->messageText = text;
    host->SetActive(true);
}

void ScreenLayout::BuildLoader() {
    auto canvas = LayoutKit::Canvas("Loader", 100);
    auto panel = LayoutKit::Stretched("Loader Panel", canvas->transform());
    auto block = LayoutKit::Fill(LayoutKit::Stretched("Block", panel->transform()), Look::kScrim);
    auto spinner = LayoutKit::Fill(LayoutKit::Element("Spinner", panel->transform(), {160, 160}), Look::kAccent, 80);
    // The spinner and the picture give up touches, so neither takes one away from the block that
    // fills the panel behind them.
    spinner->raycastTarget = false;
    // Start-up's picture, revealed as the remote pictures arrive, above its text.
    auto picture = LayoutKit::Element("Picture", panel->transform(), {640, 640}, {0.5f, 0.5f}, {0, 160})
                       ->AddComponent<engine::Image>();
    picture->sprite = engine::Sprite::Create(LoaderArt::Paint());
    picture->preserveAspect = true;
    picture->material = engine::Material::Create("Reveal");
    picture->raycastTarget = false;
    auto text = LayoutKit::Element("Loading Text", panel->transform(), {880, 80}, {0.5f, 0.5f}, {0, -288});
    auto host = GameObject::Create("Loader Controller");
    // This host is not switched off during set-up as the other two are; the explicit Initialize
    // call below takes that role, so it has to stay after the last assignment.
    loaderController = host->AddComponent<LoaderController>();
    loaderController->mainPanel = panel;
    loaderController->blockPanel = block;
    loaderController->defaultLoaderImage = spinner;
    loaderController->customizedLoaderImage = picture;
    loaderController->loadingText = LayoutKit::Label(text, "Getting your pages ready\xE2\x80\xA6", Look::kBodySize,
                                                     Look::kInkQuiet, TextAnchor::MiddleCenter);
    loaderController->Initialize();
    // Hiding comes after Initialize, so the layout is handed over with the loader set up but out
    // of sight.
    loaderController->Hide();
}

}  // namespace tessery::app
