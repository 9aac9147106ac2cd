/*
 * Derives world placement from local values by walking up the parents on every call; nothing is
 * cached, so a change to a parent shows at once in its children. Parents hold their children
 * strongly while the link upward is weak. Reparenting and reordering edit either a parent's child
 * list or, for roots, the scene's list.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform::Transform(const Transform& other)
    : ComponentBase<Transform>(other),
      localPosition_(other.localPosition_),
      localAngle_(other.localAngle_),
      localScale_(other.localScale_) {}

Transform* Transform::parent() const {
    auto p = parent_.lock();
    return p ? &p->transform() : nullptr;
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localAngle_, localScale_);
    const Transform* p = parent();
    return p ? p->LocalToWorldMatrix() * local : local;
}

Vector3 Transform::Position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    // The stored position is in the parent's space, so the world point goes through the inverse of
    // the parent's matrix.
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

float Transform::Angle() const {
    const Transform* p = parent();
    return p ? p->Angle() + localAngle_ : localAngle_;
}

Vector3 Transform::LossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->LossyScale(), localScale_) : localScale_;
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw std::out_of_range("child index out of range");
    return children_[index]->transform();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    auto self = gameObject();
    if (!self) return;
    // Walks from the new parent to its root. Meeting this transform there would close a loop, and
    // the recursive world getters would never end.
    for (const Transform* t = newParent; t; t = t->parent())
        if (t == this) throw std::logic_error("cannot parent an object under itself");
    // Read before Detach, while the old parent chain still defines the world values.
    const Vector3 worldPos = Position();
    const float worldAngle = Angle();
    const Vector3 worldScale = LossyScale();

    self->Detach();
    if (newParent) {
        auto p = newParent->gameObject();
        parent_ = p;
        newParent->children_.push_back(self);
    } else {
        parent_.reset();
        Scene::Active().AddRoot(self);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        const Transform* p = parent();
        localAngle_ = p ? worldAngle - p->Angle() : worldAngle;
        const Vector3 ps = p ? p->LossyScale() : Vector3::One();
        // Divides out the new parent's scale: world 6 under a parent of 2 becomes local 3. An axis
        // the parent scales to 0 gets 0 in place of a division by zero.
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                       ps.z != 0 ? worldScale.z / ps.z : 0};
    }
    self->RefreshActiveState();
}

int Transform::GetSiblingIndex() const {
    auto self = gameObject();
    const auto& list = parent() ? parent()->children_ : Scene::Active().roots();
    auto it = std::find(list.begin(), list.end(), self);
    // An object missing from the list also reports 0, the same as the first sibling.
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto self = gameObject();
    if (!self) return;
    Transform* p = parent();
    if (!p && !self->IsInScene()) return;
    auto& list = p ? p->children_ : Scene::Active().roots_;
    auto it = std::find(list.begin(), list.end(), self);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, so the size counts the other siblings only. With four children, the
    // maximum int becomes 3 and the object lands at the end, which SetAsLastSibling relies on.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, self);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

}  // namespace engine
