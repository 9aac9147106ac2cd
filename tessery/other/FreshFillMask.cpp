#include "tessery/other/FreshFillMask.h"

#include <algorithm>

#include "tessery/other/UtilitiesPixel.h"

namespace tessery {

namespace {

// Bit x - x0 set for each FILLED texel x of picture row y within the box's columns.
void FilledBits(std::span<const CodedPixel> codes, int width, int y, int x0, int x1, std::vector<uint64_t>& bits) {
    std::fill(bits.begin(), bits.end(), 0);
    const CodedPixel* row = codes.data() + size_t(y) * size_t(width);
    for (int x = std::max(x0, 0); x <= std::min(x1, width - 1); ++x)
        if (row[x].a == UtilitiesPixel::FILLED) bits[size_t(x - x0) / 64] |= uint64_t(1) << ((x - x0) % 64);
}

}  // namespace

std::vector<uint8_t> FreshFillMask::Build(std::span<const CodedPixel> codes, int width, int height,
                                          const PixelBox& box) {
    const int boxWidth = std::max(box.x1 - box.x0 + 1, 0), boxHeight = std::max(box.y1 - box.y0 + 1, 0);
    const size_t rowBytes = size_t(WordsPerRow(boxWidth)) * 4;
    std::vector<uint8_t> mask(rowBytes * size_t(boxHeight), 0);
    // Bit k of a row's lanes is column box.x0 - 1 + k: the box and a column either side of it.
    const int first = box.x0 - 1, last = box.x1 + 1;
    const size_t lanes = size_t(last - first + 1 + 63) / 64;
    // The FILLED bits of the rows below, at and above the one being masked.
    std::vector<uint64_t> below(lanes), here(lanes), above(lanes), any(lanes);
    const auto rowBits = [&](int y, std::vector<uint64_t>& bits) {
        if (y < 0 || y >= height)
            std::fill(bits.begin(), bits.end(), 0);
        else
            FilledBits(codes, width, y, first, last, bits);
    };
    rowBits(box.y0 - 1, below);
    rowBits(box.y0, here);
    // Box columns within the picture: the others are out.
    const int inFrom = std::clamp(-box.x0, 0, boxWidth), inTo = std::clamp(width - box.x0, 0, boxWidth);
    const auto inside = [&](size_t lane) {
        uint64_t bits = 0;
        for (int j = std::max(inFrom, int(lane) * 64); j < std::min(inTo, int(lane + 1) * 64); ++j)
            bits |= uint64_t(1) << (j % 64);
        return bits;
    };
    std::vector<uint64_t> within(size_t(WordsPerRow(boxWidth) + 1) / 2);
    for (size_t i = 0; i < within.size(); ++i) within[i] = inside(i);
    for (int y = box.y0; y <= box.y1; ++y) {
        rowBits(y + 1, above);
        if (y < 0 || y >= height) {
            std::swap(below, here);
            std::swap(here, above);
            continue;
        }
        for (size_t i = 0; i < lanes; ++i) any[i] = below[i] | here[i] | above[i];
        uint8_t* out = mask.data() + size_t(y - box.y0) * rowBytes;
        for (size_t i = 0; i * 64 < size_t(boxWidth); ++i) {
            // Box column 64 i + j is bit 64 i + j + 1 of the lanes; its left neighbour the bit
            // below, its right one the bit above.
            const auto at = [&](size_t bit) -> uint64_t {
                const size_t lane = bit / 64, shift = bit % 64;
                if (lane >= lanes) return 0;
                const uint64_t low = any[lane] >> shift;
                return shift == 0 || lane + 1 >= lanes ? low : low | (any[lane + 1] << (64 - shift));
            };
            const uint64_t bits = (at(i * 64) | at(i * 64 + 1) | at(i * 64 + 2)) & within[i];
            for (size_t b = 0; b < 8 && i * 8 + b < rowBytes; ++b) out[i * 8 + b] = uint8_t(bits >> (8 * b));
        }
        std::swap(below, here);
        std::swap(here, above);
    }
    return mask;
}

}  // namespace tessery
