/*
 * Lays children out in one row in two passes: the first settles each size and measures the block,
 * the second places the children from the block's aligned origin.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <algorithm>

namespace engine {

void HorizontalLayoutGroup::SetLayout() {
    const auto children = LayoutChildren();
    const RectTransform* rt = rectTransform();
    if (children.empty() || !rt) return;
    const float n = float(children.size());
    const Vector2 area{rt->rect().width - padding.left - padding.right,
                       rt->rect().height - padding.top - padding.bottom};
    // With 320 of padded width, spacing 10 and 3 children, each gets (320 - 20) / 3 = 100. Gaps
    // wider than the area give 0, not a negative width.
    const float sharedWidth = std::max((area.x - spacing * (n - 1)) / n, 0.f);
    std::vector<Vector2> sizes;
    Vector2 block{spacing * (n - 1), 0};
    for (auto* child : children) {
        Vector2 size = child->size();
        if (controlChildWidth) size.x = sharedWidth;
        if (controlChildHeight) size.y = area.y;
        sizes.push_back(size);
        block.x += size.x;
        block.y = std::max(block.y, size.y);
    }
    const Vector2 origin = AlignmentOffset(block);
    // Row 0 is top, 1 middle, 2 bottom. A child 40 high in a block 80 high therefore starts 0, 20
    // or 40 below the block's top.
    const int row = int(childAlignment) / 3;
    float x = origin.x;
    for (size_t i = 0; i < children.size(); ++i) {
        // Each child aligns vertically within the row as the block does.
        const float y = origin.y + (block.y - sizes[i].y) * float(row) / 2;
        Place(*children[i], {x, y}, sizes[i]);
        x += sizes[i].x + spacing;
    }
}

}  // namespace engine
