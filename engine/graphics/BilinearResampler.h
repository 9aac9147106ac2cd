// Resampling a CPU texture onto another's grid with bilinear filtering, one sample per target pixel.
#pragma once

#include <span>

#include "engine/graphics/Color.h"

namespace engine {

class Texture2D;

class BilinearResampler {
public:
    // An 8-bit RGBA picture that is never made whole: only the rows the sampling needs are made,
    // y counting from the bottom.
    class Picture {
    public:
        virtual ~Picture() = default;
        virtual int Width() const = 0;
        virtual int Height() const = 0;
        // Row y into `row`, Width() pixels.
        virtual void ReadRow(int y, std::span<Color32> row) const = 0;
    };
    // Target pixel (j, i) becomes source.GetPixelBilinear(j / width, i / height) (both quotients in
    // single precision: the lower-left corner of the pixel), stored as SetPixels stores a colour in
    // the target's format. The result is bit for bit that of the per-pixel calls (a float source's
    // NaNs stay NaN, their payload may differ); 8-bit RGBA takes a path that reads and writes bytes
    // directly.
    static void Resample(const Texture2D& source, Texture2D& target);
    // The same from a picture asked only for the texels sampled.
    static void Resample(const Picture& source, Texture2D& target);
};

}  // namespace engine
