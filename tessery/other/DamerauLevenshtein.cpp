/*
 * Measures edit distance by filling a table of prefix distances, whose last cell is the answer.
 * UTF-8 arguments pass through ToUtf16 first and then take the same UTF-16 path, so a character
 * outside the basic plane counts as two units.
 */
#include "tessery/other/DamerauLevenshtein.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tessery {

namespace {
// UTF-8 to UTF-16 code units; a byte that starts no valid sequence becomes U+FFFD.
std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        // The length check comes before the continuation bytes are read, so a sequence cut off by
        // the end of the text is invalid.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by length, this refuses overlong forms: C0 80 decodes to 0, below the 0x80 a
        // two-byte sequence must reach.
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (!valid) {
            out += u'\uFFFD';
            // Only one byte is skipped, so E2 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        // U+1F600 leaves 0xF600 after the subtraction, giving the surrogates D83D and DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        i += static_cast<size_t>(length);
    }
    return out;
}
}  // namespace

int DamerauLevenshtein::DamerauLevenshteinDistance(std::u16string_view string1, std::u16string_view string2) {
    if (string1.empty()) return static_cast<int>(string2.size());
    if (string2.empty()) return static_cast<int>(string1.size());
    const size_t length1 = string1.size();
    const size_t length2 = string2.size();
    const size_t stride = length2 + 1;
    // Cell (i, j) holds the distance between the first i units of string1 and the first j of
    // string2.
    std::vector<int> d((length1 + 1) * stride);
    auto at = [&](size_t i, size_t j) -> int& { return d[i * stride + j]; };
    for (size_t i = 0; i <= length1; ++i) at(i, 0) = static_cast<int>(i);
    for (size_t j = 0; j <= length2; ++j) at(0, j) = static_cast<int>(j);
    for (size_t i = 1; i <= length1; ++i) {
        for (size_t j = 1; j <= length2; ++j) {
            const int cost = string1[i - 1] == string2[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
            // A swap builds on the cell two rows and two columns back: "ca" to "ac" costs at(0, 0)
            // + 1 = 1, not 2.
            if (i > 1 && j > 1 && string1[i - 1] == string2[j - 2] && string1[i - 2] == string2[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + cost);
        }
    }
    return at(length1, length2);
}

int DamerauLevenshtein::DamerauLevenshteinDistance(std::string_view string1, std::string_view string2) {
    return DamerauLevenshteinDistance(ToUtf16(string1), ToUtf16(string2));
}

int DamerauLevenshtein::DamerauLevenshteinDistanceTo(std::string_view string, std::string_view targetString) {
    return DamerauLevenshteinDistance(string, targetString);
}

}  // namespace tessery
