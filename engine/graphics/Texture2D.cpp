/*
 * Keeps a texture's pixels in CPU memory and brings a GPU copy, made on demand, up to date with
 * them. Setting pixels touches the CPU bytes alone; the Apply methods count an update and either
 * upload or leave the upload pending until GpuTexture is called. uploadPending_ marks an upload
 * that is owed, and gpuUndefined_ a GPU copy that may not match the CPU pixels. Region uploads are
 * also logged in a small ring, from which ChangedSince tells what part has changed.
 */
#include "engine/graphics/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/graphics/BilinearTap.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/JpegCodec.h"
#include "engine/graphics/PngCodec.h"
#include "engine/graphics/gl/GLDevice.h"
#include "engine/graphics/gl/GLTexture.h"

namespace engine {

namespace {

void CheckSide(int width, int height) {
    if (width < 1 || height < 1 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide)
        throw std::invalid_argument("texture size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is outside 1.." + std::to_string(Texture2D::kMaxSide));
}

// Texture rows run bottom-up, file rows top-down.
void FlipRows(uint8_t* dst, const uint8_t* src, int height, size_t rowBytes) {
    // With three rows, row 0 goes to 2, 1 stays and 2 goes to 0. The two buffers must not overlap,
    // as memcpy requires.
    for (int y = 0; y < height; ++y)
        std::memcpy(dst + size_t(height - 1 - y) * rowBytes, src + size_t(y) * rowBytes, rowBytes);
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format) : format_(format) { Allocate(width, height, format); }

Texture2D::Texture2D(int width, int height, TextureFormat format, std::vector<uint8_t> pixels) : format_(format) {
    Allocate(width, height, format, std::move(pixels));
}

Texture2D::~Texture2D() = default;

Ref<Texture2D> Texture2D::Create(int width, int height, TextureFormat format, std::string name) {
    auto t = std::make_shared<Texture2D>(width, height, format);
    t->name = std::move(name);
    return t;
}

// Both checks come before any member is changed, so a refused size or pixel vector leaves an
// existing texture as it was. An empty vector means no pixels were given, not a size mismatch.
void Texture2D::Allocate(int width, int height, TextureFormat format, std::vector<uint8_t> pixels) {
    CheckSide(width, height);
    const size_t bytes = size_t(width) * size_t(height) * PixelFormat::BytesPerPixel(format);
    if (!pixels.empty() && pixels.size() != bytes)
        throw std::invalid_argument("texture " + std::to_string(width) + "x" + std::to_string(height) + ": " +
                                    std::to_string(pixels.size()) + " bytes, " + std::to_string(bytes) + " expected");
    width_ = width;
    height_ = height;
    format_ = format;
    if (pixels.empty())
        pixels_.assign(bytes, 0);
    else
        pixels_ = std::move(pixels);
    // Whatever the GPU holds belongs to the old pixels. This makes the next ApplyRegion upload
    // everything, even if the size has stayed the same.
    gpuUndefined_ = true;
}

size_t Texture2D::PixelOffset(int x, int y) const {
    // In an RGBA32 texture 4 pixels wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    return (size_t(y) * size_t(width_) + size_t(x)) * PixelFormat::BytesPerPixel(format_);
}

void Texture2D::CheckPixelCount(const char* operation, size_t count) const {
    if (count != size_t(width_) * size_t(height_))
        throw std::invalid_argument(std::string(operation) + ": " + std::to_string(count) + " colours for " +
                                    std::to_string(width_) + "x" + std::to_string(height_) + " pixels");
}

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out(size_t(width_) * size_t(height_));
    GetPixels32(0, out);
    return out;
}

void Texture2D::GetPixels32(size_t first, std::span<Color32> into) const {
    // Compares the length with what remains after `first`, because first + into.size() could wrap
    // round and pass. The first test keeps the subtraction from going below zero.
    if (first > size_t(width_) * size_t(height_) || into.size() > size_t(width_) * size_t(height_) - first)
        throw std::out_of_range("GetPixels32: pixels " + std::to_string(first) + ".." +
                                std::to_string(first + into.size()) + " of " + std::to_string(width_) + "x" +
                                std::to_string(height_));
    if (into.empty()) return;
    const size_t bpp = PixelFormat::BytesPerPixel(format_);
    const uint8_t* from = pixels_.data() + first * bpp;
    if (format_ == TextureFormat::RGBA32) {
        std::memcpy(into.data(), from, into.size() * sizeof(Color32));
        return;
    }
    // A grey picture is read whole when the bucket copies it: whole pixel words (little-endian,
    // red the low byte), which vectorise.
    if (format_ == TextureFormat::Grey8) {
        auto* to = reinterpret_cast<uint8_t*>(into.data());
        for (size_t i = 0; i < into.size(); ++i) {
            // Multiplying copies the grey byte into red, green and blue, and the OR sets full
            // alpha: 0x80 becomes 0xFF808080.
            const uint32_t word = from[i] * 0x010101u | 0xFF000000u;
            std::memcpy(to + i * 4, &word, sizeof word);
        }
        return;
    }
    for (size_t i = 0; i < into.size(); ++i) into[i] = PixelFormat::ReadColor32(format_, from + i * bpp);
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
    CheckPixelCount("SetPixels32", colors.size());
    if (format_ == TextureFormat::RGBA32) {
        // The count check above has made sure that the colours fill exactly pixels_.size() bytes.
        std::memcpy(pixels_.data(), colors.data(), pixels_.size());
        return;
    }
    const size_t bpp = PixelFormat::BytesPerPixel(format_);
    for (size_t i = 0; i < colors.size(); ++i) PixelFormat::WriteColor32(format_, pixels_.data() + i * bpp, colors[i]);
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out(size_t(width_) * size_t(height_));
    const size_t bpp = PixelFormat::BytesPerPixel(format_);
    for (size_t i = 0; i < out.size(); ++i) out[i] = PixelFormat::ReadColor(format_, pixels_.data() + i * bpp);
    return out;
}

void Texture2D::SetPixels(std::span<const Color> colors) {
    CheckPixelCount("SetPixels", colors.size());
    const size_t bpp = PixelFormat::BytesPerPixel(format_);
    for (size_t i = 0; i < colors.size(); ++i) PixelFormat::WriteColor(format_, pixels_.data() + i * bpp, colors[i]);
}

Color Texture2D::GetPixel(int x, int y) const {
    // A destroyed texture has no pixels and a width of 0; clamping to 0..-1 would be undefined, so
    // it answers before that.
    if (pixels_.empty()) return Color::Clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return PixelFormat::ReadColor(format_, pixels_.data() + PixelOffset(x, y));
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (pixels_.empty()) return {};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return PixelFormat::ReadColor32(format_, pixels_.data() + PixelOffset(x, y));
}

void Texture2D::SetPixel(int x, int y, Color c) {
    // A destroyed texture has both sides 0, so this test drops writes to it as well.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    PixelFormat::WriteColor(format_, pixels_.data() + PixelOffset(x, y), c);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (pixels_.empty()) return Color::Clear();
    // Each axis gives two texels and the weight between them. The blend runs along u in both rows
    // first, then along v between the two results.
    const BilinearTap x = BilinearTap::At(u, width_), y = BilinearTap::At(v, height_);
    const Color bottom = Color::Lerp(GetPixel(x.first, y.first), GetPixel(x.second, y.first), x.weight);
    const Color top = Color::Lerp(GetPixel(x.first, y.second), GetPixel(x.second, y.second), x.weight);
    return Color::Lerp(bottom, top, y.weight);
}

void Texture2D::Reinitialize(int width, int height) { Reinitialize(width, height, format_); }

void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
    // Allocating would give a destroyed texture pixels and a size again.
    if (IsDestroyed()) return;
    Allocate(width, height, format);
}

