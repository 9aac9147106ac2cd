// Screen members of Utilities: conversions between screen points and world positions through a
// camera, depth helpers, and the tablet test.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace tessery {

class UtilitiesScreen {
public:
    // Un-projected by `targetCamera` at depth 0; z becomes the camera's own z.
    static engine::Vector3 ToWorldPos(engine::Vector3 screenPosition, const engine::Camera& targetCamera);
    // The same with z = `zValue`.
    static engine::Vector3 ToWorldPos(engine::Vector3 screenPosition, const engine::Camera& targetCamera, float zValue);
    // Un-projected by the main camera, z = 0. Throws std::runtime_error without a camera.
    static engine::Vector3 ToWorldPos(engine::Vector3 screenPosition);
    // Projected by the main camera, z = 0. Throws std::runtime_error without a camera.
    static engine::Vector3 ToScreenPos(engine::Vector3 worldPosition);

    static engine::Vector3 SetZ(engine::Vector3 vector, float zValue) { return {vector.x, vector.y, zValue}; }
    // z = layer / -10: higher layers lie nearer the camera.
    static engine::Vector3 MakeOnLayer(engine::Vector3 vector, int layer) {
        return SetZ(vector, static_cast<float>(layer) / -10.f);
    }

    // Diagonal in inches from the screen's size and density; aspect = longer side / shorter side
    // in whole numbers. A tablet is over 6.5 inches with an aspect below 2. A screen without a
    // size or a density is no tablet (both outputs 0).
    // Called by the gallery.
    static bool IsTablet(float& aspectRatio, float& diagonalInches);
};

}  // namespace tessery
