/*
 * Plays an animation asset on an interface element as up to four tweens: position, rotation, scale
 * and size. OnEnable or a direct call to Animate leads to AnimateInternal, which resets the run's
 * counters, works out start and end values and starts a tween for each group the asset turns on.
 * Each tween reports to OnAnimationCompleted, and the last one to finish ends the run. Values the
 * asset leaves unset fall back to the resting values captured on the first run.
 */
#include "tessery/ui/Animated.h"

#include <cmath>

#include "engine/async/Scheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/UITweens.h"
#include "tessery/other/UtilitiesGeneral.h"
#include "tessery/ui/AnimationVisibility.h"

namespace tessery {

using namespace engine;

namespace {

float RandomIn(float min, float max) { return UtilitiesGeneral::GetRandom(min, max); }

// A one-axis value: the set value, a random one in its range when that flag is also set, or the
// resting value.
float OneAxisValue(bool set, float value, bool random, float min, float max, float resting) {
    // The random flag has no effect by itself: without the set flag the resting value is used,
    // whatever the range says.
    if (!set) return resting;
    return random ? RandomIn(min, max) : value;
}

float Delay(bool use, float fixed, bool random, float min, float max) {
    if (!use) return 0;
    return random ? RandomIn(min, max) : fixed;
}

float Duration(bool random, float min, float max, float fixed) { return random ? RandomIn(min, max) : fixed; }

}  // namespace

// Only the first asset in the list matters here. The target is hidden even when the asset does not
// animate on enable, and then stays hidden until something else shows it.
void Animated::OnEnable() {
    if (animationAsset.empty() || !animationAsset.front()) return;
    const auto& asset = animationAsset.front();
    if (asset->hideTargetOnEnable) ChangeTargetVisibility(false);
    if (!asset->animateOnEnable) return;
    if (asset->waitForTheEndOfTheFrame)
        (void)AnimateAtEndOfFrame();  // started, not awaited: OnEnable returns at once
    else
        Animate();
}

Task<void> Animated::AnimateAtEndOfFrame() {
    co_await EndOfFrame();
    // The element may have been disabled while the frame was ending, and then no run starts.
    if (isActiveAndEnabled()) Animate();
}

void Animated::OnDisable() {
    // The target is set by the first run, so an element that has not animated yet has nothing to
    // stop.
    if (target) Tweens::Kill(target);
}

// at() throws for an index outside the list, and a negative one becomes a huge size_t and throws
// as well. An empty list therefore throws here, while OnEnable checks for it first.
void Animated::Animate(int index) { AnimateInternal(animationAsset.at(size_t(index))); }

Task<void> Animated::AnimateAsync() {
    // Must come before the wait: it sets animationCompleted back to false, or the wait would end
    // at once on the flag of an earlier run.
    Animate();
    co_await WaitUntil([this] { return animationCompleted; });
}

void Animated::ChangeTargetVisibility(bool isVisible) {
    if (auto visibility = gameObject() ? gameObject()->GetComponent<AnimationVisibility>() : nullptr)
        visibility->ChangeTargetVisibility(isVisible);
}

// Runs once, before the first tween, so that later runs return to the layout's own values and not
// to wherever an earlier animation left the element. The flag is set last, so a throw leaves the
// capture to be tried again.
void Animated::CaptureRestingValues() {
    target = dynamic_cast<RectTransform*>(&transform());
    if (!target) throw std::logic_error("Animated needs an interface element");
    originalScaleValue = target->LocalScale().x;
    originalPos = target->anchoredPosition();
    originalXPos = originalPos.x;
    originalYPos = originalPos.y;
    // Brings the angle into 0 up to but not including 360: -90 becomes 270, and 450 becomes 90.
    originalRotation = std::fmod(std::fmod(target->Angle(), 360.f) + 360.f, 360.f);
    originalSizeValue = target->size();
    audioController = Scene::Active().FindObjectOfType<IEffectSoundPlayer>();
    wasInitialized = true;
}

void Animated::AnimateInternal(const Ref<AnimationAsset>& assetRef) {
    const AnimationAsset& a = *assetRef;
    lastAnimationAsset = assetRef;
    animationCompleted = false;
    if (!wasInitialized) CaptureRestingValues();
    finishedAnimations = 0;
    // Has to match the number of finish calls below, one for each group turned on, because the run
    // ends only when the finished count equals it.
    animationsCount = a.GroupCount();
    RectTransform& rt = *target;
    const bool backward = animateBackward;
    const int loops = a.loop ? Tween::kForever : 1;
    // Shared ending of each group: the target becomes visible when a tween starts, which undoes
    // hideTargetOnEnable, and completion is counted.
    auto finish = [this](Tween& tween) {
        tween.OnStart([this] { ChangeTargetVisibility(true); }).OnComplete([this] { OnAnimationCompleted(); });
    };

    if (a.animatePosition) {
        float delay = 0;
        if (a.usePositionDelay) {
            // A random delay wins over a sibling delay, and that over the fixed one. With a
            // sibling delay of 0.1 the element at index 3 waits 0.3, so a list comes in one after
            // another.
            if (a.useRandomPositionDelay)
                delay = RandomIn(a.minPositionDelay, a.maxPositionDelay);
            else if (a.useSiblingDelay)
                delay = a.siblingDelay * float(rt.GetSiblingIndex());
            else
                delay = a.positionDelay;
        }
        const float duration = Duration(a.useRandomPositionDuration, a.minRandomPositionDuration,
                                        a.maxRandomPositionDuration, a.positionDuration);
        Tween* tween = nullptr;
        if (a.direction == MoveDirection::Both) {
            Vector2 from = a.setPositionFromValue ? a.fromPosition : originalPos;
            Vector2 to = a.setPositionEndValue ? a.endPosition : originalPos;
            // Playing backward swaps the two ends, but only for a group that contributes to it;
            // the others still run forward.
            if (a.contributeInBackwardPosition && backward) std::swap(from, to);
            tween = &UITweens::AnchorPos(rt, to, duration).From(from);
        } else {
            const bool horizontal = a.direction == MoveDirection::Horizontal;
            const float resting = horizontal ? originalXPos : originalYPos;
            float from = OneAxisValue(a.setPositionFromValue, a.positionFromValue, a.useRandomPositionFromValue,
                                      a.minRandomPositionFromValue, a.maxRandomPositionFromValue, resting);
            float to = OneAxisValue(a.setPositionEndValue, a.positionEndValue, a.useRandomPositionEndValue,
                                    a.minRandomPositionEndValue, a.maxRandomPositionEndValue, resting);
            if (a.contributeInBackwardPosition && backward) std::swap(from, to);
            tween = horizontal ? &UITweens::AnchorPosX(rt, to, duration).From(from)
                               : &UITweens::AnchorPosY(rt, to, duration).From(from);
        }
        // Position is the only group that can treat its end value as relative.
        tween->SetRelative(a.endValuesAreRelative).SetEase(a.positionEase).SetDelay(delay).SetLoops(loops, a.loopType);
        finish(*tween);
    }

    if (a.animateRotation) {
        const float delay = Delay(a.useRotationDelay, a.rotationDelay, a.useRandomRotationDelay, a.minRotationDelay,
                                  a.maxRotationDelay);
        const float duration = Duration(a.useRandomRotationDuration, a.minRandomRotationDuration,
                                        a.maxRandomRotationDuration, a.rotationDuration);
        float from = OneAxisValue(a.setRotationFromValue, a.rotationFromValue, a.useRandomRotationFromValue,
                                  a.minRandomRotationFromValue, a.maxRandomRotationFromValue, originalRotation);
        float to = OneAxisValue(a.setRotationEndValue, a.rotationEndValue, a.useRandomRotationEndValue,
                                a.minRandomRotationEndValue, a.maxRandomRotationEndValue, originalRotation);
        if (a.usePivot) {
            // Takes effect at once and not as part of the tween, so the element is moved and its
            // pivot changed even while the rotation is still waiting out its delay.
            rt.SetAnchoredPosition({0, 0});
            rt.SetPivot(a.pivot);
        }
        if (a.contributeInBackwardRotation && backward) std::swap(from, to);
        // The shorter way round, never more than a full turn.
        float turn = std::fmod(to - from, 360.f);
        // From 350 to 10 the difference is -340, which becomes 20, so the tween ends at 370 and
        // not by going back through 180. From 0 to 270 it becomes -90.
        if (turn > 180) turn -= 360;
        if (turn < -180) turn += 360;
        auto& tween = TweenShortcuts::LocalRotate(rt, from + turn, duration).From(from);
        tween.SetEase(a.rotationEase).SetDelay(delay).SetLoops(loops, a.loopType);
        finish(tween);
    }

    if (a.animateScale) {
        const float delay =
            Delay(a.useScaleDelay, a.scaleDelay, a.useRandomScaleDelay, a.minScaleDelay, a.maxScaleDelay);
        const float duration =
            Duration(a.useRandomScaleDuration, a.minRandomScaleDuration, a.maxRandomScaleDuration, a.scaleDuration);
        // The start scale has no flag of its own and is taken from the asset on each run; only the
        // end can fall back to the resting scale.
        float from = a.scaleFromValue;
        float to = a.setScaleEndValue ? a.scaleEndValue : originalScaleValue;
        if (a.contributeInBackwardScale && backward) std::swap(from, to);
        auto& tween = TweenShortcuts::Scale(rt, to, duration).From(from);
        // Scale has its own loop flag and loop type, so it can repeat while the other groups play
        // once.
        tween.SetEase(a.scaleEase).SetDelay(delay).SetLoops(a.loopScale ? Tween::kForever : 1, a.scaleLoopType);
        finish(tween);
    }

    if (a.animateSize) {
        const float delay = a.useSizeDelay ? a.sizeDelay : 0;
        // Width and height fall back separately. With a resting size of 200 by 80 and only a start
        // width of 0 set, the element grows from (0, 80) to (200, 80).
        Vector2 from{a.setWidthFromValue ? a.widthFromValue : originalSizeValue.x,
                     a.setHeightFromValue ? a.heightFromValue : originalSizeValue.y};
        Vector2 to{a.setWidthEndValue ? a.widthEndValue : originalSizeValue.x,
                   a.setHeightEndValue ? a.heightEndValue : originalSizeValue.y};
        if (a.contributeInBackwardSize && backward) std::swap(from, to);
        auto& tween = UITweens::Size(rt, to, a.sizeDuration).From(from);
        tween.SetEase(a.sizeEase).SetDelay(delay).SetLoops(loops, a.loopType);
        finish(tween);
    }

    // Played as soon as the tweens are set up, without waiting for any group's delay.
    if (a.playSound && IsAlive(audioController)) audioController->PlayEffectSound(a.soundToPlay);
}

void Animated::OnAnimationCompleted() {
    ++finishedAnimations;
    // With three groups the first two calls stop here and the third ends the run.
    if (finishedAnimations != animationsCount) return;
    if (lastAnimationAsset && lastAnimationAsset->disableTargetOnCompleted) gameObject()->SetActive(false);
    // Set before the event, so listeners see a finished run. A listener that starts the next run
    // sets the flag back to false, and setting it afterwards would mark that new run as finished.
    animationCompleted = true;
    onAnimationCompleted.Invoke();
}

}  // namespace tessery