std::span<Color32> Texture2D::GetRawPixels32() {
    // as_const selects the const overload, which holds the format check. Casting the const away is
    // allowed because this object is not const itself.
    const auto pixels = std::as_const(*this).GetRawPixels32();
    return {const_cast<Color32*>(pixels.data()), pixels.size()};
}

std::span<const Color32> Texture2D::GetRawPixels32() const {
    if (format_ != TextureFormat::RGBA32) throw std::logic_error("GetRawPixels32: texture " + name + " is not RGBA32");
    // Viewing the raw bytes as colours works only if a colour is exactly four bytes and may start
    // at any address.
    static_assert(sizeof(Color32) == 4 && alignof(Color32) == 1);
    return {reinterpret_cast<const Color32*>(pixels_.data()), pixels_.size() / sizeof(Color32)};
}

void Texture2D::LoadRawTextureData(std::span<const uint8_t> bytes) {
    if (bytes.size() != pixels_.size())
        throw std::invalid_argument("LoadRawTextureData: " + std::to_string(bytes.size()) + " bytes, " +
                                    std::to_string(pixels_.size()) + " expected");
    std::memcpy(pixels_.data(), bytes.data(), bytes.size());
}

void Texture2D::Apply() {
    if (IsDestroyed()) return;
    // Counted even if the upload has to wait, so that holders of a copy of the pixels notice the
    // change at once.
    NoteUpdate();
    if (!gl::GLDevice::IsAvailable()) {
        uploadPending_ = true;
        return;
    }
    UploadWhole();
}

