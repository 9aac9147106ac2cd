/*
 * Checks that a cleaned name survives the trip through a file name: Clean makes the name, a suffix
 * for the kind of file is added, and Parse must give back both the kind and the same name. A name
 * that itself ends in a suffix gets an extra underscore, since a painting called owl-Original
 * would otherwise read back as the line art of owl.
 */
#include "tessery/data/DrawingFileName.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using tessery::DrawingFileName;
using Kind = DrawingFileName::Kind;

// Every cleaned name reads back as that drawing from each of its three file names.
TEST(DrawingFileNameTest, ACleanedNameIsReadBackFromEachOfItsFiles) {
    // Replacement goes byte by byte, so the two-byte é becomes two underscores. The last entry
    // gives its length because a plain literal would end at the zero byte.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"cat", "cat"},
        {"Big-Cat_2", "Big-Cat_2"},
        {"my-Original-v2", "my-Original-v2"},
        {".hidden", "_hidden"},
        {"..", "__"},
        {"a/b", "a_b"},
        {"My Flowers!", "My_Flowers_"},
        {"caf\xc3\xa9", "caf__"},
        {"", "drawing"},
        {"owl-Thumbnail", "owl-Thumbnail_"},
        {"owl-Original", "owl-Original_"},
        {"-Original", "-Original_"},
        {std::string("nul\0l", 5), "nul_l"},
    };
    for (const auto& [wanted, name] : cases) {
        EXPECT_EQ(DrawingFileName::Clean(wanted), name) << wanted;
        for (const auto& [suffix, kind] : {std::pair{"", Kind::Painting}, std::pair{"-Original", Kind::LineArt},
                                           std::pair{"-Thumbnail", Kind::Thumbnail}}) {
            const auto parsed = DrawingFileName::Parse(name + suffix);
            EXPECT_EQ(parsed.kind, kind) << name << suffix;
            EXPECT_EQ(parsed.drawing, name) << name << suffix;
        }
    }
}

TEST(DrawingFileNameTest, OnlyTheLastSuffixIsStripped) {
    EXPECT_EQ(DrawingFileName::Parse("a-Original-Original").drawing, "a-Original");
    EXPECT_EQ(DrawingFileName::Parse("a-Thumbnail-Original").kind, Kind::LineArt);
    EXPECT_EQ(DrawingFileName::Parse("a-Original-Thumbnail").drawing, "a-Original");
    EXPECT_EQ(DrawingFileName::Parse("a-Originals").kind, Kind::Painting);
}

}  // namespace
