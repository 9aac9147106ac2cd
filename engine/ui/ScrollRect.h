// A scroll view: dragging moves the content inside the viewport (this element's rectangle) on the
// enabled axes; on release the content glides on with its drag speed and slows down (fling). The
// content never leaves the viewport: it stops at its edges.
#pragma once

#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public ComponentBase<ScrollRect>, public PointerHandler {
public:
    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    // Share of the speed left after one second of gliding.
    float decelerationRate = 0.135f;
    // Interface units per second.
    Vector2 velocity;

    // Content position on each axis, 0 (left, bottom) to 1 (right, top); 0 where nothing scrolls.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    // Interface units the content can travel on each axis.
    Vector2 ScrollableSize() const;
    // Moves the content by `offset` interface units, clamped to the edges.
    void ScrollBy(Vector2 offset);

    bool OnBeginDrag(Vector2) override;
    void OnDrag(Vector2 screen, Vector2 delta) override;
    void OnEndDrag(Vector2) override { dragging_ = false; }
    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override { content = map.Map(content); }

private:
    RectTransform* viewport() const { return dynamic_cast<RectTransform*>(&transform()); }
    // The content's rectangle in viewport space.
    Rect ContentBounds() const;
    bool dragging_ = false;
};

}  // namespace engine