void Texture2D::ApplyOnFirstUse() {
    if (IsDestroyed()) return;
    NoteUpdate();
    uploadPending_ = true;
}

bool Texture2D::ConvertToGrey() {
    if (format_ != TextureFormat::RGBA32) return false;
    std::vector<uint8_t> grey(size_t(width_) * size_t(height_));
    // The grey bytes go to a separate buffer, so a refusal leaves the texture's pixels and format
    // untouched.
    if (!PixelFormat::CopyRedOfGrey(pixels_.data(), grey.size(), grey.data())) return false;
    pixels_ = std::move(grey);
    format_ = TextureFormat::Grey8;
    NoteUpdate();
    // Existing storage was made for the old format, so it needs a whole upload. Without storage
    // the flag keeps its value: an upload already owed stays owed, and a texture never applied
    // stays so.
    if (gpu_ && gpu_->HasStorage()) uploadPending_ = true;
    return true;
}

void Texture2D::UploadWhole() {
    if (!gpu_) gpu_ = std::make_unique<gl::GLTexture>();
    gpu_->Upload(width_, height_, format_, pixels_.data());
    // Both flags are cleared only after the upload; from here on ApplyRegion may send parts.
    uploadPending_ = false;
    gpuUndefined_ = false;
}

void Texture2D::ApplyRegion(int x, int y, int regionWidth, int regionHeight) {
    if (x < 0 || y < 0 || regionWidth < 0 || regionHeight < 0 || x + regionWidth > width_ || y + regionHeight > height_)
        throw std::out_of_range("ApplyRegion: the rectangle lies outside the texture");
    // An empty rectangle returns before the update is counted, so the content version does not
    // move.
    if (IsDestroyed() || regionWidth == 0 || regionHeight == 0) return;
    // Has to come before the ring entry below, which stores the version that this call makes.
    NoteUpdate();
    const bool gpuHoldsPixels = gl::GLDevice::IsAvailable() && gpu_ && gpu_->HasStorage() && !uploadPending_ &&
                                !gpuUndefined_ && gpu_->width() == width_ && gpu_->height() == height_;
    if (!gpuHoldsPixels) {
        // Apply counts an update of its own and no rectangle is recorded, so ChangedSince finds a
        // gap here and answers nullopt for versions before this call.
        Apply();
        return;
    }
    // The pointer is that of the rectangle's first texel. The full texture width goes along
    // because the rectangle's rows lie a whole texture row apart in the CPU pixels.
    gpu_->UploadRegion(x, y, regionWidth, regionHeight, width_, format_, pixels_.data() + PixelOffset(x, y));
    // The array is a ring of eight: the ninth upload has index 8 % 8 = 0 and overwrites the first.
    regionUploads_[regionUploadCount_++ % regionUploads_.size()] = {contentVersion(),
                                                                    {x, y, regionWidth, regionHeight}};
}

