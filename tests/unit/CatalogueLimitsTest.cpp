// Catalogues written by hand or damaged: numbers out of range and deep nesting are refused with
// the file and the member named; values the bucket cannot use are clamped to its range.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "tessery/data/ColorsAsset.h"
#include "tessery/data/DrawingsDB.h"
#include "tests/support/EngineTest.h"

namespace tessery::testing {
namespace {

class CatalogueLimitsTest : public EngineTest {
protected:
    // The stream is a temporary that closes at the end of its statement, so the text is completely
    // on disk before the path is returned to a loader.
    std::string Write(const std::string& name, const std::string& text) {
        const auto file = dataDir() / name;
        std::ofstream(file) << text;
        return file.string();
    }
    // `numbers` is pasted in as the last members of the one drawing: raw JSON without a comma at
    // either end, and not empty, since a comma already stands before it.
    std::string Drawings(const std::string& numbers) {
        return Write("db.json", R"({"categories":[{"name":"Cats","drawings":[{"artworkName":"Cats-1",)"
                                R"("builtInArtwork":"a.png","builtInArtworkThumbnail":"t.png",)" +
                                    numbers + "}]}]}");
    }
    // Gives the message of what `load` throws, or an empty string if it returns normally, so a
    // load that wrongly succeeds fails the substring checks.
    static std::string ErrorOf(const std::function<void()>& load) {
        try {
            load();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
};

TEST_F(CatalogueLimitsTest, BucketValuesAreClampedToTheirRange) {
    const std::vector<std::tuple<std::string, int, int>> cases = {
        {R"("tolerance":300,"expandSize":100)", 255, 16},
        {R"("tolerance":-5,"expandSize":-1)", 0, 0},
        {R"("tolerance":80,"expandSize":3)", 80, 3},
    };
    for (const auto& [numbers, tolerance, expand] : cases) {
        const auto db = DrawingsDB::Load(Drawings(numbers));
        ASSERT_EQ(db->artworks.size(), 1u) << numbers;
        EXPECT_EQ(db->artworks[0]->tolerance, tolerance) << numbers;
        EXPECT_EQ(db->artworks[0]->expandSize, expand) << numbers;
    }
}

TEST_F(CatalogueLimitsTest, NumbersNoFieldCanHoldAreRefusedNamingFileAndMember) {
    // 4294967297 is 2^32 + 1 and would wrap to a harmless looking 1 in 32 bits; 1e20 is too large
    // even for 64 bits. Clamping is for numbers an int can hold, such as 300.
    for (const std::string numbers : {R"("tolerance":4294967297)", R"("tolerance":1e20)", R"("id":99999999999)"}) {
        const auto file = Drawings(numbers);
        const auto error = ErrorOf([&] { DrawingsDB::Load(file); });
        EXPECT_THAT(error, ::testing::HasSubstr(file)) << numbers;
        // Cuts the member's name out of the fragment: in "tolerance":1e20 the second quote is at
        // index 10, so 9 characters from index 1 are taken.
        EXPECT_THAT(error, ::testing::HasSubstr(numbers.substr(1, numbers.find('"', 1) - 1))) << numbers;
    }
}

// Sub-colours inside sub-colours, far deeper than any catalogue: refused, not recursed into.
TEST_F(CatalogueLimitsTest, DeeplyNestedSubColoursAreRefused) {
    std::string colours = R"({"colors":[)";
    for (int i = 0; i < 20000; ++i) colours += R"({"color":"#FF0000","subColors":[)";
    colours += R"({"color":"#FF0000"})";
    // Each level opened an object and an array, so each is closed by a bracket and a brace. The
    // text stays well formed, and only its depth can be the reason for refusal.
    for (int i = 0; i < 20000; ++i) colours += "]}";
    const auto file = Write("colors.json", colours + "]}");
    const auto error = ErrorOf([&] { ColorsAsset::Load(file); });
    EXPECT_THAT(error, ::testing::HasSubstr(file));
    EXPECT_THAT(error, ::testing::HasSubstr("deeper"));
}

}  // namespace
}  // namespace tessery::testing
