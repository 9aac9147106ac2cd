/*
 * Turns a fraction of a tween's time into an eased fraction by picking the tweeny curve for an
 * Ease value and running it from 0 to 1. Nothing is stored between calls, so the same ease and
 * time give the same result.
 */
#include "engine/tween/Ease.h"

#include <tweeny/easing.h>
#include <cstdint>  // tweeny's headers use fixed-width types without including it

namespace engine {

namespace {

// A template because each tweeny curve is an object of its own type, with no common base to pass
// it by.
template <class Curve>
float Run(const Curve& curve, float t) {
    // The curve's type depends on Curve, so without the template keyword the < would parse as
    // less-than. With the range 0 to 1 the result is itself the fraction: quadraticIn at 0.5 gives
    // 0.25.
    return curve.template run<float>(t, 0.f, 1.f);
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    // The ends are answered before any curve runs, so a step past the end, say 1.2, lands exactly
    // on 1.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear: return Run(E::linear, t);
        case Ease::InSine: return Run(E::sinusoidalIn, t);
        case Ease::OutSine: return Run(E::sinusoidalOut, t);
        case Ease::InOutSine: return Run(E::sinusoidalInOut, t);
        case Ease::InQuad: return Run(E::quadraticIn, t);
        case Ease::OutQuad: return Run(E::quadraticOut, t);
        case Ease::InOutQuad: return Run(E::quadraticInOut, t);
        case Ease::InCubic: return Run(E::cubicIn, t);
        case Ease::OutCubic: return Run(E::cubicOut, t);
        case Ease::InOutCubic: return Run(E::cubicInOut, t);
        case Ease::InQuart: return Run(E::quarticIn, t);
        case Ease::OutQuart: return Run(E::quarticOut, t);
        case Ease::InOutQuart: return Run(E::quarticInOut, t);
        case Ease::InQuint: return Run(E::quinticIn, t);
        case Ease::OutQuint: return Run(E::quinticOut, t);
        case Ease::InOutQuint: return Run(E::quinticInOut, t);
        case Ease::InExpo: return Run(E::exponentialIn, t);
        case Ease::OutExpo: return Run(E::exponentialOut, t);
        case Ease::InOutExpo: return Run(E::exponentialInOut, t);
        case Ease::InCirc: return Run(E::circularIn, t);
        case Ease::OutCirc: return Run(E::circularOut, t);
        case Ease::InOutCirc: return Run(E::circularInOut, t);
        case Ease::InElastic: return Run(E::elasticIn, t);
        case Ease::OutElastic: return Run(E::elasticOut, t);
        case Ease::InOutElastic: return Run(E::elasticInOut, t);
        case Ease::InBack: return Run(E::backIn, t);
        case Ease::OutBack: return Run(E::backOut, t);
        case Ease::InOutBack: return Run(E::backInOut, t);
        case Ease::InBounce: return Run(E::bounceIn, t);
        case Ease::OutBounce: return Run(E::bounceOut, t);
        case Ease::InOutBounce: return Run(E::bounceInOut, t);
    }
    // Reached only by a value that matches no enumerator, such as a cast integer; it then moves
    // linearly.
    return t;
}

}  // namespace engine
