#include "engine/graphics/PngImageData.h"

#include <libdeflate.h>

#include <cstring>
#include <string>

#include "engine/graphics/ImageCodec.h"

namespace engine {

namespace {

constexpr size_t kMaxDeflateRatio = 1032;  // a 258-byte match in two bits
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFFu;

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

}  // namespace

PngImageData::PngImageData(std::span<const uint8_t> file, size_t leastRawBytes) {
    std::vector<std::span<const uint8_t>> parts;
    size_t total = 0;
    size_t at = 8;  // past the signature
    for (;;) {
        if (at + 8 > file.size()) {
            if (!parts.empty()) break;  // the last IDAT ended the file
            throw ImageCodecError("PNG has no image data");
        }
        const uint32_t length = U32(file.data() + at);
        const uint8_t* type = file.data() + at + 4;
        const bool idat = std::memcmp(type, "IDAT", 4) == 0;
        if (!idat && !parts.empty()) break;  // the image data ends at the first other chunk
        if (length > kMaxChunkLength) throw ImageCodecError("PNG chunk length is out of range");
        const size_t remaining = file.size() - at;  // at least the length and the type
        if (size_t(length) + 12 > remaining) {
            // The file ends in this chunk's CRC: its data is whole and taken unchecked, as libspng
            // and browsers take it (a zlib stream that has not ended in it is refused when it is
            // inflated). A chunk whose data is cut is refused.
            if (!idat || size_t(length) + 8 > remaining)
                throw ImageCodecError(idat ? "PNG is cut short in its image data" : "PNG is cut short");
            parts.push_back(file.subspan(at + 8, length));
            total += length;
            break;
        }
        if (idat) {
            if (libdeflate_crc32(0, type, length + 4) != U32(type + 4 + length))
                throw ImageCodecError("PNG image data is damaged (bad chunk CRC)");
            parts.push_back(file.subspan(at + 8, length));
            total += length;
        }
        at += 12 + size_t(length);
    }
    if (leastRawBytes / kMaxDeflateRatio > total)
        throw ImageCodecError("PNG image data of " + std::to_string(total) +
                              " bytes is too short for its picture size");
    if (parts.size() == 1) {
        single_ = parts.front();
        return;
    }
    joined_.reserve(total);
    for (const auto& part : parts) joined_.insert(joined_.end(), part.begin(), part.end());
}

}  // namespace engine
