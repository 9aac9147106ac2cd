// Region members of Utilities: tools on pixel arrays coded with the region codes. Expand (with a
// colour) is the bucket's widening, which the bucket applies a run at a time to the same effect, and
// AreaNormalizedSize its filled share; the rest are library members.
// Pictures are taken as square: the row bound is the texture width. Expand also has a form with
// a height, and never writes outside the array.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "engine/core/Math.h"
#include "engine/graphics/Color.h"
#include "tessery/other/CodedPixel.h"
#include "tessery/other/UtilitiesColor.h"
#include "tessery/other/UtilitiesPixel.h"

namespace engine {
class Texture2D;
}

namespace tessery {

class UtilitiesRegion {
public:
    using Direction = UtilitiesPixel::Direction;

    // Largest 255 - r that the shallow classification still counts as paper; never changed.
    static inline int whiteTolerance = 0;
    // Width of the coded array, found by the first classification and reused by every later one
    // (-1 until then).
    static inline int alphaInitializedTextureWidth = -1;

    // Writes `color` to the (2e + 1)^2 square around (x, y), e = `expandSize`, skipping columns and
    // rows outside 0 .. textureWidth - 1. e = 0 writes (x, y) alone; e < 0 writes nothing.
    static void Expand(std::span<engine::Color32> colors, int x_pixCoord, int y_pixCoor, engine::Color32 color,
                       int textureWidth, int expandSize) {
        Expand(colors, x_pixCoord, y_pixCoor, color, textureWidth, textureWidth, expandSize);
    }
    // The same for a picture that need not be square: rows are bound by `textureHeight`.
    static void Expand(std::span<engine::Color32> colors, int x_pixCoord, int y_pixCoor, engine::Color32 color,
                       int textureWidth, int textureHeight, int expandSize) {
        const Box box =
            Clip(colors.size(), int64_t(x_pixCoord) - expandSize, int64_t(x_pixCoord) + expandSize,
                 int64_t(y_pixCoor) - expandSize, int64_t(y_pixCoor) + expandSize, textureWidth, textureHeight);
        if (box.Empty()) return;
        for (int y = box.yMin; y <= box.yMax; ++y) {
            auto row = colors.begin() + (static_cast<int64_t>(y) * textureWidth);
            std::fill(row + box.xMin, row + box.xMax + 1, color);
        }
    }
    // Writes the code `filledValue` into the alpha byte of the same square.
    static void Expand(std::span<engine::Color32> colors, engine::Vector2Int pixCoord, uint8_t filledValue,
                       int textureWidth, int expandSize) {
        WriteCode(colors,
                  Clip(colors.size(), int64_t(pixCoord.x) - expandSize, int64_t(pixCoord.x) + expandSize,
                       int64_t(pixCoord.y) - expandSize, int64_t(pixCoord.y) + expandSize, textureWidth, textureWidth),
                  filledValue, textureWidth);
    }
    // Writes the code into columns x - e .. x + dx and rows y - e .. y + dy, where (dx, dy) is
    // GetDirectionOffset(direction, 1).
    static void Expand(std::span<engine::Color32> colors, int x_pixCoord, int y_pixCoor, Direction direction,
                       uint8_t filledValue, int textureWidth, int expandSize) {
        const engine::Vector2Int d = UtilitiesPixel::GetDirectionOffset(direction, 1);
        WriteCode(colors,
                  Clip(colors.size(), int64_t(x_pixCoord) - expandSize, int64_t(x_pixCoord) + d.x,
                       int64_t(y_pixCoor) - expandSize, int64_t(y_pixCoor) + d.y, textureWidth, textureWidth),
                  filledValue, textureWidth);
    }
    static void Expand(std::span<engine::Color32> colors, engine::Vector2Int pixCoord, Direction direction,
                       uint8_t filledValue, int textureWidth, int expandSize) {
        Expand(colors, pixCoord.x, pixCoord.y, direction, filledValue, textureWidth, expandSize);
    }

    // Share of pixels whose alpha is `targetAreaAlphaValue`, 0..1; 0 for an empty array.
    static float AreaNormalizedSize(std::span<const engine::Color32> alphaInitializedTextureColors,
                                    uint8_t targetAreaAlphaValue);
    // The same over the bucket's working copy, whose codes are its `a`.
    static float AreaNormalizedSize(std::span<const CodedPixel> alphaInitializedTextureColors,
                                    uint8_t targetAreaAlphaValue);
    // The same share from a count already known: `count` of `pixelCount` pixels.
    static float AreaNormalizedSize(int64_t count, size_t pixelCount) {
        if (pixelCount == 0) return 0.f;
        return engine::Mathf::Clamp01(static_cast<float>(count) / static_cast<float>(pixelCount));
    }

