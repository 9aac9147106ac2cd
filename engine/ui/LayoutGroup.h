// Base of the components that place the active children of their element. Canvases lay out every
// group below them, parents first, before placing rectangles, so a group is current whenever the
// interface is drawn or hit-tested; SetLayout does it at once.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    // Where the block of children sits in the padded area when it is smaller.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void SetLayout() = 0;

protected:
    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }
    // Active child rectangles, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // Offset that aligns a block of `size` in the padded area, from the area's top-left corner
    // (x to the right, y downwards).
    Vector2 AlignmentOffset(Vector2 size) const;
    // Places `child` with its top-left corner at `topLeft` (from the parent's top-left, y down).
    static void Place(RectTransform& child, Vector2 topLeft, Vector2 size);
};

}  // namespace engine
