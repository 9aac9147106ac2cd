#include "engine/tween/TweenShortcuts.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The owning reference of a component, so the tween stops once the component itself goes.
WeakRef<Object> OwningRef(const Component& component) {
    if (auto go = component.gameObject())
        for (auto& c : go->components())
            if (c.get() == &component) return c;
    return {};
}

}  // namespace

template <class T>
TweenOf<T>& TweenShortcuts::Of(Component& target, typename TweenOf<T>::Getter getter,
                               typename TweenOf<T>::Setter setter, T to, float duration) {
    auto& tween = Tweens::To<T>(std::move(getter), std::move(setter), to, duration);
    tween.SetTarget(&target).SetLink(OwningRef(target));
    return tween;
}

TweenOf<Vector3>& TweenShortcuts::Move(Transform& t, Vector3 to, float duration) {
    return Of<Vector3>(t, [&t] { return t.Position(); }, [&t](Vector3 p) { t.SetPosition(p); }, to, duration);
}

TweenOf<float>& TweenShortcuts::LocalRotate(Transform& t, float toDegrees, float duration) {
    return Of<float>(t, [&t] { return t.LocalAngle(); }, [&t](float a) { t.SetLocalAngle(a); }, toDegrees, duration);
}

TweenOf<float>& TweenShortcuts::Scale(Transform& t, float to, float duration) {
    return Of<float>(
        t, [&t] { return t.LocalScale().x; }, [&t](float s) { t.SetLocalScale({s, s, s}); }, to, duration);
}

TweenOf<float>& TweenShortcuts::OrthoSize(Camera& c, float to, float duration) {
    return Of<float>(
        c, [&c] { return c.orthographicSize; }, [&c](float s) { c.orthographicSize = s; }, to, duration);
}

TweenOf<Vector2>& TweenShortcuts::AnchorPos(RectTransform& r, Vector2 to, float duration) {
    return Of<Vector2>(
        r, [&r] { return r.anchoredPosition(); }, [&r](Vector2 p) { r.SetAnchoredPosition(p); }, to, duration);
}

TweenOf<float>& TweenShortcuts::AnchorPosX(RectTransform& r, float to, float duration) {
    return Of<float>(
        r, [&r] { return r.anchoredPosition().x; },
        [&r](float x) { r.SetAnchoredPosition({x, r.anchoredPosition().y}); }, to, duration);
}

TweenOf<float>& TweenShortcuts::AnchorPosY(RectTransform& r, float to, float duration) {
    return Of<float>(
        r, [&r] { return r.anchoredPosition().y; },
        [&r](float y) { r.SetAnchoredPosition({r.anchoredPosition().x, y}); }, to, duration);
}

TweenOf<Vector2>& TweenShortcuts::Size(RectTransform& r, Vector2 to, float duration) {
    return Of<Vector2>(r, [&r] { return r.size(); }, [&r](Vector2 s) { r.SetSize(s); }, to, duration);
}

}  // namespace engine
