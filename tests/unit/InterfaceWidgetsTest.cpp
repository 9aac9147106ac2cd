// Layout and pointer behaviour of the interface widgets, without drawing: grid and row placement,
// toggles and sliders driven through the touch route, listeners attached and removed.
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RaycastTarget.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIDrawList.h"
#include "tests/support/EngineTest.h"
#include "tests/support/InterfaceKit.h"

namespace tessery::testing {
namespace {

using namespace engine;

// Checks where layout groups put their children, how toggles and sliders answer a finger, and in
// what order the interface is drawn. Each test builds its elements under the fixture's canvas.
// Layout tests call `UpdateLayout` before reading rectangles, because the positions they expect
// come from that pass. Pointer tests feed `TouchInput` and then step, and compare the widget's
// state with what its listeners recorded.
class InterfaceWidgetsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = MakePixelCanvasWithInput();
    }
    // The top-left corner of an element in screen pixels.
    static Vector2 TopLeft(const Ref<GameObject>& go) { return RectOf(go).GetWorldCorners()[1].XY(); }
    Ref<GameObject> canvas;
};

// Cells are 100 by 50 with gaps of 10, so columns repeat every 110 and rows every 60. With three
// columns, child 3 opens the second row. From the upper right, child 0 takes the third column, at
// 10 + 2 * 110 = 230. From the lower left, child 0 sits in the second row at 5 + 60 and child 3
// above it: the start corner changes the filling order, while the block stays at the top of the
// grid.
TEST_F(InterfaceWidgetsTest, GridPlacesCellsFromTheStartCorner) {
    struct Case {
        GridLayoutGroup::Corner corner;
        Vector2 first, fourth;  // top-left corners of child 0 and child 3, from the grid's top-left
    };
    const Case cases[] = {{GridLayoutGroup::Corner::UpperLeft, {10, 5}, {10, 5 + 60}},
                          {GridLayoutGroup::Corner::UpperRight, {10 + 2 * 110, 5}, {10 + 2 * 110, 5 + 60}},
                          {GridLayoutGroup::Corner::LowerLeft, {10, 5 + 60}, {10, 5}}};
    for (const auto& c : cases) {
        auto grid = MakeElement("Grid", canvas->transform(), {400, 300});
        auto layout = grid->AddComponent<GridLayoutGroup>();
        layout->cellSize = {100, 50};
        layout->spacing = {10, 10};
        // The left inset is 10 and the top inset is 5, which is where the upper left cell is
        // expected.
        layout->padding = {10, 0, 5, 0};
        layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        layout->constraintCount = 3;
        layout->startCorner = c.corner;
        std::vector<Ref<GameObject>> cells;
        for (int i = 0; i < 5; ++i) cells.push_back(MakeElement("Cell", grid->transform()));
        canvas->GetComponent<Canvas>()->UpdateLayout();
        const Vector2 origin = TopLeft(grid);
        // Screen y grows upwards, while the expected offsets count down from the grid's top, hence
        // the changed sign.
        const auto offset = [&](int i) {
            Vector2 p = TopLeft(cells[size_t(i)]) - origin;
            return Vector2{p.x, -p.y};
        };
        EXPECT_EQ(offset(0), c.first);
        EXPECT_EQ(offset(3), c.fourth);
        EXPECT_EQ(RectOf(cells[0]).size(), (Vector2{100, 50}));
        // The canvas is shared by the cases, so each grid is removed before the next is built.
        Destroy(grid);
    }
}

TEST_F(InterfaceWidgetsTest, GridCentresItsBlockAndCountsColumnsThatFit) {
    auto grid = MakeElement("Grid", canvas->transform(), {340, 300});
    auto layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = {100, 100};
    layout->spacing = {10, 10};
    layout->childAlignment = TextAnchor::UpperCenter;
    for (int i = 0; i < 4; ++i) MakeElement("Cell", grid->transform());
    canvas->GetComponent<Canvas>()->UpdateLayout();
    // No column count is set, so it comes from the width: four columns would need 4 * 100 + 3 * 10
    // = 430, more than 340. The fourth cell wraps to a second row.
    EXPECT_EQ(layout->ColumnCount(), 3);
    // Three columns take 320 of 340: 10 on either side.
    EXPECT_FLOAT_EQ(TopLeft(grid->transform().children()[0]).x - TopLeft(grid).x, 10);
}

TEST_F(InterfaceWidgetsTest, RowSharesItsWidth) {
    auto row = MakeElement("Row", canvas->transform(), {320, 60});
    auto layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 10;
    // The items are made without a size; with both flags on, the row decides it. Two gaps of 10
    // leave 300 of 320, so each item is 100 wide and the full 60 high, and the third starts at 2 *
    // 110 = 220.
    layout->controlChildWidth = layout->controlChildHeight = true;
    for (int i = 0; i < 3; ++i) MakeElement("Item", row->transform());
    canvas->GetComponent<Canvas>()->UpdateLayout();
    const auto& children = row->transform().children();
    EXPECT_EQ(RectOf(children[2]).size(), (Vector2{100, 60}));
    EXPECT_FLOAT_EQ(TopLeft(children[2]).x - TopLeft(row).x, 220);
}

