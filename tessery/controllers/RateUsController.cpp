/*
 * Decides when to ask for a rating and where the answer leads. Initialize raises the event that
 * requests a prompt; AskToRateUsAsync shows the dialog and passes its result to RateUs or Cancel,
 * which both update the stored flag.
 */
#include "tessery/controllers/RateUsController.h"

#include "engine/async/Scheduler.h"
#include "engine/services/Settings.h"
#include "engine/services/UrlOpener.h"
#include "tessery/controllers/DialogController.h"
#include "tessery/controllers/PlayerPrefsController.h"
#include "tessery/other/Utilities.h"

namespace tessery {

// Without the setting, the URL equals the placeholder that RateUs checks for, so no page is
// opened.
RateUsController::RateUsController() : ratingURL(engine::Settings::GetOr("rating_url", kUnfilledRatingUrl)) {}

void RateUsController::Initialize() {
    if (!playerPrefsController->WasRatedBefore() && !wasAskedToRateUsThisSession_)
        ShouldRateUsAfterPlayingABit.Invoke();
}

engine::Task<void> RateUsController::AskToRateUsAsync(float delayInSec) {
    if (delayInSec > 0) co_await engine::Delay(delayInSec);
    const int rate = co_await rateUsDialog->ShowDialogAsync();
    wasAskedToRateUsThisSession_ = true;
    if (rate != 0)
        co_await RateUs(rate);
    else
        Cancel();
}

engine::Task<void> RateUsController::RateUs(int rate) {
    // With the threshold at 4, a rating of 3 opens the feedback form and 4 goes to the store.
    if (rate < kStoreRating)
        co_await feedBackForm->ShowDialogAsync();
    else if (ratingURL == kUnfilledRatingUrl)
        Utilities::PrintWarning("no store page to rate on: the setting rating_url is not filled in");
    else if (!engine::UrlOpener::Open(ratingURL))
        Utilities::Print("the store page could not be opened here: " + ratingURL);
    // Reached from each branch, so a rating counts even when the store page could not be opened.
    userRate = rate;
    playerPrefsController->SetWasRatedBefore(true);
}

// userRate stays -1 until RateUs has run, so a dismissal stores false unless this object already
// took a rating.
void RateUsController::Cancel() { playerPrefsController->SetWasRatedBefore(userRate != -1); }

void RateUsController::RemapReferences(const engine::CloneMap& map) {
    rateUsDialog = map.Map(rateUsDialog);
    feedBackForm = map.Map(feedBackForm);
}

}  // namespace tessery
