// The free-hand brush on a small drawing of its own: which shader parameters a stroke sets, how
// the stamp turns, what joined and stamped points paint, and how a stroke dries into the colour
// layer.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "tessery/brushes/ShaderBasedBrush.h"
#include "tessery/data/ColorDescriptor.h"
#include "tessery/data/PaintBrushAsset.h"
#include "tests/support/GpuTest.h"

namespace tessery {
namespace {

using engine::Color32;
using engine::Vector2;

// Drives a brush through the life of a stroke and checks the result in three places: the draw
// material's parameters, the drawing material's wet-paint keyword and the CPU pixels of the colour
// layer. A stroke is tracked first, then its points are added and drawn as they come, then
// tracking stops, and only ending the stroke moves the paint into the layer. The tests share one
// brush asset whose flags they change before a stroke starts. Positions are given in pixels of the
// 64 x 64 layer and turned into world points.
constexpr int kSize = 64;
const Color32 kWhite{255, 255, 255, 255};
const Color32 kBlue{30, 80, 200, 255};

class ShaderBasedBrushTest : public testing::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        layer = engine::Texture2D::Create(kSize, kSize);
        layer->SetPixels32(std::vector<Color32>(kSize * kSize, kWhite));
        layer->Apply();
        material = engine::Material::Create("Drawing");
        // The stroke is handed the renderer, and these two textures sit on that renderer's
        // material: the layer that dried paint ends in, and the render texture without which a
        // stroke cannot start.
        material->SetTexture("_User_Painted_Texture", layer);
        material->SetTexture("_RenderTexture", engine::RenderTexture::Create(kSize, kSize));
        auto object = engine::GameObject::Create("drawing");
        renderer = object->AddComponent<engine::SpriteRenderer>();
        renderer->material = material;
        renderer->sprite = engine::Sprite::Create(layer);

        asset = std::make_shared<PaintBrushAsset>();
        asset->drawShader = engine::Shader::Find("ShaderBrush");
        asset->drawTouchContactPoint = true;
        asset->connectPoints = true;
        asset->crispness = 1;
        asset->size = 0.1f;  // 6.4 pixels across
        brush = std::make_shared<ShaderBasedBrush>();
        brush->name = "Brush";
        brush->brushAsset = asset;
    }

    // The world point of the centre of pixel (x, y): the sprite is centred, 100 pixels a unit.
    static Vector2 World(Vector2 pixel) {
        // The half pixel aims at a pixel's centre and not its corner: pixel 12 gives (12.5 - 32) /
        // 100 = -0.195, and pixel 32 gives 0.005.
        return {(pixel.x + 0.5f - kSize / 2.f) / 100.f, (pixel.y + 0.5f - kSize / 2.f) / 100.f};
    }

    std::shared_ptr<StrokeCommand> NewStroke(Vector2 start, bool restored = false) {
        // Blue is the colour the strokes paint with. White equals the layer's first fill, which is
        // what the undo test expects to get back.
        return std::make_shared<StrokeCommand>(brush, nullptr, renderer, nullptr, World(start), kBlue, kWhite,
                                               restored);
    }
    // Starts the stroke, adds its points, ends it: what the paint controller does for a drag.
    void Paint(const std::shared_ptr<StrokeCommand>& stroke, const std::vector<Vector2>& points) {
        // Tracking has to start before the points are added, because the brush draws each one at
        // the moment it joins the stroke.
        brush->TrackStroke(stroke);
        for (const Vector2 p : points) stroke->AddPointCommand(std::make_shared<PointCommand>(World(p), 0.f));
        brush->StopStrokeTracking(*stroke);
        auto ended = brush->EndsStrokeAsync(stroke);
        // The task must be complete at once, as no frame is stepped here that could finish it
        // later.
        ASSERT_TRUE(ended.IsDone());
        ended.Result();
    }
    Color32 Layer(int x, int y) const { return layer->GetPixel32(x, y); }

    engine::Ref<engine::Texture2D> layer;
    engine::Ref<engine::Material> material;
    engine::Ref<engine::SpriteRenderer> renderer;
    engine::Ref<PaintBrushAsset> asset;
    engine::Ref<ShaderBasedBrush> brush;
};

