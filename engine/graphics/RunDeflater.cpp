// The run deflater, top to bottom: the public call; then, in RunEncoder, the tokens (a row's
// filter byte, literals, runs at distance 1 or 4), the Adler-32 checksum, the length and distance
// codes, length-limited Huffman code lengths and canonical codes, and the bit writer that puts the
// one dynamic block out.
#include "engine/graphics/RunDeflater.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <queue>

namespace engine {

namespace {

class RunEncoder {
public:
    using Rows = RunDeflater::Rows;

    // The PNG data stream of `image`, rows filtered None (the first) and Up (the rest), read
    // straight from the pixels: a run of zeros is where a row equals the row above. Empty when the
    // picture is not made of runs enough for this to pay.
    static std::vector<uint8_t> Compress(const Rows& rows) {
        const size_t rowBytes = rows.bytes;
        const size_t limit = (rowBytes + 1) * size_t(rows.height) / 16 + 64;
        std::vector<uint16_t> tokens;
        Adler adler;
        for (int y = 0; y < rows.height; ++y) {
            const uint8_t* row = rows.Row(y);
            const uint8_t* above = y == 0 ? nullptr : rows.Row(y - 1);
            const auto at = [&](size_t i) { return static_cast<uint8_t>(above ? row[i] - above[i] : row[i]); };
            const uint8_t filter = above ? 2 : 0;
            tokens.push_back(filter);
            adler.Add(filter, 1);
            for (size_t i = 0; i < rowBytes;) {
                const uint8_t b = at(i);
                size_t end = i + 1;
                if (b == 0 && above) {
                    for (; end + 8 <= rowBytes && std::memcmp(row + end, above + end, 8) == 0;) end += 8;
                }
                while (end < rowBytes && at(end) == b) ++end;
                // Short of a run, the pixel before may repeat: the edge of a colour region.
                size_t repeat = 0;
                if (end - i < 4 && i >= 4)
                    while (repeat < 258 && i + repeat < rowBytes && at(i + repeat) == at(i + repeat - 4)) ++repeat;
                if (repeat >= 3) {
                    tokens.push_back(static_cast<uint16_t>(kPixelMatch + repeat));
                    for (size_t k = 0; k < repeat; ++k) adler.Add(at(i + k), 1);
                    i += repeat;
                } else {
                    AddRun(tokens, b, end - i);
                    adler.Add(b, end - i);
                    i = end;
                }
                if (tokens.size() > limit) return {};
            }
        }
        tokens.push_back(kEndOfBlock);
        return Encode(tokens, adler.Value());
    }

private:
    static constexpr uint16_t kEndOfBlock = 256;
    static constexpr uint16_t kMatch = 512;        // a token kMatch + n is a run of n bytes at distance 1
    static constexpr uint16_t kPixelMatch = 1024;  // kPixelMatch + n: n bytes repeating those 4 before

    // Adler-32 over runs of one byte value at a time.
    class Adler {
    public:
        void Add(uint8_t b, size_t n) {
            constexpr uint64_t kMod = 65521;
            const uint64_t count = n % kMod;
            const uint64_t triangle = (uint64_t(n % (2 * kMod)) * ((n + 1) % (2 * kMod)) / 2) % kMod;
            s2_ = (s2_ + count * s1_ + b * triangle) % kMod;
            s1_ = (s1_ + count * b) % kMod;
        }
        uint32_t Value() const { return static_cast<uint32_t>((s2_ << 16) | s1_); }

    private:
        uint64_t s1_ = 1, s2_ = 0;
    };

    // A literal and then matches at distance 1 for the rest of the run.
    static void AddRun(std::vector<uint16_t>& tokens, uint8_t b, size_t n) {
        tokens.push_back(b);
        size_t run = n - 1;
        while (run >= 3) {
            size_t length = std::min<size_t>(run, 258);
            if (run > length && run - length < 3) length -= 3;
            tokens.push_back(static_cast<uint16_t>(kMatch + length));
            run -= length;
        }
        for (; run > 0; --run) tokens.push_back(b);
    }

