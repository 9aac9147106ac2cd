// What the screen flow needs of the rating prompt: it raises ShouldRateUsAfterPlayingABit inside
// Initialize when the user has never rated the app, and asks at most when told to.
#pragma once

#include "engine/async/Task.h"
#include "engine/ui/UIEvent.h"

namespace tessery {

class IRateUsController {
public:
    virtual ~IRateUsController() = default;

    engine::UIEvent<> ShouldRateUsAfterPlayingABit;

    virtual void Initialize() = 0;
    virtual bool WasAskedToRateUsThisSession() const = 0;
    // Shows the rating prompt after `delayInSec` seconds.
    virtual engine::Task<void> AskToRateUsAsync(float delayInSec) = 0;
};

}  // namespace tessery
