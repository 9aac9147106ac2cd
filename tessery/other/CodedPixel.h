// A pixel of the bucket's working copy of the line art: the line art's red, which is all its ink and
// paper test reads (with the gap joins drawn in as ink), and the region code the fill gives it
// (UtilitiesPixel) in `a`. Two bytes where a copy of the line art's pixel takes four.
#pragma once

#include <cstdint>
#include <vector>

#include "tessery/other/RedBytes.h"

namespace tessery {

struct CodedPixel {
    uint8_t r;
    uint8_t a;

    bool operator==(const CodedPixel&) const = default;

    // The working copy of `lineArt`: its reds, every code UNANALIZED.
    static std::vector<CodedPixel> WorkingCopyOf(RedBytes lineArt);
};

}  // namespace tessery