TEST_F(InterfaceWidgetsTest, ToggleFlipsOnTapAndListenersCanBeRemoved) {
    auto go = MakeElement("Toggle", canvas->transform(), {100, 100});
    go->AddComponent<RaycastTarget>();
    auto check = MakeElement("Check", go->transform(), {50, 50});
    auto toggle = go->AddComponent<Toggle>();
    toggle->graphic = AddPanel(check, palette::kAccent);
    // Sets a known start before the listener is added, so `seen` holds only what the taps cause.
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> seen;
    const int id = toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    const Vector2 centre = CentreOf(go);
    TapScreen(centre);
    EXPECT_TRUE(toggle->isOn());
    // The check's image is switched along with the value, so it is shown exactly when the toggle
    // is on in both states tested.
    EXPECT_TRUE(toggle->graphic->enabled());
    TapScreen(centre);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(toggle->graphic->enabled());
    // The next tap still flips the toggle, to on, but `seen` stays at two entries.
    toggle->onValueChanged.RemoveListener(id);
    TapScreen(centre);
    EXPECT_EQ(seen.size(), 2u);
    // A press that slides off before lifting is no click.
    TouchInput::Main().PressFinger(0, centre);
    Step();
    // The toggle reaches 50 from its centre, so 400 to the side is clear of it. The steps in
    // between let the press, the move and the lift be handled as separate moments.
    TouchInput::Main().MoveFinger(0, centre + Vector2{400, 0});
    Step();
    TouchInput::Main().ReleaseFinger(0, centre + Vector2{400, 0});
    Step();
    // Still on from the third tap; a click counted here would have turned it off.
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(InterfaceWidgetsTest, SliderFollowsTheDragAndStaysInRange) {
    auto go = MakeElement("Slider", canvas->transform(), {200, 40});
    // Neither the slider nor its fill is given a panel, so this is what the finger can hit.
    go->AddComponent<RaycastTarget>();
    auto fill = MakeElement("Fill", go->transform());
    auto slider = go->AddComponent<Slider>();
    slider->minValue = 10;
    slider->maxValue = 20;
    slider->fillRect = Ref<RectTransform>(fill, &RectOf(fill));
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // Corner 0 is the bottom left and corner 1 the top left, so their mean y is the middle of the
    // slider's height.
    const auto corners = RectOf(go).GetWorldCorners();
    const float y = (corners[0].y + corners[1].y) / 2, left = corners[0].x;
    TouchInput::Main().PressFinger(0, {left + 50, y});
    Step();
    // A press alone sets the value, before any move: 50 of 200 pixels is a quarter, and 10 + 0.25
    // * 10 = 12.5.
    EXPECT_FLOAT_EQ(slider->value(), 12.5f);
    // The slider reaches only 20 above its middle, so this point is outside it. The drag goes on
    // regardless, and only x counts.
    TouchInput::Main().MoveFinger(0, {left + 150, y + 30});
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 17.5f);
    // The fill is sized by its anchor, which holds the share of the range: (17.5 - 10) / 10 =
    // 0.75.
    EXPECT_FLOAT_EQ(RectOf(fill).anchorMax().x, 0.75f);
    TouchInput::Main().MoveFinger(0, {left + 900, y});
    Step();
    TouchInput::Main().ReleaseFinger(0, {left + 900, y});
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 20);
    // The far move is held at the maximum, and lifting at the same place adds no fourth event.
    EXPECT_EQ(seen, (std::vector<float>{12.5f, 17.5f, 20}));
}

// A parent is drawn before its child, the child before the parent's next sibling, and the overlay
// canvas after the whole first one. Each panel has its own colour, so the list of colours tells
// the order.
TEST_F(InterfaceWidgetsTest, DrawListFollowsTheHierarchyAndSkipsWhatIsOff) {
    auto back = MakeElement("Back", canvas->transform());
    AddPanel(back, Color{1, 0, 0});
    auto child = MakeElement("Child", back->transform());
    AddPanel(child, Color{0, 1, 0});
    auto front = MakeElement("Front", canvas->transform());
    auto frontImage = AddPanel(front, Color{0, 0, 1});
    auto overlay = MakeCanvas("Overlay", 5);
    AddPanel(MakeElement("Top", overlay->transform()), Color{1, 1, 0});
    // Builds the list anew at each call, so changes made between two calls show.
    auto order = [] {
        std::vector<Color> colors;
        for (const auto& c : UIDrawList::Build()) colors.push_back(c.color);
        return colors;
    };
    EXPECT_EQ(order(), (std::vector<Color>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}}));
    frontImage->SetEnabled(false);
    // Switching off an object takes its children along, so the green child goes too, though its
    // own image was never touched.
    back->SetActive(false);
    EXPECT_EQ(order(), (std::vector<Color>{{1, 1, 0}}));
}

}  // namespace
}  // namespace tessery::testing
