// A rectangle of pixels, inclusive on every side; what a fill changed in an array.
#pragma once

#include <algorithm>

namespace tessery {

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;

    // Empty while x1 < x0 or y1 < y0.
    bool Empty() const { return x1 < x0 || y1 < y0; }
    // Grows the box over columns first .. last of row y; an empty stretch adds nothing.
    void Include(int first, int last, int y) {
        if (first > last) return;
        if (Empty()) {
            *this = {first, y, last, y};
            return;
        }
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
};

}  // namespace tessery