TEST_F(ShaderBasedBrushTest, AStrokeSetsTheParametersOfItsKindOnly) {
    struct Case {
        bool connectPoints, revealTexture;
        std::set<std::string> set, neverSet;
    };
    const std::vector<Case> cases = {
        {true, false, {"_Crispness", "_PreviousPoint"}, {"_Brush", "_Reveal_Texture"}},
        {false, false, {"_Brush"}, {"_Crispness", "_PreviousPoint", "_Reveal_Texture"}},
        {false, true, {"_Brush", "_Reveal_Texture"}, {"_Crispness", "_PreviousPoint"}},
    };
    // Set by a stroke of any of the three kinds, including the two switches that tell the shader
    // which kind it is.
    const std::set<std::string> always = {
        "_Should_Reveal_Texture",  "_Should_Connect_Points",  "_Strength", "_Size",
        "_CurrentPoint",           "_BrushRotation",          "_Color",    "_Sprite_Rectangle_Pivot",
        "_Sprite_Rectangle_Width", "_Sprite_Rectangle_Height"};
    for (const auto& c : cases) {
        // Dropping the material makes the next stroke build a new one. Properties stay on a
        // material once set, so a reused one would still hold _Crispness from the first case and
        // fail the second.
        brush->drawMaterial = nullptr;
        asset->connectPoints = c.connectPoints;
        asset->shouldRevealTexture = c.revealTexture;
        Paint(NewStroke({20, 32}), {{40, 32}});
        const auto& properties = brush->drawMaterial->properties();
        for (const auto& name : always) EXPECT_TRUE(properties.contains(name)) << name;
        for (const auto& name : c.set) EXPECT_TRUE(properties.contains(name)) << name << " connect " << c.connectPoints;
        for (const auto& name : c.neverSet)
            EXPECT_FALSE(properties.contains(name)) << name << " connect " << c.connectPoints;
        EXPECT_EQ(brush->drawMaterial->GetInt("_Should_Connect_Points"), c.connectPoints ? 1 : 0);
        EXPECT_EQ(brush->drawMaterial->GetInt("_Should_Reveal_Texture"), c.revealTexture ? 1 : 0);
    }
}

TEST_F(ShaderBasedBrushTest, TheStampTurnsAtEveryDrawnPointAcrossStrokes) {
    asset->connectPoints = false;
    asset->shouldRotateBrushAtDraw = true;
    asset->rotationAmount = 10;
    std::vector<float> rotations;
    auto stroke = NewStroke({10, 10});
    brush->TrackStroke(stroke);
    // The start point is itself drawn, as drawTouchContactPoint is on, so there is already a
    // rotation to read before any point is added.
    rotations.push_back(brush->drawMaterial->GetFloat("_BrushRotation"));
    for (float x : {20.f, 30.f, 40.f}) {
        stroke->AddPointCommand(std::make_shared<PointCommand>(World({x, 10}), 0.f));
        rotations.push_back(brush->drawMaterial->GetFloat("_BrushRotation"));
    }
    brush->StopStrokeTracking(*stroke);
    // The same brush goes on to a new stroke. The rotation is kept by the brush and not by the
    // stroke, which is why this one begins at 30 and not at 0.
    auto second = NewStroke({10, 40});
    brush->TrackStroke(second);
    rotations.push_back(brush->drawMaterial->GetFloat("_BrushRotation"));
    second->AddPointCommand(std::make_shared<PointCommand>(World({20, 40}), 0.f));
    rotations.push_back(brush->drawMaterial->GetFloat("_BrushRotation"));
    EXPECT_EQ(rotations, (std::vector<float>{0, 10, 20, 30, 30, 40}))
        << "a start point keeps the rotation reached so far; each drawn point adds 10";
}

TEST_F(ShaderBasedBrushTest, JoinedPointsPaintTheSegmentAndStampedPointsOnlyThemselves) {
    struct Case {
        bool connectPoints;
        Color32 between;
    };
    for (const Case c : {Case{true, kBlue}, Case{false, kWhite}}) {
        // Wiped for each case, or the line joined in the first would still cover the half-way
        // pixel when the second expects it white.
        layer->SetPixels32(std::vector<Color32>(kSize * kSize, kWhite));
        layer->Apply();
        asset->connectPoints = c.connectPoints;
        Paint(NewStroke({12, 32}), {{52, 32}});
        EXPECT_EQ(Layer(12, 32), kBlue) << "the start point, connect " << c.connectPoints;
        EXPECT_EQ(Layer(52, 32), kBlue) << "the drawn point, connect " << c.connectPoints;
        // The stamp reaches about 3.2 pixels from its centre and column 32 is 20 away from both
        // ends, so only a joined segment can colour it. Row 44, 12 rows off the line, is out of
        // reach in either case.
        EXPECT_EQ(Layer(32, 32), c.between) << "half way, connect " << c.connectPoints;
        EXPECT_EQ(Layer(32, 44), kWhite) << "away from the stroke";
    }
}

