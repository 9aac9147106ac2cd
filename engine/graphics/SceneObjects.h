// The enabled components of one type in the active scene, depth-first in hierarchy order.
#pragma once

#include <vector>

#include "engine/core/Scene.h"

namespace engine {

template <class T>
std::vector<Ref<T>> EnabledComponentsInScene() {
    std::vector<Ref<T>> out;
    for (const auto& root : Scene::Active().roots()) {
        if (!IsAlive(root)) continue;
        for (auto& c : root->GetComponentsInChildren<T>())
            if (c->enabled()) out.push_back(c);
    }
    return out;
}

}  // namespace engine
