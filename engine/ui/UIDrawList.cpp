/*
 * Flattens the active scene into one list of quads in two walks: the first finds the root
 * canvases, which are then sorted, and the second gathers the graphics below each. List order is
 * stacking order, so a change to either walk changes what covers what.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// Root canvases below `go` in scene order; a canvas's own subtree belongs to it.
void CollectCanvases(const Ref<GameObject>& go, std::vector<Ref<Canvas>>& out) {
    if (!IsAlive(go) || !go->activeInHierarchy()) return;
    // A disabled canvas is passed over and the search goes on below it, so a canvas nested in it
    // can become a root.
    if (auto canvas = go->GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) {
        out.push_back(canvas);
        return;
    }
    for (auto& child : go->transform().children()) CollectCanvases(child, out);
}

void CollectCommands(const Ref<GameObject>& go, std::vector<UIDrawCommand>& out) {
    if (!IsAlive(go) || !go->activeInHierarchy()) return;
    for (auto& graphic : go->GetComponents<Graphic>())
        if (graphic->isActiveAndEnabled()) graphic->AddDrawCommands(out);
    for (auto& child : go->transform().children()) CollectCommands(child, out);
}

}  // namespace

std::vector<Ref<Canvas>> UIDrawList::CanvasesInDrawingOrder() {
    std::vector<Ref<Canvas>> canvases;
    for (auto& root : Scene::Active().roots()) CollectCanvases(root, canvases);
    // The sort must be stable to keep scene order among equals: canvases A, B, C with orders 1, 0,
    // 1 come out as B, A, C.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Ref<Canvas>& a, const Ref<Canvas>& b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

std::vector<UIDrawCommand> UIDrawList::Build() {
    std::vector<UIDrawCommand> commands;
    for (auto& canvas : CanvasesInDrawingOrder()) {
        // Layout comes first because graphics such as Text read their rectangles while adding
        // commands.
        canvas->UpdateLayout();
        CollectCommands(canvas->gameObject(), commands);
    }
    return commands;
}

}  // namespace engine
