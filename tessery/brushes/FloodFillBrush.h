// The bucket: a tap inside a closed region of the line art fills the whole region of the colour
// layer on the CPU, then a shader splash shows the new colour spreading from the tap.
//
// The fill itself is BucketFill's, on two pixel arrays: a working copy of the line art, two bytes a
// pixel (its red and the region code), and the colour layer. Bound to a drawing, the colour layer is
// the CPU pixels of its texture itself, so nothing is held twice. The working copy is the brush's
// own and never goes to the GPU (the shader learns what a fill covered from a mask of its box); a
// stroke uploads only the rectangle of the colour layer it changed, and the brush plays the splash.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/graphics/Color.h"
#include "tessery/brushes/BrushBase.h"
#include "tessery/other/BucketFill.h"
#include "tessery/other/CodedPixel.h"
#include "tessery/other/RedBytes.h"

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
    void DrawPoint(PointCommand&) override {}
    engine::Task<> OnStrokeEndsAsync(std::shared_ptr<StrokeCommand> stroke) override;

    // The scanline fill from `clickPointInPixelCoords` over the cached arrays.
    void FloodFill(engine::Vector2 clickPointInPixelCoords, engine::Color32 fillColor, int drawingTolerance,
                   int expandSize);
    // ResetAlphaValues(UNANALIZED) and FloodFill in one pass over the picture, as a stroke runs
    // them; gives the share of the picture now coded FILLED.
    float ResetAndFloodFill(engine::Vector2 clickPointInPixelCoords, engine::Color32 fillColor, int drawingTolerance,
                            int expandSize);
    bool ItCanBeFilled(std::vector<CodedPixel>& colors, int colorIndex, int tolerance);
    void InitializeAlphaValue(std::vector<CodedPixel>& colors, int colorIndex, int tolerance);
    void SetBrushShaderMaterialProperties(engine::Color32 previousColorAtStartPos, bool shouldAnimate,
                                          float animationSpeed, engine::Vector2 startPosInUVSpace);
    static void ResetAlphaValues(std::span<CodedPixel> colors, uint8_t resetValue);

    // Draws the joins of `drawingItem`, found after the brush bound to `drawing`, into the working
    // copy; nothing unless bound to `drawing`.
    void CloseGaps(const engine::Ref<engine::SpriteRenderer>& drawing, const engine::Ref<DrawingItem>& drawingItem);

    // Bound to a drawing that is still open: the cache below belongs to it. A brush left bound to
    // a drawing since closed is not, and its arrays are not to be touched.
    bool IsBound() const;

    // The cache of the drawing the brush is bound to.
    engine::Ref<engine::Material> brushShaderMaterial;
    engine::Ref<engine::Texture2D> userPaintedTexture;
    // The working copy, made by the brush from the line art when it binds (or by UsePixels); kept on
    // the CPU only, so a pixel array of its own rather than a texture.
    std::vector<CodedPixel> blackAndWhiteAlphaFilledTexture;
    int currentTextureWidth = 0;
    int currentTextureHeight = 0;
    // Bound, the CPU pixels of userPaintedTexture; after UsePixels, the brush's own array. Valid
    // until the brush binds anew or is reset.
    std::span<engine::Color32> userPaintedColors;
    // All of blackAndWhiteAlphaFilledTexture, as the fill takes it.
    std::span<CodedPixel> blackAndWhiteAlphaFilledColors;

    // Hands what the last fill changed in the colour layer to its texture: only that is uploaded
    // (copied into the texture's CPU pixels first when the array is not them).
    void UploadChanges();

    // Fills these from now on, both width x height and kept by the brush: the working copy of
    // `lineArt` (the next stroke resets every code) and `colourLayer` as the colour layer. For
    // whatever fills bare arrays, without a drawing.
    void UsePixels(int width, int height, RedBytes lineArt, std::vector<engine::Color32> colourLayer);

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
              const engine::Ref<DrawingItem>& drawingItem);
    // A pooled brush may still hold the images of a drawing that has since closed, or arrays of
    // textures whose pixels have since been replaced.
    bool IsBoundTo(const engine::Ref<engine::SpriteRenderer>& drawing) const;
    // Makes the working copy of `lineArt` and points the arrays at it and `colourLayer` (width x
    // height); forgets what the codes were.
    void UseArrays(int width, int height, RedBytes lineArt, std::span<engine::Color32> colourLayer);
    engine::WeakRef<engine::SpriteRenderer> boundTarget_;
    // The colour layer of UsePixels.
    std::vector<engine::Color32> ownColourLayer_;
};

}  // namespace tessery
