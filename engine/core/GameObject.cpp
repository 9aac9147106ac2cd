/*
 * Builds, copies, activates and tears down the object tree. Make and CopyHierarchy assemble
 * objects; Place links the result to a parent or the scene and calls RefreshActiveState, which is
 * what lets components awake. Callbacks may change the tree, so the loops that trigger them walk
 * copies of the lists.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string objectName) : Object(std::move(objectName)) {}
GameObject::~GameObject() = default;

Ref<GameObject> GameObject::Make(std::string name, Ref<Transform> transform, Transform* parent, bool inScene) {
    Ref<GameObject> go(new GameObject(std::move(name)));
    go->transform_ = std::move(transform);
    go->transform_->owner_ = go;
    // The transform is the first component, which makes it the last one destroyed.
    go->components_.push_back(go->transform_);
    if (parent || inScene) Place(go, parent);
    return go;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActiveState();
}

bool GameObject::IsInScene() const {
    // Climbs to the topmost ancestor, whose root flag decides for the whole branch; the top of a
    // template does not carry it.
    for (const Transform* t = transform_.get(); t; t = t->parent())
        if (!t->parent()) return t->gameObject() && t->gameObject()->isSceneRoot_;
    return false;
}

void GameObject::Attach(const Ref<Component>& component) {
    component->owner_ = weak_from_this();
    components_.push_back(component);
    // On an inactive object or a template this runs no Awake; the component waits for activation.
    component->Refresh();
}

void GameObject::RefreshActiveState() {
    // Keeps this object alive if a callback drops the last other reference to it.
    auto self = shared_from_this();
    const Transform* p = transform_->parent();
    // Reads the parent's stored result, so a parent must be refreshed before its children, as the
    // recursion below does.
    const bool parentActive = p ? p->gameObject() && p->gameObject()->activeInHierarchy_ : isSceneRoot_;
    activeInHierarchy_ = activeSelf_ && parentActive && !IsDestroyed();
    const auto components = components_;
    for (auto& c : components)
        if (IsAlive(c)) c->Refresh();
    const auto children = transform_->children_;
    for (auto& child : children)
        if (IsAlive(child)) child->RefreshActiveState();
}

Ref<GameObject> GameObject::FindChild(const std::string& childName) const {
    for (auto& child : transform_->children()) {
        // The search goes down before it goes on: a match deep under the first child wins over a
        // direct child that comes later.
        if (child->name == childName) return child;
        if (auto found = child->FindChild(childName)) return found;
    }
    return nullptr;
}

void GameObject::Detach() {
    auto self = shared_from_this();
    if (auto p = transform_->parent_.lock()) {
        auto& list = p->transform_->children_;
        list.erase(std::remove(list.begin(), list.end(), self), list.end());
    }
    transform_->parent_.reset();
    if (isSceneRoot_) Scene::Active().RemoveRoot(this);
}

void GameObject::OnDestroyObject() {
    auto self = shared_from_this();
    const auto children = transform_->children_;
    for (auto& child : children) child->DestroyObject();
    activeInHierarchy_ = false;
    const auto components = components_;
    // Backwards, so that components added later go first and can still use the transform in
    // OnDisable and OnDestroy.
    for (auto it = components.rbegin(); it != components.rend(); ++it) (*it)->DestroyObject();
    components_.clear();
    Detach();
}

Ref<GameObject> Instantiate(const Ref<GameObject>& original, Transform* parent) {
    if (!IsAlive(original)) return nullptr;
    CloneMap map;
    std::vector<Ref<Component>> copied;
    auto copy = GameObject::CopyHierarchy(*original, map, copied);
    // References are remapped before Place, because Place can run Awake, which must already see
    // the copies.
    for (auto& c : copied) c->RemapReferences(map);
    GameObject::Place(copy, parent);
    return copy;
}

void GameObject::Place(const Ref<GameObject>& go, Transform* parent) {
    if (parent) {
        go->transform_->parent_ = parent->gameObject();
        parent->children_.push_back(go);
    } else {
        Scene::Active().AddRoot(go);
    }
    go->RefreshActiveState();
}

Ref<GameObject> GameObject::CopyHierarchy(const GameObject& original, CloneMap& map,
                                          std::vector<Ref<Component>>& copied) {
    auto transform = std::static_pointer_cast<Transform>(original.transform_->Clone());
    // With neither parent nor scene, nothing runs while the copy is half built.
    auto go = Make(original.name, transform, nullptr, false);
    go->layer = original.layer;
    go->activeSelf_ = original.activeSelf_;
    map.Add(&original, go);
    map.Add(original.transform_.get(), transform);
    copied.push_back(transform);
    for (auto& c : original.components_) {
        if (c == original.transform_ || !IsAlive(c)) continue;
        auto clone = c->Clone();
        // Set directly and not through Attach, which would call Refresh.
        clone->owner_ = go;
        go->components_.push_back(clone);
        map.Add(c.get(), clone);
        copied.push_back(clone);
    }
    for (auto& child : original.transform_->children_) {
        if (!IsAlive(child)) continue;
        auto childCopy = CopyHierarchy(*child, map, copied);
        childCopy->transform_->parent_ = go;
        go->transform_->children_.push_back(childCopy);
    }
    return go;
}

void DestroyChildren(Transform& t) {
    // Destroying a child erases it from the transform's list, hence the copy.
    const auto children = t.children();
    for (auto& child : children) child->DestroyObject();
}

}  // namespace engine
