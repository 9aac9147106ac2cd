// The image data of a PNG file: the zlib stream its IDAT chunks carry, joined when it is split over
// several. Every IDAT chunk must be whole with a good CRC (but the last one's CRC may be cut off by
// the end of the file), and the stream long enough for the
// picture its header promises: deflate makes at most 1032 bytes of one, so a header that claims
// more than its data can hold is refused before anything is allocated for the picture.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class PngImageData {
public:
    // `leastRawBytes`: the fewest bytes the picture's rows can inflate to. Throws ImageCodecError.
    PngImageData(std::span<const uint8_t> file, size_t leastRawBytes);
    PngImageData(const PngImageData&) = delete;
    PngImageData& operator=(const PngImageData&) = delete;

    std::span<const uint8_t> Stream() const { return joined_.empty() ? single_ : std::span<const uint8_t>(joined_); }

private:
    std::span<const uint8_t> single_;
    std::vector<uint8_t> joined_;
};

}  // namespace engine
