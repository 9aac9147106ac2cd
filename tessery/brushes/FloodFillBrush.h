// The bucket: a tap inside a closed region of the line art fills the whole region of the colour
// layer on the CPU, then a shader splash shows the new colour spreading from the tap.
//
// The fill itself is BucketFill's, on two pixel arrays: a working copy of the line art whose alpha
// bytes carry region codes, and the colour layer. Bound to a drawing, the arrays are the CPU pixels
// of its two textures themselves, so nothing is held twice. The working copy never goes to the GPU
// (the shader learns what a fill covered from a mask of its box); a stroke uploads only the
// rectangle of the colour layer it changed, and the brush plays the splash.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/graphics/Color.h"
#include "tessery/brushes/BrushBase.h"
#include "tessery/other/BucketFill.h"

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
    // The keyword of the hint's pulse over a region not yet coloured: on only while it plays.
    static constexpr const char* kHintKeyword = "HINT";

    // Pulses the region under `pixel` (texture pixels) for `duration` seconds through the drawing's
    // shader; the colour layer is left as it is. Nothing while the brush is bound to no drawing.
    void ShowHint(engine::Vector2 pixel, int tolerance, float duration);

    bool CanProcessStroke(const StrokeCommand& stroke) override;
    bool CanProcessStrokePoints() override { return false; }
    void InitializeNewStroke(StrokeCommand& stroke) override;
    void DrawStartPoint(StrokeCommand&) override {}
    void ResetBrush() override;
    // Binds to the drawing at once: its working copy is made and known to be unclassified.
    void PrepareForDrawing(const engine::Ref<engine::SpriteRenderer>& drawing,
                           const engine::Ref<engine::Texture2D>& lineArt,
                           const engine::Ref<DrawingItem>& drawingItem) override;
    // The same, the working copy made in `memory`, a picture's worth of bytes nobody needs any more.
    void PrepareForDrawing(const engine::Ref<engine::SpriteRenderer>& drawing,
                           const engine::Ref<engine::Texture2D>& lineArt, const engine::Ref<DrawingItem>& drawingItem,
                           std::vector<uint8_t> memory);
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
    static void ResetAlphaValues(std::span<engine::Color32> colors, uint8_t resetValue);

    // Draws the joins of `drawingItem`, found after the brush bound to `drawing`, into the working
    // copy; nothing unless bound to `drawing`.
    void CloseGaps(const engine::Ref<engine::SpriteRenderer>& drawing, const engine::Ref<DrawingItem>& drawingItem);

    // Bound to a drawing that is still open: the cache below belongs to it. A brush left bound to
    // a drawing since closed is not, and its arrays are not to be touched.
    bool IsBound() const;

    // The cache of the drawing the brush is bound to.
    engine::Ref<engine::Material> brushShaderMaterial;
    engine::Ref<engine::Texture2D> userPaintedTexture;
    engine::Ref<engine::Texture2D> blackAndWhiteAlphaFilledTexture;
    int currentTextureWidth = 0;
    int currentTextureHeight = 0;
    // Bound, the CPU pixels of userPaintedTexture and blackAndWhiteAlphaFilledTexture; after
    // UsePixels, the brush's own arrays. Valid until the brush binds anew or is reset.
    std::span<engine::Color32> userPaintedColors;
    std::span<engine::Color32> blackAndWhiteAlphaFilledColors;

    // Hands what the last fill changed in the colour layer to its texture: only that is uploaded
    // (copied into the texture's CPU pixels first when the array is not them).
    void UploadChanges();

    // Fills these arrays from now on, both width x height and kept by the brush: `lineArt` as the
    // working copy (its alpha bytes are the codes; the next stroke resets every one) and
    // `colourLayer` as the colour layer. For whatever fills bare arrays, without a drawing.
    void UsePixels(int width, int height, std::vector<engine::Color32> lineArt,
                   std::vector<engine::Color32> colourLayer);

private:
    // Uploads the `changed` pixels of `colors`, copying them into the texture's CPU pixels first
    // unless `colors` are those pixels.
    static void Publish(engine::Texture2D& texture, std::span<const engine::Color32> colors, const PixelBox& changed);
    // Tells the drawing's shader where the splash (or the hint) of the last fill can show, and
    // (`withMask`) which texels there it covers.
    void ShowSplashOnlyAroundTheFill(bool withMask);
    // The last fill's painted box, a texel wider all round, in texels and in texture coordinates.
    PixelBox FillBox() const;
    engine::Rect FillArea() const;
    // The one-bit-a-texel mask of the last fill's box (FreshFillMask) the splash and the hint read;
    // the brush's own.
    engine::Ref<engine::Texture2D> freshFillMask_;
    // The cached arrays, as the fill takes them.
    BucketFill::Pixels Arrays();
    BucketFill fill_;

    void Bind(const engine::Ref<engine::SpriteRenderer>& drawing, const engine::Ref<engine::Texture2D>& lineArt,
              const engine::Ref<DrawingItem>& drawingItem, std::vector<uint8_t> memory);
    // A pooled brush may still hold the images of a drawing that has since closed, or arrays of
    // textures whose pixels have since been replaced.
    bool IsBoundTo(const engine::Ref<engine::SpriteRenderer>& drawing) const;
    // Points the arrays at these pixels (width x height) and forgets what the codes were.
    void UseArrays(int width, int height, std::span<engine::Color32> lineArt, std::span<engine::Color32> colourLayer);
    engine::WeakRef<engine::SpriteRenderer> boundTarget_;
    // The arrays of UsePixels.
    std::vector<engine::Color32> ownLineArt_, ownColourLayer_;
};

}  // namespace tessery
