// Members of Utilities about the user interface.
#pragma once

#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Math.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace tessery {

class UtilitiesUI {
public:
    // Whether a pointer at `screenPosition` is on the interface: there is a hit, and the topmost
    // hit's object is on the interface layer.
    static bool IsHittingUIArea(engine::Vector2 screenPosition);

    // The sprite's right edge (position x plus half its bounds' width) minus the world x of the
    // point (x of the rectangle's first corner, half the second corner's y minus the first's), taken
    // through the main camera. Its sign changes as content moves past the rectangle's left edge.
    static float DistanceToUI(const engine::SpriteRenderer& sprite, const engine::RectTransform& ui);

    // Scrolls so that `child` (inside the scroll view's content) is centred on the scrolling axes,
    // as far as the content's edges allow.
    static void BringChildIntoView(engine::ScrollRect& scroll, const engine::RectTransform& child);
    // The same one frame later, once a freshly built list has been laid out.
    static engine::Task<void> BringChildIntoViewOldAsync(engine::ScrollRect& scroll,
                                                         const engine::RectTransform& child);
    // `distance` in interface units as a share of how far the content can scroll vertically
    // (horizontally when the view scrolls only that way); 0 when it cannot scroll.
    static float NormalizeScrollDistance(const engine::ScrollRect& scroll, float distance);
    // Columns of a grid counted from its children's positions: children in the first row.
    static int GetColumnsCount(const engine::GridLayoutGroup& grid);
    // Columns and rows counted from the children's positions.
    static engine::Vector2Int GetSize(const engine::GridLayoutGroup& grid);
    // Does nothing; kept for callers that log lists in development.
    template <class T>
    static void PrintList(const std::vector<T>&) {}
    // The elements joined with ", ".
    static std::string ConvertToString(const std::vector<std::string>& items);
    // Whether a full-screen input block may live under `transform`: it is an interface element that
    // carries a canvas or is stretched over its whole parent (anchors (0, 0) and (1, 1)).
    static bool IsBestHost(const engine::Transform& transform);
    // The nearest best host from `start` upwards (`start` itself included). `lastNotSuitableHost`
    // becomes the host's child on the path down to `start`, or none when `start` is the host.
    // Null when no parent qualifies.
    static engine::Transform* FindBestRootToHostBlockPanel(engine::Transform& start,
                                                           engine::Transform*& lastNotSuitableHost);
    // Anchors the rectangle to the bottom edge of the screen's safe area, across its width.
    static void FitIntoSafeAreaAtBottom(engine::RectTransform& rect);
};

}  // namespace tessery
