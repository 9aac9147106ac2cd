#include "tessery/brushes/FloodFillBrush.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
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
    // Every FILLED code is one the fill has just written, so its count is the share's numerator.
    const int64_t filled = FillRegion(p, stroke->StrokeColor, stroke->TagetDrawingItem->tolerance,
                                      stroke->TagetDrawingItem->expandSize);

    blackAndWhiteAlphaFilledTexture->SetPixels32(blackAndWhiteAlphaFilledColors);
    blackAndWhiteAlphaFilledTexture->Apply();
    userPaintedTexture->SetPixels32(userPaintedColors);
    userPaintedTexture->Apply();

    const float filledShare = Utilities::AreaNormalizedSize(filled, blackAndWhiteAlphaFilledColors.size());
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
    colors[colorIndex].a = RegionCode(colors[colorIndex], tolerance);
}

uint8_t FloodFillBrush::RegionCode(Color32 lineArt, int tolerance) {
    return Utilities::IsProbablyWhite(lineArt, tolerance) ? Utilities::EMPTY : Utilities::BORDER;
}

void FloodFillBrush::FloodFill(engine::Vector2 click, Color32 fillColor, int drawingTolerance, int expandSize) {
    FillRegion(click, fillColor, drawingTolerance, expandSize);
}

int64_t FloodFillBrush::FillRegion(engine::Vector2 click, Color32 fillColor, int drawingTolerance,
                                   int expandSize) {
    const int W = currentTextureWidth;
    Color32* const codes = blackAndWhiteAlphaFilledColors.data();
    Color32* const layer = userPaintedColors.data();
    // Rows the widening may write: those of the picture that the colour layer holds.
    const int layerRows = W <= 0 ? 0
                                 : static_cast<int>(std::min<int64_t>(
                                       std::max(currentTextureHeight, 0),
                                       static_cast<int64_t>(userPaintedColors.size()) / W));
    const auto at = [W](int x, int y) { return static_cast<int64_t>(y) * W + x; };
    int64_t filled = 0;
    std::vector<FilledSpan>& spans = filledSpans_;
    spans.clear();
    ScanlineFill::Run(
        {static_cast<int>(click.x), static_cast<int>(click.y)}, W, currentTextureHeight,
        static_cast<int64_t>(blackAndWhiteAlphaFilledColors.size()),
        [&](int x, int y) {
            Color32& c = codes[at(x, y)];
            if (c.a == Utilities::UNANALIZED) c.a = RegionCode(c, drawingTolerance);
            return c.a == Utilities::EMPTY;
        },
        [&](int x, int y) {
            codes[at(x, y)].a = Utilities::FILLED;
            ++filled;
            // The widened rectangles cover the pixel itself unless it lies off the picture.
            if (expandSize < 0 || x < 0 || y < 0 || y >= layerRows) layer[at(x, y)] = fillColor;
        },
        [&](int first, int last, int y) {
            // A run's squares make one rectangle; an empty run widens around the point and its left
            // neighbour, as a run of those two would.
            if (expandSize >= 0) spans.push_back(last >= first ? FilledSpan{y, first, last} : FilledSpan{y, first - 1, first});
        });
    if (expandSize >= 0) PaintWidened(fillColor, expandSize, layerRows);
    return filled;
}

void FloodFillBrush::PaintWidened(Color32 fillColor, int expandSize, int layerRows) {
    // Row by row: the union of the rectangles of the runs within expandSize rows, merged so each
    // pixel is written once.
    auto& spans = filledSpans_;
    if (spans.empty() || layerRows <= 0) return;
    const int W = currentTextureWidth;
    std::sort(spans.begin(), spans.end(), [](const FilledSpan& a, const FilledSpan& b) { return a.y < b.y; });
    const int64_t firstRow = std::max<int64_t>(0, int64_t(spans.front().y) - expandSize);
    const int64_t lastRow = std::min<int64_t>(layerRows - 1, int64_t(spans.back().y) + expandSize);
    std::vector<std::pair<int, int>>& columns = widenedColumns_;
    size_t windowStart = 0;
    for (int64_t row = firstRow; row <= lastRow; ++row) {
        while (windowStart < spans.size() && spans[windowStart].y < row - expandSize) ++windowStart;
        columns.clear();
        for (size_t i = windowStart; i < spans.size() && spans[i].y <= row + expandSize; ++i) {
            const int64_t from = std::max<int64_t>(0, int64_t(spans[i].first) - expandSize);
            const int64_t to = std::min<int64_t>(W - 1, int64_t(spans[i].last) + expandSize);
            if (from <= to) columns.emplace_back(static_cast<int>(from), static_cast<int>(to));
        }
        if (columns.empty()) continue;
        if (columns.size() > 1) std::sort(columns.begin(), columns.end());
        Color32* const line = userPaintedColors.data() + row * W;
        int from = columns[0].first, to = columns[0].second;
        for (size_t i = 1; i < columns.size(); ++i) {
            if (columns[i].first > to + 1) {
                std::fill(line + from, line + to + 1, fillColor);
                from = columns[i].first;
            }
            to = std::max(to, columns[i].second);
        }
        std::fill(line + from, line + to + 1, fillColor);
    }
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
    // As whole words, which the compiler turns into wide stores.
    static_assert(sizeof(Color32) == 4 && offsetof(Color32, a) == 3);
    if constexpr (std::endian::native == std::endian::little) {
        const uint32_t alpha = uint32_t(resetValue) << 24;
        uint8_t* bytes = reinterpret_cast<uint8_t*>(colors.data());
        for (size_t i = 0; i < colors.size(); ++i) {
            uint32_t word;
            std::memcpy(&word, bytes + 4 * i, 4);
            word = (word & 0x00FFFFFFu) | alpha;
            std::memcpy(bytes + 4 * i, &word, 4);
        }
    } else {
        for (auto& c : colors) c.a = resetValue;
    }
}

}  // namespace tessery
