/*
 * Counts, classifies and fills pixels, either by plain colour or by region codes held in the alpha
 * byte. Both fills hand ScanlineFill::Run one callback that tests a pixel and one that writes it;
 * the texture forms run the array forms on a copy of the pixels and store it only when the fill
 * reports true. The code-based methods find pixels through the shared
 * alphaInitializedTextureWidth, which the first lookup sets and the State reset puts back to -1,
 * so arrays of another width need that reset in between. The colour fill takes its width as an
 * argument and leaves that shared value alone.
 */
#include "tessery/other/UtilitiesRegion.h"

#include <string>
#include <vector>

#include "engine/core/GlobalState.h"
#include "engine/graphics/Texture2D.h"
#include "tessery/other/ScanlineFill.h"

namespace tessery {

using engine::Color32;

namespace {
// The pixels whose `a` is `code`.
template <class Pixel>
int64_t CountCoded(std::span<const Pixel> pixels, uint8_t code) {
    // Needs only a member `a` in the pixel type, which lets Color32 arrays and the bucket's
    // CodedPixel copy share one count.
    return std::count_if(pixels.begin(), pixels.end(), [&](const Pixel& p) { return p.a == code; });
}
}  // namespace

float UtilitiesRegion::AreaNormalizedSize(std::span<const Color32> alphaInitializedTextureColors,
                                          uint8_t targetAreaAlphaValue) {
    // The int64_t count selects the overload that divides: 25 matches in 100 pixels give 0.25, and
    // an empty array gives 0 without a division.
    return AreaNormalizedSize(CountCoded(alphaInitializedTextureColors, targetAreaAlphaValue),
                              alphaInitializedTextureColors.size());
}

float UtilitiesRegion::AreaNormalizedSize(std::span<const CodedPixel> alphaInitializedTextureColors,
                                          uint8_t targetAreaAlphaValue) {
    return AreaNormalizedSize(CountCoded(alphaInitializedTextureColors, targetAreaAlphaValue),
                              alphaInitializedTextureColors.size());
}

bool UtilitiesRegion::ItCanBeFilled(std::span<Color32> colors, int x_InPixelCoord, int y_InPixelCoord,
                                    bool doFurtherCheck, [[maybe_unused]] Direction furtherCheckDirection) {
    // Classification has to come before the test, because a pixel still UNANALIZED would not
    // compare equal to EMPTY. After a deep check that finds only lighter neighbours it stays
    // UNANALIZED, and the answer is false.
    InitializeAlphaValueIfApplicable(colors, x_InPixelCoord, y_InPixelCoord, doFurtherCheck, 1);
    return colors[IndexOf(colors, x_InPixelCoord, y_InPixelCoord)].a == UtilitiesPixel::EMPTY;
}

void UtilitiesRegion::InitializeAlphaValueIfApplicable(std::span<Color32> colors, int x_InPixelCoord,
                                                       int y_InPixelCoord, bool allowDeepAnalysis,
                                                       [[maybe_unused]] int defaultOffset) {
    const size_t index = IndexOf(colors, x_InPixelCoord, y_InPixelCoord);
    Color32& pixel = colors[index];
    // A pixel that already has a code keeps it, so repeated calls on it change nothing, here or in
    // its neighbours.
    if (pixel.a != UtilitiesPixel::UNANALIZED) return;
    if (!allowDeepAnalysis) {
        // Only red is read. With whiteTolerance 0, r = 255 gives 0 > 0 and so EMPTY, while r = 254
        // gives 1 > 0 and so BORDER.
        pixel.a = 255 - int(pixel.r) > whiteTolerance ? UtilitiesPixel::BORDER : UtilitiesPixel::EMPTY;
        return;
    }
    const int64_t width = CodedWidth(colors);
    const int64_t at = static_cast<int64_t>(index);
    // The loop has no early exit: one call can code the pixel and up to four neighbours. The pixel
    // itself only ever receives EMPTY, so a later neighbour cannot undo what an earlier one
    // decided.
    for (const int64_t neighbourIndex : {at - 1, at - width, at + 1, at + width}) {
        // The indices are signed so that at = 0 yields -1 and -width, which this test skips; in
        // size_t they would wrap to huge values.
        if (neighbourIndex < 0 || neighbourIndex >= static_cast<int64_t>(colors.size())) continue;
        Color32& neighbour = colors[static_cast<size_t>(neighbourIndex)];
        if (UtilitiesColor::IsDarker(neighbour, pixel)) {
            pixel.a = UtilitiesPixel::EMPTY;
            neighbour.a = UtilitiesPixel::BORDER;
        } else if (UtilitiesColor::IsEqual(neighbour, pixel)) {
            pixel.a = UtilitiesPixel::EMPTY;
            neighbour.a = UtilitiesPixel::EMPTY;
        }
    }
}

bool UtilitiesRegion::FloodFill(std::span<Color32> colors, int width, int height, engine::Vector2 clickPoint,
                                Color32 clickedColor, Color32 newColor, Color32 borderColor, float tolerance) {
    if (UtilitiesColor::ExactlyEqual(clickedColor, newColor) || UtilitiesColor::ExactlyEqual(clickedColor, borderColor))
        return false;
    // The cast drops the fraction before the range test: 3.9 becomes 3, and -0.5 becomes 0 and
    // counts as inside.
    const engine::Vector2Int click{static_cast<int>(clickPoint.x), static_cast<int>(clickPoint.y)};
    // The product is taken in 64 bits because 65536 x 65536 would overflow an int. The array may
    // be longer than the picture, but a shorter one is refused since `at` does no range check of
    // its own.
    if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > static_cast<int64_t>(colors.size()) ||
        click.x < 0 || click.x >= width || click.y < 0 || click.y >= height)
        return false;
    // The new colour may itself match the clicked one: replaced pixels are remembered, not re-read.
    std::vector<bool> replaced(colors.size(), false);
    // Row-major index shared by `colors` and `replaced`: with width 100, pixel (5, 2) is 205.
    auto at = [&](int x, int y) { return static_cast<size_t>(x + static_cast<int64_t>(y) * width); };
    return ScanlineFill::Run(
        click, width, height, static_cast<int64_t>(width) * height,
        [&](int x, int y) {
            // The flag is tested first, which also spares replaced pixels the colour comparison.
            return !replaced[at(x, y)] && UtilitiesColor::EqualBy_SV(colors[at(x, y)], clickedColor, tolerance);
        },
        [&](int x, int y) {
            colors[at(x, y)] = newColor;
            replaced[at(x, y)] = true;
        });
}

