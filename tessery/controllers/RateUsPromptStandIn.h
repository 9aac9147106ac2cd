// Stands in for the rating prompt until the store rating exists: it raises its event for a user who
// has never rated the app and, when asked, only logs and counts the request.
#pragma once

#include "engine/core/Component.h"
#include "tessery/controllers/IRateUsController.h"

namespace tessery {

class PlayerPrefsController;

class RateUsPromptStandIn : public engine::ComponentBase<RateUsPromptStandIn>, public IRateUsController {
public:
    engine::Ref<PlayerPrefsController> playerPrefsController;

    int timesAsked = 0;

    void Initialize() override;
    bool WasAskedToRateUsThisSession() const override { return timesAsked > 0; }
    engine::Task<void> AskToRateUsAsync(float delayInSec) override;
};

}  // namespace tessery
