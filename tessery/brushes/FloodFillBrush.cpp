#include "tessery/brushes/FloodFillBrush.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "tessery/data/BuketBrushAsset.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/other/ScanlineFill.h"
#include "tessery/other/Utilities.h"

namespace tessery {

using engine::Color32;

bool FloodFillBrush::CanProcessStroke(const StrokeCommand& stroke) {
    return !Utilities::ExactlyEqual(stroke.StrokeColor, stroke.StrokePreviousColor);
}

bool FloodFillBrush::IsBoundTo(const StrokeCommand& stroke) const {
    return IsBound() && engine::IsAlive(userPaintedTexture) && engine::IsAlive(blackAndWhiteAlphaFilledTexture) &&
           engine::Lock(boundTarget_) == stroke.DrawingTarget;
}

void FloodFillBrush::InitializeNewStroke(StrokeCommand& stroke) {
    if (!IsBoundTo(stroke)) {
        ResetBrush();
        Bind(stroke);
    }
    brushShaderMaterial->SetFloat("_Animation_Start_Time", kNoAnimationStartTime);
}

void FloodFillBrush::Bind(StrokeCommand& stroke) {
    auto asset = std::dynamic_pointer_cast<BuketBrushAsset>(brushAsset);
    if (!asset) throw std::logic_error("the bucket brush '" + name + "' needs a bucket brush asset");
    if (!engine::IsAlive(stroke.DrawingTarget) || !engine::IsAlive(stroke.BlackAndWhiteTexture))
        throw std::logic_error("the stroke has no drawing to fill");

    brushShaderMaterial = stroke.DrawingTarget->material;
    if (!engine::IsAlive(brushShaderMaterial)) throw std::logic_error("the drawing has no material");
    userPaintedTexture = std::dynamic_pointer_cast<engine::Texture2D>(
        brushShaderMaterial->GetTexture("_User_Painted_Texture"));
    if (!engine::IsAlive(userPaintedTexture)) {
        brushShaderMaterial = nullptr;
        throw std::logic_error("the drawing's material has no colour layer");
    }
    blackAndWhiteAlphaFilledTexture = Utilities::Clone(stroke.BlackAndWhiteTexture, blackAndWhiteAlphaFilledColors,
                                                       false, "BlackAndWhiteClone", -1, false, 0);
    userPaintedColors = userPaintedTexture->GetPixels32();
    currentTextureWidth = stroke.BlackAndWhiteTexture->width();
    currentTextureHeight = stroke.BlackAndWhiteTexture->height();
    boundTarget_ = stroke.DrawingTarget;

    brushShaderMaterial->SetTexture("_Black_And_White_Alpha_Filled_Texture", blackAndWhiteAlphaFilledTexture);
    brushShaderMaterial->SetFloat("_Splash_Shape_Deformation", asset->splashShapeDeformation);
    brushShaderMaterial->SetFloat("_Splash_Shape_Distortion", asset->splashShapeDistortion);
    brushShaderMaterial->SetFloat("_Splash_Sharpness", asset->splashSharpness);
}

void FloodFillBrush::ResetBrush() {
    // The working copy is the brush's own; the material and colour layer belong to the drawing.
    engine::Destroy(blackAndWhiteAlphaFilledTexture);
    blackAndWhiteAlphaFilledTexture = nullptr;
    brushShaderMaterial = nullptr;
    userPaintedTexture = nullptr;
    boundTarget_.reset();
    currentTextureWidth = currentTextureHeight = 0;
    userPaintedColors = {};
    blackAndWhiteAlphaFilledColors = {};
}

engine::Task<> FloodFillBrush::OnStrokeEndsAsync(std::shared_ptr<StrokeCommand> stroke) {
    const engine::Vector2 p = stroke->StartPointInPixelCoordinate();
    ResetAlphaValues(blackAndWhiteAlphaFilledColors, Utilities::UNANALIZED);
    FloodFill(p, stroke->StrokeColor, stroke->TagetDrawingItem->tolerance, stroke->TagetDrawingItem->expandSize);

    blackAndWhiteAlphaFilledTexture->SetPixels32(blackAndWhiteAlphaFilledColors);
    blackAndWhiteAlphaFilledTexture->Apply();
    userPaintedTexture->SetPixels32(userPaintedColors);
    userPaintedTexture->Apply();

    const float filledShare = Utilities::AreaNormalizedSize(blackAndWhiteAlphaFilledColors, Utilities::FILLED);
    const auto& asset = static_cast<const BuketBrushAsset&>(*brushAsset);
    SetBrushShaderMaterialProperties(stroke->StrokePreviousColor, !stroke->IsRestored,
                                     std::abs(asset.animationSpeed - filledShare), stroke->StartPointInUVCoordinate());
    co_return;
}

bool FloodFillBrush::ItCanBeFilled(std::vector<Color32>& colors, int colorIndex, int tolerance) {
    if (colors[colorIndex].a == Utilities::UNANALIZED) InitializeAlphaValue(colors, colorIndex, tolerance);
    return colors[colorIndex].a == Utilities::EMPTY;
}

void FloodFillBrush::InitializeAlphaValue(std::vector<Color32>& colors, int colorIndex, int tolerance) {
    colors[colorIndex].a = Utilities::IsProbablyWhite(colors[colorIndex], tolerance) ? Utilities::EMPTY
                                                                                       : Utilities::BORDER;
}

void FloodFillBrush::FloodFill(engine::Vector2 click, Color32 fillColor, int drawingTolerance, int expandSize) {
    const int W = currentTextureWidth;
    const int H = currentTextureHeight;
    auto& A = blackAndWhiteAlphaFilledColors;
    auto& U = userPaintedColors;
    const auto widen = [&](int x, int y) { Utilities::Expand(U, x, y, fillColor, W, H, expandSize); };
    ScanlineFill::Run(
        {static_cast<int>(click.x), static_cast<int>(click.y)}, W, H, static_cast<int64_t>(A.size()),
        [&](int x, int y) { return ItCanBeFilled(A, y * W + x, drawingTolerance); },
        [&](int x, int y) {
            A[y * W + x].a = Utilities::FILLED;
            U[y * W + x] = fillColor;
            widen(x, y);
        },
        widen, widen);
}

void FloodFillBrush::SetBrushShaderMaterialProperties(Color32 previousColorAtStartPos, bool shouldAnimate,
                                                      float animationSpeed, engine::Vector2 startPosInUVSpace) {
    brushShaderMaterial->SetColor("_Previous_Color_At_Start_Position", engine::Color(previousColorAtStartPos));
    brushShaderMaterial->SetInt("_Should_Animate", shouldAnimate ? 1 : 0);
    brushShaderMaterial->SetVector("_Start_Position_In_UV_Corrdinate",
                                   engine::Vector4(startPosInUVSpace.x, startPosInUVSpace.y, 0, 0));
    brushShaderMaterial->SetFloat("_Animation_Start_Time", engine::Time::time());
    brushShaderMaterial->SetFloat("_Animation_Duration", animationSpeed);
}

void FloodFillBrush::ResetAlphaValues(std::vector<Color32>& colors, uint8_t resetValue) {
    for (auto& c : colors) c.a = resetValue;
}

}  // namespace tessery
