// Pixel formats of CPU-readable textures and of render targets, and the raw byte layout of each.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/graphics/Color.h"

namespace engine {

// Raw layouts: RGBA32 bytes r,g,b,a; ARGB32 bytes a,r,g,b; RGBA4444 one native-endian 16-bit word
// a pixel with red in the top nibble; RGBAFloat four floats r,g,b,a; Grey8 one byte, grey (read
// and sampled as g, g, g, 1).
enum class TextureFormat { RGBA32, ARGB32, RGBA4444, RGBAFloat, Grey8 };

// Render targets: ARGB32 is 8 bits a channel (read back as bytes r,g,b,a); ARGBFloat needs a GPU
// that can render to float targets.
enum class RenderTextureFormat { ARGB32, ARGBFloat };

enum class FilterMode { Point, Bilinear };

namespace PixelFormat {

std::size_t BytesPerPixel(TextureFormat format);
const char* Name(TextureFormat format);

Color32 ReadColor32(TextureFormat format, const uint8_t* pixel);
void WriteColor32(TextureFormat format, uint8_t* pixel, Color32 c);
Color ReadColor(TextureFormat format, const uint8_t* pixel);
void WriteColor(TextureFormat format, uint8_t* pixel, Color c);

// The red byte of each of `count` RGBA32 pixels, packed into `out`, while every pixel is grey (red,
// green and blue the same): false at the first block of pixels that is not, with `out` part
// written.
bool CopyRedOfGrey(const uint8_t* rgba, size_t count, uint8_t* out);

// The CPU format whose raw bytes match what a read-back of a render target delivers.
TextureFormat ReadbackLayout(RenderTextureFormat format);

}  // namespace PixelFormat

}  // namespace engine
