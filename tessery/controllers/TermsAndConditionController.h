// The terms panel that start-up holds the user at until they accept. Its accept button stores the
// acceptance and closes the panel; start-up sees the stored flag on its next check.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "tessery/controllers/PlayerPrefsController.h"

namespace tessery {

class TermsAndConditionController : public engine::ComponentBase<TermsAndConditionController> {
public:
    engine::Ref<PlayerPrefsController> playerPrefsController;
    // Carries the terms text and the accept button.
    engine::Ref<engine::GameObject> termsAndconditionsPanel;
    engine::Ref<engine::Button> acceptButton;

    // Shows the panel; the accept button then has exactly one handler.
    void ShowTermsAndConditionsPanel();
    void HideTermsAndConditionPanel();
};

}  // namespace tessery
