// A texture with CPU pixels and a GPU copy. Pixel writes change the CPU copy only; Apply uploads it.
// Row 0 is texture coordinate v = 0, which is the bottom row of a picture file: LoadImage flips rows
// on the way in and the encoders flip them back, so files keep their orientation.
// Destroy releases the CPU pixels and the GPU texture at once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/graphics/Color.h"
#include "engine/graphics/Texture.h"

namespace engine {

// A rectangle of texels from the bottom-left; empty when either side is 0.
struct TexelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const TexelRect&) const = default;
    // The smallest rectangle holding both.
    static TexelRect Union(const TexelRect& a, const TexelRect& b) {
        const int x0 = a.x < b.x ? a.x : b.x, y0 = a.y < b.y ? a.y : b.y;
        const int x1 = a.x + a.width > b.x + b.width ? a.x + a.width : b.x + b.width;
        const int y1 = a.y + a.height > b.y + b.height ? a.y + a.height : b.y + b.height;
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

class Texture2D : public Texture {
public:
    static constexpr int kMaxSide = 16384;

    // Contents start transparent black. Throws std::invalid_argument for a side outside 1..kMaxSide.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    // Contents are `pixels` in the format's raw layout (see GetRawTextureData), taken over without
    // clearing first (none: transparent black). Throws std::invalid_argument for a bad side or
    // pixels that are not exactly the raw size.
    Texture2D(int width, int height, TextureFormat format, std::vector<uint8_t> pixels);
    ~Texture2D() override;
    static Ref<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                                 std::string name = {});

    TextureFormat format() const { return format_; }
    TextureFormat gpuLayout() const override { return format_; }
    // An RGBA32 texture whose every pixel is grey (red, green and blue the same) keeps the red byte
    // of each alone, as Grey8 (the alpha goes). A GPU copy made already is made again at its next
    // use. False, the texture unchanged, for another texture.
    bool ConvertToGrey();

    // Every pixel, row-major, row 0 first, index x + y * width.
    std::vector<Color32> GetPixels32() const;
    // Pixels first.. first + into.size() - 1 of the same order into a caller's array; throws
    // std::out_of_range past the last pixel.
    void GetPixels32(size_t first, std::span<Color32> into) const;
    // Throws std::invalid_argument unless there is exactly one colour per pixel.
    void SetPixels32(std::span<const Color32> colors);
    std::vector<Color> GetPixels() const;
    void SetPixels(std::span<const Color> colors);

    // Coordinates outside the texture are clamped to the edge.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    // Outside the texture: ignored.
    void SetPixel(int x, int y, Color c);
    // Bilinear sample at texture coordinates (u, v) in 0..1, as a linear sampler that clamps to the
    // edge: texel i's centre lies at (i + 0.5) / width.
    Color GetPixelBilinear(float u, float v) const;

    // New size (and format); contents start transparent black. The GPU copy follows at Apply.
    void Reinitialize(int width, int height);
    void Reinitialize(int width, int height, TextureFormat format);

    // The CPU pixels in the format's raw layout (see TextureFormat), row 0 first. Valid until the
    // texture is resized or destroyed.
    std::span<uint8_t> GetRawTextureData() { return pixels_; }
    std::span<const uint8_t> GetRawTextureData() const { return pixels_; }
    // The CPU pixels of an RGBA32 texture as colours, in place, valid as GetRawTextureData is.
    // Throws std::logic_error for another format.
    std::span<Color32> GetRawPixels32();
    std::span<const Color32> GetRawPixels32() const;
    // Throws std::invalid_argument unless `bytes` is exactly the raw size.
    void LoadRawTextureData(std::span<const uint8_t> bytes);

    // Uploads the CPU pixels. Without a GL context, or off the main thread (a picture decoded on a
    // worker), the upload waits for the first GPU use on the main thread.
    void Apply();
    // Apply, with the upload left to the first GPU use: a picture only read on the CPU (saved,
    // encoded) never takes GPU memory.
    void ApplyOnFirstUse();
    // Uploads the CPU pixels of one rectangle only, for a caller that changed nothing else since the
    // last upload. Acts as Apply while the GPU copy does not hold the CPU pixels yet (never
    // uploaded, pending, resized, or its context lost). Throws std::out_of_range for a rectangle
    // outside the texture; an empty one uploads nothing.
    void ApplyRegion(int x, int y, int regionWidth, int regionHeight);
    // Grows with every upload (Apply, ApplyRegion): whoever keeps its own copy of the pixels can
    // tell that someone else has changed them since.
    uint64_t updateCount() const { return updateCount_; }
    uint64_t contentVersion() const override { return Texture::contentVersion() + updateCount_; }
    // The rectangle of every pixel changed since contentVersion() was `version`, as the last few
    // ApplyRegion calls say (empty when nothing changed); nullopt when a change of another kind
    // came between, or more than those few.
    std::optional<TexelRect> ChangedSince(uint64_t version) const;

    // Replaces the texture with a PNG or JPEG picture (RGBA32, resized to the picture) and uploads
    // it. False, with the texture unchanged and a warning logged, when the bytes are not a picture
    // this engine reads.
    bool LoadImage(std::span<const uint8_t> file);
    // The same; on false, `whyNot` says what was refused and why. With `keepGrey`, an 8-bit PNG
    // of greys comes as Grey8, as ConvertToGrey would leave it, never made RGBA on the way.
    bool LoadImage(std::span<const uint8_t> file, std::string& whyNot, bool keepGrey = false);
    // Throw ImageCodecError when the texture is destroyed.
    std::vector<uint8_t> EncodeToPNG() const;
    std::vector<uint8_t> EncodeToJPG(int quality = 75) const;

    gl::GLTexture& GpuTexture() override;

protected:
    void OnDestroyObject() override;

private:
    // Takes `pixels`, which must be the raw size; without them the texture starts transparent black.
    void Allocate(int width, int height, TextureFormat format, std::vector<uint8_t> pixels = {});
    // The CPU pixels to the GPU copy, all of them; needs a GL context.
    void UploadWhole();
    size_t PixelOffset(int x, int y) const;
    void CheckPixelCount(const char* operation, size_t count) const;

    TextureFormat format_;
    std::vector<uint8_t> pixels_;
    std::unique_ptr<gl::GLTexture> gpu_;
    bool uploadPending_ = false;
    // The GPU copy may not hold these CPU pixels (new pixels, or storage made without them): only
    // a whole upload brings it up to date.
    bool gpuUndefined_ = false;
    uint64_t updateCount_ = 0;
    // Every upload and change of the CPU pixels' layout: counted, and noted for what draws it.
    void NoteUpdate() {
        ++updateCount_;
        NoteChange();
    }
    // The last region uploads, each with the content version it made, oldest overwritten first.
    struct RegionUpload {
        uint64_t version = 0;
        TexelRect rect;
    };
    std::array<RegionUpload, 8> regionUploads_{};
    size_t regionUploadCount_ = 0;
};

}  // namespace engine