bool UtilitiesRegion::AlphaFloodFill_Testing4(std::span<Color32> colors, engine::Vector2 clickPointInPixelCoords,
                                              float tolerance) {
    const int width = CodedWidth(colors);
    const engine::Vector2Int click{static_cast<int>(clickPointInPixelCoords.x),
                                   static_cast<int>(clickPointInPixelCoords.y)};
    // No separate record of visited pixels is needed: FILLED is not EMPTY, so a filled pixel fails
    // the test from then on. The width serves as the height too.
    return ScanlineFill::Run(
        click, width, width, static_cast<int64_t>(colors.size()),
        [&](int x, int y) { return ItCanBeFilled(colors, x, y, tolerance); },
        [&](int x, int y) { colors[IndexOf(colors, x, y)].a = UtilitiesPixel::FILLED; });
}

void UtilitiesRegion::FloodFill(engine::Texture2D& targetTexture, engine::Vector2 clickPoint, Color32 clickedColor,
                                Color32 newColor, Color32 borderColor, float tolerance) {
    std::vector<Color32> colors = targetTexture.GetPixels32();
    // On false the copy is dropped, and the texture is neither rewritten nor uploaded.
    if (!FloodFill(colors, targetTexture.width(), targetTexture.height(), clickPoint, clickedColor, newColor,
                   borderColor, tolerance))
        return;
    targetTexture.SetPixels32(colors);
    targetTexture.Apply();
}

void UtilitiesRegion::AlphaFloodFill_Testing4(engine::Texture2D& pureBlackAndWhiteAlphaInitializedTexture,
                                              engine::Vector2 clickPointInPixelCoords, float tolerance) {
    std::vector<Color32> colors = pureBlackAndWhiteAlphaInitializedTexture.GetPixels32();
    // The codes are written into the copy only, so they reach the texture through SetPixels32,
    // which must precede Apply for the upload to carry them.
    if (!AlphaFloodFill_Testing4(colors, clickPointInPixelCoords, tolerance)) return;
    pureBlackAndWhiteAlphaInitializedTexture.SetPixels32(colors);
    pureBlackAndWhiteAlphaInitializedTexture.Apply();
}

// IndexOf relies on this never returning, as it would go on to use the bad index. With a coded
// width of 10 and 100 pixels, (0, 10) gives index 100 and ends here.
void UtilitiesRegion::ThrowOutside(int x, int y) {
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") lies outside the coded array");
}

namespace {
// A clean start: no coded array width known.
[[maybe_unused]] const bool kResetRegistered = engine::GlobalState::Register(
    engine::ResetStage::State, [] { UtilitiesRegion::alphaInitializedTextureWidth = -1; });
}  // namespace

}  // namespace tessery
