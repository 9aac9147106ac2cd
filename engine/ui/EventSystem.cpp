#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// Root canvases below `go` in scene order; a canvas's own subtree belongs to it.
void CollectCanvases(const Ref<GameObject>& go, std::vector<Ref<Canvas>>& out) {
    if (!IsAlive(go) || !go->activeInHierarchy()) return;
    if (auto canvas = go->GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) {
        out.push_back(canvas);
        return;
    }
    for (auto& child : go->transform().children()) CollectCanvases(child, out);
}

// Hits in drawing order: parents before their children, earlier siblings before later ones.
void CollectHits(const Ref<GameObject>& go, Vector2 point, std::vector<RaycastResult>& out) {
    if (!IsAlive(go) || !go->activeInHierarchy()) return;
    for (auto& graphic : go->GetComponents<Graphic>())
        if (graphic->Raycast(point)) out.push_back({go, graphic, go->layer});
    for (auto& child : go->transform().children()) CollectHits(child, point, out);
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<Ref<Canvas>> canvases;
    for (auto& root : Scene::Active().roots()) CollectCanvases(root, canvases);
    // Drawing order: lower sorting order first, scene order among equals.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Ref<Canvas>& a, const Ref<Canvas>& b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<RaycastResult> hits;
    for (auto& canvas : canvases) {
        canvas->UpdateLayout();
        CollectHits(canvas->gameObject(), screenPoint, hits);
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

}  // namespace engine
