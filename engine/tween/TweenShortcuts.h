// Ready-made tweens of engine objects. Each is targeted at the component it animates (so
// Tweens::Kill(&component) stops it) and linked to it (so it stops when it or its object is destroyed).
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tweens.h"

namespace engine {

class Camera;
class Component;
class RectTransform;
class Transform;

class TweenShortcuts {
public:
    // World position.
    static TweenOf<Vector3>& Move(Transform& transform, Vector3 to, float duration);
    // Local rotation about the screen axis, in degrees.
    static TweenOf<float>& LocalRotate(Transform& transform, float toDegrees, float duration);
    // Uniform local scale.
    static TweenOf<float>& Scale(Transform& transform, float to, float duration);
    static TweenOf<float>& OrthoSize(Camera& camera, float to, float duration);
    static TweenOf<Vector2>& AnchorPos(RectTransform& rect, Vector2 to, float duration);
    static TweenOf<float>& AnchorPosX(RectTransform& rect, float to, float duration);
    static TweenOf<float>& AnchorPosY(RectTransform& rect, float to, float duration);
    static TweenOf<Vector2>& Size(RectTransform& rect, Vector2 to, float duration);

private:
    template <class T>
    static TweenOf<T>& Of(Component& target, typename TweenOf<T>::Getter getter,
                          typename TweenOf<T>::Setter setter, T to, float duration);
};

}  // namespace engine