std::optional<TexelRect> Texture2D::ChangedSince(uint64_t version) const {
    // Each region upload raised the version by one: the uploads account for every change only
    // while their versions run back to `version` without a gap.
    uint64_t expected = contentVersion();
    // A version later than the current one cannot have come from this texture's present history.
    if (version > expected) return std::nullopt;
    TexelRect changed;
    const size_t kept = std::min(regionUploadCount_, regionUploads_.size());
    // Walks from the newest upload back. With uploads that made versions 8, 9 and 10,
    // ChangedSince(8) joins the rectangles of 10 and 9 and stops when `expected` reaches 8.
    for (size_t k = 0; k < kept && expected != version; ++k, --expected) {
        const RegionUpload& upload = regionUploads_[(regionUploadCount_ - 1 - k) % regionUploads_.size()];
        // A mismatch means that another kind of change, such as a whole Apply or a GPU write, made
        // this version; its extent is not recorded.
        if (upload.version != expected) return std::nullopt;
        // The first rectangle is taken as it is. Union with the empty one at (0, 0) would stretch
        // the result to the texture's corner.
        changed = changed.Empty() ? upload.rect : TexelRect::Union(changed, upload.rect);
    }
    // The kept uploads ran out before reaching `version`.
    if (expected != version) return std::nullopt;
    return changed;
}

gl::GLTexture& Texture2D::GpuTexture() {
    if (!gpu_) gpu_ = std::make_unique<gl::GLTexture>();
    // Tested before the storage check, so a texture applied without a context gets its real pixels
    // on first use and not undefined storage.
    if (uploadPending_) {
        UploadWhole();
    } else if (!gpu_->HasStorage()) {
        // Never applied: a GPU copy of the right size with undefined contents, as on upload-less
        // platforms; the CPU pixels go up only through Apply.
        gpu_->Upload(width_, height_, gpuLayout(), nullptr);
        // Keeps a later ApplyRegion from filling in just one rectangle of storage that never
        // received the rest.
        gpuUndefined_ = true;
    }
    return *gpu_;
}

bool Texture2D::LoadImage(std::span<const uint8_t> file) {
    std::string whyNot;
    if (LoadImage(file, whyNot)) return true;
    Log::Warning("LoadImage: " + whyNot);
    return false;
}

bool Texture2D::LoadImage(std::span<const uint8_t> file, std::string& whyNot, bool keepGrey) {
    if (IsDestroyed()) {
        whyNot = "the texture is destroyed";
        return false;
    }
    RgbaImage image;
    try {
        // Decoding finishes before Allocate touches the texture, so bytes that cannot be decoded
        // leave the old picture in place.
        image = ImageCodec::Decode(file, true, keepGrey);
    } catch (const ImageCodecError& e) {
        whyNot = e.what();
        return false;
    }
    Allocate(image.width, image.height, image.grey ? TextureFormat::Grey8 : TextureFormat::RGBA32,
             std::move(image.pixels));
    Apply();
    return true;
}

namespace {
// Produces what the encoders take from other formats: four bytes per pixel, whatever the texture's
// format, with the top row first.
RgbaImage FileOrder(const Texture2D& t) {
    if (t.IsDestroyed()) throw ImageCodecError("cannot encode a destroyed texture");
    RgbaImage image{t.width(), t.height(), std::vector<uint8_t>(size_t(t.width()) * size_t(t.height()) * 4)};
    const auto pixels = t.GetPixels32();
    FlipRows(image.pixels.data(), reinterpret_cast<const uint8_t*>(pixels.data()), t.height(), size_t(t.width()) * 4);
    return image;
}
}  // namespace

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    // RGBA32 pixels go to the encoder as stored, sparing the two copies FileOrder makes. A
    // destroyed texture falls through to FileOrder, which throws.
    if (format_ == TextureFormat::RGBA32 && !IsDestroyed()) return PngCodec::Encode(width_, height_, pixels_, true);
    return PngCodec::Encode(FileOrder(*this));
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const { return JpegCodec::Encode(FileOrder(*this), quality); }

void Texture2D::OnDestroyObject() {
    pixels_.clear();
    // clear alone keeps the capacity, and with it the memory.
    pixels_.shrink_to_fit();
    gpu_.reset();
    uploadPending_ = false;
    // Zero sides and empty pixels are what the readers and SetPixel rely on to handle a destroyed
    // texture.
    width_ = height_ = 0;
}

}  // namespace engine
