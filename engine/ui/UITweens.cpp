/*
 * Builds tweens by giving TweenShortcuts::Of a getter, a setter, a goal and a duration. The
 * lambdas hold the element by reference without owning it, so they must not run after it is gone.
 * Each setter uses the element's own methods or public fields.
 */
#include "engine/ui/UITweens.h"

#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

using Shortcuts = TweenShortcuts;

TweenOf<Vector2>& UITweens::AnchorPos(RectTransform& r, Vector2 to, float duration) {
    return Shortcuts::Of<Vector2>(
        r, [&r] { return r.anchoredPosition(); }, [&r](Vector2 p) { r.SetAnchoredPosition(p); }, to, duration);
}

TweenOf<float>& UITweens::AnchorPosX(RectTransform& r, float to, float duration) {
    return Shortcuts::Of<float>(
        r, [&r] { return r.anchoredPosition().x; },
        [&r](float x) {
            // The other axis is read at each write, not when the tween is made, so AnchorPosX and
            // AnchorPosY can run together: x = 40 while y has reached 12 writes {40, 12}.
            r.SetAnchoredPosition({x, r.anchoredPosition().y});
        },
        to, duration);
}

TweenOf<float>& UITweens::AnchorPosY(RectTransform& r, float to, float duration) {
    return Shortcuts::Of<float>(
        r, [&r] { return r.anchoredPosition().y; },
        [&r](float y) {
            r.SetAnchoredPosition({r.anchoredPosition().x, y});
        },
        to, duration);
}

TweenOf<Vector2>& UITweens::Size(RectTransform& r, Vector2 to, float duration) {
    return Shortcuts::Of<Vector2>(
        r, [&r] { return r.size(); }, [&r](Vector2 s) { r.SetSize(s); }, to, duration);
}

TweenOf<Color>& UITweens::ColorTo(Graphic& g, Color to, float duration) {
    return Shortcuts::Of<Color>(
        g, [&g] { return g.color; }, [&g](Color c) { g.color = c; }, to, duration);
}

// Leaves red, green and blue alone. ColorTo writes alpha too, so running both on one graphic makes
// them overwrite each other's alpha.
TweenOf<float>& UITweens::Fade(Graphic& g, float to, float duration) {
    return Shortcuts::Of<float>(
        g, [&g] { return g.color.a; }, [&g](float a) { g.color.a = a; }, to, duration);
}

TweenOf<float>& UITweens::FillAmount(Image& image, float to, float duration) {
    return Shortcuts::Of<float>(
        image, [&image] { return image.fillAmount; }, [&image](float f) { image.fillAmount = f; }, to, duration);
}

TweenOf<float>& UITweens::SliderValue(Slider& slider, float to, float duration) {
    // Each step is limited like any other set and may raise onValueChanged. With wholeNumbers,
    // steps of 1.2 and 1.4 both store 1, so the second raises nothing.
    return Shortcuts::Of<float>(
        slider, [&slider] { return slider.value(); }, [&slider](float v) { slider.SetValue(v); }, to, duration);
}

}  // namespace engine
