// A named object of the scene with a layer, an active flag, a Transform and components.
// Roots belong to the Scene, children to their parent's Transform. A template is an object kept
// outside the scene: its components do not run until Instantiate copies it into the scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject : public Object, public std::enable_shared_from_this<GameObject> {
public:
    static constexpr int kDefaultLayer = 0;
    static constexpr int kUILayer = 5;

    // A new active object under `parent`, or a root of the active scene when there is none.
    // TTransform is Transform, or a subclass such as the interface's RectTransform.
    template <class TTransform = Transform>
    static Ref<GameObject> Create(std::string name, Transform* parent = nullptr) {
        return Make(std::move(name), std::make_shared<TTransform>(), parent, true);
    }
    // A new object outside the scene, to be copied by Instantiate.
    template <class TTransform = Transform>
    static Ref<GameObject> CreateTemplate(std::string name) {
        return Make(std::move(name), std::make_shared<TTransform>(), nullptr, false);
    }

    ~GameObject() override;

    Transform& transform() const { return *transform_; }
    const Ref<Transform>& transformRef() const { return transform_; }
    int layer = kDefaultLayer;

    bool activeSelf() const { return activeSelf_; }
    // Active itself, under active parents, and in the scene.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool IsInScene() const;

    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        Attach(c);
        return c;
    }
    void Attach(const Ref<Component>& component);

    template <class T>
    Ref<T> GetComponent() const {
        for (auto& c : components_)
            if (auto t = std::dynamic_pointer_cast<T>(c); IsAlive(t)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> out;
        for (auto& c : components_)
            if (auto t = std::dynamic_pointer_cast<T>(c); IsAlive(t)) out.push_back(t);
        return out;
    }
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (auto t = GetComponent<T>()) return t;
        for (auto& child : transform_->children())
            if (auto t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<Ref<Component>>& components() const { return components_; }

    // Depth-first search of this object's descendants by name.
    Ref<GameObject> FindChild(const std::string& childName) const;

    // Recomputes activeInHierarchy here and below, firing OnEnable/OnDisable where it changed.
    void RefreshActiveState();

protected:
    void OnDestroyObject() override;

private:
    friend class Transform;
    friend class Component;
    friend class Scene;
    friend Ref<GameObject> Instantiate(const Ref<GameObject>&, Transform*);
    explicit GameObject(std::string name);
    static Ref<GameObject> Make(std::string name, Ref<Transform> transform, Transform* parent, bool inScene);

    template <class T>
    void CollectInChildren(std::vector<Ref<T>>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy_)
            for (auto& t : GetComponents<T>()) out.push_back(t);
        for (auto& child : transform_->children()) child->CollectInChildren<T>(out, includeInactive);
    }
    void Detach();
    // Puts a finished copy under `parent` (none: a scene root) and brings it to life.
    static void Place(const Ref<GameObject>& go, Transform* parent);
    static Ref<GameObject> CopyHierarchy(const GameObject& original, CloneMap& map,
                                         std::vector<Ref<Component>>& copied);

    Ref<Transform> transform_;
    std::vector<Ref<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isSceneRoot_ = false;
};

// A copy of `original` with its components and children, placed under `parent` (none: a scene
// root) with the template's local placement. References among the copied components are remapped.
Ref<GameObject> Instantiate(const Ref<GameObject>& original, Transform* parent = nullptr);

// Destroys every child object of `t`.
void DestroyChildren(Transform& t);

}  // namespace engine
