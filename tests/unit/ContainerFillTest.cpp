// The container fill tool without a screen: regions clipped to their texture, the black-and-white
// reduction, pending changes and their upload, and the region fill with its widening and its
// failsafe limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/graphics/Texture2D.h"
#include "tessery/fill_tool/OptimizedFill.h"
#include "tessery/fill_tool/TextureRegion.h"

namespace tessery {
namespace {

using engine::Color32;

const Color32 kWhite{255, 255, 255, 255};
const Color32 kBlack{0, 0, 0, 255};
const Color32 kRed{255, 0, 0, 255};

// `pixels` holds w * h colours row by row, with x running fastest.
engine::Ref<engine::Texture2D> Picture(int w, int h, const std::vector<Color32>& pixels) {
    auto t = engine::Texture2D::Create(w, h);
    t->SetPixels32(pixels);
    return t;
}

TEST(TextureRegionTest, ARectangleIsClippedToItsTexture) {
    struct Case {
        int x, y, w, h;
        int cx, cy, cw, ch;
    };
    // A negative corner is moved to 0 and the size kept: (-5, -3) with 10 x 10 becomes (0, 0) with
    // 10 x 10. Past the far edge the size is cut: x = 60 leaves 64 - 60 = 4 columns. A region
    // wholly outside keeps its corner and gets size 0.
    const Case cases[] = {
        {2, 3, 4, 5, 2, 3, 4, 5},       {-5, -3, 10, 10, 0, 0, 10, 10},
        {60, 0, 10, 5, 60, 0, 4, 5},                                   // would end past the right edge
        {0, 0, 100, 100, 0, 0, 64, 64}, {70, 70, 4, 4, 70, 70, 0, 0},  // wholly outside: nothing
    };
    for (const auto& c : cases) {
        const TextureRegion r(c.x, c.y, c.w, c.h, 64, 64);
        EXPECT_EQ(r.x, c.cx) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.cy) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        EXPECT_EQ(r.width, c.cw) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        EXPECT_EQ(r.height, c.ch) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
    // Finding the text at position 0 with the search limited to position 0 is a test for a prefix.
    EXPECT_EQ(TextureRegion(1, 2, 3, 4, 64, 64).ToString().rfind("Dirty area (x,y) = ", 0), 0u);
}

TEST(DrawableTextureContainerTest, LineArtBecomesPureBlackOrWhiteAtHalfBrightness) {
    // The sum of red, green and blue is compared with half of 765, which is 382.5. Alpha plays no
    // part: transparent white comes out as opaque white.
    const std::vector<std::pair<Color32, Color32>> cases = {
        {{128, 128, 127, 255}, kWhite},  // 383 of 765: just above half
        {{127, 127, 128, 255}, kBlack},  // 382
        {{255, 255, 255, 0}, kWhite},   {{10, 200, 20, 255}, kBlack}, {{250, 250, 250, 255}, kWhite},
    };
    std::vector<Color32> pixels;
    for (const auto& c : cases) pixels.push_back(c.first);
    auto source = Picture(int(pixels.size()), 1, pixels);
    DrawableTextureContainer container(*source, true);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(container.getPixelColor(int(i), 0), cases[i].second) << i;
        EXPECT_EQ(container.getTexture()->GetPixel32(int(i), 0), cases[i].second) << i << " in the texture too";
    }
    // Without the reduction the container keeps the real colours, so pixel 3 still gives the
    // weighted grey of (10, 200, 20). It also shows that the first container left the source
    // texture as it was.
    EXPECT_FLOAT_EQ(DrawableTextureContainer(*source, false).getGrayFloat(3, 0),
                    0.299f * 10 / 255 + 0.587f * 200 / 255 + 0.114f * 20 / 255);
    engine::Destroy(source);
}

TEST(DrawableTextureContainerTest, PendingChangesGrowTogetherAndGoUpOnceAsked) {
    auto source = Picture(16, 16, std::vector<Color32>(256, kWhite));
    DrawableTextureContainer container(*source, false);
    EXPECT_FALSE(container.IsDirty());
    // Writing a pixel does not mark it as changed; the zones added below do that, and they must
    // cover the pixels written.
    container.setPixelColor(3, 4, kRed);
    container.setPixelColor(11, 1, kRed);
    container.addDirtyZone(2, 3, 4, 5);
    container.addDirtyZone(10, 1, 2, 2);
    EXPECT_TRUE(container.IsDirty());
    // The smallest rectangle around both zones: x from 2 to 12 and y from 1 to 8, ends excluded,
    // so 10 x 7.
    EXPECT_EQ(container.getDirtyArea(), TextureRegion(2, 1, 10, 7, 16, 16));
    const auto area = container.getDirtyAreaAsColorArray();
    ASSERT_EQ(area.size(), 70u);
    // The array starts at the area's corner (2, 1), so pixel (3, 4) is at 3 * 10 + 1 = 31.
    EXPECT_EQ(area[(4 - 1) * 10 + (3 - 2)], kRed) << "row by row from the area's corner";
    EXPECT_EQ(area[0 * 10 + (11 - 2)], kRed);

    // Asking for the texture is what uploads the pending area and clears it, so the area had to be
    // read before this line.
    EXPECT_EQ(container.getTexture()->GetPixel32(3, 4), kRed);
    EXPECT_EQ(container.getTexture()->GetPixel32(11, 1), kRed);
    EXPECT_FALSE(container.IsDirty());
    EXPECT_TRUE(container.getDirtyArea().IsEmpty());

    // No zone is added this time: the container knows the new colour while the texture keeps the
    // old one until the whole is marked.
    container.setPixelColor(0, 15, kRed);
    EXPECT_EQ(container.getTexture()->GetPixel32(0, 15), kWhite) << "nothing goes up that was not marked";
    container.MarkFullAsDirty();
    EXPECT_EQ(container.getTexture()->GetPixel32(0, 15), kRed);
    engine::Destroy(source);
}

// A line art of `w` x `h` made from rows of text: '#' is a line, anything else paper.
engine::Ref<engine::Texture2D> Art(const std::vector<std::string>& rows) {
    // The first row sets the width, so there must be at least one row and all must be equally
    // long. Row 0 becomes y = 0.
    const int w = int(rows[0].size()), h = int(rows.size());
    std::vector<Color32> pixels;
    for (const auto& row : rows)
        for (char c : row) pixels.push_back(c == '#' ? kBlack : kWhite);
    return Picture(w, h, pixels);
}

// Drives the fill component by hand on a small drawing. `imageContainer` holds the line art in
// which regions are found and marked; `FillContainer` holds the colour layer, which also receives
// the widening.
class ContainerFillTest : public ::testing::Test {
protected:
    // The texture and the widening are set before the component's Start is called, because that
    // call prepares the containers the tests go on to use.
    void Start(engine::Ref<engine::Texture2D> art, int expansion = 1) {
        this->art = art;
        object = engine::GameObject::Create("fill");
        fill = object->AddComponent<OptimizedFill>();
        fill->textureToFill = art;
        fill->expansionAmount = expansion;
        fill->Start();
    }
    void TearDown() override {
        engine::Destroy(object);
        engine::Destroy(art);
    }
    // True means that the press painted something. The last argument, false here, keeps a press on
    // a line from painting.
    bool Fill(int x, int y) { return fill->fillImageWithContainer(x, y, *fill->imageContainer, kRed, false); }
    Color32 Layer(int x, int y) const { return fill->FillContainer->getPixelColor(x, y); }
    int LayerCount(Color32 c) const {
        int n = 0;
        for (const Color32 p : fill->FillContainer->getPixels()) n += p == c;
        return n;
    }

