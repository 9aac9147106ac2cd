// A modal progress panel: enters over the current screen with its animation, puts an input block
// behind itself so nothing under it can be touched, moves its bar in timed steps the caller asks
// for and reports the value in a line of text, then leaves with the exit animation.
#pragma once

#include <string>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "tessery/ui/Animated.h"
#include "tessery/ui/TextSetter.h"

namespace tessery {

class ProgressController : public engine::ComponentBase<ProgressController> {
public:
    // The panel's root; the search for the block's host starts here.
    engine::Ref<engine::RectTransform> mainPanel;
    // Entry and exit animation; its object is on while the panel is up.
    engine::Ref<Animated> animatedPanel;
    engine::Ref<engine::GameObject> progressContentPanel;
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<TextSetter> progressValueText;
    // None: no block.
    engine::Ref<engine::GameObject> blockPanelTemplate;

    // Made on the first show and reused; never destroyed here.
    engine::Ref<engine::GameObject> blockPanelInstance;
    bool wasInitialized = false;

    // The caption with one "{...}" placeholder for the value, e.g. "Processing {blabla}".
    const std::string& ReportedTextWhileProgressing() const { return progressValueText->textToReplaceInCurlyBrackets; }
    void SetReportedTextWhileProgressing(std::string text) {
        progressValueText->textToReplaceInCurlyBrackets = std::move(text);
    }
    // The value's format, e.g. "P0" (a whole percentage).
    const std::string& ReportedValuesFormat() const { return progressValueText->floatFormat; }
    void SetReportedValuesFormat(std::string format) { progressValueText->floatFormat = std::move(format); }

    engine::Task<void> InitializeIfApplicableAsync();
    // Completes when the entry animation has.
    engine::Task<void> ShowAsync();
    // Completes when hidden, after the exit animation when `animateTheHide`.
    engine::Task<void> HideAsync(bool animateTheHide);
    // The bar to 0 at once; the text stays as it was.
    void ResetProgress();
    // Moves the bar to `endValue` (clamped to 0..1) over `timeToComplete` seconds, replacing any
    // movement still under way; returns at once.
    void AnimateProgress(float endValue, float timeToComplete);
    engine::Task<void> AnimateProgressAsync(float endValue, float timeToComplete);
    void ShowBlockPanel();
    void HideBlockPanel();
    // The transform the block goes under; see UtilitiesUI::FindBestRootToHostBlockPanel.
    engine::Transform* FindBestRootToHostBlockPanel(engine::Transform*& lastNotSuitableHost) const;
    static bool IsBestHost(const engine::RectTransform& rectTransform);
    // Refreshes the text from the bar; called on every step of a bar movement.
    void OnProgressValueChanged();

    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Tween& StartBarTween(float endValue, float timeToComplete);
    // Counts the bar's movements and resets, so a wait can tell that its movement was replaced.
    int barMoves_ = 0;
    int arrivedMove_ = 0;
};

}  // namespace tessery
