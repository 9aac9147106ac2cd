// Plays declarative entry and exit animations on an interface element: each asset's groups tween
// the anchored position, rotation, uniform scale and size from their start to their end values,
// or back when animateBackward is set. The resting values are captured once, on the first play;
// later plays start and end at them. Deactivation kills the element's tweens.
#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"
#include "tessery/data/AnimationAsset.h"
#include "tessery/ui/IEffectSoundPlayer.h"

namespace tessery {

class Animated : public engine::ComponentBase<Animated> {
public:
    // The first entry is the default animation.
    std::vector<engine::Ref<AnimationAsset>> animationAsset;
    // Set by the caller before playing; stays as set.
    bool animateBackward = false;
    engine::UIEvent<> onAnimationCompleted;

    engine::RectTransform* target = nullptr;
    float originalScaleValue = 1;
    engine::Vector2 originalPos;
    float originalXPos = 0, originalYPos = 0;
    float originalRotation = 0;
    engine::Vector2 originalSizeValue;
    bool wasInitialized = false;
    int animationsCount = 0;
    int finishedAnimations = 0;
    engine::Ref<AnimationAsset> lastAnimationAsset;
    bool animationCompleted = false;
    engine::Ref<IEffectSoundPlayer> audioController;

    // Both return at once; the index must name an asset (std::out_of_range).
    void Animate() { Animate(0); }
    void Animate(int animationAssetIndex);
    // Plays the first asset and completes when the play has.
    // Called by the progress panel.
    engine::Task<void> AnimateAsync();
    // Forwards to the AnimationVisibility on the same element, if there is one.
    void ChangeTargetVisibility(bool isVisible);

    void OnEnable() override;
    void OnDisable() override;

private:
    void AnimateInternal(const engine::Ref<AnimationAsset>& asset);
    void CaptureRestingValues();
    void OnAnimationCompleted();
    engine::Task<void> AnimateAtEndOfFrame();
};

}  // namespace tessery
