// Placement of a GameObject: parent and children, local position, rotation about the screen (z)
// axis in degrees, and scale; world values follow from the parents.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public ComponentBase<Transform> {
public:
    Transform() = default;
    // Copies the local placement only; hierarchy links belong to Instantiate.
    Transform(const Transform& other);

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    float LocalAngle() const { return localAngle_; }
    void SetLocalAngle(float degrees) { localAngle_ = degrees; }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    float Angle() const;
    Vector3 LossyScale() const;

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorldMatrix().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocalMatrix().MultiplyPoint(world); }

    // None for a root.
    Transform* parent() const;
    // Moves this object under `newParent` (none: to the scene's roots). With worldPositionStays
    // the world placement is kept, otherwise the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& GetChild(int index) const;
    const std::vector<Ref<GameObject>>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

private:
    friend class GameObject;
    friend class Scene;
    Vector3 localPosition_;
    float localAngle_ = 0;
    Vector3 localScale_ = Vector3::One();
    WeakRef<GameObject> parent_;
    std::vector<Ref<GameObject>> children_;
};

}  // namespace engine
