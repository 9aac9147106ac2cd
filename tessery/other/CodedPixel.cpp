/*
 * Builds the fill's working copy by pairing each red byte with the starting code, with the source
 * stride settled once before the loop.
 */
#include "tessery/other/CodedPixel.h"

#include "tessery/other/UtilitiesPixel.h"

namespace tessery {

namespace {
// A loop for each stride, so that each vectorises.
template <size_t kStride>
void CopyReds(const uint8_t* reds, size_t count, CodedPixel* out) {
    for (size_t i = 0; i < count; ++i) out[i] = {reds[i * kStride], UtilitiesPixel::UNANALIZED};
}
}  // namespace

std::vector<CodedPixel> CodedPixel::WorkingCopyOf(RedBytes lineArt) {
    std::vector<CodedPixel> copy(lineArt.size());
    // Strides other than 1 are read as 4.
    if (lineArt.stride() == 1)
        CopyReds<1>(lineArt.data(), copy.size(), copy.data());
    else
        CopyReds<4>(lineArt.data(), copy.size(), copy.data());
    return copy;
}

}  // namespace tessery
