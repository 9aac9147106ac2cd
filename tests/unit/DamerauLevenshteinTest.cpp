#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unordered_set>

#include "tessery/other/DamerauLevenshtein.h"
#include "tessery/other/PartsComparer.h"

namespace tessery {
namespace {

TEST(DamerauLevenshtein, OptimalStringAlignmentDistance) {
    struct Case {
        const char* a;
        const char* b;
        int distance;
    };
    const Case cases[] = {
        {"", "", 0},
        {"", "abc", 3},
        {"abc", "", 3},
        {"cat", "act", 1},  // one transposition
        {"abc", "xyz", 3},
        {"book", "back", 2},
        {"ca", "abc", 3},  // a swapped pair is not edited again
        {"kitten", "sitting", 3},
        {"abcdef", "abdcef", 1},
        {"Cat", "cat", 1},            // exact comparison
        {"caf\xC3\xA9", "cafe", 1},   // one UTF-16 unit, though two UTF-8 bytes
        {"\xF0\x9F\x8E\xA8", "", 2},  // a surrogate pair is two units
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DamerauLevenshtein::DamerauLevenshteinDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
        EXPECT_EQ(DamerauLevenshtein::DamerauLevenshteinDistanceTo(c.b, c.a), c.distance) << c.b << " / " << c.a;
    }
}

TEST(DamerauLevenshtein, MalformedUtf8CountsEachBadByte) {
    EXPECT_EQ(DamerauLevenshtein::DamerauLevenshteinDistance("a\xFF\xFE", "a"), 2);
    EXPECT_EQ(DamerauLevenshtein::DamerauLevenshteinDistance("\xC3", "\xC3"), 0);
}

TEST(PartsComparer, EqualWhenFewerThanThreeEditsApart) {
    const PartsComparer comparer;
    EXPECT_TRUE(comparer.Equals("cat", "act"));
    EXPECT_FALSE(comparer.Equals("abc", "xyz"));
    EXPECT_TRUE(comparer.Equals("book", "back"));
    EXPECT_EQ(comparer.GetHashCode("anything"), comparer.GetHashCode("else"));

    // As a container's comparer, near-duplicates collapse into the first one seen.
    std::unordered_set<std::string, PartsComparer, PartsComparer> parts;
    for (const char* word : {"flower", "flowers", "tree", "free", "bird"}) parts.insert(word);
    EXPECT_EQ(std::set<std::string>(parts.begin(), parts.end()), (std::set<std::string>{"bird", "flower", "tree"}));
}

}  // namespace
}  // namespace tessery