TEST_F(ShaderBasedBrushTest, WithoutTheContactPointAStrokeWithoutPointsPaintsNothing) {
    asset->drawTouchContactPoint = false;
    const auto before = layer->GetPixels32();
    // The count exposes an upload of unchanged pixels, which comparing the pixels alone would
    // miss.
    const auto count = layer->updateCount();
    Paint(NewStroke({32, 32}), {});
    EXPECT_EQ(layer->GetPixels32(), before);
    EXPECT_EQ(layer->updateCount(), count) << "nothing dried, nothing uploaded";
    EXPECT_FALSE(material->IsKeywordEnabled(ShaderBasedBrush::kWetPaintKeyword));
}

TEST_F(ShaderBasedBrushTest, APointBeforeAnyStrokeDrawsNothing) {
    PointCommand point(World({32, 32}), 0.f);
    // The point belongs to no stroke, so its drawn position is set by hand before it goes straight
    // to the brush.
    point.SetDrawnPoint(World({32, 32}));
    EXPECT_NO_THROW(brush->DrawPoint(point));
    // DrawPoint does not create the material by itself; a missing one shows that no stroke has
    // started.
    EXPECT_FALSE(brush->drawMaterial);
}

TEST_F(ShaderBasedBrushTest, ADrawingWithoutARenderTextureFailsTheStrokeStart) {
    // Removed before the stroke starts, since TrackStroke is where the lack of a target must be
    // reported.
    material->SetTexture("_RenderTexture", nullptr);
    EXPECT_THROW(brush->TrackStroke(NewStroke({32, 32})), std::logic_error);
    // A keyword left on by the failed start would keep the drawing in its wet-paint state with no
    // stroke there to end it.
    EXPECT_FALSE(material->IsKeywordEnabled(ShaderBasedBrush::kWetPaintKeyword));
    PointCommand point(World({32, 32}), 0.f);
    brush->DrawPoint(point);
    EXPECT_EQ(Layer(32, 32), kWhite) << "the failed start left nothing to paint into";
}

TEST_F(ShaderBasedBrushTest, TheWetPaintShowsWhileTheStrokeLastsAndThenDries) {
    auto stroke = NewStroke({20, 32});
    brush->TrackStroke(stroke);
    EXPECT_TRUE(material->IsKeywordEnabled(ShaderBasedBrush::kWetPaintKeyword));
    // The layer's CPU pixels are read here, and they stay untouched until EndsStrokeAsync, even
    // though the start point has been drawn already.
    EXPECT_EQ(Layer(20, 32), kWhite) << "still wet: the colour layer waits for the stroke's end";
    brush->StopStrokeTracking(*stroke);
    brush->EndsStrokeAsync(stroke).Result();
    EXPECT_FALSE(material->IsKeywordEnabled(ShaderBasedBrush::kWetPaintKeyword));
    EXPECT_EQ(Layer(20, 32), kBlue);
}

TEST_F(ShaderBasedBrushTest, ARestoredStrokeIsDrawnAndAnUndoLeavesNoRim) {
    auto stroke = NewStroke({12, 20});
    Paint(stroke, {{30, 26}, {52, 40}});
    const auto painted = layer->GetPixels32();
    // Counts pixels that are neither pure white nor pure blue, the blended rim of the stroke.
    // Without any, the undo check below could not show that a rim is removed.
    int soft = 0;
    for (const Color32 c : painted) soft += c != kWhite && c != kBlue;
    ASSERT_GT(soft, 0) << "the stroke's edge is smooth";

    stroke->TagAsRestoredCommand();
    auto undo = brush->ProcessUndoStrokeAsync(stroke);
    ASSERT_TRUE(undo.IsDone());
    undo.Result();
    // Compared exactly, because painting white over the stroke with the same soft edge would not
    // do: a half-covered pixel with red about 142 would only rise to about 198, leaving a tinted
    // outline.
    for (const Color32 c : layer->GetPixels32()) ASSERT_EQ(c, kWhite);

    // The colour is set again so that the redo does not depend on what the undo left in the
    // stroke.
    stroke->SetStrokeColor(kBlue);
    brush->RedrawStrokeAsync(stroke).Result();
    // Equality includes the soft rim, so the redo has to paint the recorded points with the same
    // coverage as the first time, starting from a fully white layer.
    EXPECT_EQ(layer->GetPixels32(), painted) << "a redo paints every recorded point again";
}

}  // namespace
}  // namespace tessery
