/*
 * Shows and hides the terms panel. Each show clears the button's listeners before adding one, so
 * repeated shows do not stack handlers.
 */
#include "tessery/controllers/TermsAndConditionController.h"

namespace tessery {

void TermsAndConditionController::ShowTermsAndConditionsPanel() {
    termsAndconditionsPanel->SetActive(true);
    acceptButton->onClick.RemoveAllListeners();
    acceptButton->onClick.AddListener([this] {
        playerPrefsController->SaveHasAcceptedAgreement(true);
        HideTermsAndConditionPanel();
    });
}

void TermsAndConditionController::HideTermsAndConditionPanel() { termsAndconditionsPanel->SetActive(false); }

}  // namespace tessery
