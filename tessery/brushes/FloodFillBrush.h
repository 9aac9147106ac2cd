// The bucket: a tap inside a closed region of the line art fills the whole region of the colour
// layer on the CPU, then a shader splash shows the new colour spreading from the tap.
//
// Regions come from a working copy of the line art whose alpha bytes carry region codes; pixels
// are classified lazily, only when the fill asks about them. The brush keeps the working copy and
// the colour layer as pixel arrays between strokes and uploads both once per stroke.
//
// A stroke costs what its region costs: the brush remembers which columns of each row the last
// stroke coded (everything else is UNANALIZED), resets only those, and hands only the changed
// rectangles of both arrays to their textures.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/graphics/Color.h"
#include "tessery/brushes/BrushBase.h"

namespace engine {
class Material;
class SpriteRenderer;
class Texture2D;
}  // namespace engine

namespace tessery {

class FloodFillBrush : public engine::ComponentBase<FloodFillBrush, BrushBase> {
public:
    // What "_Animation_Start_Time" holds while no splash runs: the lowest finite float.
    static constexpr float kNoAnimationStartTime = -3.40282347e+38f;
    // The drawing material's keyword that compiles the splash in: on only while one plays.
    static constexpr const char* kSplashKeyword = "SPLASH";

    bool CanProcessStroke(const StrokeCommand& stroke) override;
    bool CanProcessStrokePoints() override { return false; }
    void InitializeNewStroke(StrokeCommand& stroke) override;
    void DrawStartPoint(StrokeCommand&) override {}
    void ResetBrush() override;
    void DrawPoint(PointCommand&) override {}
    engine::Task<> OnStrokeEndsAsync(std::shared_ptr<StrokeCommand> stroke) override;

    // The scanline fill from `clickPointInPixelCoords` over the cached arrays.
    void FloodFill(engine::Vector2 clickPointInPixelCoords, engine::Color32 fillColor, int drawingTolerance,
                   int expandSize);
    // ResetAlphaValues(UNANALIZED) and FloodFill in one pass over the picture, as a stroke runs
    // them; gives the share of the picture now coded FILLED.
    float ResetAndFloodFill(engine::Vector2 clickPointInPixelCoords, engine::Color32 fillColor, int drawingTolerance,
                            int expandSize);
    bool ItCanBeFilled(std::vector<engine::Color32>& colors, int colorIndex, int tolerance);
    void InitializeAlphaValue(std::vector<engine::Color32>& colors, int colorIndex, int tolerance);
    void SetBrushShaderMaterialProperties(engine::Color32 previousColorAtStartPos, bool shouldAnimate,
                                          float animationSpeed, engine::Vector2 startPosInUVSpace);
    static void ResetAlphaValues(std::vector<engine::Color32>& colors, uint8_t resetValue);

    // Bound to a drawing: the cache below belongs to it.
    bool IsBound() const { return brushShaderMaterial.IsSet(); }

    // The cache of the drawing the brush is bound to.
    engine::Ref<engine::Material> brushShaderMaterial;
    engine::Ref<engine::Texture2D> userPaintedTexture;
    engine::Ref<engine::Texture2D> blackAndWhiteAlphaFilledTexture;
    int currentTextureWidth = 0;
    int currentTextureHeight = 0;
    std::vector<engine::Color32> userPaintedColors;
    std::vector<engine::Color32> blackAndWhiteAlphaFilledColors;

    // Hands what the last fill changed in both arrays to their textures: copied into their CPU
    // pixels, and only that uploaded.
    void UploadChanges();

    // Fills these arrays from now on, both width x height: `lineArt` as the working copy (its alpha
    // bytes are the codes; the next stroke resets every one) and `colourLayer` as the colour layer.
    // Binding to a drawing goes through here; whatever fills bare arrays calls it instead.
    void UsePixels(int width, int height, std::vector<engine::Color32> lineArt,
                   std::vector<engine::Color32> colourLayer);

private:
    // What the brush remembers of the codes no longer holds: the next stroke resets every one.
    void ForgetCodedColumns();
    // A rectangle of pixels, inclusive; empty while x1 < x0.
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool Empty() const { return x1 < x0 || y1 < y0; }
        void Include(int first, int last, int y);
    };
    // Copies the `changed` pixels of `colors` into the texture's CPU pixels and uploads just them.
    static void Publish(engine::Texture2D& texture, const std::vector<engine::Color32>& colors,
                        const PixelBox& changed);
    // The centre pixels x = first .. last of row y of squares the widening paints.
    struct FilledSpan {
        int y, first, last;
    };
    static uint8_t RegionCode(engine::Color32 lineArt, int tolerance);
    // FloodFill, giving the number of pixels it coded FILLED.
    int64_t FillRegion(engine::Vector2 clickPointInPixelCoords, engine::Color32 fillColor, int drawingTolerance,
                       int expandSize, bool resetCodes);
    int64_t FillInside(engine::Vector2Int start, engine::Color32 fillColor, int tolerance, int expandSize,
                       bool resetCodes);
    int64_t FillAnywhere(engine::Vector2Int start, engine::Color32 fillColor, int tolerance, int expandSize,
                         int layerRows);
    void AddWidenedSpan(int first, int last, int y, int expandSize);
    void PaintWidened(engine::Color32 fillColor, int expandSize, int layerRows);
    // Scratch kept between strokes so a tap allocates nothing.
    std::vector<FilledSpan> filledSpans_;
    std::vector<engine::Vector2Int> seedQueue_;
    std::vector<int> seedsAbove_, seedsBelow_;
    std::vector<uint8_t> rowsReset_;
    std::vector<std::pair<int, int>> widenedColumns_;
    // Per row, the columns [first, second] the last resetting stroke coded (empty when first >
    // second); outside them every code is UNANALIZED. Empty while unknown. codingColumns_ is the
    // same for the stroke under way.
    std::vector<std::pair<int, int>> codedColumns_, codingColumns_;
    int codedWidth_ = 0;
    // What the last fill changed in each array.
    PixelBox codesChanged_, layerChanged_;

    void Bind(StrokeCommand& stroke);
    // A pooled brush may still hold the images of a drawing that has since closed.
    bool IsBoundTo(const StrokeCommand& stroke) const;
    engine::WeakRef<engine::SpriteRenderer> boundTarget_;
};

}  // namespace tessery
