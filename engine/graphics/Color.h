// 32-bit colour (four bytes r, g, b, a) and float colour (four floats 0..1).
// Float to 32-bit clamps each channel to 0..1, multiplies by 255 and rounds half to even.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

struct Color;

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color32&) const = default;
    // r + g + b, 0..765.
    constexpr int Sum() const { return int(r) + int(g) + int(b); }
    operator Color() const;
};
static_assert(sizeof(Color32) == 4, "Color32 is four bytes in r, g, b, a order");

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    static Color Lerp(Color x, Color y, float t);
    operator Color32() const;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace detail {
static_assert(FLT_EVAL_METHOD == 0, "the rounding below needs float arithmetic in float precision");
// A channel 0..1 as the byte value it stores, still a float (or a vector of floats): clamped, times
// 255, rounded as std::nearbyint in the current mode (half to even by default) without a library
// call: adding 2^23 to a float in 0..255 leaves no fraction bits, so the sum is rounded.
template <class Float>
inline Float ByteValue(Float v) {
    v = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
    constexpr float kShift = 8388608.f;  // 2^23
    return (v * 255.f + kShift) - kShift;
}
inline uint8_t ToByte(float v) { return static_cast<uint8_t>(ByteValue(v)); }
}  // namespace detail

inline Color32::operator Color() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
inline Color::operator Color32() const {
    return {detail::ToByte(r), detail::ToByte(g), detail::ToByte(b), detail::ToByte(a)};
}
inline Color Color::Lerp(Color x, Color y, float t) {
    t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
    return x + (y - x) * t;
}

// "#RRGGBB" or "#RRGGBBAA" (the '#' optional); false when the text is not a colour.
bool ParseHtmlColor(const std::string& text, Color32& out);
std::string ToHtmlString(Color32 c);
std::string ToString(Color32 c);
std::string ToString(Color c);

}  // namespace engine
