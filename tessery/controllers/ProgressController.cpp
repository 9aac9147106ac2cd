/*
 * Runs a modal progress panel whose bar is moved by tweens. ShowAsync prepares the slider on first
 * use, resets the bar, raises the input block and plays the entry; HideAsync undoes this. Bar
 * movements and resets share one counter, which lets a waiting caller notice that its movement was
 * replaced. Each tween step passes the slider's value on to the text.
 */
#include "tessery/controllers/ProgressController.h"

#include <algorithm>

#include "engine/async/Scheduler.h"
#include "engine/ui/UITweens.h"
#include "tessery/other/UtilitiesUI.h"

namespace tessery {

using namespace engine;

Task<void> ProgressController::InitializeIfApplicableAsync() {
    if (wasInitialized) co_return;
    progressSlider->minValue = 0;
    progressSlider->maxValue = 1;
    // Brings the panel to its hidden state without animation; the flag is set after that, once the
    // setup is complete.
    co_await HideAsync(false);
    wasInitialized = true;
}

Task<void> ProgressController::ShowAsync() {
    co_await InitializeIfApplicableAsync();
    ResetProgress();
    // The object is switched on before its animation is played, and the block goes up before the
    // entry starts, so touches are held off during it.
    animatedPanel->gameObject()->SetActive(true);
    ShowBlockPanel();
    progressContentPanel->SetActive(true);
    // An earlier animated hide leaves this true, which would play the entry in reverse.
    animatedPanel->animateBackward = false;
    co_await animatedPanel->AnimateAsync();
}

Task<void> ProgressController::HideAsync(bool animateTheHide) {
    progressContentPanel->SetActive(false);
    // The block goes before the exit animation, so the screen underneath takes touches again while
    // the panel leaves.
    HideBlockPanel();
    if (animateTheHide) {
        animatedPanel->animateBackward = true;
        co_await animatedPanel->AnimateAsync();
    }
    // Comes last, because the exit animation needs its object switched on.
    animatedPanel->gameObject()->SetActive(false);
}

void ProgressController::ResetProgress() {
    // Releases a caller waiting in AnimateProgressAsync, whose killed tween will not report its
    // arrival.
    ++barMoves_;
    Tweens::Kill(static_cast<const Component*>(progressSlider.get()));
    progressSlider->SetValueWithoutNotify(0);
}

Tween& ProgressController::StartBarTween(float endValue, float timeToComplete) {
    // Two movements at once would fight over the bar: the newer one wins.
    ++barMoves_;
    Tweens::Kill(static_cast<const Component*>(progressSlider.get()));
    auto& tween = UITweens::SliderValue(*progressSlider, std::clamp(endValue, 0.f, 1.f), timeToComplete);
    tween.OnUpdate([this] { OnProgressValueChanged(); });
    return tween;
}

void ProgressController::AnimateProgress(float endValue, float timeToComplete) {
    StartBarTween(endValue, timeToComplete);
}

Task<void> ProgressController::AnimateProgressAsync(float endValue, float timeToComplete) {
    auto& tween = StartBarTween(endValue, timeToComplete);
    // The number identifies this movement. If it is 3 and a newer one makes the counter 4, the
    // wait ends although 3 never arrives; if it completes, arrivedMove_ becomes 3 and ends the
    // wait as well.
    const int move = barMoves_;
    // Captures stay trivial: GCC 12 may destroy a coroutine's lambda temporaries twice.
    tween.OnComplete([this, move] { arrivedMove_ = move; });
    // A later movement or a reset replaces this one: the wait ends with it.
    co_await WaitUntil([this, move] { return arrivedMove_ == move || barMoves_ != move; });
}

void ProgressController::OnProgressValueChanged() {
    progressValueText->ReplaceTextInCurlyBrackets(progressSlider->value());
}

bool ProgressController::IsBestHost(const RectTransform& rectTransform) {
    return UtilitiesUI::IsBestHost(rectTransform);
}

Transform* ProgressController::FindBestRootToHostBlockPanel(Transform*& lastNotSuitableHost) const {
    return UtilitiesUI::FindBestRootToHostBlockPanel(*mainPanel, lastNotSuitableHost);
}

void ProgressController::ShowBlockPanel() {
    // The block is made and placed once; later shows just switch the same instance on, at the
    // position it was given then.
    if (blockPanelTemplate && !blockPanelInstance) {
        Transform* lastNotSuitableHost = nullptr;
        Transform* host = FindBestRootToHostBlockPanel(lastNotSuitableHost);
        blockPanelInstance = Instantiate(blockPanelTemplate, host);
        // Taking the index of the last rejected transform puts the block in front of the siblings
        // before it; with none rejected, 0 makes it the first child.
        blockPanelInstance->transform().SetSiblingIndex(lastNotSuitableHost ? lastNotSuitableHost->GetSiblingIndex()
                                                                            : 0);
    }
    if (blockPanelInstance) blockPanelInstance->SetActive(true);
}

void ProgressController::HideBlockPanel() {
    if (blockPanelInstance) blockPanelInstance->SetActive(false);
}

void ProgressController::RemapReferences(const CloneMap& map) {
    mainPanel = map.Map(mainPanel);
    animatedPanel = map.Map(animatedPanel);
    progressContentPanel = map.Map(progressContentPanel);
    progressSlider = map.Map(progressSlider);
    progressValueText = map.Map(progressValueText);
    blockPanelInstance = map.Map(blockPanelInstance);
}

}  // namespace tessery
