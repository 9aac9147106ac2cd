// A modal dialog: ShowDialogAsync shows the panel in front of a block that takes every touch
// behind it, waits for one of its buttons and yields that button's index. The block is copied from
// its template on the first show and placed directly behind the dialog's branch of its host (the
// nearest parent rectangle with its own canvas or stretched over its whole parent).
#pragma once

#include <functional>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIEvent.h"

namespace tessery {

class DialogController : public engine::ComponentBase<DialogController> {
public:
    engine::Ref<engine::GameObject> mainPanel;
    // None: no block.
    engine::Ref<engine::GameObject> blockPanelTemplate;
    // A button's result is its position here, from 0.
    std::vector<engine::Ref<engine::Button>> buttons;
    engine::UIEvent<int> onButtonPressed;
    // Since the last show; -1 for none.
    int pressedBtnIndex = -1;
    engine::Ref<engine::GameObject> blockPanelInstance;
    // Open dialogs of the whole process; never below 0.
    static inline int activeDialogsCount = 0;

    // Shows, waits for a button press, hides; the pressed button's index.
    // Both called by the screen flow and the line-art generator.
    engine::Task<int> ShowDialogAsync();
    // Shows until `shouldHide` holds (tested once per frame); then, when `shouldDelayHide` is given
    // and holds, runs `beforeDelayedHide` and waits `hideDelay` seconds before hiding.
    engine::Task<int> ShowDialogAsync(std::function<bool()> shouldHide, std::function<bool()> shouldDelayHide,
                                      float hideDelay, std::function<void()> beforeDelayedHide);
    void HideDialog();
    // Nothing asks yet: offered to the screens.
    static bool IsAnyDialogActive() { return activeDialogsCount > 0; }

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void MakeBlock();
};

}  // namespace tessery
