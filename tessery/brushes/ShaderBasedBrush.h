// The painting brush: lays colour along a free-hand stroke on the GPU. For each drawn point it
// renders the drawing's "_RenderTexture" through its draw material (from the asset's drawShader)
// into a temporary render texture and copies the result back, so each point adds one dab or one
// segment joined to the previous point. Point spacing, speed and sound come from BrushBase.
//
// The render texture holds the paint of the stroke under way, shown over the colour layer; when
// the stroke ends the paint dries into the colour layer (WetPaint), where it is kept, saved and
// filled over like every other colour. Undo and redo replay the stroke's recorded points through
// the same path: an undo repaints them in the colour that was under the stroke's start.
#pragma once

#include "engine/core/Math.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Graphics.h"
#include "tessery/brushes/BrushBase.h"
#include "tessery/brushes/WetPaint.h"

namespace engine {
class Material;
class RenderTexture;
class SpriteRenderer;
}  // namespace engine

namespace tessery {

class ShaderBasedBrush : public engine::ComponentBase<ShaderBasedBrush, BrushBase> {
public:
    // The drawing material's keyword that shows the paint of a stroke under way.
    static constexpr const char* kWetPaintKeyword = "WET_PAINT";

    bool CanProcessStroke(const StrokeCommand&) override { return true; }
    bool CanProcessStrokePoints() override { return true; }
    // Makes the draw material on the first stroke and sets the stroke's shader parameters.
    void InitializeNewStroke(StrokeCommand& stroke) override;
    // Takes the drawing's sprite and render texture, and paints the start point when the asset
    // says so. Throws when the drawing's material has no render texture "_RenderTexture".
    void DrawStartPoint(StrokeCommand& stroke) override;
    void ResetBrush() override;
    // Nothing before a stroke has started.
    void DrawPoint(PointCommand& point) override;
    // The stroke's paint dries into the colour layer.
    engine::Task<> OnStrokeEndsAsync(std::shared_ptr<StrokeCommand> stroke) override;
    // The default replay, with the paint covering whole where it touched.
    engine::Task<> ProcessUndoStrokeAsync(std::shared_ptr<StrokeCommand> stroke) override;

    virtual void SetStrokeParametersForTheDrawingMaterial();
    virtual void SetDrawParametersForTheDrawingMaterial(engine::Vector2 currentPoint, engine::Vector2 previousPoint,
                                                        engine::Rect targetSpriteRect, engine::Color color,
                                                        float rotation);
    // One dab (or segment) at texture coordinates `textCoords`, joined from `previousTextCoords`.
    void PaintOnDrawingRenderTexture(engine::Vector2 textCoords, engine::Vector2 previousTextCoords,
                                     engine::Rect targetRect, engine::Color color, float rotation);

    engine::Ref<engine::RenderTexture> drawingRenderTexture;
    engine::Ref<engine::SpriteRenderer> drawingRenderer;
    engine::Ref<engine::Material> drawMaterial;
    engine::Rect targetRect;
    // The stamp's rotation, in degrees; carries over from stroke to stroke.
    float lastRotation = 0;
    engine::Color32 lastStrokeColor;

private:
    // The render texture's pixels a dab may paint, within the picture (empty when it lies outside).
    engine::PixelRegion DabRegion(engine::Vector2 textCoords, engine::Vector2 previousTextCoords) const;
    // The drawing's material, whose keyword shows the wet paint.
    engine::Ref<engine::Material> DrawingMaterial() const;
    void HideWetPaint();

    WetPaint wetPaint_;
    bool coverWhenDrying_ = false;
};

}  // namespace tessery
