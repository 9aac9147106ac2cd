// Float colours to 32-bit colours: clamped to 0..1, times 255, rounded half to even.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/graphics/Color.h"

namespace tessery::testing {
namespace {

using engine::Color;
using engine::Color32;

// The slow reference. Clamping comes before the cast, since casting a float outside the byte's
// range is undefined; nearbyint rounds halves to even in the default rounding mode.
uint8_t PlainByte(float v) { return static_cast<uint8_t>(std::nearbyint(std::clamp(v, 0.f, 1.f) * 255.f)); }

TEST(ColorTest, FloatToByteRoundsAsNearbyintAroundEveryStepAndHalfStep) {
    std::vector<float> values = {-1e30f, -1.f, -0.f, 0.f, 1e-30f, 1.f, 1.0000001f, 2.f, 1e30f, INFINITY, -INFINITY};
    // For each byte, tries its exact value and the midpoint to the next one, each with the five
    // nearest floats on either side, where a rounding shortcut would first go wrong.
    for (int k = 0; k <= 255; ++k)
        for (const float centre : {float(k) / 255.f, (float(k) + 0.5f) / 255.f}) {
            float below = centre, above = centre;
            for (int ulp = 0; ulp < 6; ++ulp) {
                values.push_back(below);
                values.push_back(above);
                below = std::nextafter(below, -1.f);
                above = std::nextafter(above, 2.f);
            }
        }
    std::mt19937 random(7);
    // Reaches a quarter beyond both ends so that clamping is exercised too.
    std::uniform_real_distribution<float> anywhere(-0.25f, 1.25f);
    for (int i = 0; i < 100000; ++i) values.push_back(anywhere(random));
    // Exact halves of the scaled value: 2.5 goes to 2, 3.5 to 4.
    for (int k = 0; k < 255; ++k) values.push_back((float(k) + 0.5f) / 255.f);

    for (const float v : values) {
        const Color32 c = Color(v, v, v, v);
        ASSERT_EQ(int(c.r), int(PlainByte(v))) << v;
        // All four channels got the same input, so one that is converted differently shows up
        // here.
        ASSERT_EQ(c, Color32(c.r, c.r, c.r, c.r)) << v;
    }
}

}  // namespace
}  // namespace tessery::testing
