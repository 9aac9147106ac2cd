// Behaviour attached to a GameObject, with the lifecycle the frame loop drives:
// Awake when first active, OnEnable/OnDisable with activation, Start before the first Update,
// Update and LateUpdate every frame, OnGUI in the diagnostic pass, OnDestroy at the end.
#pragma once

#include <unordered_map>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// Maps the objects of a template to their copies while Instantiate wires a new hierarchy.
class CloneMap {
public:
    void Add(const Object* original, Ref<Object> copy) { map_[original] = std::move(copy); }
    // The copy of `original` when it belongs to the copied hierarchy, otherwise `original` itself.
    template <class T>
    Ref<T> Map(const Ref<T>& original) const {
        auto it = map_.find(original.get());
        return it == map_.end() ? original : Ref<T>(std::dynamic_pointer_cast<T>(it->second));
    }

private:
    std::unordered_map<const Object*, Ref<Object>> map_;
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    // None once the owner is destroyed.
    Ref<GameObject> gameObject() const;
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // A copy of this component for Instantiate: settings copied, not yet attached.
    virtual Ref<Component> Clone() const = 0;
    // After a whole hierarchy is copied: point references into the template at the copies.
    virtual void RemapReferences(const CloneMap&) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDestroy() {}

protected:
    void OnDestroyObject() override;

private:
    friend class GameObject;
    friend class Scene;
    // Brings the component's callbacks in line with whether it now runs.
    void Refresh();

    WeakRef<GameObject> owner_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool running_ = false;  // between OnEnable and OnDisable
    bool started_ = false;
};

// Gives a component type its Clone: `class Foo : public ComponentBase<Foo> {...}`.
template <class Derived, class Base = Component>
class ComponentBase : public Base {
public:
    using Base::Base;
    Ref<Component> Clone() const override { return std::make_shared<Derived>(static_cast<const Derived&>(*this)); }
};

}  // namespace engine
