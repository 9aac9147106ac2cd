/*
 * Builds tweens from a getter and a setter that read and write the live object at each step.
 */
#include "engine/graphics/GraphicsTweens.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/tween/TweenShortcuts.h"

namespace engine {

TweenOf<float>& GraphicsTweens::OrthoSize(Camera& c, float to, float duration) {
    return TweenShortcuts::Of<float>(
        c, [&c] { return c.orthographicSize; }, [&c](float s) { c.orthographicSize = s; }, to, duration);
}

TweenOf<float>& GraphicsTweens::MaterialFloat(const Ref<Material>& material, const std::string& property, float to,
                                              float duration) {
    // The lambdas hold a plain pointer, which does not keep the material alive; the link below
    // ties the tween to it. The property name is copied, so the caller's string may go.
    Material* m = material.get();
    auto& tween = Tweens::To<float>([m, property] { return m->GetFloat(property); },
                                    [m, property](float v) { m->SetFloat(property, v); }, to, duration);
    tween.SetTarget(m).SetLink(material);
    return tween;
}

}  // namespace engine
