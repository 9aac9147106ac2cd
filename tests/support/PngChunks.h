// PNG files put together chunk by chunk, for the files no encoder writes: odd layouts of the image
// data and damage of every kind.
#pragma once

#include <libdeflate.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <vector>

namespace tessery::testing {

inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

// One chunk: length, type, data and CRC.
inline std::vector<uint8_t> Chunk(const char* type, std::span<const uint8_t> data) {
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, libdeflate_crc32(0, out.data() + 4, data.size() + 4));
    return out;
}

inline std::vector<uint8_t> Ihdr(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colorType,
                                 uint8_t interlace = 0) {
    std::vector<uint8_t> data;
    PutU32(data, width);
    PutU32(data, height);
    data.insert(data.end(), {bitDepth, colorType, 0, 0, interlace});
    return Chunk("IHDR", data);
}

// A zlib stream of `raw` (rows with their filter bytes).
inline std::vector<uint8_t> Zlib(std::span<const uint8_t> raw) {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
    std::vector<uint8_t> out(libdeflate_zlib_compress_bound(compressor, raw.size()));
    out.resize(libdeflate_zlib_compress(compressor, raw.data(), raw.size(), out.data(), out.size()));
    libdeflate_free_compressor(compressor);
    if (out.empty()) throw std::runtime_error("zlib compression failed");
    return out;
}

// The signature and then the chunks as given.
inline std::vector<uint8_t> PngFile(std::initializer_list<std::vector<uint8_t>> chunks) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const auto& c : chunks) out.insert(out.end(), c.begin(), c.end());
    return out;
}

}  // namespace tessery::testing
