// A zlib stream of one dynamic-Huffman deflate block whose only matches are runs of one byte
// (distance 1) or of the pixel before (distance 4). On an Up-filtered colour layer, where nearly
// every byte is part of a long run of zeros, this is several times faster than a general match
// finder and about as small. PngCodec writes its image data with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class RunDeflater {
public:
    // Rows of RGBA pixels in file order, the top row first, whichever way they lie in memory.
    struct Rows {
        const uint8_t* pixels;
        size_t bytes;  // of a row
        int height;
        bool bottomRowFirst;
        const uint8_t* Row(int y) const { return pixels + size_t(bottomRowFirst ? height - 1 - y : y) * bytes; }
    };

    // The PNG data stream of the rows, filtered None (the first) and Up (the rest), read straight
    // from the pixels: a run of zeros is where a row equals the row above. Empty when the picture
    // is not made of runs enough for this to pay.
    static std::vector<uint8_t> Compress(const Rows& rows);
};

}  // namespace engine