    static size_t MatchLength(uint16_t token) { return token - (token >= kPixelMatch ? kPixelMatch : kMatch); }
    // Distance codes 0 and 3 are distances 1 and 4, without extra bits.
    static int DistanceCode(uint16_t token) { return token >= kPixelMatch ? 3 : 0; }

    struct LengthCode {
        uint16_t symbol;
        uint8_t extraBits;
        uint16_t extra;
    };
    static LengthCode CodeOfLength(size_t length) {
        static const uint16_t base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const uint8_t extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        int code = 28;
        while (base[code] > length) --code;
        return {static_cast<uint16_t>(257 + code), extra[code], static_cast<uint16_t>(length - base[code])};
    }

    // Huffman code lengths of at most `maxBits`; every tree gets at least two codes, so each code
    // is complete.
    static std::vector<uint8_t> CodeLengths(std::vector<uint32_t> freq, int maxBits) {
        int used = 0;
        for (uint32_t f : freq) used += f > 0;
        for (size_t s = 0; used < 2 && s < freq.size(); ++s)
            if (!freq[s]) freq[s] = 1, ++used;
        std::vector<uint8_t> lengths(freq.size());
        for (;;) {
            // Nodes: leaves then inner nodes; a min-heap of (weight, node).
            std::vector<int> parent(2 * freq.size(), -1);
            std::priority_queue<std::pair<uint64_t, int>, std::vector<std::pair<uint64_t, int>>, std::greater<>> heap;
            for (size_t s = 0; s < freq.size(); ++s)
                if (freq[s]) heap.push({freq[s], static_cast<int>(s)});
            int next = static_cast<int>(freq.size());
            while (heap.size() > 1) {
                const auto a = heap.top();
                heap.pop();
                const auto b = heap.top();
                heap.pop();
                parent[a.second] = parent[b.second] = next;
                heap.push({a.first + b.first, next++});
            }
            int longest = 0;
            for (size_t s = 0; s < freq.size(); ++s) {
                int depth = 0;
                if (freq[s])
                    for (int n = static_cast<int>(s); parent[n] >= 0; n = parent[n]) ++depth;
                lengths[s] = static_cast<uint8_t>(depth);
                longest = std::max(longest, depth);
            }
            if (longest <= maxBits) return lengths;
            for (auto& f : freq)
                if (f) f = f / 2 + 1;  // flatten and try again
        }
    }

    // Canonical codes, bit-reversed for the LSB-first stream.
    static std::vector<uint16_t> Codes(const std::vector<uint8_t>& lengths) {
        uint16_t count[16] = {}, next[16] = {};
        for (uint8_t l : lengths) ++count[l];
        count[0] = 0;
        for (int bits = 1, code = 0; bits < 16; ++bits) {
            code = (code + count[bits - 1]) << 1;
            next[bits] = static_cast<uint16_t>(code);
        }
        std::vector<uint16_t> codes(lengths.size());
        for (size_t s = 0; s < lengths.size(); ++s) {
            if (!lengths[s]) continue;
            const uint16_t code = next[lengths[s]]++;
            uint16_t reversed = 0;
            for (int b = 0; b < lengths[s]; ++b)
                reversed |= static_cast<uint16_t>(((code >> b) & 1) << (lengths[s] - 1 - b));
            codes[s] = reversed;
        }
        return codes;
    }

    class Bits {
    public:
        explicit Bits(std::vector<uint8_t>& out) : out_(out) {}
        void Put(uint32_t value, int count) {
            buffer_ |= uint64_t(value) << filled_;
            filled_ += count;
            while (filled_ >= 8) {
                out_.push_back(static_cast<uint8_t>(buffer_));
                buffer_ >>= 8;
                filled_ -= 8;
            }
        }
        void Flush() {
            if (filled_ > 0) out_.push_back(static_cast<uint8_t>(buffer_));
            buffer_ = 0;
            filled_ = 0;
        }

    private:
        std::vector<uint8_t>& out_;
        uint64_t buffer_ = 0;
        int filled_ = 0;
    };

