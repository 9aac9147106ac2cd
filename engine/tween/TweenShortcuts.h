// Ready-made tweens of a transform, and the way every subsystem makes its own (CameraTweens and
// the like beside their components): each is targeted at the component it animates (so
// Tweens::Kill(&component) stops it) and linked to it (so it stops when it or its object is destroyed).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tweens.h"

namespace engine {

class Transform;

class TweenShortcuts {
public:
    // World position.
    static TweenOf<Vector3>& Move(Transform& transform, Vector3 to, float duration);
    // Local rotation about the screen axis, in degrees.
    static TweenOf<float>& LocalRotate(Transform& transform, float toDegrees, float duration);
    // Uniform local scale.
    static TweenOf<float>& Scale(Transform& transform, float to, float duration);

    // A tween of one of `target`'s values, targeted at it and linked to it.
    template <class T>
    static TweenOf<T>& Of(Component& target, typename TweenOf<T>::Getter getter, typename TweenOf<T>::Setter setter,
                          T to, float duration) {
        auto& tween = Tweens::To<T>(std::move(getter), std::move(setter), to, duration);
        TargetAndLink(tween, target);
        return tween;
    }

private:
    static void TargetAndLink(Tween& tween, Component& target);
};

}  // namespace engine
