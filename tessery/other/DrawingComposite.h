// The finished picture of a drawing as its material composes it: the line art multiplied over the
// colour layer channel by channel, rounded to the nearest byte, opaque. Worked out on the CPU from
// the two images' own pixels: a picture-sized draw and its read-back cost several times as much on
// a software renderer, and stall a phone's GPU.
#pragma once

#include <string_view>

#include "engine/graphics/Texture2D.h"

namespace tessery {

class DrawingComposite {
public:
    // A new RGBA32 texture of the pictures' size; it goes to the GPU only if it is drawn.
    // Throws std::invalid_argument when the two differ in size.
    static engine::Ref<engine::Texture2D> Of(const engine::Texture2D& lineArt, const engine::Texture2D& colourLayer);
    // What UtilitiesTexture::ScaleTo makes of Of's picture, bit for bit, without making it: only
    // the texels the scaling samples are composed. Not uploaded. Throws as Of does.
    static engine::Ref<engine::Texture2D> ScaledTo(const engine::Texture2D& lineArt,
                                                   const engine::Texture2D& colourLayer, std::string_view name,
                                                   int width, int height);
};

}  // namespace tessery
