// Every shipped tab of the gallery on the real layout, headless: it lists exactly the pages whose
// names carry its category, each cell with its thumbnail. A screenshot of each tab goes to
// <temp>/tessery-screens/gallery-<tab>.png.
#include <algorithm>
#include <string>

#include "tessery/data/DrawingsDB.h"
#include "tests/support/ScreensTest.h"
#include "tests/support/ScreenshotFile.h"

namespace tessery::testing {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

class GalleryTabsTest : public ScreensTest {};

TEST_F(GalleryTabsTest, EveryTabListsItsPagesWithTheirThumbnails) {
    const auto shipped = DrawingsDB::Load();
    auto& gallery = *layout.galleryController;
    for (const auto& category : shipped->categoryNames) {
        SCOPED_TRACE(category);
        gallery.SelectDrawingsCategory(category);
        Step(2);
        const auto expected = std::count_if(shipped->artworks.begin(), shipped->artworks.end(), [&](const auto& item) {
            return Lower(item->artworkName).find(Lower(category)) != std::string::npos;
        });
        ASSERT_EQ(gallery.children.size(), static_cast<size_t>(expected));
        ASSERT_TRUE(StepUntil([&] {
            return std::all_of(gallery.children.begin(), gallery.children.end(),
                               [](const auto& cell) { return engine::IsAlive(cell->artworkTumbnailTexture); });
        }));
        for (const auto& cell : gallery.children) EXPECT_EQ(cell->artworkTumbnailTexture->width(), 256);
        CaptureScreenshotFile("gallery-" + category);
    }
}

}  // namespace
}  // namespace tessery::testing
