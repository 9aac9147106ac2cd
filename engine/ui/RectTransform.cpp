/*
 * Derives an element's rectangle and local position from its anchors, pivot, anchored position and
 * sizeDelta. Sizes are computed on demand up the chain of parents, while positions are stored in
 * the transform by Apply. The setters therefore end in UpdateLayout, which repeats Apply down the
 * tree. The last position applied is remembered, so a move made directly on the transform is
 * folded into the anchored position.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
Vector2 Times(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

Rect RectTransform::ParentRect() const {
    const auto* p = dynamic_cast<const RectTransform*>(parent());
    return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
    const Rect parentRect = ParentRect();
    // Under a parent 400 wide, anchors 0 to 1 with sizeDelta -20 give 380; with equal anchors the
    // size is sizeDelta alone.
    const Vector2 size = Times(anchorMax_ - anchorMin_, parentRect.Size()) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::anchoredPosition() const {
    // A move from outside that no layout has taken in yet still counts.
    return anchoredPosition_ + (LocalPosition() - appliedLocalPosition_).XY();
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    UpdateLayout();
}

void RectTransform::SetPivot(Vector2 v) {
    pivot_ = v;
    UpdateLayout();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    // Marks any outside move as taken in; otherwise Apply would add it on top of the new value.
    appliedLocalPosition_ = LocalPosition();
    UpdateLayout();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    sizeDelta_ = v;
    UpdateLayout();
}

// Inverts rect(): for a width of 250 under a parent 400 wide with anchors 0 to 0.5, sizeDelta
// becomes 50.
void RectTransform::SetSize(Vector2 size) { SetSizeDelta(size - Times(anchorMax_ - anchorMin_, ParentRect().Size())); }

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const Matrix4x4 m = LocalToWorldMatrix();
    return {m.MultiplyPoint({r.xMin(), r.yMin()}), m.MultiplyPoint({r.xMin(), r.yMax()}),
            m.MultiplyPoint({r.xMax(), r.yMax()}), m.MultiplyPoint({r.xMax(), r.yMin()})};
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
    const Rect r = rect();
    // An empty rectangle holds no point, although the inclusive edge tests below would accept its
    // pivot.
    if (r.width <= 0 || r.height <= 0) return false;
    const Vector3 local = InverseTransformPoint({world.x, world.y, 0});
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

void RectTransform::Apply() {
    // Must come first, because it compares with the old applied position that is overwritten
    // below.
    anchoredPosition_ = anchoredPosition();
    const Rect parentRect = ParentRect();
    const Vector2 areaMin = Vector2{parentRect.xMin(), parentRect.yMin()} + Times(anchorMin_, parentRect.Size());
    const Vector2 areaMax = Vector2{parentRect.xMin(), parentRect.yMin()} + Times(anchorMax_, parentRect.Size());
    // With a parent spanning -200 to 200, anchors 0 to 0.5 cover -200 to 0, and a pivot of 0.5
    // picks -100.
    const Vector2 anchorPoint = Lerp(areaMin, areaMax, pivot_);
    const Vector2 p = anchorPoint + anchoredPosition_;
    // The depth is kept, since layout works only in x and y.
    appliedLocalPosition_ = {p.x, p.y, LocalPosition().z};
    SetLocalPosition(appliedLocalPosition_);
}

void RectTransform::UpdateLayout() {
    Apply();
    // The walk goes no deeper at a child with a plain Transform.
    for (auto& child : children())
        if (auto* rt = dynamic_cast<RectTransform*>(&child->transform())) rt->UpdateLayout();
}

}  // namespace engine