    engine::Ref<engine::Texture2D> art;
    engine::Ref<engine::GameObject> object;
    engine::Ref<OptimizedFill> fill;
};

TEST_F(ContainerFillTest, APressOnALineOrOnTheFillColourPaintsNothing) {
    Start(Art({"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"}));
    EXPECT_FALSE(Fill(1, 1)) << "a line";
    EXPECT_EQ(LayerCount(kWhite), 36);
    EXPECT_TRUE(Fill(2, 2));
    // The first fill also coloured the line art red inside the box, so this press finds the fill
    // colour already there.
    EXPECT_FALSE(Fill(3, 3)) << "already the fill colour";
    EXPECT_TRUE(fill->fillImageWithContainer(1, 1, *fill->imageContainer, kRed, true)) << "unless lines may be painted";
}

TEST_F(ContainerFillTest, ARegionFillsInsideItsLinesAndWidensInTheColourLayer) {
    // The region is 4 x 3, x from 2 to 5 and y from 2 to 4. Widened by one it covers x from 1 to 6
    // and y from 1 to 5, exactly the ring of line around it.
    Start(Art({"........", ".######.", ".#....#.", ".#....#.", ".#....#.", ".######.", "........", "........"}));
    ASSERT_TRUE(Fill(3, 3));
    for (int y = 2; y <= 4; ++y)
        for (int x = 2; x <= 5; ++x) {
            EXPECT_EQ(fill->imageContainer->getPixelColor(x, y), kRed) << x << "," << y;
            EXPECT_EQ(Layer(x, y), kRed) << x << "," << y;
        }
    EXPECT_EQ(fill->imageContainer->getPixelColor(1, 1), kBlack) << "the line art is not widened";
    EXPECT_EQ(Layer(1, 1), kRed) << "the colour layer reaches one pixel under the line";
    EXPECT_EQ(Layer(0, 0), kWhite);
    // Column 0 is two pixels away from the region, one more than the widening reaches.
    EXPECT_EQ(Layer(0, 3), kWhite);
    EXPECT_EQ(fill->imageContainer->getPixelColor(0, 0), kWhite) << "outside the line stays";
    EXPECT_TRUE(fill->imageContainer->IsDirty() && fill->FillContainer->IsDirty());
}

TEST_F(ContainerFillTest, AOnePixelRegionPaintsASquareAsWideAsTheWidening) {
    for (int expansion : {0, 1, 2}) {
        Start(Art({"#######", "#######", "#######", "###.###", "#######", "#######", "#######"}), expansion);
        ASSERT_TRUE(Fill(3, 3));
        // The widening goes out on both sides of the single pixel: 1, 3 and 5 wide, so 1, 9 and 25
        // pixels. The drawing is 7 wide, so even the largest square fits around (3, 3).
        const int side = 2 * expansion + 1;
        EXPECT_EQ(LayerCount(kRed), side * side) << "expansion " << expansion;
        // A corner of the square is painted too, so the widening counts diagonal steps like
        // straight ones.
        EXPECT_EQ(Layer(3 - expansion, 3 + expansion), kRed);
        // Start replaces `object` and `art`, so each pass has to destroy its own before the next
        // begins.
        TearDown();
    }
}

TEST_F(ContainerFillTest, ARunawayRegionStopsAtTheLimitWithAnErrorAndThePressCarriesOn) {
    // A serpent one pixel wide: every queue entry fills one pixel, and the region has far more
    // pixels than one fill examines.
    const int w = 1024, h = 512;
    std::vector<std::string> rows(h, std::string(w, '.'));
    // Odd columns are walls, each with one gap, in turn in the last row and the first. The only
    // way through runs the full length of every paper column: through x = 1 at the bottom, x = 3
    // at the top, and so on.
    for (int x = 1; x < w; x += 2)
        for (int y = 0; y < h; ++y)
            if ((x / 2) % 2 == 0 ? y != h - 1 : y != 0) rows[y][x] = '#';
    // No widening, so the red pixels in the colour layer are exactly the region's filled pixels
    // and can be compared with its size.
    Start(Art(rows), 0);
    std::vector<std::string> errors;
    const int listener = engine::Log::AddListener([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    // 512 columns of 512 pixels and 512 gaps make 262656, just above the limit of 256000 that the
    // error names.
    const int region = w / 2 * h + w / 2;  // the paper columns and a turn after each
    // Hitting the limit still counts as a fill: the press returns true and what was painted so far
    // stays.
    ASSERT_TRUE(Fill(0, 0));
    const int first = LayerCount(kRed);
    EXPECT_GT(first, 0);
    EXPECT_LT(first, region) << "stopped part way";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("256000"), std::string::npos) << errors[0];
    EXPECT_EQ(fill->FillContainer->getPixelColor(0, 0), kRed);

    // This is where the path enters the last paper column, 262144 pixels along from (0, 0) and so
    // beyond the limit. The second fill works back until it meets the red of the first.
    ASSERT_TRUE(Fill(w - 2, h - 1)) << "the unfilled rest, pressed again";
    EXPECT_EQ(LayerCount(kRed), region);
    engine::Log::RemoveListener(listener);
}

}  // namespace
}  // namespace tessery
