#include "tessery/brushes/FloodFillBrush.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/async/Scheduler.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "tessery/data/BuketBrushAsset.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/other/GapCloser.h"
#include "tessery/other/ScanlineFill.h"
#include "tessery/other/Utilities.h"

namespace tessery {

using engine::Color32;

namespace {
bool SplashReplaced(const engine::WeakRef<engine::Material>& weakMaterial, float startTime) {
    const auto material = engine::Lock(weakMaterial);
    return !material || material->GetFloat("_Animation_Start_Time") != startTime;
}

// Takes the splash out of the material's program once it has played on screen, unless another
// splash or stroke has started since. The test is the shader's own, in the same float arithmetic,
// so no frame of the splash is cut.
engine::Task<> EndSplashAsync(engine::WeakRef<engine::Material> weakMaterial, float startTime, float duration) {
    while (!SplashReplaced(weakMaterial, startTime)) {
        if (!(engine::Time::time() - startTime < duration)) {
            engine::Lock(weakMaterial)->DisableKeyword(FloodFillBrush::kSplashKeyword);
            co_return;
        }
        co_await engine::NextFrame();
    }
}
}  // namespace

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
    brushShaderMaterial->DisableKeyword(kSplashKeyword);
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
    std::vector<Color32> workingCopy;
    blackAndWhiteAlphaFilledTexture =
        Utilities::Clone(stroke.BlackAndWhiteTexture, workingCopy, false, "BlackAndWhiteClone", -1, false, 0);
    if (engine::IsAlive(stroke.TagetDrawingItem))
        GapCloser::DrawJoins(workingCopy, stroke.BlackAndWhiteTexture->width(), stroke.BlackAndWhiteTexture->height(),
                             stroke.TagetDrawingItem->gapJoins,
                             GapCloser::JoinThickness(stroke.TagetDrawingItem->expandSize));
    UsePixels(stroke.BlackAndWhiteTexture->width(), stroke.BlackAndWhiteTexture->height(), std::move(workingCopy),
              userPaintedTexture->GetPixels32());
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
    UsePixels(0, 0, {}, {});
}

void FloodFillBrush::UsePixels(int width, int height, std::vector<Color32> lineArt, std::vector<Color32> colourLayer) {
    currentTextureWidth = width;
    currentTextureHeight = height;
    blackAndWhiteAlphaFilledColors = std::move(lineArt);
    userPaintedColors = std::move(colourLayer);
    ForgetCodedColumns();
}

void FloodFillBrush::ForgetCodedColumns() {
    codedColumns_.clear();
}

void FloodFillBrush::PixelBox::Include(int first, int last, int y) {
    if (first > last) return;
    if (Empty()) {
        *this = {first, y, last, y};
        return;
    }
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
}

void FloodFillBrush::UploadChanges() {
    Publish(*blackAndWhiteAlphaFilledTexture, blackAndWhiteAlphaFilledColors, codesChanged_);
    Publish(*userPaintedTexture, userPaintedColors, layerChanged_);
}

