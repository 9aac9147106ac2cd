// The app's two screens on the real layout, headless, driven by taps through the input path a
// finger takes: the gallery, opening and leaving a drawing, the menu, and how the flow copes when
// opening or saving fails. Screenshots go to <temp>/tessery-screens/.
#include <filesystem>
#include <fstream>

#include "engine/graphics/Texture2D.h"
#include "tessery/brushes/BrushBase.h"
#include "tessery/controllers/AudioController.h"
#include "tessery/controllers/DialogController.h"
#include "tessery/controllers/IDrawingGeneratorController.h"
#include "tessery/controllers/ShareController.h"
#include "tessery/data/BuketBrushAsset.h"
#include "tessery/data/ColorsAsset.h"
#include "tessery/data/DrawingsDB.h"
#include "tessery/ui/LoaderController.h"
#include "tessery/ui/NoticeController.h"
#include "tests/support/ScreensTest.h"
#include "tests/support/ScreenshotFile.h"
#include "tests/support/StepUntilReal.h"
#include "tests/support/TestTextures.h"

namespace tessery::testing {
namespace {

namespace fs = std::filesystem;
using namespace engine;

// A pixel inside the innermost ring of both shipped mandalas.
constexpr int kCentre = 512;

// Adds the three channels and ignores alpha. White gives 765 and the accent colour 226 + 114 + 91
// = 431, so both count as light; only near-black ink falls under 200.
bool IsDark(Color32 c) { return c.r + c.g + c.b < 200; }

// Adds readings of the gallery and the music to the shared screen fixture. They are taken afresh
// on each call, so a test can poll them while it steps frames or compare them before and after an
// action.
class ScreenFlowTest : public ScreensTest {
protected:
    // Meant for polling with StepUntil, since a cell can be there before its thumbnail is. An
    // empty grid also gives true, so a test that relies on cells being there has to check that
    // separately.
    bool ThumbnailsLoaded() const {
        for (const auto& cell : layout.galleryController->children)
            if (!IsAlive(cell->artworkTumbnailTexture)) return false;
        return true;
    }
    // Names come in the order of the grid's children, so comparing the result checks the sorting
    // as well as the contents.
    std::vector<std::string> CellNames() const {
        std::vector<std::string> names;
        for (const auto& cell : layout.galleryController->children) names.push_back(cell->ItemData->artworkName);
        return names;
    }
    float MusicVolume() const { return layout.audioController->musicAudioSources.at(0)->volume(); }
};

// With nothing painted yet the user's own category has nothing to show, so its tab is hidden and
// the selection falls to a built-in one. The expected names come from loading the shipped database
// again, in its own order, rather than from the gallery under test.
TEST_F(ScreenFlowTest, AFirstRunLandsOnTheFirstBuiltInCategoryWithoutMyCreations) {
    auto& gallery = *layout.galleryController;
    EXPECT_FALSE(Tab(DatabaseController::userDrawingCategory)->gameObject()->activeSelf());
    EXPECT_EQ(gallery.SelectedCategory, "Mandalas");
    std::vector<std::string> mandalas;
    const auto shipped = DrawingsDB::Load();
    for (const auto& item : shipped->artworks)
        if (item->artworkName.find("Mandalas") != std::string::npos) mandalas.push_back(item->artworkName);
    // Stops the test here if the list is too short, because the next line reads its first element.
    ASSERT_GE(mandalas.size(), 2u);
    EXPECT_EQ(mandalas[0], "Mandalas-1");
    EXPECT_EQ(CellNames(), mandalas);
    // The dark pixels counted below belong to the thumbnails, so a screenshot taken before they
    // have loaded would show cells without line art.
    ASSERT_TRUE(StepUntil([&] { return ThumbnailsLoaded(); }));
    Step(2);
    auto shot = CaptureScreenshotFile("gallery");
    // The selected tab is the accent colour; the cells show their line art.
    // Beside the caption, inside the pill's rounded end.
    const auto corners = RectOf(Tab("Mandalas")->gameObject()).GetWorldCorners();
    // Corner 0 is the lower left and corner 1 the upper left, so this point lies ten pixels in
    // from the left edge at half the tab's height.
    const Vector2 tab{corners[0].x + 10, (corners[0].y + corners[1].y) / 2};
    EXPECT_EQ(Color32(shot->GetPixel(int(tab.x), int(tab.y))), Color32(226, 114, 91, 255));
    int dark = 0;
    const auto cell = RectOf(gallery.children[0]->gameObject()).GetWorldCorners();
    // Samples every second pixel both ways, about a quarter of the cell, so more than 200 hits
    // stand for roughly 800 dark pixels. IsDark adds 0 or 1 for each sample.
    for (int y = int(cell[0].y); y < int(cell[2].y); y += 2)
        for (int x = int(cell[0].x); x < int(cell[2].x); x += 2) dark += IsDark(shot->GetPixel32(x, y));
    EXPECT_GT(dark, 200);
}

// Cell sizes and paddings are in units of a layout 1080 wide, whatever the screen's pixels. Two
// cells and two paddings fill it on both screens: 2 x 500 + 2 x 40 = 1080 on the phone and 2 x 480
// + 2 x 60 = 1080 on the tablet.
TEST_F(ScreenFlowTest, TheGridFillsPhoneAndTabletScreensEdgeToEdge) {
    const struct {
        const char* name;
        int width, height;
        float dpi, cell, padding;
    } screens[] = {{"gallery-phone", 1080, 2340, 420, 500, 40}, {"gallery-tablet", 1536, 2048, 160, 480, 60}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        // Size and density are set before StartRun, so that the new run lays out its grid for this
        // screen and not for the previous one.
        Screen::SetResolution(screen.width, screen.height);
        Screen::SetDpi(screen.dpi);
        StartRun();
        const auto& grid = *layout.galleryController->gridLayout;
        EXPECT_FLOAT_EQ(grid.cellSize.x, screen.cell);
        EXPECT_EQ(grid.constraintCount, 2);
        EXPECT_FLOAT_EQ(grid.padding.left, screen.padding);
        ASSERT_TRUE(StepUntil([&] { return ThumbnailsLoaded(); }));
        Step(2);
        // The cells end one padding from either edge of the screen.
        const float scale = float(screen.width) / 1080;
        // With two columns, cells 0 and 1 are the ends of the first row: the left edge of one and
        // the right edge of the other give both margins. On the tablet the scale is 1536 / 1080 =
        // 1.42, so a padding of 60 becomes about 85 pixels.
        const auto& cells = layout.galleryController->children;
        EXPECT_NEAR(RectOf(cells[0]->gameObject()).GetWorldCorners()[0].x, screen.padding * scale, 1);
        EXPECT_NEAR(RectOf(cells[1]->gameObject()).GetWorldCorners()[2].x, float(screen.width) - screen.padding * scale,
                    1);
        CaptureScreenshotFile(screen.name);
    }
}

// Follows one drawing from the default selection through painting, undo and redo, then opens a
// second one to see that the selection outlives the first.
TEST_F(ScreenFlowTest, TheFirstDrawingOfARunTakesTheDefaultBrushAndItsFirstColour) {
    OpenCell(0);
    const auto& brush = layout.brushesPalette->CurrentSelectedItem;
    ASSERT_TRUE(brush);
    EXPECT_TRUE(brush->ItemData.isDefault);
    EXPECT_EQ(brush->ItemData.brushTemplate->name, layout.brushFactory->SelectedBrush()->name);
    ASSERT_EQ(Swatches().size(), layout.brushFactory->SelectedBrush()->brushAsset->GetAllColors().size());
    EXPECT_EQ(layout.colorsPalette->CurrentSelectedItem, Swatches().front());
    EXPECT_EQ(BrushColour(), Swatches().front()->colorDescriptor);
    // The selected swatch grows over several frames, so its scale is read only after these steps.
    Step(20);
    EXPECT_GT(RectOf(Swatches().front()->gameObject()).LocalScale().x, 1.1f) << "the selected swatch has grown";
    auto shot = CaptureScreenshotFile("painting");
    // Every menu button shows its icon, drawn from the icon font in ink.
    for (const auto& button : {hud->backBtn, hud->cleanBtn, hud->shareBtn}) {
        const auto corners = RectOf(button->gameObject()).GetWorldCorners();
        int ink = 0;
        for (int y = int(corners[0].y); y < int(corners[2].y); ++y)
            for (int x = int(corners[0].x); x < int(corners[2].x); ++x) ink += IsDark(shot->GetPixel32(x, y));
        // Here every pixel of the button is counted, not every second one as for the gallery cell,
        // because an icon has far less ink. The name tells which button failed.
        EXPECT_GT(ink, 40) << button->gameObject()->name;
    }

    // Undo and redo act only when there is something to undo or redo.
    EXPECT_FALSE(hud->undoBtn->interactable);
    EXPECT_FALSE(hud->redoBtn->interactable);
    // One stroke is all the history there is, so undoing it must empty the undo side and fill the
    // redo side, and the redo must bring the colour back.
    PaintAt(kCentre, kCentre);
    Step();
    EXPECT_TRUE(hud->undoBtn->interactable);
    Tap(hud->undoBtn);
    // The tap only starts the undo, which may need more frames to finish. White is the colour
    // layer's blank value, so the wait ends once the fill is gone.
    ASSERT_TRUE(StepUntil([&] { return Layer(kCentre, kCentre) == Color32(255, 255, 255, 255); }));
    EXPECT_TRUE(hud->redoBtn->interactable);
    EXPECT_FALSE(hud->undoBtn->interactable);
    Tap(hud->redoBtn);
    ASSERT_TRUE(StepUntil([&] { return Layer(kCentre, kCentre) != Color32(255, 255, 255, 255); }));

    // Painting, leaving and opening another drawing keeps the brush and reports it again.
    Leave();
    OpenCell(1);
    EXPECT_TRUE(layout.brushesPalette->CurrentSelectedItem->IsSelected);
    EXPECT_EQ(BrushColour(), Swatches().front()->colorDescriptor);
}

// Opens the same page in two ways: directly through OpenDrawingAsync, where the music must stay
// silent, and by its gallery cell, where it must rise.
TEST_F(ScreenFlowTest, MusicRisesOnlyForADrawingOpenedFromTheGalleryAndFadesOnLeaving) {
    auto generated = layout.databaseController->databaseFile->artworks.front();
    ASSERT_TRUE(Await(hud->OpenDrawingAsync(generated)));
    Step(60);
    EXPECT_FLOAT_EQ(MusicVolume(), 0) << "opened as the generator hands a drawing over";
    Leave();
    EXPECT_FALSE(fs::exists(dataDir() / "Mandalas-1.png")) << "left without painting: nothing written";
    OpenCell(0);
    Step(120);
    // The volume reached is kept as the yardstick, as the test fixes no level of its own: it must
    // be above zero while painting and lower than this some time after leaving.
    const float painting = MusicVolume();
    EXPECT_GT(painting, 0);
    Leave();
    Step(300);
    EXPECT_LT(MusicVolume(), painting);
}

// Stands in for the real generator: it shows no panel, counts the calls and reports success at
// once, so a test can tell that the button reached it exactly once.
struct CountingGenerator : IDrawingGeneratorController {
    int shown = 0;
    engine::Task<bool> ShowMainPanelAsync() override {
        ++shown;
        co_return true;
    }
};

TEST_F(ScreenFlowTest, TheGeneratorButtonShowsOnlyWithAGeneratorAndOpensIt) {
    // The callback changes the next run's layout as part of StartRun, and the button is checked
    // straight afterwards. Both cases need a run of their own, first without a generator and then
    // with one.
    StartRun([](app::ScreenLayout& next) { next.hudController->drawingGeneratorController = nullptr; });
    EXPECT_FALSE(hud->generateImageBtn->gameObject()->activeSelf());
    auto generator = std::make_shared<CountingGenerator>();
    StartRun([&](app::ScreenLayout& next) { next.hudController->drawingGeneratorController = generator; });
    // Unlike the check of the button's own flag above, this also needs every parent to be active,
    // without which the tap could not reach it.
    ASSERT_TRUE(hud->generateImageBtn->gameObject()->activeInHierarchy());
    Tap(hud->generateImageBtn);
    EXPECT_EQ(generator->shown, 1);
}

// The switch reads the opposite way to what its name suggests: a stored status of true means
// muted, so the toggle starts on. One tap turns it off, which must lift the mute and leave the
// music playing.
TEST_F(ScreenFlowTest, TheMusicSwitchStartsAsStoredAndStoresWhatItIsSetTo) {
    StartRun([](app::ScreenLayout& next) { next.playerPrefsController->SetMusicStatus(true); });
    OpenCell(0);
    auto& toggle = *hud->audioToggle;
    EXPECT_TRUE(toggle.isOn()) << "on means muted";
    EXPECT_TRUE(toggle.graphic->enabled()) << "the crossed-out note shows";
    Tap(hud->audioToggle);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(layout.audioController->ShouldMuteMusicSound());
    EXPECT_TRUE(layout.audioController->musicAudioSources.at(0)->isPlaying());
}

TEST_F(ScreenFlowTest, TheGridScrollsToItsLastRow) {
    // Eight pages in two columns make four rows, enough to push the last one below the screen.
    for (int i = 0; i < 8; ++i) {
        auto art = BoxArt(32, "Page-" + std::to_string(i));
        Await(layout.databaseController->SaveOriginalArtworkAsync(art));
        // The picture belongs to the test and may be destroyed only once the awaited save is done
        // with it.
        Destroy(art);
    }
    // The pages were written to disk during the previous run. A new run finds them, and because
    // the user's own category now has entries, that one is selected at the start.
    StartRun();
    ASSERT_EQ(layout.galleryController->SelectedCategory, DatabaseController::userDrawingCategory);
    ASSERT_EQ(layout.galleryController->children.size(), 8u);
    const auto last = layout.galleryController->children.back()->gameObject();
    ASSERT_LT(RectOf(last).GetWorldCorners()[0].y, 0) << "the last row starts below the screen";
    // A long drag upwards, between the columns.
    auto& input = TouchInput::Main();
    // The finger goes from 200 to 900 in 35 moves of 20 pixels, each with a frame of its own, so
    // the scroll view sees a drag and not a jump or a tap. Y grows upwards, so the content rises
    // with the finger.
    input.PressFinger(0, {270, 200});
    Step();
    for (int y = 220; y <= 900; y += 20) {
        input.MoveFinger(0, {270, float(y)});
        Step();
    }
    input.ReleaseFinger(0, {270, 900});
    // Gives the scrolling time to come to rest before the position is read.
    Step(90);
    EXPECT_GE(RectOf(last).GetWorldCorners()[0].y, 0) << "the last row has come into view";
    CaptureScreenshotFile("gallery-scrolled");
}

// Walks through three kinds of pick: a main colour with shades opens the row, a shade leaves it in
// place, and a main colour without shades removes it.
TEST_F(ScreenFlowTest, TheSubColourRowAppearsStaysAndGoesWithTheMainColour) {
    OpenCell(0);
    auto& palette = *layout.colorsPalette;
    const float mainWidth = RectOf(Swatches()[0]->gameObject()).size().x;
    EXPECT_FLOAT_EQ(mainWidth, 1080.f / float(Swatches().size()));
    const auto shaded = Swatches()[2]->colorDescriptor;
    ASSERT_TRUE(shaded->hasSubColors);
    Tap(Swatches()[2]);
    ASSERT_EQ(palette.subColorsChildren.size(), shaded->subColors.size());
    for (const auto& sub : palette.subColorsChildren) EXPECT_FLOAT_EQ(RectOf(sub->gameObject()).size().x, mainWidth);

    // A copy, not a reference: the comparison after the tap must see the old items. As it compares
    // pointers, a row rebuilt with the same colours would fail too.
    const auto row = palette.subColorsChildren;
    Tap(row[3]);
    EXPECT_EQ(palette.subColorsChildren, row) << "a sub-colour keeps the row";
    EXPECT_EQ(BrushColour(), shaded->subColors[3]);
    EXPECT_FALSE(Swatches()[2]->IsSelected);

    // The flag is cleared on the colour itself before the tap, so that the palette finds no shades
    // when it handles the selection.
    Swatches()[5]->colorDescriptor->hasSubColors = false;
    Tap(Swatches()[5]);
    EXPECT_TRUE(palette.subColorsChildren.empty()) << "a colour without shades takes the row away";
    EXPECT_EQ(BrushColour(), Swatches()[5]->colorDescriptor);
}

// Number keys count from one and swatches from zero, so key 4 selects index 3. The shortcut must
// have the full effect of a tap: selection, brush colour and remembered colour.
TEST_F(ScreenFlowTest, ANumberKeySelectsItsSwatchInThePalette) {
    OpenCell(0);
    TouchInput::Main().PressShortcut(TouchInput::NumberKey(4));
    Step(2);
    EXPECT_EQ(layout.colorsPalette->CurrentSelectedItem, Swatches()[3]);
    EXPECT_TRUE(Swatches()[3]->IsSelected);
    EXPECT_FALSE(Swatches()[0]->IsSelected);
    EXPECT_EQ(BrushColour(), Swatches()[3]->colorDescriptor);
    EXPECT_EQ(hud->lastSelectedColors.begin()->second, Swatches()[3]->colorDescriptor) << "remembered as a tap is";
}

// The tray is 1080 units wide, so eight swatches get 1080 / 8 = 135 each.
TEST_F(ScreenFlowTest, EightMainColoursShareTheTrayInEqualWidths) {
    OpenCell(0);
    auto eight = std::make_shared<ColorsAsset>();
    for (int i = 0; i < 8; ++i) {
        auto colour = std::make_shared<ColorDescriptor>();
        colour->isColor = true;
        // Red runs from 0 to 7 x 30 = 210, which fits a byte and keeps all eight colours distinct.
        colour->color = Color32(uint8_t(30 * i), 90, 160, 255);
        eight->colors.push_back(colour);
    }
    auto brush = layout.colorsPalette->CurrentBrush();
    // The catalogue is replaced on the brush's asset first, because the palette is then filled
    // again from that brush.
    brush->brushAsset->colorsAsset = eight;
    layout.colorsPalette->PopulatePalette(brush, true);
    ASSERT_EQ(Swatches().size(), 8u);
    for (const auto& swatch : Swatches()) EXPECT_FLOAT_EQ(RectOf(swatch->gameObject()).size().x, 135.f);
}

// A brush of the bucket's kind under another name, painting from `colours`.
BrushDescriptor BucketNamed(const BrushDescriptor& bucket, const std::string& name, Ref<ColorsAsset> colours) {
    auto original = bucket.brushTemplate->GetComponent<BrushBase>();
    // Copies the asset, so that giving the new brush its own catalogue leaves the original
    // bucket's untouched. The brush passed in must have a BuketBrushAsset: with another kind the
    // cast gives null, which is dereferenced here.
    auto asset = std::make_shared<BuketBrushAsset>(*std::dynamic_pointer_cast<BuketBrushAsset>(original->brushAsset));
    asset->colorsAsset = std::move(colours);
    auto brush = std::static_pointer_cast<BrushBase>(original->Clone());
    brush->brushAsset = asset;
    auto brushTemplate = GameObject::CreateTemplate(name);
    brushTemplate->Attach(brush);
    // Not marked as default, so the bucket it was made from remains the one a run starts with.
    return {.isDefault = false, .brushIcon = nullptr, .brushTemplate = brushTemplate};
}

// Colours are remembered by catalogue, not by brush. Twin shares the default bucket's catalogue
// and so its pick, while Pastel has another and keeps a pick of its own; switching between the
// three shows both rules.
TEST_F(ScreenFlowTest, EachColourCatalogueKeepsItsLastColourAcrossBrushChanges) {
    auto& descriptors = layout.brushFactory->availableBrushes->brushesDescriptors;
    // The default bucket alone, then two more beside it.
    for (size_t i = 1; i < descriptors.size(); ++i) engine::Destroy(descriptors[i].brushTemplate);
    descriptors.resize(1);
    const auto basic = descriptors.front().brushTemplate->GetComponent<BrushBase>()->brushAsset->colorsAsset;
    // BucketNamed finishes its result before push_back can move the vector's storage, so passing a
    // reference to the first element works even when the vector grows.
    descriptors.push_back(BucketNamed(descriptors.front(), "Twin", basic));
    descriptors.push_back(BucketNamed(descriptors.front(), "Pastel", ColorsAsset::Load("data/colors/Pastel.json")));
    // The items built from the earlier brush list have to go before Populate adds those for the
    // new one; the count of three below depends on it.
    DestroyChildren(*layout.brushesPalette->itemsContentRoot);
    layout.brushesPalette->Populate();
    const auto brushes = layout.brushesPalette->children;
    ASSERT_EQ(brushes.size(), 3u);
    OpenCell(0);

    Tap(Swatches()[3]);
    const auto basicPick = Swatches()[3]->colorDescriptor;
    // Keeps the swatch objects themselves. Equality after a brush change means the row was left
    // alone, inequality that it was built anew.
    const auto basicSwatches = Swatches();
    Tap(brushes[1], 4);  // the twin shares the catalogue: the swatches stay
    EXPECT_EQ(Swatches(), basicSwatches);
    EXPECT_EQ(BrushColour(), basicPick);
    EXPECT_EQ(layout.brushFactory->SelectedBrush()->name, "Twin");

    Tap(brushes[2], 4);  // another catalogue: rebuilt, its first colour
    ASSERT_NE(Swatches(), basicSwatches);
    EXPECT_EQ(BrushColour(), Swatches().front()->colorDescriptor);
    Tap(Swatches()[5]);
    const auto pastelPick = Swatches()[5]->colorDescriptor;

    Tap(brushes[0], 4);
    EXPECT_EQ(BrushColour(), basicPick) << "back to the first catalogue, its last colour";
    Tap(brushes[2], 4);
    EXPECT_EQ(BrushColour(), pastelPick);

    // A sub-colour picked last is remembered but not in the main row: the first colour then.
    Tap(Swatches()[0]);
    // Picks a shade as Pastel's last colour. The detour over the default brush then forces the row
    // to be rebuilt, which is when the remembered colour is looked up among the main swatches.
    Tap(layout.colorsPalette->subColorsChildren.at(1));
    Tap(brushes[0], 4);
    Tap(brushes[2], 4);
    EXPECT_EQ(BrushColour(), Swatches().front()->colorDescriptor);

    // Tapping the selected brush does nothing.
    const auto before = layout.colorsPalette->CurrentSelectedItem;
    Tap(Swatches()[4]);
    Tap(brushes[2], 4);
    EXPECT_EQ(layout.colorsPalette->CurrentSelectedItem, Swatches()[4]);
    // Shows that the tap on swatch 4 had really moved the selection, so the check above proves
    // that tapping the brush again did not reset it.
    EXPECT_NE(before, Swatches()[4]);

    // The next drawing of the run opens with the brush and colour left.
    const auto lastPick = Swatches()[4]->colorDescriptor;
    Leave();
    OpenCell(1);
    EXPECT_EQ(layout.brushFactory->SelectedBrush()->name, "Pastel");
    EXPECT_EQ(layout.brushesPalette->CurrentSelectedItem, brushes[2]);
    EXPECT_EQ(BrushColour(), lastPick);
}

// Paints and leaves two pages in turn, then checks what the gallery makes of the saved files:
// thumbnail, tab, order and progress.
TEST_F(ScreenFlowTest, LeavingShowsTheNewThumbnailAndMyCreationsListsNewestFirst) {
    OpenCell(0);
    PaintAt(kCentre, kCentre);
    const Color32 painted = Layer(kCentre, kCentre);
    Leave();
    EXPECT_FALSE(hud->IsPainting());
    EXPECT_TRUE(Tab(DatabaseController::userDrawingCategory)->gameObject()->activeSelf());
    EXPECT_EQ(layout.galleryController->SelectedCategory, "Mandalas") << "back to the category left";
    ASSERT_TRUE(StepUntil([&] { return ThumbnailsLoaded(); }));
    const auto& thumbnail = layout.galleryController->children[0]->artworkTumbnailTexture;
    // The thumbnail need not be as large as the page, so its own middle is compared with the
    // page's centre.
    EXPECT_EQ(thumbnail->GetPixel32(thumbnail->width() / 2, thumbnail->height() / 2), painted);

    OpenCell(1);
    PaintAt(kCentre, kCentre);
    Leave();
    // The first one was changed an hour before.
    fs::last_write_time(dataDir() / "Mandalas-1.png", fs::file_time_type::clock::now() - std::chrono::hours(1));
    Tap(Tab(DatabaseController::userDrawingCategory));
    EXPECT_EQ(CellNames(), (std::vector<std::string>{"Mandalas-2", "Mandalas-1"}));
    ASSERT_TRUE(StepUntil([&] { return ThumbnailsLoaded(); }));
    // Each card shows how much of its page is coloured, as the save measured it.
    for (const auto& cell : layout.galleryController->children) {
        ASSERT_TRUE(cell->progressBar);
        EXPECT_GT(cell->progressBar->share(), 0.f);
        EXPECT_FLOAT_EQ(cell->progressBar->share(), cell->ItemData->savedProgress);
        EXPECT_TRUE(cell->progressBar->gameObject()->activeSelf());
    }
    Step(2);
    CaptureScreenshotFile("gallery-my-creations");
}

TEST_F(ScreenFlowTest, RestartAsksFirstAndOnlyTheConfirmingButtonClears) {
    OpenCell(0);
    PaintAt(kCentre, kCentre);
    const Color32 painted = Layer(kCentre, kCentre);
    auto& dialog = *layout.clearDialogController;
    // The order of the dialog's buttons matters here: index 0 confirms and index 1 cancels.
    const auto confirm = dialog.buttons.at(0), cancel = dialog.buttons.at(1);

    Tap(hud->cleanBtn);
    ASSERT_TRUE(dialog.mainPanel->activeSelf());
    // The first request is still waiting for an answer, so the second must return at once and not
    // open or answer the dialog itself.
    EXPECT_TRUE(hud->RestartAsync().IsDone()) << "a second restart while the dialog is open is ignored";
    Step(15);
    CaptureScreenshotFile("restart-dialog");
    Tap(cancel);
    EXPECT_FALSE(dialog.mainPanel->activeSelf());
    EXPECT_FALSE(hud->isAwaitingCleanDialog);
    EXPECT_EQ(Layer(kCentre, kCentre), painted);
    EXPECT_EQ(paint->strokesToUndo()->size(), 1u);

    Tap(hud->cleanBtn);
    ASSERT_TRUE(dialog.mainPanel->activeSelf());
    Tap(confirm);
    // The flag stays up until the restart has run its course, so waiting for it to drop keeps the
    // checks below from reading a half-cleared painting.
    ASSERT_TRUE(StepUntil([&] { return !hud->isAwaitingCleanDialog; }));
    EXPECT_EQ(Layer(kCentre, kCentre), Color32(255, 255, 255, 255));
    EXPECT_TRUE(paint->strokesToUndo()->empty());
    EXPECT_FALSE(fs::exists(dataDir() / "Mandalas-1.png"));
}

TEST_F(ScreenFlowTest, TheRatingPromptIsAskedForAtMostOncePerRun) {
    for (int i = 0; i < 2; ++i) {
        OpenCell(0);
        Leave();
    }
    // Two drawings were left in this run, yet only the first may prompt.
    EXPECT_EQ(ratingPrompts, 1);

    StartRun([](app::ScreenLayout& next) { next.playerPrefsController->SetWasRatedBefore(true); });
    OpenCell(0);
    Leave();
    // The count was 1 before, so zero also relies on StartRun beginning it anew.
    EXPECT_EQ(ratingPrompts, 0) << "a user who has rated is not asked";
}

TEST_F(ScreenFlowTest, ASecondOpenOrLeaveWhileOneRunsIsIgnored) {
    const auto& artworks = layout.databaseController->databaseFile->artworks;
    // Deliberately not awaited: the call runs up to its first wait and returns, which leaves the
    // opening under way for the second call to run into.
    auto first = hud->OpenDrawingAsync(artworks[0]);
    EXPECT_TRUE(layout.loaderController->mainPanel->activeSelf()) << "the loader covers the screen while opening";
    auto second = hud->OpenDrawingAsync(artworks[1]);
    EXPECT_TRUE(second.IsDone());
    EXPECT_FALSE(second.Result());
    EXPECT_TRUE(Await(first));
    EXPECT_EQ(paint->currentDrawingItem(), artworks[0]);
    EXPECT_FALSE(layout.loaderController->mainPanel->activeSelf());

    int done = 0;
    // Counts how often leaving is announced. Two calls to go back must give a single announcement,
    // because the second is turned away with false.
    hud->onDrawingDone.AddListener([&] { ++done; });
    PaintAt(kCentre, kCentre);
    auto leaving = hud->GetBackFromPaintPanelAsync();
    auto again = hud->GetBackFromPaintPanelAsync();
    EXPECT_TRUE(again.IsDone());
    EXPECT_FALSE(again.Result());
    EXPECT_TRUE(Await(leaving));
    EXPECT_EQ(done, 1);
}

TEST_F(ScreenFlowTest, APageThatDoesNotOpenSaysSoAndLeavesTheGalleryUsable) {
    auto art = BoxArt(64, "Broken");
    auto item = Await(layout.databaseController->SaveOriginalArtworkAsync(art));
    Destroy(art);
    const std::string garbage = "not a picture";
    // The temporary stream truncates the saved page, writes the text and closes at the end of this
    // statement, so the damaged file is complete on disk before the drawing is opened.
    std::ofstream(dataDir() / item->DownloadedOriginalArtworkFullFileName(), std::ios::binary) << garbage;

    EXPECT_FALSE(Await(hud->OpenDrawingAsync(item)));
    EXPECT_FALSE(layout.loaderController->mainPanel->activeSelf());
    EXPECT_TRUE(hud->mainPanel->activeSelf());
    EXPECT_FALSE(hud->IsPainting());
    EXPECT_TRUE(layout.noticeController->IsShowing());
    EXPECT_NE(layout.noticeController->LastMessage().find("Couldn't open"), std::string::npos);
    OpenCell(0);
}

TEST_F(ScreenFlowTest, ASaveThatFailsKeepsThePaintingOpenAndTheNextBackTriesAgain) {
    OpenCell(0);
    PaintAt(kCentre, kCentre);
    const Color32 painted = Layer(kCentre, kCentre);
    // A folder where the painting goes: the file cannot be replaced.
    fs::create_directory(dataDir() / "Mandalas-1.png");
    Leave();
    EXPECT_TRUE(hud->IsPainting());
    EXPECT_TRUE(paint->mainPanel->activeSelf());
    EXPECT_EQ(Layer(kCentre, kCentre), painted);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // message begins with these words; the reason for the failure may follow.
    EXPECT_EQ(layout.noticeController->LastMessage().rfind("Couldn't save your colours: ", 0), 0u);
    EXPECT_NE(layout.noticeController->LastMessage().find("Your painting stays open."), std::string::npos);
    CaptureScreenshotFile("save-failed");

    // Removes the empty folder that blocked the save, so the second attempt can succeed with the
    // same painting still open.
    fs::remove(dataDir() / "Mandalas-1.png");
    Leave();
    EXPECT_FALSE(hud->IsPainting());
    // Asks for a regular file, as mere existence would also be true of the folder put there
    // earlier.
    EXPECT_TRUE(fs::is_regular_file(dataDir() / "Mandalas-1.png"));
}

TEST_F(ScreenFlowTest, ShareWritesTheFinishedPictureToThePicturesFolderAndSaysWhere) {
    OpenCell(0);
    PaintAt(kCentre, kCentre);
    const Color32 painted = Layer(kCentre, kCentre);
    Tap(hud->shareBtn);
    const auto file = dataDir() / "Pictures" / "Tessery" / "Mandalas-1.jpg";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(layout.noticeController->LastMessage(), "Saved to Pictures/Tessery/Mandalas-1.jpg");
    EXPECT_TRUE(layout.noticeController->IsShowing());
    CaptureScreenshotFile("share-notice");
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> jpeg{std::istreambuf_iterator<char>(in), {}};
    // The size is only a placeholder: loading the picture replaces it, as the width of 1024 below
    // confirms.
    auto picture = Texture2D::Create(1, 1);
    ASSERT_TRUE(picture->LoadImage(jpeg));
    EXPECT_EQ(picture->width(), 1024);
    const Color32 shared = picture->GetPixel32(kCentre, kCentre);
    // JPEG is lossy, so each channel may differ a little from the painted colour; up to 6 steps
    // are allowed.
    EXPECT_NEAR(shared.r, painted.r, 6);
    EXPECT_NEAR(shared.g, painted.g, 6);
    EXPECT_NEAR(shared.b, painted.b, 6);

    Tap(hud->shareBtn);
    EXPECT_TRUE(fs::exists(dataDir() / "Pictures" / "Tessery" / "Mandalas-1 2.jpg")) << "an earlier share is kept";
}

TEST_F(ScreenFlowTest, TheTimeLapseButtonWritesThePagesTimeLapseBesideTheSharedPictures) {
    layout.shareController->timelapseProgram = TESSERY_APP;
    OpenCell(0);
    PaintAt(kCentre, kCentre);
    Tap(hud->timelapseBtn);
    EXPECT_EQ(layout.noticeController->LastMessage(), "Making the time-lapse…");
    // Waits by the clock, up to 60 seconds, because the separate program takes real time and not a
    // number of frames. Any new message ends the wait, so a failure shows its own text in the next
    // check.
    ASSERT_TRUE(StepUntilReal([&] { return layout.noticeController->LastMessage() != "Making the time-lapse…"; },
                              std::chrono::seconds(60)));
    EXPECT_EQ(layout.noticeController->LastMessage(), "Saved to Pictures/Tessery/Mandalas-1.webp");
    std::ifstream in(dataDir() / "Pictures" / "Tessery" / "Mandalas-1.webp", std::ios::binary);
    // A WebP file opens with a 12-byte RIFF header: "RIFF", four bytes of size, then "WEBP". The
    // buffer starts as zeros, so a missing or shorter file fails the comparisons.
    std::string header(12, '\0');
    in.read(header.data(), 12);
    EXPECT_EQ(header.substr(0, 4), "RIFF");
    EXPECT_EQ(header.substr(8, 4), "WEBP");
}

}  // namespace
}  // namespace tessery::testing
