/*
 * Converts between screen and world positions by letting a camera project the point and then
 * overwriting z, and tells tablets from phones by physical size and shape.
 */
#include "tessery/other/UtilitiesScreen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"

namespace tessery {

using engine::Vector3;

namespace {
engine::Ref<engine::Camera> MainCamera() {
    engine::Ref<engine::Camera> camera = engine::Camera::main();
    if (!camera) throw std::runtime_error("there is no camera to convert positions with");
    return camera;
}
}  // namespace

Vector3 UtilitiesScreen::ToWorldPos(Vector3 screenPosition, const engine::Camera& targetCamera) {
    return ToWorldPos(screenPosition, targetCamera, targetCamera.transform().Position().z);
}

Vector3 UtilitiesScreen::ToWorldPos(Vector3 screenPosition, const engine::Camera& targetCamera, float zValue) {
    // The incoming z is ignored; the camera always un-projects at depth 0, and zValue replaces
    // whatever depth comes back.
    return SetZ(targetCamera.ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.f}), zValue);
}

// The temporary Ref lives until the call ends, which keeps the camera reference valid.
Vector3 UtilitiesScreen::ToWorldPos(Vector3 screenPosition) { return ToWorldPos(screenPosition, *MainCamera(), 0.f); }

Vector3 UtilitiesScreen::ToScreenPos(Vector3 worldPosition) {
    return SetZ(MainCamera()->WorldToScreenPoint(worldPosition), 0.f);
}

bool UtilitiesScreen::IsTablet(float& aspectRatio, float& diagonalInches) {
    const int width = engine::Screen::width(), height = engine::Screen::height();
    const float dpi = engine::Screen::dpi();
    const int shorter = std::min(width, height);
    // Guards both divisions below; the negated comparison also catches a NaN density.
    if (shorter <= 0 || !(dpi > 0.f)) {
        aspectRatio = diagonalInches = 0.f;
        return false;
    }
    const float widthInches = static_cast<float>(width) / dpi;
    const float heightInches = static_cast<float>(height) / dpi;
    diagonalInches = std::sqrt(widthInches * widthInches + heightInches * heightInches);
    // Integer division drops the fraction: 2048 x 1536 gives 1 and passes, 2400 x 1080 gives 2 and
    // fails. At 256 dpi the first is 8 x 6 inches, a diagonal of 10, so a tablet.
    aspectRatio = static_cast<float>(std::max(width, height) / shorter);
    return diagonalInches > 6.5f && aspectRatio < 2.f;
}

}  // namespace tessery