    // Classifies an UNANALIZED pixel (EMPTY when its black component is at most `tolerance` on the
    // 0..100 scale, BORDER otherwise) and tells whether it is EMPTY. Throws std::out_of_range for
    // a pixel outside the array.
    static bool ItCanBeFilled(std::span<engine::Color32> colors, int x_InPixelCoord, int y_InPixelCoord,
                              float tolerance) {
        InitializeAlphaValueIfApplicable(colors, x_InPixelCoord, y_InPixelCoord, tolerance);
        return colors[IndexOf(colors, x_InPixelCoord, y_InPixelCoord)].a == UtilitiesPixel::EMPTY;
    }
    static void InitializeAlphaValueIfApplicable(std::span<engine::Color32> colors, int x_InPixelCoord,
                                                 int y_InPixelCoord, float tolerance) {
        engine::Color32& pixel = colors[IndexOf(colors, x_InPixelCoord, y_InPixelCoord)];
        if (pixel.a != UtilitiesPixel::UNANALIZED) return;
        pixel.a = UtilitiesColor::IsDarker(pixel, tolerance) ? UtilitiesPixel::EMPTY : UtilitiesPixel::BORDER;
    }

    // Classifies an UNANALIZED pixel by `whiteTolerance`, or with `doFurtherCheck` by comparing it
    // with its four neighbours, and tells whether it is EMPTY. The direction has no effect.
    static bool ItCanBeFilled(std::span<engine::Color32> colors, int x_InPixelCoord, int y_InPixelCoord,
                              bool doFurtherCheck, Direction furtherCheckDirection);
    // Deep analysis: a darker neighbour makes the pixel EMPTY and the neighbour BORDER; a neighbour
    // of equal sum makes both EMPTY; without either the pixel stays UNANALIZED. Neighbours are
    // index - 1, - width, + 1, + width, skipping those outside the array. `defaultOffset` has no
    // effect.
    static void InitializeAlphaValueIfApplicable(std::span<engine::Color32> colors, int x_InPixelCoord,
                                                 int y_InPixelCoord, bool allowDeepAnalysis, int defaultOffset);

    // Colour-based scanline fill of the CPU pixels from the click point (truncated toward zero):
    // pixels within `tolerance` of `clickedColor` by EqualBy_SV become `newColor`, each once.
    // Nothing happens when the clicked colour sums like the new or the border colour, or when the
    // click lies outside the picture. Writes the pixels back and uploads them.
    static void FloodFill(engine::Texture2D& targetTexture, engine::Vector2 clickPoint, engine::Color32 clickedColor,
                          engine::Color32 newColor, engine::Color32 borderColor, float tolerance);
    // The same on a pixel array of `width` x `height`; false when it did nothing.
    static bool FloodFill(std::span<engine::Color32> colors, int width, int height, engine::Vector2 clickPoint,
                          engine::Color32 clickedColor, engine::Color32 newColor, engine::Color32 borderColor,
                          float tolerance);

    // Scanline fill on the region codes: a pixel may be filled when ItCanBeFilled(colors, x, y,
    // tolerance) holds and becomes FILLED. A click outside the array leaves the texture unchanged;
    // otherwise the codes are written back and uploaded.
    static void AlphaFloodFill_Testing4(engine::Texture2D& pureBlackAndWhiteAlphaInitializedTexture,
                                        engine::Vector2 clickPointInPixelCoords, float tolerance);
    // The same on a pixel array; false when the click was outside it and nothing changed.
    static bool AlphaFloodFill_Testing4(std::span<engine::Color32> colors, engine::Vector2 clickPointInPixelCoords,
                                        float tolerance);

private:
    struct Box {
        int xMin, xMax, yMin, yMax;  // inclusive
        bool Empty() const { return xMin > xMax || yMin > yMax; }
    };
    // The rectangle clipped to the picture and to the rows the array holds.
    static Box Clip(size_t pixelCount, int64_t xMin, int64_t xMax, int64_t yMin, int64_t yMax, int width, int height) {
        if (width <= 0) return {0, -1, 0, -1};
        int64_t rows = std::max(height, 0);
        if (rows * width > static_cast<int64_t>(pixelCount)) rows = static_cast<int64_t>(pixelCount) / width;
        return {static_cast<int>(std::clamp<int64_t>(xMin, 0, width)),
                static_cast<int>(std::clamp<int64_t>(xMax, -1, width - 1)),
                static_cast<int>(std::clamp<int64_t>(yMin, 0, rows)),
                static_cast<int>(std::clamp<int64_t>(yMax, -1, rows - 1))};
    }
    static void WriteCode(std::span<engine::Color32> colors, Box box, uint8_t code, int width) {
        for (int y = box.yMin; y <= box.yMax; ++y)
            for (int x = box.xMin; x <= box.xMax; ++x) colors[static_cast<size_t>(x + int64_t(y) * width)].a = code;
    }
    // alphaInitializedTextureWidth, set from this array on first use.
    static int CodedWidth(std::span<const engine::Color32> colors) {
        if (alphaInitializedTextureWidth == -1)
            alphaInitializedTextureWidth = UtilitiesPixel::GetSquaredTextureWidth(colors);
        return alphaInitializedTextureWidth;
    }
    static size_t IndexOf(std::span<const engine::Color32> colors, int x, int y) {
        const int64_t index = x + static_cast<int64_t>(y) * CodedWidth(colors);
        if (index < 0 || index >= static_cast<int64_t>(colors.size())) ThrowOutside(x, y);
        return static_cast<size_t>(index);
    }
    [[noreturn]] static void ThrowOutside(int x, int y);
};

}  // namespace tessery
