/*
 * Answers questions about interface layout and moves interface elements, working from what the
 * engine's grids, rectangles and scroll views report at the time of the call. Nothing is stored
 * between calls, so an answer holds only until the layout changes. Both grid counts read the same
 * rounded child positions, and the search for a panel's host climbs the parents with one shared
 * test.
 */
#include "tessery/other/UtilitiesUI.h"

#include <cmath>
#include <set>

#include "engine/async/Scheduler.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "tessery/other/UtilitiesScreen.h"

namespace tessery {

using namespace engine;

namespace {

// Child positions rounded to a tenth of a unit, so that cells of one row or column compare equal.
std::vector<Vector2> ChildPositions(const GridLayoutGroup& grid) {
    std::vector<Vector2> out;
    for (auto& child : grid.transform().children())
        if (child->activeSelf()) {
            const Vector3 p = child->transform().LocalPosition();
            out.push_back({std::round(p.x * 10) / 10, std::round(p.y * 10) / 10});
        }
    return out;
}

}  // namespace

bool UtilitiesUI::IsHittingUIArea(Vector2 screenPosition) {
    const auto hits = EventSystem::RaycastAll(screenPosition);
    return !hits.empty() && hits.front().layer == GameObject::kUILayer;
}

float UtilitiesUI::DistanceToUI(const SpriteRenderer& sprite, const RectTransform& ui) {
    const auto corners = ui.GetWorldCorners();
    const Vector3 point{corners[0].x, (corners[1].y - corners[0].y) / 2, 0};
    auto camera = Camera::main();
    const Vector3 world = camera ? UtilitiesScreen::ToWorldPos(point, *camera) : point;
    return sprite.transform().Position().x + sprite.bounds().width / 2 - world.x;
}

void UtilitiesUI::BringChildIntoView(ScrollRect& scroll, const RectTransform& child) {
    auto* view = dynamic_cast<RectTransform*>(&scroll.transform());
    if (!view) return;
    const auto corners = child.GetWorldCorners();
    // The midpoint of two opposite corners is the child's centre; in the view's own space it can
    // be compared with the view's centre. A child centred at y -300 in a view centred at 0 asks
    // for a scroll of 300.
    const Vector3 centre = view->InverseTransformPoint((corners[0] + corners[2]) * 0.5f);
    const Vector2 viewCentre = view->rect().Center();
    scroll.ScrollBy({viewCentre.x - centre.x, viewCentre.y - centre.y});
}

Task<void> UtilitiesUI::BringChildIntoViewOldAsync(ScrollRect& scroll, const RectTransform& child) {
    // Both references may dangle once the coroutine resumes, so weak ones are taken before the
    // wait and checked before either reference is used again.
    WeakRef<Object> scrollAlive = scroll.gameObject(), childAlive = child.gameObject();
    co_await NextFrame();
    if (Lock(scrollAlive) && Lock(childAlive)) BringChildIntoView(scroll, child);
}

float UtilitiesUI::NormalizeScrollDistance(const ScrollRect& scroll, float distance) {
    const Vector2 room = scroll.ScrollableSize();
    const float span = scroll.vertical || !scroll.horizontal ? room.y : room.x;
    return span > 0 ? distance / span : 0.f;
}

int UtilitiesUI::GetColumnsCount(const GridLayoutGroup& grid) {
    const auto positions = ChildPositions(grid);
    if (positions.empty()) return 0;
    int columns = 0;
    // Seven children laid out three to a row have three y values equal to the first child's, so
    // the count is 3.
    for (const auto& p : positions) columns += p.y == positions.front().y;
    return columns;
}

Vector2Int UtilitiesUI::GetSize(const GridLayoutGroup& grid) {
    std::set<float> xs, ys;
    // Counts distinct coordinates, so a partly filled last row still counts: seven children three
    // to a row give (3, 3). No active children give (0, 0).
    for (const auto& p : ChildPositions(grid)) {
        xs.insert(p.x);
        ys.insert(p.y);
    }
    return {int(xs.size()), int(ys.size())};
}

std::string UtilitiesUI::ConvertToString(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

bool UtilitiesUI::IsBestHost(const Transform& transform) {
    // Compared with a squared distance, so an anchor may be off by about 0.00001; one off by 0.001
    // squares to 0.000001 and fails.
    constexpr float kAnchorEpsilon = 1e-10f;
    auto* rect = dynamic_cast<const RectTransform*>(&transform);
    if (!rect) return false;
    if (auto go = transform.gameObject(); go && go->GetComponent<Canvas>()) return true;
    auto squared = [](Vector2 a, Vector2 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); };
    return squared(rect->anchorMin(), {0, 0}) < kAnchorEpsilon && squared(rect->anchorMax(), {1, 1}) < kAnchorEpsilon;
}

Transform* UtilitiesUI::FindBestRootToHostBlockPanel(Transform& start, Transform*& lastNotSuitableHost) {
    lastNotSuitableHost = nullptr;
    Transform* host = &start;
    // When no ancestor qualifies, the loop ends with lastNotSuitableHost at the topmost one.
    while (host && !IsBestHost(*host)) {
        lastNotSuitableHost = host;
        host = host->parent();
    }
    return host;
}

void UtilitiesUI::FitIntoSafeAreaAtBottom(RectTransform& rect) {
    const float w = float(std::max(Screen::width(), 1)), h = float(std::max(Screen::height(), 1));
    const Rect safe = Screen::safeArea();
    // Read before the anchors change, because the height is put back through the size delta below.
    const float height = rect.size().y;
    rect.SetPivot({0.5f, 0});
    // Both anchors share one y, so the size delta's y is the whole height, while its x of 0 makes
    // the width follow the anchors. A safe area from 50 to 950 on a screen 1000 wide gives 0.05
    // and 0.95.
    rect.SetAnchors({safe.xMin() / w, safe.yMin() / h}, {safe.xMax() / w, safe.yMin() / h});
    rect.SetSizeDelta({0, height});
    rect.SetAnchoredPosition({});
}

}  // namespace tessery
