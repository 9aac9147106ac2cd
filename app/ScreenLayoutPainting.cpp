// The painting screen: the drawing under a menu bar (back on the left; music, undo, redo, restart
// and share on the right) and, at the bottom, the palette tray with the brush row, the main colour
// row and the sub-colour row.
#include "app/Icons.h"
#include "app/LayoutKit.h"
#include "app/PageProgress.h"
#include "app/ScreenLayout.h"
#include "app/UndoRedoButtons.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RaycastTarget.h"
#include "engine/ui/Toggle.h"
#include "tessery/brushes/BrushFactory.h"
#include "tessery/controllers/BrushesPaletteController.h"
#include "tessery/controllers/ColorsPaletteController.h"
#include "tessery/controllers/PaintController.h"
#include "tessery/data/AnimationAsset.h"

namespace tessery::app {

using engine::GameObject;
using engine::Ref;
using engine::TextAnchor;
using engine::Vector2;

namespace {

constexpr float kMargin = 48;
constexpr float kMenuTop = 32, kMenuStep = 120;
// The tray strip is built 392 + 32 = 424 high and pushed 32 past the bottom edge, which leaves 392
// in view and hides the card's rounded lower corners.
constexpr float kTrayHeight = 392, kTrayTuck = 32;
constexpr float kBrushRowTop = 16, kBrushRowHeight = 120;
// The brush row ends at 16 + 120 = 136, so the colours start 8 below it. Two rows of 112 with a
// gap of 8 take 232 and end at 376, leaving 16 of the visible 392. Changing one height means
// checking this sum again.
constexpr float kColoursTop = 144, kSwatchRowHeight = 112, kRowGap = 8;
// Each ring is 12 wider than its disc. For the main swatch the ring is 64, the gap inside it 56,
// the outline 52 + 4 = 56 and the disc 52, so the outline just covers the gap and a band 4 wide
// shows around it.
constexpr float kSwatchDisc = 52, kSwatchRing = 64, kSubSwatchDisc = 44, kSubSwatchRing = 56;
constexpr float kBrushRing = 112, kBrushIcon = 80;

// The selection look: the item grows while it holds the selection.
Ref<AnimationAsset> GrowWhenSelected(float scale) {
    auto asset = std::make_shared<AnimationAsset>();
    // Becoming visible must not play the growth, or each item would swell whenever its palette is
    // shown.
    asset->animateOnEnable = false;
    asset->animateScale = true;
    asset->scaleFromValue = 1;
    asset->setScaleEndValue = true;
    asset->scaleEndValue = scale;
    asset->scaleDuration = 0.2f;
    asset->scaleEase = engine::Ease::OutCubic;
    return asset;
}

// A corner radius of half the side turns the square element into a circle. Touches are switched
// off so that they reach the item the disc belongs to.
Ref<GameObject> Disc(const std::string& name, engine::Transform& parent, float diameter, engine::Color color) {
    auto disc = LayoutKit::Element(name, parent, {diameter, diameter});
    LayoutKit::Fill(disc, color, diameter / 2)->raycastTarget = false;
    return disc;
}

Ref<PaletteColorItem> MakeSwatchTemplate(const std::string& name, float disc, float ring,
                                         std::vector<Ref<GameObject>>& templates) {
    auto swatch = GameObject::CreateTemplate<engine::RectTransform>(name);
    templates.push_back(swatch);
    // The template does not come from LayoutKit::Element, so its layer and size are set by hand.
    swatch->layer = GameObject::kUILayer;
    LayoutKit::RectOf(swatch).SetSizeDelta({135, kSwatchRowHeight});
    // With touches off on the discs, this makes the whole 135 by 112 cell the target, not just the
    // small circle.
    swatch->AddComponent<engine::RaycastTarget>();
    auto selectionRing = Disc("Ring", swatch->transform(), ring, Look::kAccent);
    // The gap is a child of the ring, so showing or hiding the ring takes both along.
    Disc("Gap", selectionRing->transform(), ring - 8, Look::kSurface);
    selectionRing->SetActive(false);
    // A thin outline keeps light colours (white) visible on the tray.
    Disc("Outline", swatch->transform(), disc + 4, Look::kLine);
    auto face = Disc("Colour", swatch->transform(), disc, Look::kLine);
    swatch->AddComponent<engine::Button>();
    // Grown by 1.15, a ring of 64 measures about 74 and still fits the 112 high cell.
    swatch->AddComponent<Animated>()->animationAsset.push_back(GrowWhenSelected(1.15f));
    auto item = swatch->AddComponent<PaletteColorItem>();
    item->image = face->GetComponent<engine::Image>();
    item->selectionRing = selectionRing;
    return item;
}

// Follows the swatch template, but stacks a picture and a fill glyph in the same cell. Both are
// handed to the item and nothing here chooses between them.
Ref<PaletteBrushItem> MakeBrushTemplate(std::vector<Ref<GameObject>>& templates) {
    auto brush = GameObject::CreateTemplate<engine::RectTransform>("Brush");
    templates.push_back(brush);
    brush->layer = GameObject::kUILayer;
    LayoutKit::RectOf(brush).SetSizeDelta({kBrushRowHeight, kBrushRowHeight});
    brush->AddComponent<engine::RaycastTarget>();
    auto selectionRing = Disc("Ring", brush->transform(), kBrushRing, Look::kAccentSoft);
    selectionRing->SetActive(false);
    auto icon = LayoutKit::Element("Icon", brush->transform(), {kBrushIcon, kBrushIcon});
    auto image = icon->AddComponent<engine::Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    auto glyph =
        LayoutKit::Icon(LayoutKit::Stretched("Glyph", brush->transform()), Icons::kFormatColorFill, Look::kInk, 64);
    brush->AddComponent<engine::Button>();
    // The ring of 112 grows to about 123, slightly over its 120 cell; the row's spacing of 24
    // keeps it off the neighbouring brush.
    brush->AddComponent<Animated>()->animationAsset.push_back(GrowWhenSelected(1.1f));
    auto item = brush->AddComponent<PaletteBrushItem>();
    item->image = image;
    item->fallbackGlyph = glyph;
    item->selectionRing = selectionRing;
    return item;
}

Ref<GameObject> Row(const std::string& name, engine::Transform& parent, float top, TextAnchor alignment) {
    auto row = LayoutKit::Strip(name, parent, kSwatchRowHeight, true, top);
    auto layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->childAlignment = alignment;
    return row;
}

}  // namespace

// Needs paintController to exist already, as it is used at once, and brushFactory to be set,
// because the brush palette is filled before this method returns.
void ScreenLayout::BuildPaintingScreen(engine::Transform& canvas) {
    auto screen = LayoutKit::Stretched("Painting Screen", canvas);
    paintController->mainPanel = screen;

    auto menu = LayoutKit::Strip("Menu Bar", screen->transform(), 176, true);
    backBtn_ =
        LayoutKit::IconButton("Back", menu->transform(), Icons::kArrowBack, {0, 1}, {kMargin, -kMenuTop})->gameObject();
    hintBtn_ = LayoutKit::IconButton("Hint", menu->transform(), Icons::kLightbulb, {0, 1}, {kMargin + 128, -kMenuTop})
                   ->gameObject();
    // x is the place of the next control from the right edge, and each call to right moves it 120
    // further left: share at -48, the next at -168, then -288. Calls therefore run from the
    // outermost button inwards, and a button left out closes its own gap.
    float x = -kMargin;
    auto right = [&](const std::string& name, char32_t icon) {
        auto button = LayoutKit::IconButton(name, menu->transform(), icon, {1, 1}, {x, -kMenuTop});
        x -= kMenuStep;
        return button;
    };
    shareBtn_ = right("Share", Icons::kIosShare)->gameObject();
#ifndef __EMSCRIPTEN__
    timelapseBtn_ = right("Time-lapse", Icons::kMovie)->gameObject();
#endif
    cleanBtn_ = right("Restart", Icons::kRestartAlt)->gameObject();
    // Redo is placed before undo so that undo ends up on its left. The Button references are kept
    // as well as the objects, since UndoRedoButtons works on buttons.
    auto redo = right("Redo", Icons::kRedo);
    auto undo = right("Undo", Icons::kUndo);
    redoBtn_ = redo->gameObject();
    undoBtn_ = undo->gameObject();
    auto progress = screen->AddComponent<PageProgress>();
    progress->paintController = paintController;
    progress->bar = LayoutKit::Bar(menu->transform(), kMargin, 0);
    auto availability = screen->AddComponent<UndoRedoButtons>();
    availability->paintController = paintController;
    availability->undoButton = undo;
    availability->redoButton = redo;

    // The music switch: on means muted, and shows the crossed-out note.
    auto music = LayoutKit::RoundControl("Music", menu->transform(), Icons::kMusicNote, {1, 1}, {x, -kMenuTop});
    // The lookup relies on RoundControl naming its icon child "Icon", and the result is used
    // straight away.
    auto note = music->FindChild("Icon")->GetComponent<engine::Text>();
    auto musicOff = LayoutKit::Icon(LayoutKit::Stretched("Muted", music->transform()), Icons::kMusicOff);
    auto toggle = music->AddComponent<engine::Toggle>();
    toggle->graphic = musicOff;
    // The toggle's graphic follows the on state and this listener gives the plain note the
    // opposite one, so just one of the two shows. The note is captured by value because the
    // listener outlives this method.
    toggle->onValueChanged.AddListener([note](bool muted) { note->SetEnabled(!muted); });
    // No listener runs for this starting value, and none is needed: the plain note is still
    // enabled, which matches not muted.
    toggle->SetIsOnWithoutNotify(false);
    audioToggle_ = music;

    auto trayArea = LayoutKit::Strip("Palette Tray", screen->transform(), kTrayHeight + kTrayTuck, false, -kTrayTuck);
    auto tray = LayoutKit::Card("Tray", trayArea->transform(), Look::kDialogRadius);
    // Makes the tray itself a touch target, so touches between the items land on it.
    tray->AddComponent<engine::RaycastTarget>();
    BuildBrushesPalette(tray->transform());
    BuildColorsPalette(tray->transform());
}

void ScreenLayout::BuildBrushesPalette(engine::Transform& tray) {
    auto row = LayoutKit::Strip("Brushes", tray, kBrushRowHeight, true, kBrushRowTop);
    auto layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 24;
    layout->childAlignment = TextAnchor::MiddleCenter;
    // The controller sits on an object of its own, outside the row it shows and hides.
    auto host = GameObject::Create("Brushes Palette");
    brushesPalette = host->AddComponent<BrushesPaletteController>();
    // This Ref shares ownership with the row object while pointing at its RectTransform, so
    // holding the panel keeps the whole row alive.
    brushesPalette->mainPanel = Ref<engine::RectTransform>(row, &LayoutKit::RectOf(row));
    brushesPalette->brushFactory = brushFactory;
    brushesPalette->selectableItemTemplate = MakeBrushTemplate(templates_);
    brushesPalette->itemsContentRoot = row->transformRef();
    // Populate needs the factory, template and content root set above. The row is then hidden,
    // filled and ready to be shown.
    brushesPalette->Populate();
    brushesPalette->Hide();
}

void ScreenLayout::BuildColorsPalette(engine::Transform& tray) {
    auto panel = LayoutKit::Strip("Colours", tray, 2 * kSwatchRowHeight + kRowGap, true, kColoursTop);
    auto mainRow = Row("Main Colours", panel->transform(), 0, TextAnchor::MiddleLeft);
    auto subRow = Row("Sub Colours", panel->transform(), kSwatchRowHeight + kRowGap, TextAnchor::MiddleCenter);
    auto host = GameObject::Create("Colours Palette");
    colorsPalette = host->AddComponent<ColorsPaletteController>();
    colorsPalette->mainPanel = Ref<engine::RectTransform>(panel, &LayoutKit::RectOf(panel));
    // Main and sub swatches have separate templates because the discs and rings differ in size;
    // the cell of 135 by 112 is the same for both.
    colorsPalette->selectableItemTemplate = MakeSwatchTemplate("Swatch", kSwatchDisc, kSwatchRing, templates_);
    colorsPalette->itemsContentRoot = mainRow->transformRef();
    colorsPalette->subColorItemTemplate = MakeSwatchTemplate("Sub Swatch", kSubSwatchDisc, kSubSwatchRing, templates_);
    colorsPalette->subColorsContentRoot = subRow->transformRef();
    colorsPalette->Hide();
}

}  // namespace tessery::app
