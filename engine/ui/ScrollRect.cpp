/*
 * Moves a content rectangle behind a viewport by dragging, by normalized position or by inertia.
 * All three go through ScrollBy, which drops disabled axes, limits the offset so that the content
 * keeps covering the viewport, and clears the velocity of an axis that hits its limit. Distances
 * are measured in the viewport's local space. Dragging builds up the velocity that LateUpdate then
 * spends and decays.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// In viewport units per second; a glide ends once both axes are slower.
constexpr float kStopSpeed = 1;
}

Rect ScrollRect::ContentBounds() const {
    const RectTransform* view = viewport();
    if (!IsAlive(content) || !view) return {};
    const auto corners = content->GetWorldCorners();
    const Vector3 a = view->InverseTransformPoint(corners[0]);
    const Vector3 b = view->InverseTransformPoint(corners[2]);
    // Two opposite corners are enough while the content is not rotated against the viewport; min
    // and abs keep the size positive if it is mirrored.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vector2 ScrollRect::ScrollableSize() const {
    const RectTransform* view = viewport();
    if (!view) return {};
    const Rect c = ContentBounds(), v = view->rect();
    return {std::max(c.width - v.width, 0.f), std::max(c.height - v.height, 0.f)};
}

Vector2 ScrollRect::normalizedPosition() const {
    const RectTransform* view = viewport();
    if (!view) return {};
    const Rect c = ContentBounds(), v = view->rect();
    const Vector2 room = ScrollableSize();
    // At 0 the content's left (bottom) edge meets the viewport's; at 1 its right (top) edge does.
    return {room.x > 0 ? std::clamp((v.xMin() - c.xMin()) / room.x, 0.f, 1.f) : 0.f,
            room.y > 0 ? std::clamp((v.yMin() - c.yMin()) / room.y, 0.f, 1.f) : 0.f};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    const Vector2 now = normalizedPosition(), room = ScrollableSize();
    // Negative because moving towards 1 shifts the content left or down: with 200 of room, going
    // from 0 to 0.5 scrolls by -100.
    ScrollBy({-(position.x - now.x) * room.x, -(position.y - now.y) * room.y});
}

void ScrollRect::ScrollBy(Vector2 offset) {
    const RectTransform* view = viewport();
    if (!IsAlive(content) || !view) return;
    if (!horizontal) offset.x = 0;
    if (!vertical) offset.y = 0;
    const Rect c = ContentBounds(), v = view->rect();
    // Keep the viewport covered: the content's edges stay outside the viewport's.
    const float minX = v.xMax() - c.xMax(), maxX = v.xMin() - c.xMin();
    const float minY = v.yMax() - c.yMax(), maxY = v.yMin() - c.yMin();
    // For a viewport 0 to 100 and content 0 to 300, x may move from -200 to 0. Including 0 in the
    // range keeps the bounds in the order std::clamp requires, and holds content that is smaller
    // than the viewport in place.
    const Vector2 clamped{std::clamp(offset.x, std::min(minX, 0.f), std::max(maxX, 0.f)),
                          std::clamp(offset.y, std::min(minY, 0.f), std::max(maxY, 0.f))};
    if (clamped.x != offset.x) velocity.x = 0;
    if (clamped.y != offset.y) velocity.y = 0;
    content->SetAnchoredPosition(content->anchoredPosition() + clamped);
}

bool ScrollRect::OnBeginDrag(Vector2) {
    dragging_ = true;
    // Taking hold of the content stops a glide in progress.
    velocity = {};
    return true;
}

void ScrollRect::OnDrag(Vector2, Vector2 delta) {
    const RectTransform* view = viewport();
    if (!view) return;
    // Converts screen pixels to viewport units: at scale 2, a 10 pixel move scrolls by 5. The
    // lower bound avoids division by zero.
    const float scale = std::max(std::abs(view->LossyScale().x), 1e-6f);
    const Vector2 offset = delta / scale;
    ScrollBy(offset);
    const float dt = Time::deltaTime();
    // Smooths the speed over several frames. At dt 0.02 the weight is 0.2, so an offset of 5, or
    // 250 per second, lifts the velocity from 0 to 50. From dt 0.1 upwards the new speed replaces
    // the old.
    if (dt > 0) velocity = velocity + (offset / dt - velocity) * std::min(dt * 10, 1.f);
}

void ScrollRect::LateUpdate() {
    if (dragging_ || !inertia) return;
    const float dt = Time::deltaTime();
    if (dt <= 0 || (std::abs(velocity.x) < kStopSpeed && std::abs(velocity.y) < kStopSpeed)) {
        velocity = {};
        return;
    }
    ScrollBy(velocity * dt);
    // decelerationRate is the fraction of speed left after one second, so the decay does not
    // depend on frame rate: at 0.25, half remains after 0.5 s.
    velocity = velocity * std::pow(decelerationRate, dt);
}

}  // namespace engine
