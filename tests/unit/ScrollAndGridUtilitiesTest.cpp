// Scroll views under the touch route (drag, fling, edges) and the interface utilities that read
// grids and scroll views.
#include "engine/graphics/Screen.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RaycastTarget.h"
#include "engine/ui/ScrollRect.h"
#include "tessery/other/Utilities.h"
#include "tests/support/EngineTest.h"
#include "tests/support/InterfaceKit.h"

namespace tessery::testing {
namespace {

using namespace engine;

// Puts a list 1400 units high behind a view 400 units high, which leaves 1000 units of travel, and
// moves it by touch and by the utilities. Touches go in through TouchInput and are played out by
// Step, while the utilities act on the same scroll rect directly. Both show in the content's
// anchored y, which SetUp ties to the top edge, so 0 is the top of the list and 1000 its bottom.
class ScrollAndGridUtilitiesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = MakePixelCanvasWithInput();
        auto view = MakeElement("View", canvas->transform(), {400, 400});
        view->AddComponent<RaycastTarget>();
        auto content = MakeElement("Content", view->transform(), {400, 1400});
        // Top edges together: the list starts at its top.
        RectOf(content).SetAnchors({0.5f, 1}, {0.5f, 1});
        RectOf(content).SetPivot({0.5f, 1});
        RectOf(content).SetAnchoredPosition({});
        grid = content->AddComponent<GridLayoutGroup>();
        grid->cellSize = {180, 180};
        grid->spacing = {20, 20};
        grid->padding = {10, 10, 10, 10};
        // Two columns fill the width, 10 + 180 + 20 + 180 + 10 = 400, so 14 cells make 7 rows, and
        // 10 + 7 * 180 + 6 * 20 + 10 = 1400 is the height given to the content.
        for (int i = 0; i < 14; ++i) MakeElement("Cell", content->transform());
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = Ref<RectTransform>(content, &RectOf(content));
        // Laid out last, once cells and scroll rect are in place, because some tests read
        // positions without running a frame.
        canvas->GetComponent<Canvas>()->UpdateLayout();
    }
    float ContentY() const { return scroll->content->anchoredPosition().y; }
    Ref<GameObject> canvas;
    Ref<GridLayoutGroup> grid;
    Ref<ScrollRect> scroll;
};

TEST_F(ScrollAndGridUtilitiesTest, DragScrollsThenFlingGlidesAndStopsAtTheEnd) {
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1);
    const Vector2 centre{270, 480};
    TouchInput::Main().PressFinger(0, centre);
    Step();
    for (int i = 1; i <= 5; ++i) {
        // Counted from the press point, not from the last move, so the fifth position is 150 away
        // and the content must have followed one for one.
        TouchInput::Main().MoveFinger(0, centre + Vector2{0, 30.f * float(i)});
        Step();
    }
    EXPECT_FLOAT_EQ(ContentY(), 150);
    TouchInput::Main().ReleaseFinger(0, centre + Vector2{0, 150});
    Step();
    // Taken a frame after the release, so what is gained later comes from the glide alone.
    const float released = ContentY();
    Step(10);
    EXPECT_GT(ContentY(), released);  // glides on
    Step(600);
    // Never past the bottom edge: 1400 - 400 of travel.
    EXPECT_LE(ContentY(), 1000.01f);
    EXPECT_EQ(scroll->velocity, (Vector2{}));
    // Dragging down beyond the top stops at the top.
    scroll->ScrollBy({0, -5000});
    EXPECT_NEAR(ContentY(), 0, 1e-3f);
}

TEST_F(ScrollAndGridUtilitiesTest, GridUtilitiesCountColumnsAndRows) {
    EXPECT_EQ(Utilities::GetColumnsCount(*grid), 2);
    EXPECT_EQ(Utilities::GetSize(*grid), (Vector2Int{2, 7}));
}

TEST_F(ScrollAndGridUtilitiesTest, BringChildIntoViewCentresIt) {
    // Its centre lies 10 + 3 * 200 + 90 = 700 below the content's top; less half the view, 200,
    // that asks for a scroll of 500, which is within the travel.
    auto& cell = RectOf(grid->transform().children()[7]);  // fourth row
    Utilities::BringChildIntoView(*scroll, cell);
    const auto corners = cell.GetWorldCorners();
    const auto view = RectOf(scroll->gameObject()).GetWorldCorners();
    EXPECT_NEAR((corners[0].y + corners[1].y) / 2, (view[0].y + view[1].y) / 2, 0.01f);
    // The last row cannot come to the centre: the content stops at its bottom edge.
    Utilities::BringChildIntoView(*scroll, RectOf(grid->transform().children()[13]));
    // The last row's centre at 1300 would ask for 1100, which is held to 1000.
    EXPECT_FLOAT_EQ(ContentY(), 1000);
    EXPECT_FLOAT_EQ(Utilities::NormalizeScrollDistance(*scroll, 250), 0.25f);
}

TEST_F(ScrollAndGridUtilitiesTest, FitsIntoTheSafeAreaAtTheBottom) {
    Screen::SetSafeArea({0, 40, 540, 880});
    auto banner = MakeElement("Banner", canvas->transform(), {300, 100});
    Utilities::FitIntoSafeAreaAtBottom(RectOf(banner));
    const auto corners = RectOf(banner).GetWorldCorners();
    // The banner's bottom edge sits on the safe area's lower edge at 40, its height of 100 is
    // kept, and its width grows from 300 to the area's 540.
    EXPECT_FLOAT_EQ(corners[0].y, 40);
    EXPECT_FLOAT_EQ(corners[1].y, 140);
    EXPECT_FLOAT_EQ(corners[2].x - corners[0].x, 540);
    EXPECT_EQ(Utilities::ConvertToString({"a", "b"}), "a, b");
}

}  // namespace
}  // namespace tessery::testing
