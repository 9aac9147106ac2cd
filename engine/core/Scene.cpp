/*
 * Holds the root objects and walks the tree below them for the per-frame passes. Each pass goes
 * through ForEachActiveComponent, which skips dead or inactive objects with their whole subtree.
 * RunStart has to come before the update passes, as they pass over components not yet started.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene& Scene::Active() {
    static Scene scene;
    return scene;
}

void Scene::AddRoot(const Ref<GameObject>& go) {
    go->isSceneRoot_ = true;
    roots_.push_back(go);
}

void Scene::RemoveRoot(const GameObject* go) {
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [go](auto& r) { return r.get() == go; }), roots_.end());
    const_cast<GameObject*>(go)->isSceneRoot_ = false;
}

Ref<GameObject> Scene::Find(const std::string& name) const {
    for (auto& root : roots_) {
        if (root->name == name) return root;
        if (auto found = root->FindChild(name)) return found;
    }
    return nullptr;
}

namespace {

void Visit(const Ref<GameObject>& go, const std::function<void(Component&)>& fn) {
    if (!IsAlive(go) || !go->activeInHierarchy()) return;
    // The lists are copied because a callback may add or remove components and children, which
    // would invalidate a loop over the originals.
    const auto components = go->components();
    for (auto& c : components)
        if (IsAlive(c) && c->isActiveAndEnabled()) fn(*c);
    const auto children = go->transform().children();
    for (auto& child : children) Visit(child, fn);
}

}  // namespace

void Scene::ForEachActiveComponent(const std::function<void(Component&)>& fn) const {
    const auto roots = roots_;
    for (auto& root : roots) Visit(root, fn);
}

void Scene::RunStart() {
    ForEachActiveComponent([](Component& c) {
        if (c.started_) return;
        // Set before the call, so a pass run from inside Start does not start the component twice.
        c.started_ = true;
        c.Start();
    });
}

void Scene::RunUpdate() {
    ForEachActiveComponent([](Component& c) {
        if (c.started_ && c.isActiveAndEnabled()) c.Update();
    });
}

void Scene::RunLateUpdate() {
    ForEachActiveComponent([](Component& c) {
        if (c.started_ && c.isActiveAndEnabled()) c.LateUpdate();
    });
}

void Scene::RunOnGUI() {
    ForEachActiveComponent([](Component& c) { c.OnGUI(); });
}

void Scene::Clear() {
    // A copy, so roots_ may change while its objects are being destroyed.
    const auto roots = roots_;
    for (auto& root : roots) root->DestroyObject();
    roots_.clear();
}

}  // namespace engine
