// Places the children side by side from the left, in sibling order. With controlChildWidth the
// width is shared out equally; with controlChildHeight they take the padded height; otherwise each
// keeps its own size.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public ComponentBase<HorizontalLayoutGroup, LayoutGroup> {
public:
    float spacing = 0;
    bool controlChildWidth = false;
    bool controlChildHeight = false;

    void SetLayout() override;
};

}  // namespace engine
