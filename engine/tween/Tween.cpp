/*
 * Turns elapsed time into a loop number and an eased fraction, which the subclass's Apply turns
 * into a value. Step checks the link first, waits out the delay, calls Begin once, then applies.
 * Callbacks may kill the tween, so active_ is tested again after them.
 */
#include "engine/tween/Tween.h"

#include <cmath>

namespace engine {

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = seconds;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? kForever : loops;
    loopType_ = type;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    relative_ = relative;
    return *this;
}

Tween& Tween::SetTarget(const void* key) {
    target_ = key;
    return *this;
}

Tween& Tween::SetLink(const WeakRef<Object>& owner) {
    link_ = owner;
    linked_ = true;
    return *this;
}

Tween& Tween::OnStart(Callback fn) {
    onStart_ = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(Callback fn) {
    onUpdate_ = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(Callback fn) {
    onComplete_ = std::move(fn);
    return *this;
}

bool Tween::IsLinkGone() const { return linked_ && !IsAlive(link_); }

void Tween::ApplyAt(float fraction, int loop) {
    // With two Yoyo loops the last is loop 1, so its final fraction 1 becomes 0 and the tween ends
    // at its start value.
    const bool backward = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    Apply(EvaluateEase(ease_, backward ? 1.f - fraction : fraction), loop);
    if (onUpdate_) onUpdate_();
}

void Tween::Step(float dt) {
    if (active_ && IsLinkGone()) active_ = false;
    if (!active_) return;
    elapsed_ += dt;
    if (elapsed_ < delay_) return;
    if (!started_) {
        started_ = true;
        Begin();
        if (onStart_) onStart_();
        if (!active_) return;
    }
    const float t = static_cast<float>(elapsed_ - delay_);
    const bool finite = loops_ != kForever;
    // Zero loops or no duration finish on the first step past the delay, at the end value.
    if (finite && (duration_ <= 0 || t >= duration_ * static_cast<float>(loops_))) {
        ApplyAt(1.f, loops_ > 0 ? loops_ - 1 : 0);
        if (!active_) return;
        active_ = false;
        complete_ = true;
        if (onComplete_) onComplete_();
        return;
    }
    if (duration_ <= 0) {
        ApplyAt(1.f, 0);
        return;
    }
    // With t = 1.25 and a duration of 0.5, the quotient 2.5 gives loop 2 at fraction 0.5.
    const int loop = static_cast<int>(std::floor(t / duration_));
    ApplyAt(t / duration_ - static_cast<float>(loop), loop);
}

}  // namespace engine
