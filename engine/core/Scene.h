// The active scene: its root objects, and the per-frame passes over their components.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene {
public:
    static Scene& Active();

    const std::vector<Ref<GameObject>>& roots() const { return roots_; }
    Ref<GameObject> Find(const std::string& name) const;

    // The first active component of type T, depth-first; none when there is none.
    template <class T>
    Ref<T> FindObjectOfType() const {
        for (auto& root : roots_)
            if (auto t = root->GetComponentInChildren<T>()) return t;
        return nullptr;
    }

    // Every active component of the scene, depth-first in hierarchy order.
    void ForEachActiveComponent(const std::function<void(Component&)>& fn) const;

    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void RunOnGUI();

    // Destroys every object: for tests and shutdown.
    void Clear();

private:
    friend class GameObject;
    friend class Transform;
    void AddRoot(const Ref<GameObject>& go);
    void RemoveRoot(const GameObject* go);
    std::vector<Ref<GameObject>> roots_;
};

}  // namespace engine
