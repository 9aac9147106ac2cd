/*
 * Fits the root rectangle to the screen, then lets RectTransform lay out the elements below it.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/graphics/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

Vector2 ScreenSize() { return {float(Screen::width()), float(Screen::height())}; }

}  // namespace

float Canvas::ScaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    const Vector2 screen = ScreenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blending logarithms makes opposite ratios cancel: width at 2 times and height at half the
    // reference, matched at 0.5, average 1 and -1 to 0, a scale of 1.
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Mathf::LerpUnclamped(byWidth, byHeight, Mathf::Clamp01(matchWidthOrHeight)));
}

void Canvas::UpdateLayout() {
    auto go = gameObject();
    auto* rt = go ? dynamic_cast<RectTransform*>(&go->transform()) : nullptr;
    if (!rt) return;
    const Vector2 screen = ScreenSize();
    const float scale = ScaleFactor() > 0 ? ScaleFactor() : 1.f;
    // A canvas under another rectangle keeps the placement its parent gives it.
    if (!dynamic_cast<RectTransform*>(rt->parent())) {
        rt->SetLocalScale({scale, scale, 1});
        rt->SetLocalAngle(0);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0.5f, 0.5f});
        // The size is divided by the scale that later multiplies it: 1080 pixels at scale 2 become
        // 540 units.
        rt->SetSizeDelta(screen / scale);
        rt->SetAnchoredPosition(screen / 2);
    }
    rt->UpdateLayout();
}

}  // namespace engine
