// Where a linear sampler that clamps to the edge reads along one axis of a texture.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

struct BilinearTap {
    int first = 0, second = 0;  // the two texels blended, clamped into 0..size - 1
    float weight = 0;           // the share of `second`, 0..1

    // Texture coordinate `coordinate` (0..1) on an axis of `size` texels; texel i's centre lies at
    // (i + 0.5) / size.
    static BilinearTap At(float coordinate, int size) {
        const float x = coordinate * float(size) - 0.5f;
        const float floor = std::floor(x);
        const int index = static_cast<int>(floor);
        return {std::clamp(index, 0, size - 1), std::clamp(index + 1, 0, size - 1), x - floor};
    }
};

}  // namespace engine
