/*
 * Tests the stroke handling shared by brushes, using a subclass that draws nothing and records
 * each request. Once TrackStroke is called, points added to the stroke reach the brush, which may
 * refuse or move them to keep its spacing before DrawPoint is called. After StopStrokeTracking
 * points are still recorded with the stroke but no longer drawn. Undo and redraw then replay those
 * recorded points, in the previous colour and the original one respectively.
 */
#include <gtest/gtest.h>

#include "tessery/brushes/BrushBase.h"

namespace tessery {
namespace {

// A brush that records what it is asked to draw.
class RecordingBrush : public engine::ComponentBase<RecordingBrush, BrushBase> {
public:
    bool CanProcessStroke(const StrokeCommand&) override { return true; }
    bool CanProcessStrokePoints() override { return true; }
    void InitializeNewStroke(StrokeCommand&) override { ++initialized; }
    void DrawStartPoint(StrokeCommand& stroke) override { startColors.push_back(stroke.StrokeColor); }
    void ResetBrush() override {}
    void DrawPoint(PointCommand& point) override { drawn.push_back(point.DrawnPoint); }
    // Finishes without waiting on anything, which is why the tests can expect undo and redraw to
    // be done as soon as they are called.
    engine::Task<> OnStrokeEndsAsync(std::shared_ptr<StrokeCommand>) override {
        ++ended;
        co_return;
    }
    int initialized = 0, ended = 0;
    std::vector<engine::Color32> startColors;
    std::vector<engine::Vector2> drawn;
};

class BrushBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        brush = std::make_shared<RecordingBrush>();
        brush->brushAsset = std::make_shared<PaintBrushAsset>();
        // The stroke starts at the origin, which is where the first spacing is measured from. It
        // is red, painted over white; undo goes back to the white.
        stroke = std::make_shared<StrokeCommand>(brush, nullptr, nullptr, nullptr, engine::Vector2(0, 0),
                                                 engine::Color32(255, 0, 0, 255), engine::Color32(255, 255, 255, 255));
    }
    void Add(float x, float y, float speed = 0) {
        stroke->AddPointCommand(std::make_shared<PointCommand>(engine::Vector2(x, y), speed));
    }
    std::shared_ptr<RecordingBrush> brush;
    std::shared_ptr<StrokeCommand> stroke;
};

TEST_F(BrushBaseTest, WithoutSpacingEveryPointIsDrawnWhereTheFingerWas) {
    brush->TrackStroke(stroke);
    Add(0.01f, 0);
    Add(3, 4);
    ASSERT_EQ(brush->drawn.size(), 2u);
    EXPECT_EQ(brush->drawn[0], engine::Vector2(0.01f, 0));
    EXPECT_EQ(brush->drawn[1], engine::Vector2(3, 4));
    EXPECT_EQ(brush->lastDrawnPoint, engine::Vector2(3, 4));
}

TEST_F(BrushBaseTest, SpacedPointsAreRefusedWhenCloseAndClampedWhenFar) {
    // The default spacing is 0.1. A point 0.05 away is refused and leaves lastDrawnPoint alone,
    // while one 0.5 away is pulled back to 0.1 from the origin, in the same direction.
    brush->brushAsset->fillEmptySpaces = true;
    brush->TrackStroke(stroke);
    Add(0.05f, 0);
    EXPECT_TRUE(brush->drawn.empty());
    EXPECT_EQ(brush->lastDrawnPoint, engine::Vector2(0, 0));
    Add(0.5f, 0);
    ASSERT_EQ(brush->drawn.size(), 1u);
    EXPECT_NEAR(brush->drawn[0].x, 0.1f, 1e-6f);
    EXPECT_NEAR(brush->drawn[0].y, 0.f, 1e-6f);
    // The refused point was still recorded with the stroke.
    EXPECT_EQ(stroke->PointCommands->size(), 2u);
    // The previous drawn point is still the origin, because the refused point never became the
    // last one drawn.
    EXPECT_EQ((*stroke->PointCommands)[1]->PreviousDrawnPoint, engine::Vector2(0, 0));
}

TEST_F(BrushBaseTest, DynamicSpacingFollowsSpeed) {
    auto& asset = *brush->brushAsset;
    asset.useDynamicFillRate = true;
    asset.minDrawDistance = 0.1f;
    asset.minDrawDistanceAtHighSpeed = 1.f;
    asset.slowSpeedThreshold = 0.3f;
    struct Case {
        float last, speed, expected;
    };
    // Slow strokes use the minimum of 0.1. Above the threshold the distance moves from the last
    // one towards 1 by the speed: 0.2 + 0.5 x (1 - 0.2) = 0.6. A speed of 2 counts as 1, so the
    // result does not pass the high-speed distance.
    for (const Case c : {Case{0.5f, 0.2f, 0.1f}, Case{0.2f, 1.f, 1.f}, Case{0.2f, 0.5f, 0.6f}, Case{0.2f, 2.f, 1.f}}) {
        // The result depends on the previous distance, so each case sets it first. Otherwise the
        // cases would depend on their order.
        brush->SetCurrentMinDrawDistance(c.last);
        EXPECT_NEAR(brush->CalculateMinDrawDistance(c.speed), c.expected, 1e-6f) << "speed " << c.speed;
    }
}

TEST_F(BrushBaseTest, UndoReplaysTheStrokeInThePreviousColour) {
    brush->TrackStroke(stroke);
    Add(1, 1);
    brush->StopStrokeTracking(*stroke);
    Add(2, 2);
    EXPECT_EQ(brush->drawn.size(), 1u) << "no point is drawn after tracking stopped";

    auto undo = brush->ProcessUndoStrokeAsync(stroke);
    ASSERT_TRUE(undo.IsDone());
    undo.Result();
    EXPECT_EQ(stroke->StrokeColor, engine::Color32(255, 255, 255, 255));
    EXPECT_EQ(brush->startColors.back(), engine::Color32(255, 255, 255, 255));
    // One point drawn live plus two replayed, including the one added after tracking stopped.
    EXPECT_EQ(brush->drawn.size(), 3u) << "both recorded points are replayed";
    EXPECT_EQ(brush->ended, 1);
}

TEST_F(BrushBaseTest, ARedrawReplaysTheStrokeAsMadeWithEveryPoint) {
    brush->TrackStroke(stroke);
    Add(1, 0);
    Add(2, 0);
    brush->StopStrokeTracking(*stroke);
    // Clears the two live points, so the comparison below sees the replay alone.
    brush->drawn.clear();

    auto redraw = brush->RedrawStrokeAsync(stroke);
    ASSERT_TRUE(redraw.IsDone());
    redraw.Result();
    EXPECT_EQ(brush->startColors.back(), engine::Color32(255, 0, 0, 255)) << "in the colour it was made with";
    EXPECT_EQ(brush->drawn, (std::vector<engine::Vector2>{{1, 0}, {2, 0}}));
    EXPECT_EQ(brush->ended, 1);
}

}  // namespace
}  // namespace tessery
