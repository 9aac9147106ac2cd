// The bucket fill's passes over one row of the working copy (CodedPixel, two bytes a pixel), 32 or
// 64 pixels at a time where the processor can. The widest path the processor runs is chosen when
// the program starts; every path codes the same pixels the same way.
#pragma once

#include <cstdint>
#include <span>

#include "tessery/other/CodedPixel.h"

namespace tessery {

class BucketFillRows {
public:
    enum class Path : uint8_t { Scalar, Sse2, Avx2 };
    // The paths this build can run on this processor, plainest first: the last is the fastest.
    static std::span<const Path> Available();
    static const char* NameOf(Path path);

    explicit BucketFillRows(Path path = Available().back());
    Path path() const { return path_; }

    // Codes row[first..last] by RegionCode: every pixel when `fresh` (a row just reset), only the
    // UNANALIZED ones otherwise. Writes to `seeds` the first x of each stretch of EMPTY pixels there
    // and gives how many: room for (last - first) / 2 + 1 of them is enough.
    int Classify(CodedPixel* row, int first, int last, int tolerance, bool fresh, int* seeds) const {
        return classify_(row, first, last, tolerance, fresh, seeds);
    }
    // Codes FILLED the pixels from x on while they are fillable (by IsFillable, so UNANALIZED ones
    // are classified first), up to `last`. Gives the first x that is not, whose code is then given,
    // or last + 1.
    int FillRun(CodedPixel* row, int x, int last, int tolerance) const { return fillRun_(row, x, last, tolerance); }

private:
    Path path_;
    int (*classify_)(CodedPixel*, int, int, int, bool, int*);
    int (*fillRun_)(CodedPixel*, int, int, int);
};

}  // namespace tessery
