#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

namespace {

// Hits in drawing order: parents before their children, earlier siblings before later ones.
void CollectHits(const Ref<GameObject>& go, Vector2 point, std::vector<RaycastResult>& out) {
    if (!IsAlive(go) || !go->activeInHierarchy()) return;
    for (auto& graphic : go->GetComponents<Graphic>())
        if (graphic->Raycast(point)) out.push_back({go, graphic, go->layer});
    for (auto& child : go->transform().children()) CollectHits(child, point, out);
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<RaycastResult> hits;
    for (auto& canvas : UIDrawList::CanvasesInDrawingOrder()) {
        canvas->UpdateLayout();
        CollectHits(canvas->gameObject(), screenPoint, hits);
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

}  // namespace engine
