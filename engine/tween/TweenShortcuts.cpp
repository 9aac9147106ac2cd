/*
 * Builds tweens whose getters and setters hold a plain reference to the transform. The link set by
 * TargetAndLink is what stops them before that reference dangles, since Step checks it before
 * touching the value.
 */
#include "engine/tween/TweenShortcuts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// The owning reference of a component, so the tween stops once the component itself goes.
WeakRef<Object> OwningRef(const Component& component) {
    // Components are handed around by reference, so the owning reference is found by comparing
    // addresses in the object's list.
    if (auto go = component.gameObject())
        for (auto& c : go->components())
            if (c.get() == &component) return c;
    return {};
}

}  // namespace

void TweenShortcuts::TargetAndLink(Tween& tween, Component& target) {
    tween.SetTarget(&target).SetLink(OwningRef(target));
}

TweenOf<Vector3>& TweenShortcuts::Move(Transform& t, Vector3 to, float duration) {
    return Of<Vector3>(
        t, [&t] { return t.Position(); }, [&t](Vector3 p) { t.SetPosition(p); }, to, duration);
}

TweenOf<float>& TweenShortcuts::LocalRotate(Transform& t, float toDegrees, float duration) {
    return Of<float>(
        t, [&t] { return t.LocalAngle(); }, [&t](float a) { t.SetLocalAngle(a); }, toDegrees, duration);
}

TweenOf<float>& TweenShortcuts::Scale(Transform& t, float to, float duration) {
    return Of<float>(
        t, [&t] { return t.LocalScale().x; },
        [&t](float s) {
            // Only x is read as the start, so y and z take x's value from the first step.
            t.SetLocalScale({s, s, s});
        },
        to, duration);
}

}  // namespace engine
