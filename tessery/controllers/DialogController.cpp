/*
 * Turns a panel with buttons into a question that can be awaited. Awake makes each button record
 * its index in pressedBtnIndex; ShowDialogAsync clears that field, waits on a condition that by
 * default reads it, and returns it after HideDialog. Shows and hides also keep activeDialogsCount,
 * which all dialogs share.
 */
#include "tessery/controllers/DialogController.h"

#include "engine/async/Scheduler.h"
#include "engine/core/GlobalState.h"
#include "engine/ui/RectTransform.h"
#include "tessery/other/UtilitiesUI.h"

namespace tessery {

using namespace engine;

void DialogController::Awake() {
    if (mainPanel) mainPanel->SetActive(false);
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        // Captured by value. A null entry is skipped without shifting the others: with entry 0
        // null, the next button still answers 1.
        const int index = int(i);
        buttons[i]->onClick.AddListener([this, index] {
            pressedBtnIndex = index;
            onButtonPressed.Invoke(index);
        });
    }
}

void DialogController::MakeBlock() {
    Transform* branch = nullptr;
    Transform* host = UtilitiesUI::FindBestRootToHostBlockPanel(mainPanel->transform(), branch);
    // A panel that is its own host has no branch to stand behind: the block goes right behind it.
    if (host == &mainPanel->transform() || !host) {
        branch = &mainPanel->transform();
        host = branch->parent();
    }
    // Taking over the branch's index pushes the branch up by one: with the branch at 2, the block
    // lands at 2 and the dialog at 3, in front of it.
    const int index = branch->GetSiblingIndex();
    blockPanelInstance = Instantiate(blockPanelTemplate, host);
    blockPanelInstance->transform().SetSiblingIndex(index);
}

Task<int> DialogController::ShowDialogAsync() {
    return ShowDialogAsync([this] { return pressedBtnIndex != -1; }, nullptr, 0, nullptr);
}

Task<int> DialogController::ShowDialogAsync(std::function<bool()> shouldHide, std::function<bool()> shouldDelayHide,
                                            float hideDelay, std::function<void()> beforeDelayedHide) {
    if (blockPanelTemplate && !blockPanelInstance) MakeBlock();
    if (blockPanelInstance) blockPanelInstance->SetActive(true);
    // Must come before the wait: a press left from the previous show would end this one at once.
    pressedBtnIndex = -1;
    mainPanel->SetActive(true);
    ++activeDialogsCount;
    co_await WaitUntil(shouldHide);
    if (shouldDelayHide && shouldDelayHide()) {
        if (beforeDelayedHide) beforeDelayedHide();
        co_await Delay(hideDelay);
    }
    HideDialog();
    // Read only now, so a press during the delay still counts; -1 when shouldHide held without a
    // press.
    co_return pressedBtnIndex;
}

void DialogController::HideDialog() {
    if (mainPanel) mainPanel->SetActive(false);
    if (activeDialogsCount > 0) --activeDialogsCount;
    if (blockPanelInstance) blockPanelInstance->SetActive(false);
}

void DialogController::RemapReferences(const CloneMap& map) {
    mainPanel = map.Map(mainPanel);
    blockPanelTemplate = map.Map(blockPanelTemplate);
    for (auto& b : buttons) b = map.Map(b);
}

namespace {
// A clean start: no open dialogs.
[[maybe_unused]] const bool kResetRegistered =
    engine::GlobalState::Register(engine::ResetStage::State, [] { DialogController::activeDialogsCount = 0; });
}  // namespace

}  // namespace tessery
