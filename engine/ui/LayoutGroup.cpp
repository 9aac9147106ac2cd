/*
 * Supplies layout groups with their shared steps: gathering active children, aligning a block in
 * the padded area and converting a top-left position into anchored coordinates.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (auto& child : transform().children())
        if (child->activeSelf())
            if (auto* rt = dynamic_cast<RectTransform*>(&child->transform())) out.push_back(rt);
    return out;
}

Vector2 LayoutGroup::AlignmentOffset(Vector2 size) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return {};
    const Vector2 area{rt->rect().width - padding.left - padding.right,
                       rt->rect().height - padding.top - padding.bottom};
    const int column = int(childAlignment) % 3, row = int(childAlignment) / 3;
    // In a padded width of 300, a block of 200 moves right by 0, 50 or 100 for columns 0, 1 and 2.
    return {padding.left + (area.x - size.x) * float(column) / 2, padding.top + (area.y - size.y) * float(row) / 2};
}

void LayoutGroup::Place(RectTransform& child, Vector2 topLeft, Vector2 size) {
    // Anchors at a single point make sizeDelta the full size.
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta(size);
    const Vector2 pivot = child.pivot();
    // Goes from the top-left corner to the pivot with y pointing up: a 100x50 child at (10, 20)
    // with a centred pivot gets (60, -45).
    child.SetAnchoredPosition({topLeft.x + pivot.x * size.x, -topLeft.y - (1 - pivot.y) * size.y});
}

}  // namespace engine
