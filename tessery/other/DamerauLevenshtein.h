// Edit distance between strings: the optimal-string-alignment form of the Damerau-Levenshtein
// distance with unit costs (insert, delete, substitute, swap two neighbours). A transposed pair
// is not edited again, so "ca" to "abc" is 3. Characters are UTF-16 code units compared exactly;
// UTF-8 text is converted first.
#pragma once

#include <string_view>

namespace tessery {

class DamerauLevenshtein {
public:
    static int DamerauLevenshteinDistance(std::u16string_view string1, std::u16string_view string2);
    static int DamerauLevenshteinDistance(std::string_view string1, std::string_view string2);
    // The same distance, from `string` to `targetString`.
    static int DamerauLevenshteinDistanceTo(std::string_view string, std::string_view targetString);
};

}  // namespace tessery
