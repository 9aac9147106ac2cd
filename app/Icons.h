// Interface icons: glyphs of the Material Design icon font (Debian's
// fonts-material-design-icons-iconfont), drawn one at a time by code point.
#pragma once

#include <string>

namespace tessery::app {

// The icons listed lie between 0xE000 and 0xF8FF, in Unicode's private use area, where the meaning
// of a code point is up to the font. The text from Glyph therefore has to be drawn with kFont.
struct Icons {
    static constexpr const char* kFont = "MaterialIcons-Regular";

    static constexpr char32_t kArrowBack = 0xe5c4;
    static constexpr char32_t kUndo = 0xe166;
    static constexpr char32_t kRedo = 0xe15a;
    static constexpr char32_t kRestartAlt = 0xf053;
    static constexpr char32_t kMovie = 0xe02c;
    static constexpr char32_t kLightbulb = 0xe0f0;
    static constexpr char32_t kIosShare = 0xe6b8;
    static constexpr char32_t kMusicNote = 0xe405;
    static constexpr char32_t kMusicOff = 0xe440;
    static constexpr char32_t kAutoAwesome = 0xe65f;
    static constexpr char32_t kFormatColorFill = 0xe23a;

    // The code point as UTF-8.
    static std::string Glyph(char32_t codePoint) {
        std::string out;
        if (codePoint < 0x80) {
            // Zero lands here too and gives a string of one null byte, not an empty one.
            out += char(codePoint);
        } else if (codePoint < 0x800) {
            out += char(0xC0 | (codePoint >> 6));
            out += char(0x80 | (codePoint & 0x3F));
        } else if (codePoint < 0x10000) {
            // The branch the icons above take. kArrowBack, 0xE5C4, splits into 0xE, 0x17 and 0x04,
            // which gives the bytes EE 97 84.
            out += char(0xE0 | (codePoint >> 12));
            out += char(0x80 | ((codePoint >> 6) & 0x3F));
            out += char(0x80 | (codePoint & 0x3F));
        } else {
            out += char(0xF0 | (codePoint >> 18));
            out += char(0x80 | ((codePoint >> 12) & 0x3F));
            out += char(0x80 | ((codePoint >> 6) & 0x3F));
            out += char(0x80 | (codePoint & 0x3F));
        }
        return out;
    }
};

}  // namespace tessery::app
