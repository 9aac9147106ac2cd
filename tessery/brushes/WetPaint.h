// The paint of a free-hand stroke under way: a render texture as large as the colour layer,
// transparent where the stroke has not been, that the drawing shows over the colour layer. When the
// stroke ends its paint dries into the colour layer's pixels, so that the bucket, the thumbnail,
// saving and reopening see it as they see every other colour.
#pragma once

#include "engine/core/Object.h"
#include "engine/graphics/Graphics.h"

namespace tessery {

class WetPaint {
public:
    // Starts a stroke on `layer`: clears it and forgets what was painted.
    void Begin(const engine::Ref<engine::RenderTexture>& layer);
    // A dab may have painted these pixels of the layer.
    void Include(const engine::PixelRegion& region);
    // Blends what the stroke painted into the CPU pixels of `colourLayer` (RGBA 8-bit, the layer's
    // size) and uploads that rectangle. With `cover`, every pixel the paint touched takes its colour
    // whole: an undo leaves no rim of the stroke it takes back.
    void DryInto(engine::Texture2D& colourLayer, bool cover);
    // Lets go of the layer of the drawing it worked on.
    void Forget();

    bool IsEmpty() const { return x1_ < x0_ || y1_ < y0_; }

private:
    // "WetPaint": pass 0 copies a rectangle of the layer, pass 1 clears it.
    engine::Ref<engine::Material> material_;
    engine::Ref<engine::RenderTexture> layer_;
    // The painted pixels, inclusive; empty while x1_ < x0_.
    int x0_ = 0, y0_ = 0, x1_ = -1, y1_ = -1;
};

}  // namespace tessery
