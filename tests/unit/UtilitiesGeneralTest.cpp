// The general utilities: numbers, strings, random draws and the integer counter, as tables.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tessery/other/Utilities.h"

namespace tessery {
namespace {

struct NormalizeCase {
    float i, min, max, expected;
    // GoogleTest prints a parameter through this operator when a case fails; without it the
    // message would show raw bytes.
    friend std::ostream& operator<<(std::ostream& o, const NormalizeCase& c) {
        return o << c.i << " in " << c.min << ".." << c.max;
    }
};
class NormalizeTest : public ::testing::TestWithParam<NormalizeCase> {};
TEST_P(NormalizeTest, IsTheShareOfTheRangeClampedToZeroOne) {
    const auto c = GetParam();
    EXPECT_FLOAT_EQ(Utilities::Normalize(c.i, c.min, c.max), c.expected);
}
// A reversed range works by the same formula: 2 in 10..0 is (2 - 10) / (0 - 10) = 0.8. For an
// empty range that division has no meaning, so the last three cases fix the answer: 0 up to the
// point and 1 above it.
INSTANTIATE_TEST_SUITE_P(Table, NormalizeTest,
                         ::testing::Values(NormalizeCase{5, 0, 10, 0.5f}, NormalizeCase{12, 0, 10, 1},
                                           NormalizeCase{-3, 0, 10, 0}, NormalizeCase{0, 0, 10, 0},
                                           NormalizeCase{10, 0, 10, 1}, NormalizeCase{2, 10, 0, 0.8f},
                                           NormalizeCase{-15, -20, -10, 0.5f},
                                           // An empty range: below, at and above its one point.
                                           NormalizeCase{4, 5, 5, 0}, NormalizeCase{5, 5, 5, 0},
                                           NormalizeCase{6, 5, 5, 1}));

TEST(UtilitiesNumbersTest, ClampAndRemap) {
    EXPECT_EQ(Utilities::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Utilities::Clamp(-1, 0, 3), 0);
    EXPECT_FLOAT_EQ(Utilities::Clamp(1.5f, 0.f, 3.f), 1.5f);
    EXPECT_FLOAT_EQ(Utilities::Remap(5, {0, 10}, {100, 200}), 150);
    EXPECT_FLOAT_EQ(Utilities::Remap(15, {0, 10}, {100, 200}), 250) << "not clamped";
    // A falling target range: 2 is a fifth of the way, and 1 + 0.2 * (0 - 1) = 0.8.
    EXPECT_FLOAT_EQ(Utilities::Remap(2, {0, 10}, {1, 0}), 0.8f);
}

struct ReplaceCase {
    const char* text;
    const char* replacement;
    const char* expected;
    friend std::ostream& operator<<(std::ostream& o, const ReplaceCase& c) {
        return o << '"' << c.text << "\" with \"" << c.replacement << '"';
    }
};
class ReplaceCurlyBracketsTest : public ::testing::TestWithParam<ReplaceCase> {};
TEST_P(ReplaceCurlyBracketsTest, PutsTheReplacementOrTheFirstNameWhereTheBracesStood) {
    const auto c = GetParam();
    EXPECT_EQ(Utilities::ReplaceCurlyBracketsWithString(c.text, c.replacement), c.expected);
}
// A given replacement goes into every pair of braces. An empty one is replaced by the first name
// that is not empty, and that one name fills all places: "{a} of {b}" gives "a of a", and "{}
// {size}" skips the empty braces and gives "size size".
INSTANTIATE_TEST_SUITE_P(Table, ReplaceCurlyBracketsTest,
                         ::testing::Values(ReplaceCase{"You coloured {count} pages", "5", "You coloured 5 pages"},
                                           ReplaceCase{"You coloured {count} pages", "", "You coloured count pages"},
                                           ReplaceCase{"{a} of {b}", "3", "3 of 3"},
                                           ReplaceCase{"{a} of {b}", "", "a of a"},
                                           ReplaceCase{"{} {size}", "", "size size"}, ReplaceCase{"{x{y}z}", "", "yyy"},
                                           ReplaceCase{"no braces", "7", "no braces"}, ReplaceCase{"{n}", "", "n"},
                                           ReplaceCase{"", "7", ""}));

struct WithoutDigitsCase {
    const char* target;
    const char* trimAtEnd;
    const char* expected;
    friend std::ostream& operator<<(std::ostream& o, const WithoutDigitsCase& c) {
        return o << '"' << c.target << "\" trimming \"" << c.trimAtEnd << '"';
    }
};
class WithoutDigitsTest : public ::testing::TestWithParam<WithoutDigitsCase> {};
TEST_P(WithoutDigitsTest, DropsTheTrailingNumberThenTheTrailingTrimCharacters) {
    const auto c = GetParam();
    EXPECT_EQ(Utilities::WithoutDigits(c.target, c.trimAtEnd), c.expected);
}
// The order matters: digits go first, then trim characters. "Cats-12" loses 12 and then the dash,
// but "Cats-12-" does not end in a digit, so it loses just its last dash and keeps the number. The
// second string is a set of characters, so "-_" strips both signs from "Cats_-".
INSTANTIATE_TEST_SUITE_P(Table, WithoutDigitsTest,
                         ::testing::Values(WithoutDigitsCase{"Cats-12", "-", "Cats"},
                                           WithoutDigitsCase{"Cats-12", "", "Cats-"},
                                           WithoutDigitsCase{"Cats_-12", "-_", "Cats"},
                                           WithoutDigitsCase{"Cats-12-", "-", "Cats-12"},
                                           WithoutDigitsCase{"12Cats", "", "12Cats"}, WithoutDigitsCase{"2048", "", ""},
                                           WithoutDigitsCase{"", "-", ""}));

struct ContainsAnyCase {
    const char* input;
    std::vector<std::string> strings;
    bool expected;
    friend std::ostream& operator<<(std::ostream& o, const ContainsAnyCase& c) {
        o << '"' << c.input << "\" in {";
        for (auto& s : c.strings) o << '"' << s << "\" ";
        return o << '}';
    }
};
class ContainsAnyTest : public ::testing::TestWithParam<ContainsAnyCase> {};
TEST_P(ContainsAnyTest, FindsAnyNonEmptyElement) {
    const auto c = GetParam();
    EXPECT_EQ(Utilities::ContainsAny(c.input, c.strings), c.expected);
}
// An empty element is skipped, although an empty string is formally contained in every text.
// Matching respects case, and one hit in the list is enough.
INSTANTIATE_TEST_SUITE_P(Table, ContainsAnyTest,
                         ::testing::Values(ContainsAnyCase{"", {""}, false}, ContainsAnyCase{"", {"a"}, false},
                                           ContainsAnyCase{"Mandala", {""}, false},
                                           ContainsAnyCase{"Mandala", {"x", "dal"}, true},
                                           ContainsAnyCase{"Mandala", {"mandala"}, false},
                                           ContainsAnyCase{"Mandala", {}, false}));

TEST(UtilitiesStringsTest, RemoveEverythingAfterCutsBeforeTheFirstOccurrence) {
    EXPECT_EQ(Utilities::RemoveEverythingAfter("cat.png.bak", '.'), "cat");
    EXPECT_EQ(Utilities::RemoveEverythingAfter("cat", '.'), "cat");
    // The separator is the first character, so nothing stands before it and the result is empty. A
    // text without the separator comes back whole.
    EXPECT_EQ(Utilities::RemoveEverythingAfter(".hidden", '.'), "");
    EXPECT_EQ(Utilities::RemoveEverythingAfter("", '.'), "");
}

TEST(UtilitiesRandomTest, DrawsStayInTheirRangesAndReachBothIntegerEnds) {
    std::set<int> seen;
    // With four possible integers, 2000 draws make it practically certain that each turns up, so
    // the comparison of the set below does not fail by chance.
    for (int i = 0; i < 2000; ++i) {
        const float f = Utilities::GetRandom(-2.5f, 7.25f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 7.25f);
        // Integer arguments select the form whose upper end is excluded: 3 to 6 can come up, 7
        // cannot. The float form may return its upper end.
        const int n = Utilities::GetRandom(3, 7);
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 7);
        seen.insert(n);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(Utilities::GetRandom(4, 4), 4) << "an empty range gives its start";
    EXPECT_FLOAT_EQ(Utilities::GetRandom(2.f, 2.f), 2.f);
}

TEST(UtilitiesRandomTest, ASeedMakesTheDrawAndEveryLaterDrawReproducible) {
    const std::vector<std::string> colours{"red", "green", "blue", "ochre", "teal"};
    // Mixes seeded and unseeded draws. The first one seeds with 42, so the unseeded draw after it
    // follows from that seed; the seeds 7 and 9 restart the sequence on the way, and the last draw
    // follows from 9.
    auto run = [&] {
        std::vector<std::string> out;
        out.push_back(std::to_string(Utilities::GetRandom(42, 0.f, 1.f)));
        out.push_back(std::to_string(Utilities::GetRandom(0, 1000)));
        out.push_back(std::to_string(Utilities::GetRandom(7, 0, 1000)));
        out.push_back(Utilities::GetRandom(colours));
        out.push_back(Utilities::GetRandom(9, colours));
        out.push_back(std::to_string(Utilities::GetRandom(0.f, 1.f)));
        return out;
    };
    const auto first = run();
    Utilities::GetRandom(0, 1000);  // draws in between do not matter after a seed
    EXPECT_EQ(run(), first);
    // Picking from a list with a seed equals indexing it with the integer draw for the same seed.
    // The 5 is the number of colours and has to change with the list.
    EXPECT_EQ(Utilities::GetRandom(9, colours), colours[Utilities::GetRandom(9, 0, 5)]);
    // The range is this wide so that two seeds are very unlikely to give the same number by
    // accident.
    EXPECT_NE(Utilities::GetRandom(1, 0, 1 << 30), Utilities::GetRandom(2, 0, 1 << 30));
    // An empty list has no element to return, so the draw throws.
    EXPECT_THROW(Utilities::GetRandom(std::vector<int>{}), std::out_of_range);
}

TEST(UtilitiesCounterTest, CountsFromTheLastResetAndWrapsAtTheTop) {
    // The counter is shared by the whole process, so each part sets it first. The next number is
    // the reset value plus one.
    Utilities::ResetIntegerGenerator(0);
    EXPECT_EQ(Utilities::GetNextInteger(), 1);
    EXPECT_EQ(Utilities::GetNextInteger(), 2);
    Utilities::ResetIntegerGenerator(41);
    EXPECT_EQ(Utilities::GetNextInteger(), 42);
    Utilities::ResetIntegerGenerator(-2);
    EXPECT_EQ(Utilities::GetNextInteger(), -1);
    EXPECT_EQ(Utilities::GetNextInteger(), 0);
    Utilities::ResetIntegerGenerator(INT_MAX);
    // One past the largest int has to come out as the smallest. A plain signed increment would not
    // guarantee this, since C++ leaves signed overflow undefined.
    EXPECT_EQ(Utilities::GetNextInteger(), INT_MIN);
    // Puts the shared counter back to zero for whatever runs next in the same process.
    Utilities::ResetIntegerGenerator(0);
}

TEST(UtilitiesLogTest, PrintWritesWithThePrefixAtItsLevel) {
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    // The message arrives as a view and is stored as a string, so the text is still valid after
    // the call that logged it.
    const int id = engine::Log::AddListener([&](engine::LogLevel l, std::string_view m) { lines.emplace_back(l, m); });
    Utilities::Print("gallery ready");
    Utilities::PrintWarning("no thumbnail");
    Utilities::PrintError("save failed");
    // Taken off before the comparison, because the listener writes into a local list.
    engine::Log::RemoveListener(id);
    using L = engine::LogLevel;
    // Comparing the whole list checks the order as well, and fails if an extra line was written.
    EXPECT_EQ(lines, (std::vector<std::pair<L, std::string>>{{L::Info, "Tessery: gallery ready"},
                                                             {L::Warning, "Tessery: no thumbnail"},
                                                             {L::Error, "Tessery: save failed"}}));
}

}  // namespace
}  // namespace tessery
