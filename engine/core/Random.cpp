#include "engine/core/Random.h"

#include <algorithm>
#include <random>

namespace engine {

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}
}  // namespace

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

float Random::Range(float minInclusive, float maxInclusive) {
    if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
    // 24 random bits map exactly onto [0, 1] in single precision, both ends included.
    const uint32_t bits = Generator()() >> 8;
    const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    // The last rounding step could land a hair beyond the upper end.
    return std::min(minInclusive + (maxInclusive - minInclusive) * t, maxInclusive);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int64_t> d(minInclusive, static_cast<int64_t>(maxExclusive) - 1);
    return static_cast<int>(d(Generator()));
}

}  // namespace engine
