/*
 * Paints a stroke on the GPU dab by dab and hands it to the colour layer when the stroke ends.
 * InitializeNewStroke readies drawMaterial, DrawStartPoint takes hold of the drawing's renderer
 * and render texture, and DrawPoint turns world points into texture coordinates for
 * PaintOnDrawingRenderTexture. Each dab reports the rectangle it may have touched to wetPaint_, so
 * OnStrokeEndsAsync dries only that part. The calls depend on this order: a dab uses the material,
 * renderer and targetRect that the earlier calls left behind.
 */
#include "tessery/brushes/ShaderBasedBrush.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "tessery/data/ColorDescriptor.h"
#include "tessery/other/UtilitiesPixel.h"

namespace tessery {

namespace {
engine::Vector2 UV(const engine::SpriteRenderer& renderer, engine::Vector2 world) {
    return UtilitiesPixel::TextureSpaceUV(renderer, engine::Vector3(world.x, world.y, 0));
}
}  // namespace

// The material is made once and kept, while its stroke parameters are sent again for each stroke.
// A changed size or strength in the asset therefore shows at the next stroke, but drawShader is
// read only when the material is made.
void ShaderBasedBrush::InitializeNewStroke(StrokeCommand& stroke) {
    if (!engine::IsAlive(drawMaterial)) {
        if (!brushAsset || !engine::IsAlive(brushAsset->drawShader))
            throw std::logic_error("the brush '" + name + "' has no draw shader");
        drawMaterial = std::make_shared<engine::Material>(brushAsset->drawShader);
        drawMaterial->name = name + " draw material";
    }
    // DrawPoint receives only a point, so the stroke's colour is kept here for it.
    lastStrokeColor = stroke.StrokeColor;
    SetStrokeParametersForTheDrawingMaterial();
}

void ShaderBasedBrush::DrawStartPoint(StrokeCommand& stroke) {
    // This must run before drawingRenderer is cleared, because the material whose keyword is
    // switched off is found through that renderer.
    HideWetPaint();
    // Cleared before the checks below, so that if one of them throws, later points and the
    // stroke's end find no drawing and do not paint on the previous one.
    drawingRenderer = nullptr;
    drawingRenderTexture = nullptr;
    if (!engine::IsAlive(stroke.DrawingTarget) || !engine::IsAlive(stroke.DrawingTarget->sprite))
        throw std::logic_error("the stroke has no drawing to paint");
    const auto material = stroke.DrawingTarget->EffectiveMaterial();
    // The cast gives null for a texture of another kind as well as for a missing one, so both end
    // in the throw below.
    auto target = std::dynamic_pointer_cast<engine::RenderTexture>(material->GetTexture("_RenderTexture"));
    if (!engine::IsAlive(target))
        throw std::logic_error("the drawing's material has no render texture \"_RenderTexture\"");

    drawingRenderer = stroke.DrawingTarget;
    targetRect = drawingRenderer->sprite->rect();
    drawingRenderTexture = target;
    // The layer is cleared before the keyword shows it, so paint of an earlier stroke is not seen
    // again, and before the first dab, which the clearing would wipe out.
    wetPaint_.Begin(drawingRenderTexture);
    material->EnableKeyword(kWetPaintKeyword);
    const engine::Vector2 uv = stroke.StartPointInUVCoordinate();
    // Both ends are the same point, so a joined brush gets a segment of no length. The rotation is
    // used without a step, which leaves the first turn to the first DrawPoint.
    if (brushAsset->drawTouchContactPoint)
        PaintOnDrawingRenderTexture(uv, uv, targetRect, engine::Color(stroke.StrokeColor), lastRotation);
}

void ShaderBasedBrush::DrawPoint(PointCommand& point) {
    if (!engine::IsAlive(drawingRenderer) || !engine::IsAlive(drawingRenderTexture)) return;
    const engine::Vector2 current = UV(*drawingRenderer, point.DrawnPoint);
    const engine::Vector2 previous = UV(*drawingRenderer, point.PreviousDrawnPoint);
    float rotation = lastRotation;
    // The turn adds up from point to point. With a rotationAmount of 15 and lastRotation at 0, the
    // start point is stamped at 0, the next points at 15, 30 and so on.
    if (brushAsset->shouldRotateBrushAtDraw) {
        rotation += brushAsset->rotationAmount;
        lastRotation = rotation;
    }
    PaintOnDrawingRenderTexture(current, previous, targetRect, engine::Color(lastStrokeColor), rotation);
}

void ShaderBasedBrush::PaintOnDrawingRenderTexture(engine::Vector2 textCoords, engine::Vector2 previousTextCoords,
                                                   engine::Rect rect, engine::Color color, float rotation) {
    SetDrawParametersForTheDrawingMaterial(textCoords, previousTextCoords, rect, color, rotation);
    // Only the pixels the dab can reach are drawn and copied back: the rest of the temporary is
    // never read, and a whole-picture pass per point would cost a large picture dearly.
    const engine::PixelRegion reach = DabRegion(textCoords, previousTextCoords);
    // A dab wholly outside the picture leaves before a temporary is taken, and adds nothing to the
    // rectangle to be dried.
    if (reach.width <= 0 || reach.height <= 0) return;
    // The pass reads the drawing's render texture, and a texture cannot dependably be read and
    // written in the same pass, so the result goes to a temporary first.
    auto temporary = engine::RenderTexture::GetTemporary(drawingRenderTexture->width(), drawingRenderTexture->height(),
                                                         engine::RenderTextureFormat::ARGB32);
    engine::Graphics::Blit(drawingRenderTexture, temporary, *drawMaterial, 0, reach);
    engine::Graphics::CopyTexture(temporary, drawingRenderTexture, reach);
    engine::RenderTexture::ReleaseTemporary(temporary);
    engine::RenderTexture::SetActive(nullptr);
    wetPaint_.Include(reach);
}

// For example, a joined brush of size 0.25 on a sprite and texture 1024 wide reaches 128 + 2 = 130
// pixels. From u 0.5 to 0.75 the region runs from 512 - 130 = 382 to 768 + 130 = 898, a width of
// 516.
engine::PixelRegion ShaderBasedBrush::DabRegion(engine::Vector2 textCoords, engine::Vector2 previousTextCoords) const {
    // The draw shader's sizes are fractions of the sprite's width; a turned stamp reaches its
    // corners. Two pixels more take in the shader's sampling and rounding.
    const int w = drawingRenderTexture->width(), h = drawingRenderTexture->height();
    float reach = 0.5f * brushAsset->size * targetRect.width;
    // The corner of a square lies the square root of two times half its side from the centre: a
    // half side of 50 needs about 70.7.
    if (!brushAsset->connectPoints) reach *= std::sqrt(2.f);
    reach += 2.f;
    // A stamp is not joined to the previous point, so the box then spans the current point alone.
    const engine::Vector2 from = brushAsset->connectPoints ? previousTextCoords : textCoords;
    // Low edges round down and high edges round up, so no partly covered pixel is lost. x1 and y1
    // are exclusive. Outside the picture the clamped edges can cross and give a negative size,
    // which the caller takes as empty.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(from.x, textCoords.x) * w - reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(from.y, textCoords.y) * h - reach)));
    const int x1 = std::min(w, static_cast<int>(std::ceil(std::max(from.x, textCoords.x) * w + reach)));
    const int y1 = std::min(h, static_cast<int>(std::ceil(std::max(from.y, textCoords.y) * h + reach)));
    return {x0, y0, x1 - x0, y1 - y0};
}

engine::Task<> ShaderBasedBrush::OnStrokeEndsAsync(std::shared_ptr<StrokeCommand>) {
    // A stroke whose drawing is gone, or whose dabs all missed the picture, has nothing to dry.
    if (engine::IsAlive(drawingRenderer) && !wetPaint_.IsEmpty()) {
        auto colourLayer =
            std::dynamic_pointer_cast<engine::Texture2D>(DrawingMaterial()->GetTexture("_User_Painted_Texture"));
        if (!engine::IsAlive(colourLayer)) throw std::logic_error("the drawing's material has no colour layer");
        wetPaint_.DryInto(*colourLayer, coverWhenDrying_);
    }
    // Hidden only once the paint is in the colour layer. Left on, the keyword would show the same
    // paint a second time over its dried copy, as the render texture is not cleared until the next
    // Begin.
    HideWetPaint();
    co_return;
}

engine::Task<> ShaderBasedBrush::ProcessUndoStrokeAsync(std::shared_ptr<StrokeCommand> stroke) {
    // The replay in the colour that was there covers whole: soft edges would keep a rim of the
    // stroke that is taken back.
    struct Cover {
        bool& flag;
        explicit Cover(bool& f) : flag(f) { flag = true; }
        ~Cover() { flag = false; }
    } cover{coverWhenDrying_};
    // The guard lives in the coroutine's frame, so the flag stays set across this wait and is
    // cleared whether the replay returns or throws. If it stayed set, the soft edges of later
    // strokes would dry at full strength.
    co_await BrushBase::ProcessUndoStrokeAsync(stroke);
}

// The wet paint is hidden while drawingRenderer still leads to the material. Paint not yet dried
// is dropped, while drawMaterial and lastRotation stay for the next stroke.
void ShaderBasedBrush::ResetBrush() {
    HideWetPaint();
    wetPaint_.Forget();
    drawingRenderer = nullptr;
    drawingRenderTexture = nullptr;
    targetRect = {};
}

engine::Ref<engine::Material> ShaderBasedBrush::DrawingMaterial() const {
    return engine::IsAlive(drawingRenderer) ? drawingRenderer->EffectiveMaterial() : nullptr;
}

void ShaderBasedBrush::HideWetPaint() {
    if (auto material = DrawingMaterial()) material->DisableKeyword(kWetPaintKeyword);
}

void ShaderBasedBrush::SetStrokeParametersForTheDrawingMaterial() {
    const PaintBrushAsset& asset = *brushAsset;
    drawMaterial->SetInt("_Should_Reveal_Texture", asset.shouldRevealTexture ? 1 : 0);
    drawMaterial->SetInt("_Should_Connect_Points", asset.connectPoints ? 1 : 0);
    // Only the input of the chosen mode is sent; the material keeps whatever it held for the other
    // one.
    if (asset.connectPoints)
        drawMaterial->SetFloat("_Crispness", asset.crispness);
    else
        drawMaterial->SetTexture("_Brush", asset.brushTexture);
    // A brush without a preferred colour reveals a null texture rather than failing here.
    if (asset.shouldRevealTexture)
        drawMaterial->SetTexture("_Reveal_Texture",
                                 asset.PrefferedStrokeColor() ? asset.PrefferedStrokeColor()->texture : nullptr);
    drawMaterial->SetFloat("_Strength", asset.strength);
    drawMaterial->SetFloat("_Size", asset.size);
}

void ShaderBasedBrush::SetDrawParametersForTheDrawingMaterial(engine::Vector2 currentPoint,
                                                              engine::Vector2 previousPoint,
                                                              engine::Rect targetSpriteRect, engine::Color color,
                                                              float rotation) {
    drawMaterial->SetVector("_CurrentPoint", engine::Vector4(currentPoint.x, currentPoint.y, 0, 0));
    drawMaterial->SetFloat("_BrushRotation", rotation);
    if (brushAsset->connectPoints)
        drawMaterial->SetVector("_PreviousPoint", engine::Vector4(previousPoint.x, previousPoint.y, 0, 0));
    drawMaterial->SetVector("_Color", engine::Vector4(color.r, color.g, color.b, color.a));
    // The pivot sent is the centre of the sprite's rectangle: x 10 and width 200 give 110.
    drawMaterial->SetVector("_Sprite_Rectangle_Pivot",
                            engine::Vector4(targetSpriteRect.x + targetSpriteRect.width * 0.5f,
                                            targetSpriteRect.y + targetSpriteRect.height * 0.5f, 0, 0));
    drawMaterial->SetFloat("_Sprite_Rectangle_Width", targetSpriteRect.width);
    drawMaterial->SetFloat("_Sprite_Rectangle_Height", targetSpriteRect.height);
}

}  // namespace tessery
