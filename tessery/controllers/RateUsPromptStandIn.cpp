/*
 * Takes the place of the rating prompt without a dialog: it raises the same event, and being asked
 * just counts the call, waits and prints a line.
 */
#include "tessery/controllers/RateUsPromptStandIn.h"

#include "engine/async/Scheduler.h"
#include "tessery/controllers/PlayerPrefsController.h"
#include "tessery/other/UtilitiesGeneral.h"

namespace tessery {

void RateUsPromptStandIn::Initialize() {
    // Without a preferences controller the user counts as not having rated.
    if (!playerPrefsController || !playerPrefsController->WasRatedBefore()) ShouldRateUsAfterPlayingABit.Invoke();
}

engine::Task<void> RateUsPromptStandIn::AskToRateUsAsync(float delayInSec) {
    ++timesAsked;
    if (delayInSec > 0) co_await engine::Delay(delayInSec);
    UtilitiesGeneral::Print("asking for a rating");
}

}  // namespace tessery
