// The placement of an interface element: a rectangle anchored to its parent's rectangle.
// Anchors and pivot are fractions of the parent's and the own rectangle; the anchored position
// is the pivot's offset from the anchor point, and sizeDelta what the size adds to the anchors'
// span. The local position follows from these whenever they or the parent's rectangle change,
// and a local position set from outside (a move, a reparenting) moves the anchored position.
// GameObject::Create<RectTransform>(name, parent) makes an element.
#pragma once

#include <array>

#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public ComponentBase<RectTransform, Transform> {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);

    // The rectangle in local space, the pivot at the origin.
    Rect rect() const;
    Vector2 size() const { return rect().Size(); }
    // Sets sizeDelta so that the rectangle has this size with the current anchors.
    void SetSize(Vector2 size);

    // World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Whether the world point lies in the rectangle (rotation and scale included).
    bool ContainsWorldPoint(Vector2 world) const;

    // Re-derives the local position here and in the interface elements below.
    void UpdateLayout();

    void OnEnable() override { UpdateLayout(); }

private:
    // The parent's rectangle in its local space; empty at the origin without an element parent.
    Rect ParentRect() const;
    void Apply();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    // The local position the layout last set, to tell a move from outside.
    Vector3 appliedLocalPosition_;
};

}  // namespace engine
