// Tweens of interface elements (positions and sizes, colours, fill amounts, slider values), made as
// TweenShortcuts makes its own.
#pragma once

#include "engine/core/Math.h"
#include "engine/graphics/Color.h"
#include "engine/tween/Tweens.h"

namespace engine {

class Graphic;
class Image;
class RectTransform;
class Slider;

class UITweens {
public:
    static TweenOf<Vector2>& AnchorPos(RectTransform& rect, Vector2 to, float duration);
    static TweenOf<float>& AnchorPosX(RectTransform& rect, float to, float duration);
    static TweenOf<float>& AnchorPosY(RectTransform& rect, float to, float duration);
    static TweenOf<Vector2>& Size(RectTransform& rect, Vector2 to, float duration);
    static TweenOf<Color>& ColorTo(Graphic& graphic, Color to, float duration);
    // The colour's alpha only.
    static TweenOf<float>& Fade(Graphic& graphic, float to, float duration);
    static TweenOf<float>& FillAmount(Image& image, float to, float duration);
    static TweenOf<float>& SliderValue(Slider& slider, float to, float duration);
};

}  // namespace engine
