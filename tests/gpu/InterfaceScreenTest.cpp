// The interface drawn headless: a sample screen of the app's kind (a gallery grid of cards, a row
// of toggles, a slider, text and a modal dialog), written as a PNG for people to look at and
// checked where the look is plain to test: card faces, text ink, the dialog's dimming.
#include "engine/graphics/Screen.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RaycastTarget.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/support/GpuTest.h"
#include "tests/support/InterfaceKit.h"
#include "tests/support/ScreenshotFile.h"

namespace tessery::testing {
namespace {

using namespace engine;

// Takes pixel coordinates with row 0 at the bottom, so the top of the 960-pixel screen is near y =
// 959. Fractions are cut off, not rounded.
Color At(const Ref<Texture2D>& picture, Vector2 screen) { return picture->GetPixel(int(screen.x), int(screen.y)); }

// Sums the differences of red, green and blue and ignores alpha. For channels between 0 and 1 it
// runs from 0 to 3; colours 0.1 apart in each channel are 0.3 apart here.
float Distance(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// A pill switch: track, knob, and a caption to its right.
Ref<Toggle> MakeSwitch(Transform& row, const std::string& caption, bool on) {
    auto item = MakeElement(caption, row, {300, 96});
    auto track = MakeElement("Track", item->transform(), {112, 64});
    RectOf(track).SetAnchors({0, 0.5f}, {0, 0.5f});
    // The track hangs from the middle of the item's left edge. 56 is half its width of 112, which
    // puts its left end flush with the item.
    RectOf(track).SetAnchoredPosition({56, 0});
    AddPanel(track, palette::kAccentSoft, 32);
    // A knob 48 wide and 24 off centre ends 48 from the middle of a track that reaches 56, so 8
    // units of track stay visible around it. The other knob mirrors this at +24.
    auto offKnob = MakeElement("Off Knob", track->transform(), {48, 48}, {-24, 0});
    AddPanel(offKnob, palette::kCard, 24);
    // Made after the off knob and stretched over the track, so while it is active it covers that
    // knob; hiding it uncovers the off state. One SetActive call is therefore enough to switch the
    // whole look.
    auto onTrack = MakeElement("On", track->transform());
    Stretch(onTrack);
    auto onImage = AddPanel(onTrack, palette::kAccent, 32);
    auto knob = MakeElement("Knob", onTrack->transform(), {48, 48}, {24, 0});
    AddPanel(knob, palette::kCard, 24);
    auto label = MakeElement("Caption", item->transform(), {170, 96}, {65, 0});
    AddLabel(label, caption, 38, palette::kInk);
    auto toggle = item->AddComponent<Toggle>();
    item->AddComponent<RaycastTarget>();
    toggle->graphic = onImage;
    // Sets the starting state without raising a change notification. The visible branch is then
    // set by hand below, so the picture agrees with `on` from the first frame.
    toggle->SetIsOnWithoutNotify(on);
    // The "on" branch carries its own knob; it shows with the on-track.
    onTrack->SetActive(on);
    return toggle;
}

class InterfaceScreenTest : public GpuTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, then the size is fixed. The pixel positions checked in
        // the test are written for 540 by 960 and must change with it.
        GpuTest::SetUp();
        Screen::SetResolution(540, 960);
    }
};

TEST_F(InterfaceScreenTest, SampleScreenLooksLikeTheApp) {
    // Within a canvas the elements made later are drawn over earlier ones, so the background has
    // to come first.
    auto canvas = MakeCanvas();
    auto background = MakeElement("Background", canvas->transform());
    Stretch(background);
    AddPanel(background, palette::kBackground);

    auto title = MakeElement("Title", canvas->transform(), {960, 90});
    RectOf(title).SetAnchors({0.5f, 1}, {0.5f, 1});
    // Anchored to the top edge, so a negative y goes down. The ink check at the end of the test
    // scans the row 130 units below the top and must follow if the title moves.
    RectOf(title).SetAnchoredPosition({0, -130});
    AddLabel(title, "Gallery", 72, palette::kInk, TextAnchor::MiddleLeft, FontStyle::Bold);
    auto subtitle = MakeElement("Subtitle", canvas->transform(), {960, 60});
    RectOf(subtitle).SetAnchors({0.5f, 1}, {0.5f, 1});
    RectOf(subtitle).SetAnchoredPosition({0, -210});
    AddLabel(subtitle, "Pick a page and make it yours", 40, palette::kMuted);

    // The width is the sum of the layout's parts: two cells of 460, one gap of 40 and 20 of
    // padding on each side make 1000.
    auto grid = MakeElement("Grid", canvas->transform(), {1000, 980});
    RectOf(grid).SetAnchors({0.5f, 1}, {0.5f, 1});
    RectOf(grid).SetAnchoredPosition({0, -750});
    auto layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = {460, 460};
    layout->spacing = {40, 40};
    layout->padding = {20, 20, 20, 20};
    layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 2;
    layout->childAlignment = TextAnchor::UpperCenter;
    const struct {
        const char* name;
        Color swatch;
    } pages[] = {{"Mandalas", {0.99f, 0.80f, 0.78f}},
                 {"Flowers", {0.78f, 0.91f, 0.84f}},
                 {"Patterns", {0.80f, 0.85f, 0.99f}},
                 {"Animals", {1.0f, 0.91f, 0.74f}}};
    for (const auto& page : pages) {
        auto card = MakeCard(page.name, grid->transform());
        auto art = MakeElement("Art", card->transform(), {412, 330});
        RectOf(art).SetAnchors({0.5f, 1}, {0.5f, 1});
        // The art is 330 high, so a centre 189 below the card's top leaves a margin of 24 above
        // it. That equals the side margins, since 460 less 412 is 48.
        RectOf(art).SetAnchoredPosition({0, -189});
        AddPanel(art, page.swatch, 28);
        auto circle = MakeElement("Motif", art->transform(), {150, 150});
        // A corner radius of half the side, 75 of 150, turns the square panel into a circle. The
        // knobs, the slider's dot and the pill-shaped buttons use the same rule.
        AddPanel(circle, Color{1, 1, 1, 0.55f}, 75);
        auto caption = MakeElement("Caption", card->transform(), {412, 90});
        RectOf(caption).SetAnchors({0.5f, 0}, {0.5f, 0});
        RectOf(caption).SetAnchoredPosition({0, 58});
        AddLabel(caption, page.name, 42, palette::kInk, TextAnchor::MiddleLeft, FontStyle::Bold);
    }

    auto settings = MakeCard("Settings", canvas->transform(), 44);
    RectOf(settings).SetAnchors({0.5f, 0}, {0.5f, 0});
    RectOf(settings).SetSizeDelta({960, 420});
    RectOf(settings).SetAnchoredPosition({0, 330});
    auto row = MakeElement("Toggles", settings->transform(), {880, 110});
    RectOf(row).SetAnchoredPosition({0, 110});
    auto rowLayout = row->AddComponent<HorizontalLayoutGroup>();
    rowLayout->spacing = 0;
    // The switches are 300 wide as made, 900 together in a row of 880, so their widths are left to
    // the layout.
    rowLayout->controlChildWidth = true;
    rowLayout->childAlignment = TextAnchor::MiddleLeft;
    MakeSwitch(row->transform(), "Music", true);
    MakeSwitch(row->transform(), "Sounds", false);
    MakeSwitch(row->transform(), "Hints", true);

    auto sliderLabel = MakeElement("Brush Size", settings->transform(), {880, 60}, {0, -10});
    AddLabel(sliderLabel, "Brush size", 38, palette::kInk);
    // Shares the slider label's rectangle; the right alignment keeps the two texts at opposite
    // ends of one line.
    auto percent = MakeElement("Percent", settings->transform(), {880, 60}, {0, -10});
    AddLabel(percent, "60%", 38, palette::kAccent, TextAnchor::MiddleRight, FontStyle::Bold);
    auto sliderGo = MakeElement("Slider", settings->transform(), {880, 64}, {0, -110});
    sliderGo->AddComponent<RaycastTarget>();
    auto track = MakeElement("Track", sliderGo->transform(), {0, 16});
    // With the anchors spread from the left edge to the right, the width of 0 means no difference
    // from the parent, so the track is as wide as the slider, 880.
    RectOf(track).SetAnchors({0, 0.5f}, {1, 0.5f});
    AddPanel(track, palette::kAccentSoft, 8);
    auto fill = MakeElement("Fill", track->transform(), {0, 0});
    AddPanel(fill, palette::kAccent, 8);
    auto handle = MakeElement("Handle", track->transform(), {56, 56});
    auto handleShadow = MakeElement("Shadow", handle->transform());
    // The negative inset makes the shadow 4 units larger on each side, 64 across for a handle of
    // 56, which is why its radius is 32 and not 28. It is made before the knob so that it lies
    // beneath it.
    Stretch(handleShadow, -4);
    RectOf(handleShadow).SetAnchoredPosition({0, -3});
    AddPanel(handleShadow, palette::kShadow, 32)->softness = 10;
    auto knob = MakeElement("Knob", handle->transform());
    Stretch(knob);
    AddPanel(knob, palette::kCard, 28);
    auto dot = MakeElement("Dot", handle->transform(), {24, 24});
    AddPanel(dot, palette::kAccent, 12);
    auto slider = sliderGo->AddComponent<Slider>();
    // Points at the RectTransform while sharing ownership with its GameObject, so the reference
    // keeps the whole object alive and needs no control block of its own.
    slider->fillRect = Ref<RectTransform>(fill, &RectOf(fill));
    slider->handleRect = Ref<RectTransform>(handle, &RectOf(handle));
    // Set after both rectangles are assigned, so the slider already has its fill and handle when
    // it takes the value. The "60%" label is fixed text and has to be kept in step by hand.
    slider->SetValue(0.6f);

    // The dialog on its own canvas above the screen.
    auto dialogCanvas = MakeCanvas("Dialogs", 10);
    auto dim = MakeElement("Block", dialogCanvas->transform());
    Stretch(dim);
    // At an alpha of 0.45 a bit more than half of what lies behind remains: white would end up
    // near (0.60, 0.59, 0.62).
    AddPanel(dim, Color{0.10f, 0.08f, 0.16f, 0.45f});
    auto dialog = MakeCard("Dialog", dialogCanvas->transform(), 48);
    // Centred on the screen, the card reaches 420 units sideways and 260 up and down. The corner
    // check below samples at 419 and 259, one unit inside that box, where the radius of 48 has cut
    // the card away.
    RectOf(dialog).SetSizeDelta({840, 520});
    auto dialogTitle = MakeElement("Title", dialog->transform(), {720, 80}, {0, 160});
    AddLabel(dialogTitle, "Start over?", 56, palette::kInk, TextAnchor::MiddleCenter, FontStyle::Bold);
    auto message = MakeElement("Message", dialog->transform(), {700, 130}, {0, 50});
    // The escapes are the UTF-8 bytes of a curly apostrophe. A hex escape runs on through any hex
    // digit that follows, so it ends correctly here because the next letter is t; before a letter
    // from a to f the literal would have to be split.
    AddLabel(message, "Your colours on this page will be cleared. This can\xE2\x80\x99t be undone.", 38,
             palette::kMuted, TextAnchor::MiddleCenter);
    // The buttons are 330 wide and 185 off centre, which leaves a gap of 40 between them. The
    // colour check samples 150 units right of the second one's centre, just short of its end at
    // 165, so a narrower button or a longer caption would upset it.
    const struct {
        const char* caption;
        Color face, ink;
        float x;
    } buttons[] = {{"Cancel", palette::kAccentSoft, palette::kAccent, -185},
                   {"Restart", palette::kAccent, palette::kCard, 185}};
    for (const auto& b : buttons) {
        auto button = MakeElement(b.caption, dialog->transform(), {330, 112}, {b.x, -150});
        AddPanel(button, b.face, 56);
        auto caption = MakeElement("Caption", button->transform());
        Stretch(caption);
        AddLabel(caption, b.caption, 42, b.ink, TextAnchor::MiddleCenter, FontStyle::Bold);
    }

    auto picture = CaptureScreenshotFile("sample-screen");
    ASSERT_EQ(picture->width(), 540);
    // Converts canvas units to pixels for the checks, measured from the screen's centre at (270,
    // 480). With a factor of 0.5, 200 units up is y = 580: on the dialog's face, at the upper edge
    // of the title's box and clear of its letters.
    const float scale = canvas->GetComponent<Canvas>()->ScaleFactor();
    // The dialog's face is the card colour, undimmed; the screen around it is dimmed.
    EXPECT_LT(Distance(At(picture, {270, 480 + 200 * scale}), palette::kCard), 0.05f);
    // A point 20 pixels in from the left and top edges, outside the dialog, so the dimming layer
    // covers it.
    EXPECT_GT(Distance(At(picture, {20, 940}), palette::kBackground), 0.3f);
    // The restart button is the accent colour at its corner-free middle, away from the caption.
    EXPECT_LT(Distance(At(picture, {270 + 185 * scale + 150 * scale, 480 - 150 * scale}), palette::kAccent), 0.05f);
    // Rounded corners: the dialog card's very corner is not card-white.
    EXPECT_GT(Distance(At(picture, {270 - 419 * scale, 480 + 259 * scale}), palette::kCard), 0.2f);
    // The title has ink: some pixel of its row is much darker than the background.
    bool inked = false;
    // Walks along the middle of the title's line and stops at the first dark pixel, so the exact
    // letter shapes do not matter. The title lies under the dimming layer too, so its ink is not
    // pure kInk, and the limit of 0.5 leaves room for that.
    for (int x = 40; x < 300 && !inked; ++x)
        inked = Distance(At(picture, {float(x), 960 - 130 * scale}), palette::kInk) < 0.5f;
    EXPECT_TRUE(inked);
}

}  // namespace
}  // namespace tessery::testing
