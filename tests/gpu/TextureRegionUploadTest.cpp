// Uploading one rectangle of a texture's CPU pixels: the GPU copy ends up equal to the CPU pixels
// (grey for a grey one), whether the rest of it was already up to date or not.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "tests/support/GpuTest.h"
#include "tests/support/TestTextures.h"

namespace tessery::testing {
namespace {

using engine::Color32;
using engine::Texture2D;

// Whether a texture is sent whole or grey, one byte a pixel.
enum class Sent { Whole, Grey };

// A grey copy cannot be a framebuffer: it is read as a shader samples it, drawn into a target.
std::vector<Color32> GpuPixels(const engine::Ref<Texture2D>& texture) {
    auto target = Texture2D::Create(texture->width(), texture->height());
    if (texture->format() != engine::TextureFormat::Grey8) {
        engine::Graphics::ReadPixels(*texture, *target);
        return target->GetPixels32();
    }
    auto drawn = engine::RenderTexture::Create(texture->width(), texture->height());
    engine::Graphics::Blit(texture, drawn);
    engine::Graphics::ReadPixels(*drawn, *target);
    engine::Destroy(drawn);
    return target->GetPixels32();
}

// The pixels made grey, each its red, then kept as one byte a pixel.
void MakeGrey(Texture2D& t) {
    std::vector<Color32> pixels = t.GetPixels32();
    for (Color32& pixel : pixels) pixel.g = pixel.b = pixel.r;
    t.SetPixels32(pixels);
    ASSERT_TRUE(t.ConvertToGrey());
}

// Writes noise over the rectangle of the CPU pixels, then uploads just it.
void ChangeAndApply(Texture2D& t, int x, int y, int w, int h, uint32_t seed) {
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            t.SetPixel(column, row, engine::Color(NoisePixel(seed, uint32_t(row * t.width() + column))));
    t.ApplyRegion(x, y, w, h);
}

class TextureRegionUpload : public GpuTest {};

TEST_F(TextureRegionUpload, TheGpuCopyEqualsTheCpuPixelsAfterEachUpload) {
    struct Case {
        const char* name;
        std::function<void(Texture2D&)> before;  // what happened to the texture before the region upload
    };
    const std::vector<Case> cases = {
        {"uploaded whole first", [](Texture2D& t) { t.Apply(); }},
        {"never uploaded", [](Texture2D&) {}},
        {"sampled before any upload", [](Texture2D& t) { t.GpuTexture(); }},
        {"changed after an upload, its upload left to the first use",
         [](Texture2D& t) {
             t.Apply();
             t.SetPixels32(NoisePixels(17, 13, 6));
             t.ApplyOnFirstUse();
         }},
        {"resized after an upload",
         [](Texture2D& t) {
             t.Apply();
             t.Reinitialize(23, 9);
             t.SetPixels32(NoisePixels(23, 9, 5));
         }},
    };
    for (const Sent sent : {Sent::Whole, Sent::Grey})
        for (const Case& c : cases) {
            SCOPED_TRACE(sent == Sent::Whole ? "whole pixels" : "grey");
            auto t = Texture2D::Create(17, 13);
            t->SetPixels32(NoisePixels(17, 13, 1));
            if (sent == Sent::Grey) MakeGrey(*t);
            c.before(*t);
            ChangeAndApply(*t, 3, 2, 5, 4, 2);
            EXPECT_TRUE(GpuPixels(t) == t->GetPixels32()) << c.name << ", first region";
            // A second rectangle elsewhere, narrower than the rows, must leave the first one in place.
            ChangeAndApply(*t, 0, t->height() - 3, 2, 3, 3);
            ChangeAndApply(*t, 0, 5, t->width(), 2, 4);
            EXPECT_TRUE(GpuPixels(t) == t->GetPixels32()) << c.name << ", later regions";
        }
}

TEST_F(TextureRegionUpload, AnUploadedTextureTurnedGreyMakesItsCopyAgain) {
    auto t = Texture2D::Create(17, 13);
    t->SetPixels32(NoisePixels(17, 13, 3));
    t->Apply();
    EXPECT_FALSE(t->ConvertToGrey()) << "coloured pixels stay as they are";
    EXPECT_EQ(t->format(), engine::TextureFormat::RGBA32);
    const auto count = t->updateCount();
    MakeGrey(*t);
    EXPECT_EQ(t->gpuLayout(), engine::TextureFormat::Grey8);
    EXPECT_GT(t->updateCount(), count) << "whoever keeps a copy can tell";
    EXPECT_TRUE(GpuPixels(t) == t->GetPixels32()) << "the copy made before is grey now";
    EXPECT_FALSE(t->ConvertToGrey()) << "grey already";
}

TEST_F(TextureRegionUpload, AnUploadLeftToTheFirstUseHappensThere) {
    auto t = Texture2D::Create(17, 13);
    t->Apply();
    const auto count = t->updateCount();
    t->SetPixels32(NoisePixels(17, 13, 7));
    t->ApplyOnFirstUse();
    EXPECT_GT(t->updateCount(), count) << "whoever keeps a copy can tell";
    EXPECT_TRUE(GpuPixels(t) == t->GetPixels32());
}

TEST_F(TextureRegionUpload, WhatChangedSinceAVersionIsTheUnionOfTheRegionUploadsUntilAnotherKindOfChange) {
    auto t = Texture2D::Create(32, 16);
    t->Apply();
    const uint64_t start = t->contentVersion();
    EXPECT_EQ(t->ChangedSince(start), engine::TexelRect{}) << "nothing changed";
    ChangeAndApply(*t, 2, 3, 4, 2, 1);
    const uint64_t afterOne = t->contentVersion();
    ChangeAndApply(*t, 10, 1, 3, 9, 2);
    EXPECT_EQ(t->ChangedSince(afterOne), (engine::TexelRect{10, 1, 3, 9}));
    EXPECT_EQ(t->ChangedSince(start), (engine::TexelRect{2, 1, 11, 9}));
    EXPECT_EQ(t->ChangedSince(t->contentVersion() + 1), std::nullopt) << "a version not reached yet";

    // Any other change between: a whole upload, one left to the first use, a GPU write.
    const std::vector<std::pair<const char*, std::function<void(Texture2D&)>>> others = {
        {"Apply", [](Texture2D& x) { x.Apply(); }},
        {"ApplyOnFirstUse", [](Texture2D& x) { x.ApplyOnFirstUse(); }},
        {"a draw into it", [](Texture2D& x) { x.NoteGpuWrite(); }}};
    for (const auto& [name, change] : others) {
        SCOPED_TRACE(name);
        const uint64_t before = t->contentVersion();
        change(*t);
        ChangeAndApply(*t, 0, 0, 1, 1, 3);
        EXPECT_EQ(t->ChangedSince(before), std::nullopt);
        ChangeAndApply(*t, 1, 0, 1, 1, 4);
        EXPECT_EQ(t->ChangedSince(t->contentVersion() - 1), (engine::TexelRect{1, 0, 1, 1})) << "a later upload";
    }
    // Only the last few uploads are kept.
    const uint64_t longAgo = t->contentVersion();
    for (int i = 0; i < 20; ++i) ChangeAndApply(*t, i, 0, 1, 1, uint32_t(i));
    EXPECT_EQ(t->ChangedSince(longAgo), std::nullopt);
    EXPECT_EQ(t->ChangedSince(t->contentVersion() - 2), (engine::TexelRect{18, 0, 2, 1}));
}

TEST_F(TextureRegionUpload, ARectangleOutsideTheTextureIsRefused) {
    auto t = Texture2D::Create(8, 8);
    t->Apply();
    for (const auto& r : std::vector<std::vector<int>>{{-1, 0, 2, 2}, {7, 0, 2, 1}, {0, 6, 1, 3}, {0, 0, -1, 1}})
        EXPECT_THROW(t->ApplyRegion(r[0], r[1], r[2], r[3]), std::out_of_range);
    EXPECT_NO_THROW(t->ApplyRegion(8, 8, 0, 0));
}

}  // namespace
}  // namespace tessery::testing