void FloodFillBrush::Publish(engine::Texture2D& texture, const std::vector<Color32>& colors, const PixelBox& changed) {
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
    for (int y = y0; y <= y1; y += rowsAtOnce) {
        const size_t at = size_t(y) * size_t(w) + size_t(x0);
        std::memcpy(raw + at * sizeof(Color32), colors.data() + at,
                    size_t(rowsAtOnce) * size_t(x1 - x0 + 1) * sizeof(Color32));
    }
    texture.ApplyRegion(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

engine::Task<> FloodFillBrush::OnStrokeEndsAsync(std::shared_ptr<StrokeCommand> stroke) {
    const float filledShare = ResetAndFloodFill(stroke->StartPointInPixelCoordinate(), stroke->StrokeColor,
                                                stroke->TagetDrawingItem->tolerance,
                                                stroke->TagetDrawingItem->expandSize);

    UploadChanges();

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
    FillRegion(click, fillColor, drawingTolerance, expandSize, false);
}

float FloodFillBrush::ResetAndFloodFill(engine::Vector2 click, Color32 fillColor, int drawingTolerance,
                                        int expandSize) {
    // Every FILLED code is one the fill has just written, so its count is the share's numerator.
    const int64_t filled = FillRegion(click, fillColor, drawingTolerance, expandSize, true);
    return Utilities::AreaNormalizedSize(filled, blackAndWhiteAlphaFilledColors.size());
}

int64_t FloodFillBrush::FillRegion(engine::Vector2 click, Color32 fillColor, int drawingTolerance,
                                   int expandSize, bool resetCodes) {
    const engine::Vector2Int start{static_cast<int>(click.x), static_cast<int>(click.y)};
    const int W = currentTextureWidth;
    const int H = currentTextureHeight;
    // Rows the widening may write: those of the picture that the colour layer holds.
    const int layerRows =
        W <= 0 ? 0
               : static_cast<int>(std::min<int64_t>(std::max(H, 0), static_cast<int64_t>(userPaintedColors.size()) / W));
    filledSpans_.clear();
    codesChanged_ = layerChanged_ = {};
    const bool inside = start.x >= 0 && start.x < W && start.y >= 0 && start.y < H &&
                        static_cast<int64_t>(W) * H <= static_cast<int64_t>(blackAndWhiteAlphaFilledColors.size()) &&
                        H <= layerRows;
    if (resetCodes && !inside) ResetAlphaValues(blackAndWhiteAlphaFilledColors, Utilities::UNANALIZED);
    const int64_t filled = inside ? FillInside(start, fillColor, drawingTolerance, expandSize, resetCodes)
                                  : FillAnywhere(start, fillColor, drawingTolerance, expandSize, layerRows);
    if (expandSize >= 0) PaintWidened(fillColor, expandSize, layerRows);
    if (!inside || !resetCodes) {
        // Codes were left or written anywhere: the next reset covers them all.
        ForgetCodedColumns();
        codesChanged_ = layerChanged_ = {0, 0, W - 1, H - 1};
    }
    return filled;
}

// The walk of ScanlineFill, pixel by pixel: a start off the picture runs on into the neighbouring
// rows of the array as it always has.
int64_t FloodFillBrush::FillAnywhere(engine::Vector2Int start, Color32 fillColor, int drawingTolerance,
                                     int expandSize, int layerRows) {
    const int W = currentTextureWidth;
    Color32* const codes = blackAndWhiteAlphaFilledColors.data();
    Color32* const layer = userPaintedColors.data();
    const auto at = [W](int x, int y) { return static_cast<int64_t>(y) * W + x; };
    int64_t filled = 0;
    ScanlineFill::Run(
        start, W, currentTextureHeight, static_cast<int64_t>(blackAndWhiteAlphaFilledColors.size()),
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
        [&](int first, int last, int y) { AddWidenedSpan(first, last, y, expandSize); });
    return filled;
}

void FloodFillBrush::AddWidenedSpan(int first, int last, int y, int expandSize) {
    // A run's squares make one rectangle; an empty run widens around the point right of the queued
    // one and the queued one itself, as the walk's run edges have always been.
    if (expandSize >= 0) filledSpans_.push_back(last >= first ? FilledSpan{y, first, last} : FilledSpan{y, first - 1, first});
}

namespace {

static_assert(sizeof(Color32) == 4 && offsetof(Color32, a) == 3 && std::endian::native == std::endian::little,
              "codes are written as the top byte of a pixel word");

// Writes `code` over a stretch of a row, in whole words.
void SetCodes(Color32* row, int first, int last, uint8_t code) {
    const uint32_t alpha = uint32_t(code) << 24;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(row);
    for (int x = first; x <= last; ++x) {
        uint32_t word;
        std::memcpy(&word, bytes + 4 * size_t(x), 4);
        word = (word & 0x00FFFFFFu) | alpha;
        std::memcpy(bytes + 4 * size_t(x), &word, 4);
    }
}

// Codes a stretch of a row at once: unclassified pixels (all of them when `fresh`, a row just
// reset) become EMPTY or BORDER, in whole words so the compiler can vectorise the loop.
void ClassifyRow(Color32* row, int first, int last, int tolerance, bool fresh) {
    const uint32_t empty = uint32_t(Utilities::EMPTY) << 24, border = uint32_t(Utilities::BORDER) << 24;
    const int threshold = 255 - tolerance;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(row);
    for (int x = first; x <= last; ++x) {
        uint32_t word;
        std::memcpy(&word, bytes + 4 * size_t(x), 4);
        const uint32_t code = int(word & 0xFF) >= threshold ? empty : border;
        word = fresh || (word >> 24) == Utilities::UNANALIZED ? (word & 0x00FFFFFFu) | code : word;
        std::memcpy(bytes + 4 * size_t(x), &word, 4);
    }
}

uint32_t CodeOf(const Color32* row, int x) {
    uint32_t word;
    std::memcpy(&word, reinterpret_cast<const uint8_t*>(row) + 4 * size_t(x), 4);
    return word >> 24;
}

// One bit a pixel for the 16 pixels from `x`: set where the code is `code`.
uint32_t MatchesOf16(const Color32* row, int x, uint8_t code) {
#if defined(__SSE2__)
    const __m128i* words = reinterpret_cast<const __m128i*>(row + x);
    const __m128i wanted = _mm_set1_epi32(code);
    const auto quad = [&](int i) { return _mm_cmpeq_epi32(_mm_srli_epi32(_mm_loadu_si128(words + i), 24), wanted); };
    const __m128i halves = _mm_packs_epi16(_mm_packs_epi32(quad(0), quad(1)), _mm_packs_epi32(quad(2), quad(3)));
    return static_cast<uint32_t>(_mm_movemask_epi8(halves));
#else
    uint32_t bits = 0;
    for (int k = 0; k < 16; ++k) bits |= uint32_t(CodeOf(row, x + k) == code) << k;
    return bits;
#endif
}

// The first x from `x` to `last` + 1 whose code is (when `equal`) not `code`, or (otherwise) is
// `code`; 16 pixels are tested at once.
int Skip(const Color32* row, int x, int last, bool equal, uint8_t code) {
    for (; x + 16 <= last + 1; x += 16) {
        const uint32_t stops = MatchesOf16(row, x, code) ^ (equal ? 0xFFFFu : 0u);
        if (stops != 0) return x + std::countr_zero(stops);
    }
    while (x <= last && (CodeOf(row, x) == code) == equal) ++x;
    return x;
}

// Writes `colour` over `count` pixels in whole words, so the compiler can vectorise the stores.
void Paint(Color32* pixels, int64_t count, Color32 colour) {
    uint32_t word;
    std::memcpy(&word, &colour, 4);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(pixels);
    for (int64_t i = 0; i < count; ++i) std::memcpy(bytes + 4 * size_t(i), &word, 4);
}

}  // namespace

// The same walk on a picture the start lies in, a run at a time: the run is found, coded FILLED,
// then the rows above and below are coded over its columns and seeded. Seeds keep the walk's
// order (left to right, above before below), so every run, empty ones included, is the same.
int64_t FloodFillBrush::FillInside(engine::Vector2Int start, Color32 fillColor, int tolerance, int expandSize,
                                   bool resetCodes) {
    const int W = currentTextureWidth;
    const int H = currentTextureHeight;
    Color32* const codes = blackAndWhiteAlphaFilledColors.data();
    Color32* const layer = userPaintedColors.data();
    const auto rowOf = [&](int y) { return codes + static_cast<int64_t>(y) * W; };
    const auto fillable = [tolerance](Color32& c) {
        if (c.a == Utilities::UNANALIZED) c.a = RegionCode(c, tolerance);
        return c.a == Utilities::EMPTY;
    };
    // With `resetCodes` each row is reset just before the walk first reads it, while it is in the
    // cache anyway, and the rows it never reaches afterwards; only the columns the last stroke
    // coded need it.
    const bool codesKnown = codedColumns_.size() == static_cast<size_t>(H) && codedWidth_ == W;
    if (resetCodes && !codesKnown) codedColumns_.assign(static_cast<size_t>(H), {0, W - 1});
    rowsReset_.assign(resetCodes ? static_cast<size_t>(H) : 0u, 0);
    codingColumns_.assign(resetCodes ? static_cast<size_t>(H) : 0u, {W, -1});
    const auto coding = [&](int y, int first, int last) {
        if (!resetCodes) return;
        auto& columns = codingColumns_[static_cast<size_t>(y)];
        columns.first = std::min(columns.first, first);
        columns.second = std::max(columns.second, last);
    };
    // A row reached for the first time over [first, last] is reset and classified there in one pass.
    const auto reach = [&](int y, int first, int last) {
        if (!resetCodes || rowsReset_[static_cast<size_t>(y)]) return false;
        const auto [coded, codedLast] = codedColumns_[static_cast<size_t>(y)];
        SetCodes(rowOf(y), coded, std::min(codedLast, first - 1), Utilities::UNANALIZED);
        ClassifyRow(rowOf(y), first, last, tolerance, true);
        SetCodes(rowOf(y), std::max(coded, last + 1), codedLast, Utilities::UNANALIZED);
        rowsReset_[static_cast<size_t>(y)] = 1;
        if (first <= last) coding(y, first, last);
        return true;
    };
    reach(start.y, 0, -1);
    auto& queue = seedQueue_;
    queue.assign(1, start);
    int64_t filled = 0;
    for (size_t next = 0; next < queue.size(); ++next) {
        if (next >= 4096 && next * 2 >= queue.size()) {
            queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(next));
            next = 0;
        }
        const int x0 = queue[next].x;
        const int y = queue[next].y;
        Color32* const row = rowOf(y);
        int first = x0;
        while (first >= 0 && fillable(row[first])) --first;
        ++first;
        // Most of a row is coded already, by the run next to it: skip those pixels a block at a time.
        int last = x0;
        while (last + 1 < W) {
            last = Skip(row, last + 1, W - 1, true, Utilities::EMPTY) - 1;
            if (last + 1 >= W || !fillable(row[last + 1])) break;
        }
        // The walk classified from the pixel left of the run to the one right of it.
        coding(y, std::max(first - 1, 0), std::min(last + 1, W - 1));
        if (last < first) {
            AddWidenedSpan(first, last, y, expandSize);
            continue;
        }
        SetCodes(row, first, last, Utilities::FILLED);
        if (expandSize < 0) {
            Paint(layer + static_cast<int64_t>(y) * W + first, last - first + 1, fillColor);
            layerChanged_.Include(first, last, y);
        }
        filled += last - first + 1;
        AddWidenedSpan(first, last, y, expandSize);

        // Seeds of each neighbouring row: the first EMPTY pixel of each stretch of EMPTY ones.
        const auto seedsOf = [&](int r, std::vector<int>& seeds) {
            seeds.clear();
            if (r < 0 || r >= H) return;
            Color32* const neighbour = rowOf(r);
            if (!reach(r, first, last)) {
                ClassifyRow(neighbour, first, last, tolerance, false);
                coding(r, first, last);
            }
            for (int x = Skip(neighbour, first, last, false, Utilities::EMPTY); x <= last;
                 x = Skip(neighbour, x, last, false, Utilities::EMPTY)) {
                seeds.push_back(x);
                x = Skip(neighbour, x, last, true, Utilities::EMPTY);
            }
        };
        seedsOf(y - 1, seedsAbove_);
        seedsOf(y + 1, seedsBelow_);
        size_t i = 0, j = 0;
        while (i < seedsAbove_.size() || j < seedsBelow_.size()) {
            if (j == seedsBelow_.size() || (i < seedsAbove_.size() && seedsAbove_[i] <= seedsBelow_[j]))
                queue.push_back({seedsAbove_[i++], y - 1});
            else
                queue.push_back({seedsBelow_[j++], y + 1});
        }
    }
    if (resetCodes) {
        for (int y = 0; y < H; ++y) {
            reach(y, 0, -1);
            const auto& was = codedColumns_[static_cast<size_t>(y)];
            const auto& now = codingColumns_[static_cast<size_t>(y)];
            codesChanged_.Include(std::min(was.first, now.first), std::max(was.second, now.second), y);
        }
        if (!codesKnown) {
            const size_t picture = static_cast<size_t>(W) * static_cast<size_t>(H);
            auto& all = blackAndWhiteAlphaFilledColors;
            for (size_t i = picture; i < all.size(); ++i) all[i].a = Utilities::UNANALIZED;
        }
        codedColumns_.swap(codingColumns_);
        codedWidth_ = W;
    }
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
                Paint(line + from, to - from + 1, fillColor);
                layerChanged_.Include(from, to, static_cast<int>(row));
                from = columns[i].first;
            }
            to = std::max(to, columns[i].second);
        }
        Paint(line + from, to - from + 1, fillColor);
        layerChanged_.Include(from, to, static_cast<int>(row));
    }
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
    (void)EndSplashAsync(brushShaderMaterial, startTime, animationSpeed);
}

void FloodFillBrush::ResetAlphaValues(std::vector<Color32>& colors, uint8_t resetValue) {
    for (size_t done = 0; done < colors.size();) {
        const int chunk = static_cast<int>(std::min<size_t>(colors.size() - done, 1u << 30));
        SetCodes(colors.data() + done, 0, chunk - 1, resetValue);
        done += static_cast<size_t>(chunk);
    }
}

}  // namespace tessery
