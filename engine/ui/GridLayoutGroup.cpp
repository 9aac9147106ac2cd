/*
 * Arranges children in equal cells by turning each child's index into a column and row, mirroring
 * these for the start corner, then handing the position to Place. AlignmentOffset first positions
 * the whole block in the padded area.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

int GridLayoutGroup::ColumnCount() const {
    const int n = int(LayoutChildren().size());
    if (constraint == Constraint::FixedColumnCount) return std::max(constraintCount, 1);
    const RectTransform* rt = rectTransform();
    const float width = rt ? rt->rect().width - padding.left - padding.right : 0;
    // A row of k cells has k - 1 gaps, so one spacing is added before dividing: width 320, cells
    // 100 and spacing 10 give 330 / 110 = 3. The lower bound on the divisor prevents division by
    // zero.
    const int fit = int(std::floor((width + spacing.x) / std::max(cellSize.x + spacing.x, 1e-3f)));
    return std::clamp(fit, 1, std::max(n, 1));
}

void GridLayoutGroup::SetLayout() {
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const int n = int(children.size());
    const int columns = std::min(ColumnCount(), n);
    // Rounds up, so 7 children in 3 columns give 9 / 3 = 3 rows.
    const int rows = (n + ColumnCount() - 1) / ColumnCount();
    const Vector2 block{float(columns) * cellSize.x + float(columns - 1) * spacing.x,
                        float(rows) * cellSize.y + float(rows - 1) * spacing.y};
    const Vector2 origin = AlignmentOffset(block);
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int column = i % ColumnCount(), row = i / ColumnCount();
        // Mirrors within the used columns, so a partly filled last row lines up on the right.
        if (fromRight) column = columns - 1 - column;
        if (fromBottom) row = rows - 1 - row;
        Place(*children[size_t(i)],
              origin + Vector2{float(column) * (cellSize.x + spacing.x), float(row) * (cellSize.y + spacing.y)},
              cellSize);
    }
}

}  // namespace engine