    static std::vector<uint8_t> Encode(const std::vector<uint16_t>& tokens, uint32_t adler) {
        std::vector<uint32_t> litFreq(286), distFreq(30);
        for (uint16_t t : tokens) {
            if (t >= kMatch) {
                ++litFreq[CodeOfLength(MatchLength(t)).symbol];
                ++distFreq[DistanceCode(t)];
            } else {
                ++litFreq[t];
            }
        }
        const auto litLengths = CodeLengths(litFreq, 15), distLengths = CodeLengths(distFreq, 15);
        const auto litCodes = Codes(litLengths), distCodes = Codes(distLengths);

        int hlit = 286, hdist = 30;
        while (hlit > 257 && !litLengths[hlit - 1]) --hlit;
        while (hdist > 1 && !distLengths[hdist - 1]) --hdist;
        std::vector<uint8_t> all(litLengths.begin(), litLengths.begin() + hlit);
        all.insert(all.end(), distLengths.begin(), distLengths.begin() + hdist);
        // The code lengths themselves, with the repeat codes 16, 17 and 18.
        struct Repeat {
            uint8_t symbol, extraBits, extra;
        };
        std::vector<Repeat> lengthTokens;
        for (size_t i = 0; i < all.size();) {
            size_t run = 1;
            while (i + run < all.size() && all[i + run] == all[i]) ++run;
            size_t left = run;
            if (all[i] == 0) {
                while (left >= 11) {
                    const size_t n = std::min<size_t>(left, 138);
                    lengthTokens.push_back({18, 7, static_cast<uint8_t>(n - 11)});
                    left -= n;
                }
                if (left >= 3) {
                    lengthTokens.push_back({17, 3, static_cast<uint8_t>(left - 3)});
                    left = 0;
                }
            } else {
                lengthTokens.push_back({all[i], 0, 0});
                --left;
                while (left >= 3) {
                    const size_t n = std::min<size_t>(left, 6);
                    lengthTokens.push_back({16, 2, static_cast<uint8_t>(n - 3)});
                    left -= n;
                }
            }
            for (; left > 0; --left) lengthTokens.push_back({all[i], 0, 0});
            i += run;
        }
        std::vector<uint32_t> clFreq(19);
        for (const auto& t : lengthTokens) ++clFreq[t.symbol];
        const auto clLengths = CodeLengths(clFreq, 7);
        const auto clCodes = Codes(clLengths);
        static const uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        int hclen = 19;
        while (hclen > 4 && !clLengths[order[hclen - 1]]) --hclen;

        std::vector<uint8_t> out = {0x78, 0x01};
        out.reserve(tokens.size() / 2 + 1024);
        Bits bits(out);
        bits.Put(1, 1);  // final block
        bits.Put(2, 2);  // dynamic Huffman
        bits.Put(static_cast<uint32_t>(hlit - 257), 5);
        bits.Put(static_cast<uint32_t>(hdist - 1), 5);
        bits.Put(static_cast<uint32_t>(hclen - 4), 4);
        for (int i = 0; i < hclen; ++i) bits.Put(clLengths[order[i]], 3);
        for (const auto& t : lengthTokens) {
            bits.Put(clCodes[t.symbol], clLengths[t.symbol]);
            if (t.extraBits) bits.Put(t.extra, t.extraBits);
        }
        for (uint16_t t : tokens) {
            if (t >= kMatch) {
                const LengthCode c = CodeOfLength(MatchLength(t));
                bits.Put(litCodes[c.symbol], litLengths[c.symbol]);
                if (c.extraBits) bits.Put(c.extra, c.extraBits);
                bits.Put(distCodes[DistanceCode(t)], distLengths[DistanceCode(t)]);
            } else {
                bits.Put(litCodes[t], litLengths[t]);
            }
        }
        bits.Flush();
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(adler >> shift));
        return out;
    }
};

}  // namespace

std::vector<uint8_t> RunDeflater::Compress(const Rows& rows) { return RunEncoder::Compress(rows); }

}  // namespace engine
