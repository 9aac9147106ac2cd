// The gallery's grid arithmetic: cell size, columns, padding and spacing from the screen, so that
// the cells fill the grid's width exactly; phones and tablets have their own cell bounds.
#include "engine/graphics/Screen.h"
#include "engine/ui/GridLayoutGroup.h"
#include "tessery/controllers/GalleryController.h"
#include "tests/support/EngineTest.h"

namespace tessery::testing {
namespace {

using namespace engine;

// One row of the table: the fields up to width are the inputs, and those from cell on are the
// values expected in the layout.
struct GridCase {
    const char* name;
    bool tablet;
    float rootScale, laidOutCell, width;
    float cell;
    int columns;
    float padding, spacing;
};

// A 540 x 960 screen at 160 dpi is a tablet (6.9 inches, aspect 1 in whole numbers); at 400 dpi
// it is a phone.
const GridCase kCases[] = {
    {"PhoneCellFillsTwoColumnsExactly", false, 1, 500, 1000, 500, 2, 0, 0},
    {"TabletKeepsTheCellAndPadsTheRest", true, 1, 500, 1000, 480, 2, 20, 0},
    {"WideTabletCapsPaddingAndSpacingAndGrowsTheCell", true, 1, 500, 1400, 550, 2, 100, 100},
    {"TheCanvasScaleSizesTheLaidOutCell", true, 0.9f, 520, 1000, 468, 2, 32, 0},
    {"OneColumnLeavesSpacingWithoutEffect", false, 1, 500, 700, 500, 1, 100, 100},
    {"FullWidthPhone", false, 0.5f, 500, 1080, 500, 2, 40, 0},
};

class GalleryGridTest : public EngineTest, public ::testing::WithParamInterface<GridCase> {
protected:
    // The resolution and dpi set by the test are static state of Screen, so they are put back
    // before the base class tears down.
    void TearDown() override {
        Screen::Reset();
        EngineTest::TearDown();
    }
};

TEST_P(GalleryGridTest, CellsFillTheWidth) {
    const GridCase& c = GetParam();
    Screen::SetResolution(540, 960);
    // The diagonal of 540 x 960 is about 1101 pixels: 6.9 inches at 160 dpi and 2.75 inches at
    // 400, so the dpi alone picks the device class.
    Screen::SetDpi(c.tablet ? 160.f : 400.f);
    auto root = GameObject::Create<RectTransform>("Canvas");
    // The scale matters for the laid-out cell: with 0.9 and 520 the expected cell is 468, and 2 *
    // 468 + 2 * 32 makes up the width of 1000.
    root->transform().SetLocalScale({c.rootScale, c.rootScale, 1});
    auto grid = GameObject::Create<RectTransform>("Grid", &root->transform());
    static_cast<RectTransform&>(grid->transform()).SetSizeDelta({c.width, 600});
    auto host = GameObject::Create("Gallery");
    auto gallery = host->AddComponent<GalleryController>();
    gallery->gridLayout = grid->AddComponent<GridLayoutGroup>();
    gallery->originalCellSize = c.laidOutCell;

    gallery->ModifyGridLayoutPading();
    const auto& layout = *gallery->gridLayout;
    EXPECT_FLOAT_EQ(layout.cellSize.x, c.cell);
    EXPECT_FLOAT_EQ(layout.cellSize.y, c.cell);
    EXPECT_EQ(layout.constraint, GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(layout.constraintCount, c.columns);
    EXPECT_FLOAT_EQ(layout.padding.left, c.padding);
    EXPECT_FLOAT_EQ(layout.padding.right, c.padding);
    EXPECT_FLOAT_EQ(layout.spacing.x, c.spacing);
    EXPECT_FLOAT_EQ(layout.spacing.y, 0);
    EXPECT_EQ(layout.childAlignment, TextAnchor::UpperLeft);
    // Cells, the gaps between them and both paddings must add up to the width: for the wide tablet
    // 2 * 550 + 1 * 100 + 2 * 100 = 1400.
    if (c.columns > 1) {
        EXPECT_NEAR(c.columns * layout.cellSize.x + (c.columns - 1) * layout.spacing.x + 2 * c.padding, c.width, 1e-3);
    }
}

// The case names become test names, in which GoogleTest accepts no spaces and no duplicates.
INSTANTIATE_TEST_SUITE_P(Screens, GalleryGridTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessery::testing
