// Resampling a CPU texture onto another's grid with bilinear filtering, one sample per target pixel.
#pragma once

namespace engine {

class Texture2D;

class BilinearResampler {
public:
    // Target pixel (j, i) becomes source.GetPixelBilinear(j / width, i / height) (both quotients in
    // single precision: the lower-left corner of the pixel), stored as SetPixels stores a colour in
    // the target's format. The result is bit for bit that of the per-pixel calls (a float source's
    // NaNs stay NaN, their payload may differ); 8-bit RGBA takes a path that reads and writes bytes
    // directly.
    static void Resample(const Texture2D& source, Texture2D& target);
};

}  // namespace engine
