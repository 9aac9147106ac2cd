// How a drawing's name and its files' names relate: for a drawing N, N.png is the painting,
// N-Thumbnail.png its thumbnail and N-Original.png the line art of a drawing of the user's own.
// Every file name is read back, and every new name is made, here and nowhere else, so that a
// name the store writes is always one it recognises on the next start.
#pragma once

#include <string>
#include <string_view>

namespace tessery {

class DrawingFileName {
public:
    static constexpr const char* kOriginalSuffix = "-Original";
    static constexpr const char* kThumbnailSuffix = "-Thumbnail";

    enum class Kind { Painting, Thumbnail, LineArt };

    // What a file (name without directory and extension) is, and of which drawing: one suffix at
    // the very end decides, so "my-Original-v2" is a painting of the drawing "my-Original-v2".
    struct Parsed {
        Kind kind = Kind::Painting;
        std::string drawing;
    };
    static Parsed Parse(std::string_view stem);

    static constexpr size_t kMaxLength = 64;

    // A drawing name made from any wish (a file name, a typed name, the end of a web address):
    // letters, digits, '-' and '_' stay, every other character becomes '_', so the name never
    // starts with '.' and never leaves the directory; at most kMaxLength characters; a name ending
    // like one of the suffixes ends in a '_' instead, so its painting is never read as a thumbnail
    // or line art. Never empty.
    static std::string Clean(std::string_view wanted);
};

}  // namespace tessery
