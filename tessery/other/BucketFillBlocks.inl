// The row passes in blocks of pixel words, one mask bit a pixel, over the vector operations V of
// the namespace that includes this file: BucketFillRows.cpp includes it once per instruction set,
// so each copy is compiled for its own. Long stretches go 4 vectors at a time, what is left one
// vector at a time, the last few pixels through the plain per-pixel passes.

template <int kVectors>
struct Blocks {
    using T = V::T;
    static constexpr int kPixels = kVectors * V::kLanes;
    static_assert(kPixels <= 64, "a block's mask is one 64-bit word");

    // Classifies the block (all of it when Fresh, its UNANALIZED pixels otherwise) and gives where
    // it is EMPTY. A block with nothing to classify is not written.
    template <bool Fresh>
    static uint64_t Classify(CodedPixel* pixels, int paperAbove) {
        const T red = V::Set(kRedByte), border = V::Set(kBorderWord), change = V::Set(kEmptyWord ^ kBorderWord);
        const T above = V::Set(paperAbove), unanalized = V::Set(UtilitiesPixel::UNANALIZED);
        const T empty = V::Set(UtilitiesPixel::EMPTY);
        T words[kVectors], any = V::Set(0);
        for (int i = 0; i < kVectors; ++i) {
            const T word = V::Load(pixels + i * V::kLanes);
            const T lineArt = V::And(word, red);
            const T classified = V::Or(lineArt, V::Xor(border, V::And(V::Greater(lineArt, above), change)));
            if constexpr (Fresh) {
                words[i] = classified;
            } else {
                const T open = V::Equal(V::Top(word), unanalized);
                words[i] = V::Xor(word, V::And(open, V::Xor(word, classified)));
                any = V::Or(any, open);
            }
        }
        const bool write = Fresh || V::Any(any);
        for (int i = 0; i < kVectors; ++i)
            if (write) V::Store(pixels + i * V::kLanes, words[i]);
        // Two vectors' lanes at a time make one mask.
        uint64_t emptyBits = 0;
        for (int i = 0; i < kVectors; i += 2) {
            const T second = i + 1 < kVectors ? V::Equal(V::Top(words[i + 1]), empty) : V::Set(0);
            emptyBits |= uint64_t(V::Bits(V::Equal(V::Top(words[i]), empty), second)) << (i * V::kLanes);
        }
        return emptyBits;
    }

    // Codes the block FILLED if every pixel of it is fillable; otherwise leaves it as it is.
    static bool Fill(CodedPixel* pixels, int paperAbove) {
        const T above = V::Set(paperAbove), unanalized = V::Set(UtilitiesPixel::UNANALIZED);
        const T empty = V::Set(UtilitiesPixel::EMPTY), red = V::Set(kRedByte);
        T words[kVectors], fillable = V::Set(-1);
        for (int i = 0; i < kVectors; ++i) {
            words[i] = V::Load(pixels + i * V::kLanes);
            const T code = V::Top(words[i]);
            const T paper = V::And(V::Equal(code, unanalized), V::Greater(V::And(words[i], red), above));
            fillable = V::And(fillable, V::Or(V::Equal(code, empty), paper));
        }
        if (!V::All(fillable)) return false;
        const T filled = V::Set(kFilledWord);
        for (int i = 0; i < kVectors; ++i) V::Store(pixels + i * V::kLanes, V::Or(V::And(words[i], red), filled));
        return true;
    }
};

// Classifies the whole blocks of B from x and writes their seeds; x ends past the last of them.
template <class B>
int ClassifyBlocks(CodedPixel* row, int& x, int last, int paperAbove, bool fresh, uint64_t& open, int* seeds) {
    int count = 0;
    for (; x + B::kPixels <= last + 1; x += B::kPixels) {
        const uint64_t empty =
            fresh ? B::template Classify<true>(row + x, paperAbove) : B::template Classify<false>(row + x, paperAbove);
        for (uint64_t starts = empty & ~((empty << 1) | open); starts != 0; starts &= starts - 1)
            seeds[count++] = x + std::countr_zero(starts);
        open = (empty >> (B::kPixels - 1)) & 1;
    }
    return count;
}

int Classify(CodedPixel* row, int first, int last, int tolerance, bool fresh, int* seeds) {
    const int paperAbove = PaperAbove(tolerance);
    uint64_t open = 0;  // whether the pixel left of x is EMPTY
    int x = first;
    int count = ClassifyBlocks<Blocks<4>>(row, x, last, paperAbove, fresh, open, seeds);
    count += ClassifyBlocks<Blocks<1>>(row, x, last, paperAbove, fresh, open, seeds + count);
    return count + ClassifyPixels(row, x, last, tolerance, fresh, open != 0, seeds + count);
}

int FillRun(CodedPixel* row, int x, int last, int tolerance) {
    const int paperAbove = PaperAbove(tolerance);
    while (x + Blocks<4>::kPixels <= last + 1 && Blocks<4>::Fill(row + x, paperAbove)) x += Blocks<4>::kPixels;
    while (x + Blocks<1>::kPixels <= last + 1 && Blocks<1>::Fill(row + x, paperAbove)) x += Blocks<1>::kPixels;
    return FillPixels(row, x, last, tolerance);
}
