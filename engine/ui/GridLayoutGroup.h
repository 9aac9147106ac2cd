// Places the children in a grid of equal cells, filled row by row from the start corner.
// With a fixed column count the grid has that many columns; otherwise as many as fit.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public ComponentBase<GridLayoutGroup, LayoutGroup> {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Constraint { Flexible, FixedColumnCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Columns the current children and width give (at least 1).
    int ColumnCount() const;
    void SetLayout() override;
};

}  // namespace engine
