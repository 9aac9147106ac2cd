/*
 * Converts colours to and from text: hex is parsed strictly, with each character checked before
 * any conversion, and the printers format into fixed buffers sized for their longest byte values.
 */
#include "engine/graphics/Color.h"

#include <cctype>
#include <cstdio>

namespace engine {

bool ParseHtmlColor(const std::string& text, Color32& out) {
    std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (hex.size() != 6 && hex.size() != 8) return false;
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    // Two hex digits from position i; the check above means stoi meets digits only. "#FF8000"
    // gives 255, 128, 0 and, lacking alpha digits, 255.
    auto byteAt = [&](size_t i) { return static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)); };
    out = {byteAt(0), byteAt(2), byteAt(4), hex.size() == 8 ? byteAt(6) : uint8_t(255)};
    return true;
}

std::string ToHtmlString(Color32 c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return buf;
}

std::string ToString(Color32 c) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "RGBA(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return buf;
}

std::string ToString(Color c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    return buf;
}

}  // namespace engine
