/*
 * Turns JPEG bytes into RGBA pixels and back through TurboJPEG. Decoding reads the header, sizes
 * the pixel buffer from it, decompresses straight into that buffer and converts CMYK in place.
 * Encoding lets TurboJPEG allocate the output and copies it into a vector. Each call makes its own
 * handle, and a failing TurboJPEG call ends in an ImageCodecError.
 */
#include "engine/graphics/JpegCodec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "engine/graphics/ImageCodec.h"

namespace engine {

namespace {

struct HandleDeleter {
    void operator()(void* h) const { tjDestroy(h); }
};
using Handle = std::unique_ptr<void, HandleDeleter>;

// The error text belongs to the handle, so it is copied into the exception before unwinding
// destroys the handle.
[[noreturn]] void Fail(void* handle, const char* what) {
    throw ImageCodecError(std::string("JPEG ") + what + ": " + tjGetErrorStr2(handle));
}

}  // namespace

RgbaImage JpegCodec::Decode(std::span<const uint8_t> file, bool bottomRowFirst) {
    if (file.size() > ULONG_MAX) throw ImageCodecError("JPEG too large");
    Handle h(tjInitDecompress());
    if (!h) throw ImageCodecError("JPEG decoder unavailable");
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(h.get(), file.data(), static_cast<unsigned long>(file.size()), &width, &height,
                            &subsampling, &colorspace) != 0)
        Fail(h.get(), "header");
    // Has to come before the allocation, whose size is taken from what the file claims.
    ImageCodec::CheckSize(width, height);
    RgbaImage image{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4)};
    // TurboJPEG does not turn CMYK into RGB; those come out as (inverted, Adobe-style) CMYK.
    const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
    // Progressive files with absurd scan counts are a known way to burn CPU: limit them.
    const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS | (bottomRowFirst ? TJFLAG_BOTTOMUP : 0);
    if (tjDecompress2(h.get(), file.data(), static_cast<unsigned long>(file.size()), image.pixels.data(), width,
                      width * 4, height, cmyk ? TJPF_CMYK : TJPF_RGBA, flags) != 0)
        Fail(h.get(), "data");
    if (cmyk)
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            uint8_t* p = image.pixels.data() + i;
            // Inverted CMYK stores 255 for no ink, so each colour is scaled by K: 200 with K 128
            // gives 200 * 128 / 255 = 100.
            const unsigned k = p[3];
            p[0] = static_cast<uint8_t>(p[0] * k / 255), p[1] = static_cast<uint8_t>(p[1] * k / 255);
            p[2] = static_cast<uint8_t>(p[2] * k / 255), p[3] = 255;
        }
    return image;
}

std::vector<uint8_t> JpegCodec::Encode(const RgbaImage& image, int quality) {
    ImageCodec::CheckSize(image.width, image.height);
    // A picture kept as grey levels, one byte a pixel, is refused here too.
    if (image.pixels.size() != size_t(image.width) * size_t(image.height) * 4)
        throw ImageCodecError("JPEG: pixel count mismatch");
    Handle h(tjInitCompress());
    if (!h) throw ImageCodecError("JPEG encoder unavailable");
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (tjCompress2(h.get(), image.pixels.data(), image.width, image.width * 4, image.height, TJPF_RGBA, &buffer, &size,
                    TJSAMP_420, std::clamp(quality, 1, 100), 0) != 0) {
        // Fail throws and no destructor owns the buffer, so it is freed first.
        tjFree(buffer);
        Fail(h.get(), "encode");
    }
    std::vector<uint8_t> out(buffer, buffer + size);
    tjFree(buffer);
    return out;
}

}  // namespace engine
