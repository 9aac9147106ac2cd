// The shipped catalogue as a person meets it: every page opens through the catalogue, is a
// square picture with its thumbnail, offers enough closed regions to colour, is credited, and
// sits in exactly one gallery tab.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/graphics/Texture2D.h"
#include "engine/storage/AssetDirectory.h"
#include "tessery/data/DrawingsDB.h"
#include "tessery/other/UtilitiesColor.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StepUntilReal.h"

namespace {

using tessery::DrawingsDB;
using tessery::testing::AwaitReal;

// Judges the shipped drawings by loading them through the catalogue and measuring the pictures.
// Page names are read from the catalogue file while the test cases are being made, one case a
// page; a case then loads the catalogue, finds its page by name and checks picture, thumbnail and
// number of regions. The other tests look at the catalogue as a whole: its size, its credits, the
// tab a page falls in and the space taken on disk.
std::string Lower(std::string text) {
    // The lambda takes an unsigned char because tolower is undefined for most negative values,
    // which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Closed areas of paper big enough to tap: 4-connected pixels the bucket counts as paper at
// `tolerance`, each at least 1/128 of the page across in area.
int TappableRegions(const engine::Texture2D& lineArt, int tolerance) {
    // The width serves as the row length and as the measure of the page, so the picture is taken
    // to be square.
    const int size = lineArt.width();
    const auto pixels = lineArt.GetPixels32();
    std::vector<uint8_t> open(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) open[i] = tessery::UtilitiesColor::IsProbablyWhite(pixels[i], tolerance);
    // The integer division comes first: a page 1024 across gives 8 * 8 = 64 pixels, and one less
    // than 128 across gives 0, which lets any region count.
    const int64_t minArea = static_cast<int64_t>(size / 128) * (size / 128);
    // A stack on the heap instead of recursion, since one region can hold a large part of the page
    // and recursion that deep could exhaust the call stack.
    std::vector<uint32_t> stack;
    int regions = 0;
    for (uint32_t start = 0; start < open.size(); ++start) {
        if (!open[start]) continue;
        int64_t area = 0;
        // Cleared when pushed, not when popped, so a pixel reached from two neighbours goes on the
        // stack once and is counted once.
        open[start] = 0;
        stack.push_back(start);
        while (!stack.empty()) {
            const uint32_t i = stack.back();
            stack.pop_back();
            ++area;
            const uint32_t x = i % size;
            const auto visit = [&](uint32_t n) {
                if (open[n]) {
                    open[n] = 0;
                    stack.push_back(n);
                }
            };
            // The column checks stop a region from running on round the page's edge: at a width of
            // 1024, pixel 1024 has x = 0, and pixel 1023 is the far end of the row above.
            if (x > 0) visit(i - 1);
            if (x + 1 < static_cast<uint32_t>(size)) visit(i + 1);
            // Checked before subtracting, because the index is unsigned and would wrap in the
            // first row.
            if (i >= static_cast<uint32_t>(size)) visit(i - size);
            if (i + size < open.size()) visit(i + size);
        }
        if (area >= minArea) ++regions;
    }
    return regions;
}

// Splits each row at its tabs into page, title and author and ignores further columns. A row whose
// title or author is missing or empty gives no credit, and a missing file gives an empty set, so
// that no page passes as credited.
std::set<std::string> CreditedPages() {
    std::ifstream in(engine::AssetDirectory::Resolve("drawings/CREDITS.tsv"));
    std::set<std::string> pages;
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string page, title, author;
        std::getline(fields, page, '\t');
        std::getline(fields, title, '\t');
        std::getline(fields, author, '\t');
        if (!title.empty() && !author.empty()) pages.insert(page);
    }
    return pages;
}

class ShippedPagesTest : public tessery::testing::EngineTest {};

TEST_F(ShippedPagesTest, TheCatalogueHasEnoughPagesAndTabsAndCreditsEveryPage) {
    const auto db = DrawingsDB::Load();
    EXPECT_GE(db->artworks.size(), 60u);
    EXPECT_GE(db->categoryNames.size(), 6u);
    const auto credited = CreditedPages();
    for (const auto& item : db->artworks) EXPECT_TRUE(credited.contains(item->artworkName)) << item->artworkName;
}

// One case a page, so that each reports on its own and they run side by side.
class ShippedPageTest : public tessery::testing::EngineTest, public ::testing::WithParamInterface<std::string> {};

// Read straight from the file: the cases are made before the engine is set up.
std::vector<std::string> ShippedPageNames() {
    std::ifstream in(engine::AssetDirectory::Resolve(DrawingsDB::kAssetPath));
    // Parses without exceptions: a broken file gives a discarded value and so no cases, instead of
    // a throw while the cases are being made.
    const auto json = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> names;
    if (json.is_discarded()) return names;
    for (const auto& category : json.value("categories", nlohmann::json::array()))
        for (const auto& drawing : category.value("drawings", nlohmann::json::array()))
            names.push_back(drawing.value("artworkName", ""));
    return names;
}

TEST_P(ShippedPageTest, OpensSquareWithItsThumbnailAndEnoughRegionsToColour) {
    const auto db = DrawingsDB::Load();
    const auto found = std::find_if(db->artworks.begin(), db->artworks.end(),
                                    [&](const auto& item) { return item->artworkName == GetParam(); });
    // Fatal, because the next line dereferences the iterator.
    ASSERT_NE(found, db->artworks.end());
    auto& item = **found;
    const auto lineArt = AwaitReal(item.GetOriginalArtworkAsync());
    ASSERT_TRUE(engine::IsAlive(lineArt));
    EXPECT_EQ(lineArt->width(), lineArt->height());
    // The page's own tolerance decides what is paper, so changing it in the catalogue can join or
    // split regions and move this count.
    EXPECT_GE(TappableRegions(*lineArt, item.tolerance), 15);
    const auto thumbnail = AwaitReal(item.GetArtworkThumbnailAsync());
    ASSERT_TRUE(engine::IsAlive(thumbnail));
    EXPECT_EQ(thumbnail->width(), 256);
    EXPECT_EQ(thumbnail->height(), 256);
    // Comes after both pictures have been measured, and must report true for an artwork that was
    // loaded above.
    EXPECT_TRUE(item.ReleaseArtWork());
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedPageTest, ::testing::ValuesIn(ShippedPageNames()), [](const auto& info) {
    std::string name = info.param;
    // GoogleTest wants letters, digits and underscores in a case name, so cats-3 becomes cats_3.
    // Two pages that differ in just that sign would clash.
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

TEST_F(ShippedPagesTest, EveryPageSitsInExactlyOneTab) {
    const auto db = DrawingsDB::Load();
    std::set<std::string> names;
    for (const auto& item : db->artworks) {
        SCOPED_TRACE(item->artworkName);
        EXPECT_TRUE(names.insert(item->artworkName).second) << "a second page of that name";
        const auto tabs = std::count_if(db->categoryNames.begin(), db->categoryNames.end(), [&](const std::string& c) {
            // A page belongs to a tab when its name contains the tab's name, whatever the case.
            // With tabs Cat and Cats, a page cats-3 would count 2, and a page that fits no tab
            // counts 0; both fail.
            return Lower(item->artworkName).find(Lower(c)) != std::string::npos;
        });
        EXPECT_EQ(tabs, 1);
    }
}

TEST_F(ShippedPagesTest, TheDrawingsStaySmallEnoughForTheRepository) {
    uintmax_t bytes = 0;
    // Everything under the folder counts, the credits table included, against a limit of 40 * 1024
    // * 1024 = 41943040 bytes.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engine::AssetDirectory::Resolve("drawings")))
        if (entry.is_regular_file()) bytes += entry.file_size();
    EXPECT_LT(bytes, 40u * 1024 * 1024);
}

}  // namespace
