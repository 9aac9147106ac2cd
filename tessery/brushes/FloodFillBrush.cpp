#include "tessery/brushes/FloodFillBrush.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/async/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "tessery/data/BuketBrushAsset.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/other/FreshFillMask.h"
#include "tessery/other/GapCloser.h"
#include "tessery/other/UtilitiesColor.h"
#include "tessery/other/UtilitiesRegion.h"

namespace tessery {

using engine::Color32;

namespace {
bool EffectReplaced(const engine::WeakRef<engine::Material>& weakMaterial, const char* startProperty, float startTime) {
    const auto material = engine::Lock(weakMaterial);
    return !material || material->GetFloat(startProperty) != startTime;
}

// The drawing's texture coordinates of texels `box` of a width x height picture.
engine::Rect UvOf(const PixelBox& box, int width, int height) {
    const float w = float(width), h = float(height);
    return {float(box.x0) / w, float(box.y0) / h, float(box.x1 - box.x0 + 1) / w, float(box.y1 - box.y0 + 1) / h};
}

// Runs `change`, which alters the drawing's look only inside `area` and where its last effect (the
// splash, the hint) played, so the screen redraws only there.
template <class Change>
void ChangeAroundEffects(engine::Material& material, std::optional<engine::Rect> area, Change&& change) {
    const auto& played = material.timeVaryingArea();
    const auto declared = played && area ? engine::Rect::Union(*played, *area) : played ? played : area;
    if (declared)
        material.ChangeWithin(*declared, std::forward<Change>(change));
    else
        change();
}

// Ends an effect (the splash, the hint) at once: no start time, and out of the material's program.
void StopEffect(engine::Material& material, const char* startProperty, const char* keyword) {
    ChangeAroundEffects(material, std::nullopt, [&] {
        material.SetFloat(startProperty, FloodFillBrush::kNoAnimationStartTime);
        material.DisableKeyword(keyword);
    });
}

// Takes an effect (the splash, the hint) out of the material's program once it has played on
// screen, unless another has started since. The test is the shader's own, in the same float
// arithmetic, so no frame of it is cut.
engine::Task<> EndEffectAsync(engine::WeakRef<engine::Material> weakMaterial, const char* startProperty,
                              const char* keyword, float startTime, float duration) {
    while (!EffectReplaced(weakMaterial, startProperty, startTime)) {
        if (!(engine::Time::time() - startTime < duration)) {
            auto& material = *engine::Lock(weakMaterial);
            ChangeAroundEffects(material, std::nullopt, [&] { material.DisableKeyword(keyword); });
            co_return;
        }
        co_await engine::NextFrame();
    }
}
}  // namespace

bool FloodFillBrush::CanProcessStroke(const StrokeCommand& stroke) {
    return !UtilitiesColor::ExactlyEqual(stroke.StrokeColor, stroke.StrokePreviousColor);
}

namespace {
// Whether `colors` are the texture's own CPU pixels, all of them.
bool AreThePixelsOf(const engine::Texture2D& texture, std::span<const Color32> colors) {
    const auto raw = texture.GetRawTextureData();
    return !colors.empty() && static_cast<const void*>(raw.data()) == colors.data() &&
           raw.size() == colors.size_bytes();
}
}  // namespace

bool FloodFillBrush::IsBound() const {
    // The working copy is the brush's own: only the colour layer can have gone or been replaced.
    return brushShaderMaterial.IsSet() && engine::IsAlive(userPaintedTexture) &&
           AreThePixelsOf(*userPaintedTexture, userPaintedColors);
}

bool FloodFillBrush::IsBoundTo(const engine::Ref<engine::SpriteRenderer>& drawing) const {
    return IsBound() && engine::Lock(boundTarget_) == drawing;
}

void FloodFillBrush::PrepareForDrawing(const engine::Ref<engine::SpriteRenderer>& drawing,
                                       const engine::Ref<engine::Texture2D>& lineArt,
                                       const engine::Ref<DrawingItem>& drawingItem) {
    if (IsBoundTo(drawing)) return;
    ResetBrush();
    Bind(drawing, lineArt, drawingItem);
}

void FloodFillBrush::InitializeNewStroke(StrokeCommand& stroke) {
    PrepareForDrawing(stroke.DrawingTarget, stroke.BlackAndWhiteTexture, stroke.TagetDrawingItem);
    StopEffect(*brushShaderMaterial, "_Animation_Start_Time", kSplashKeyword);
}

void FloodFillBrush::Bind(const engine::Ref<engine::SpriteRenderer>& drawing,
                          const engine::Ref<engine::Texture2D>& lineArt, const engine::Ref<DrawingItem>& drawingItem) {
    auto asset = std::dynamic_pointer_cast<BuketBrushAsset>(brushAsset);
    if (!asset) throw std::logic_error("the bucket brush '" + name + "' needs a bucket brush asset");
    if (!engine::IsAlive(drawing) || !engine::IsAlive(lineArt))
        throw std::logic_error("the stroke has no drawing to fill");

    brushShaderMaterial = drawing->material;
    if (!engine::IsAlive(brushShaderMaterial)) throw std::logic_error("the drawing has no material");
    userPaintedTexture =
        std::dynamic_pointer_cast<engine::Texture2D>(brushShaderMaterial->GetTexture("_User_Painted_Texture"));
    if (!engine::IsAlive(userPaintedTexture) || userPaintedTexture->format() != engine::TextureFormat::RGBA32) {
        brushShaderMaterial = nullptr;
        userPaintedTexture = nullptr;
        throw std::logic_error("the drawing's material has no RGBA colour layer");
    }
    // Every code starts UNANALIZED, so the first fill resets only what it codes, as every later
    // one does. The copy stays on the CPU: the shader learns what a fill covered from its mask.
    UseArrays(lineArt->width(), lineArt->height(), RedBytes::Of(*lineArt), userPaintedTexture->GetRawPixels32());
    if (engine::IsAlive(drawingItem))
        GapCloser::DrawJoins(blackAndWhiteAlphaFilledColors, currentTextureWidth, currentTextureHeight,
                             drawingItem->gapJoins, GapCloser::JoinThickness(drawingItem->expandSize));
    fill_.CodesAreUnanalized(currentTextureWidth, currentTextureHeight);
    boundTarget_ = drawing;

    brushShaderMaterial->SetFloat("_Splash_Shape_Deformation", asset->splashShapeDeformation);
    brushShaderMaterial->SetFloat("_Splash_Shape_Distortion", asset->splashShapeDistortion);
    brushShaderMaterial->SetFloat("_Splash_Sharpness", asset->splashSharpness);
}

void FloodFillBrush::CloseGaps(const engine::Ref<engine::SpriteRenderer>& drawing,
                               const engine::Ref<DrawingItem>& drawingItem) {
    if (!IsBoundTo(drawing) || !engine::IsAlive(drawingItem)) return;
    GapCloser::DrawJoins(blackAndWhiteAlphaFilledColors, currentTextureWidth, currentTextureHeight,
                         drawingItem->gapJoins, GapCloser::JoinThickness(drawingItem->expandSize));
}

void FloodFillBrush::ResetBrush() {
    // The working copy is the brush's own; the material and colour layer belong to the drawing.
    UsePixels(0, 0, std::span<const Color32>(), {});
    engine::Destroy(freshFillMask_);
    freshFillMask_ = nullptr;
    brushShaderMaterial = nullptr;
    userPaintedTexture = nullptr;
    boundTarget_.reset();
}

void FloodFillBrush::UsePixels(int width, int height, RedBytes lineArt, std::vector<Color32> colourLayer) {
    ownColourLayer_ = std::move(colourLayer);
    UseArrays(width, height, lineArt, ownColourLayer_);
}

void FloodFillBrush::UseArrays(int width, int height, RedBytes lineArt, std::span<Color32> colourLayer) {
    // Bound to a texture: the colour layer of an earlier UsePixels is nobody's now.
    if (colourLayer.data() != ownColourLayer_.data()) std::vector<Color32>().swap(ownColourLayer_);
    blackAndWhiteAlphaFilledTexture = CodedPixel::WorkingCopyOf(lineArt);
    currentTextureWidth = width;
    currentTextureHeight = height;
    blackAndWhiteAlphaFilledColors = blackAndWhiteAlphaFilledTexture;
    userPaintedColors = colourLayer;
    fill_.ForgetCodes();
}

void FloodFillBrush::UploadChanges() { Publish(*userPaintedTexture, userPaintedColors, fill_.LayerChanged()); }

void FloodFillBrush::Publish(engine::Texture2D& texture, std::span<const Color32> colors, const PixelBox& changed) {
    const int w = texture.width(), h = texture.height();
    if (texture.format() != engine::TextureFormat::RGBA32 || colors.size() != size_t(w) * size_t(h)) {
        texture.SetPixels32(colors);
        texture.Apply();
        return;
    }
    // A box most of a row wide goes up as whole rows: one contiguous block copies fastest.
    const bool wholeRows = 2 * (changed.x1 - changed.x0 + 1) >= w;
    const int x0 = wholeRows ? 0 : std::max(changed.x0, 0), x1 = wholeRows ? w - 1 : std::min(changed.x1, w - 1);
    const int y0 = std::max(changed.y0, 0), y1 = std::min(changed.y1, h - 1);
    if (x1 < x0 || y1 < y0) return;
    uint8_t* const raw = texture.GetRawTextureData().data();
    // Whole rows are one block, and one large copy is faster than many row-sized ones.
    const int rowsAtOnce = wholeRows ? y1 - y0 + 1 : 1;
    for (int y = y0; y <= y1 && static_cast<const void*>(raw) != colors.data(); y += rowsAtOnce) {
        const size_t at = size_t(y) * size_t(w) + size_t(x0);
        std::memcpy(raw + at * sizeof(Color32), colors.data() + at,
                    size_t(rowsAtOnce) * size_t(x1 - x0 + 1) * sizeof(Color32));
    }
    texture.ApplyRegion(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

engine::Task<> FloodFillBrush::OnStrokeEndsAsync(std::shared_ptr<StrokeCommand> stroke) {
    const float filledShare =
        ResetAndFloodFill(stroke->StartPointInPixelCoordinate(), stroke->StrokeColor,
                          stroke->TagetDrawingItem->tolerance, stroke->TagetDrawingItem->expandSize);

    ChangeAroundEffects(*brushShaderMaterial, FillArea(), [&] {
        UploadChanges();
        // A hint still playing would pulse wherever the new fill's box and the hinted region's mask
        // meet: the fill ends it.
        StopEffect(*brushShaderMaterial, "_Hint_Start_Time", kHintKeyword);
        ShowSplashOnlyAroundTheFill(!stroke->IsRestored);
        const auto& asset = static_cast<const BuketBrushAsset&>(*brushAsset);
        SetBrushShaderMaterialProperties(stroke->StrokePreviousColor, !stroke->IsRestored,
                                         std::abs(asset.animationSpeed - filledShare),
                                         stroke->StartPointInUVCoordinate());
    });
    co_return;
}

PixelBox FloodFillBrush::FillBox() const {
    // The painted box holds every pixel the fill coded FILLED; one texel more all round takes in
    // the neighbours the shader also looks at.
    const PixelBox& painted = fill_.LayerChanged();
    return {painted.x0 - 1, painted.y0 - 1, painted.x1 + 1, painted.y1 + 1};
}

engine::Rect FloodFillBrush::FillArea() const { return UvOf(FillBox(), currentTextureWidth, currentTextureHeight); }

void FloodFillBrush::ShowSplashOnlyAroundTheFill(bool withMask) {
    const PixelBox box = FillBox();
    const float x0 = float(box.x0), y0 = float(box.y0), x1 = float(box.x1), y1 = float(box.y1);
    brushShaderMaterial->SetVector("_Fresh_Fill_Box", engine::Vector4(x0, y0, x1, y1));
    if (withMask) {
        const auto mask =
            FreshFillMask::Build(blackAndWhiteAlphaFilledColors, currentTextureWidth, currentTextureHeight, box);
        const int wide = std::max(FreshFillMask::WordsPerRow(box.x1 - box.x0 + 1), 1),
                  high = std::max(box.y1 - box.y0 + 1, 1);
        if (!engine::IsAlive(freshFillMask_)) {
            freshFillMask_ = engine::Texture2D::Create(wide, high, engine::TextureFormat::RGBA32, "FreshFillMask");
            freshFillMask_->filterMode = engine::FilterMode::Point;
        } else {
            freshFillMask_->Reinitialize(wide, high);
        }
        if (!mask.empty()) freshFillMask_->LoadRawTextureData(mask);
        freshFillMask_->Apply();
        brushShaderMaterial->SetTexture("_Fresh_Fill_Mask", freshFillMask_);
        brushShaderMaterial->SetVector("_Fresh_Fill_Mask_Box",
                                       engine::Vector4(x0, y0, float(box.x1 - box.x0 + 1), float(box.y1 - box.y0 + 1)));
    }
    // The splash and the hint change only the last fill's pixels with time: the screen redraws
    // only there while either plays.
    brushShaderMaterial->SetTimeVaryingArea(FillArea());
}

bool FloodFillBrush::ItCanBeFilled(std::vector<CodedPixel>& colors, int colorIndex, int tolerance) {
    return BucketFill::IsFillable(colors.at(static_cast<size_t>(colorIndex)), tolerance);
}

void FloodFillBrush::InitializeAlphaValue(std::vector<CodedPixel>& colors, int colorIndex, int tolerance) {
    CodedPixel& pixel = colors.at(static_cast<size_t>(colorIndex));
    pixel.a = BucketFill::RegionCode(pixel.r, tolerance);
}

BucketFill::Pixels FloodFillBrush::Arrays() {
    return {currentTextureWidth, currentTextureHeight, blackAndWhiteAlphaFilledColors, userPaintedColors};
}

void FloodFillBrush::FloodFill(engine::Vector2 click, Color32 fillColor, int drawingTolerance, int expandSize) {
    fill_.Fill(Arrays(), click, fillColor, drawingTolerance, expandSize, false);
}

float FloodFillBrush::ResetAndFloodFill(engine::Vector2 click, Color32 fillColor, int drawingTolerance,
                                        int expandSize) {
    // Every FILLED code is one the fill has just written, so its count is the share's numerator.
    const int64_t filled = fill_.Fill(Arrays(), click, fillColor, drawingTolerance, expandSize, true);
    return UtilitiesRegion::AreaNormalizedSize(filled, blackAndWhiteAlphaFilledColors.size());
}

void FloodFillBrush::SetBrushShaderMaterialProperties(Color32 previousColorAtStartPos, bool shouldAnimate,
                                                      float animationSpeed, engine::Vector2 startPosInUVSpace) {
    brushShaderMaterial->SetColor("_Previous_Color_At_Start_Position", engine::Color(previousColorAtStartPos));
    brushShaderMaterial->SetInt("_Should_Animate", shouldAnimate ? 1 : 0);
    brushShaderMaterial->SetVector("_Start_Position_In_UV_Corrdinate",
                                   engine::Vector4(startPosInUVSpace.x, startPosInUVSpace.y, 0, 0));
    const float startTime = engine::Time::time();
    brushShaderMaterial->SetFloat("_Animation_Start_Time", startTime);
    brushShaderMaterial->SetFloat("_Animation_Duration", animationSpeed);
    if (!shouldAnimate) {
        brushShaderMaterial->DisableKeyword(kSplashKeyword);
        return;
    }
    brushShaderMaterial->EnableKeyword(kSplashKeyword);
    (void)EndEffectAsync(brushShaderMaterial, "_Animation_Start_Time", kSplashKeyword, startTime, animationSpeed);
}

void FloodFillBrush::ShowHint(engine::Vector2 pixel, int tolerance, float duration) {
    if (!IsBound()) return;
    // A splash still playing would spread over the hinted region instead.
    StopEffect(*brushShaderMaterial, "_Animation_Start_Time", kSplashKeyword);
    // Coded like a fill, painted in the colour already there and not widened: the colours stay.
    const int x = static_cast<int>(pixel.x), y = static_cast<int>(pixel.y);
    const Color32 there = userPaintedColors[static_cast<size_t>(y) * currentTextureWidth + x];
    ResetAndFloodFill(pixel, there, tolerance, 0);
    const float startTime = engine::Time::time();
    ChangeAroundEffects(*brushShaderMaterial, FillArea(), [&] {
        UploadChanges();
        ShowSplashOnlyAroundTheFill(true);
        brushShaderMaterial->SetFloat("_Hint_Start_Time", startTime);
        brushShaderMaterial->SetFloat("_Hint_Duration", duration);
        brushShaderMaterial->EnableKeyword(kHintKeyword);
    });
    (void)EndEffectAsync(brushShaderMaterial, "_Hint_Start_Time", kHintKeyword, startTime, duration);
}

void FloodFillBrush::ResetAlphaValues(std::span<CodedPixel> colors, uint8_t resetValue) {
    BucketFill::SetAllCodes(colors, resetValue);
}

}  // namespace tessery
