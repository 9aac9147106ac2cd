// The one global random generator. Seeding it changes every later draw in the app.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // Uniform in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform in [0, 1].
    static float value() { return Range(0.f, 1.f); }
};

}  // namespace engine
