// The easing curves a tween can follow: linear and the sine, quad, cubic, quart, quint, expo, circ,
// elastic, back and bounce families in their in, out and in-out forms.
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// What a tween uses unless told otherwise, as common tweening libraries do.
constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction at `t`: exactly 0 at t <= 0 and 1 at t >= 1; back and elastic curves leave
// 0..1 in between.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
