// Asks for a star rating once a run: satisfied users (4 stars and up) go to the store page, the
// others get the feedback form. "WasRatedBefore" remembers a rating across runs.
#pragma once

#include <string>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "tessery/controllers/IRateUsController.h"

namespace tessery {

class DialogController;
class PlayerPrefsController;

class RateUsController : public engine::ComponentBase<RateUsController>, public IRateUsController {
public:
    static constexpr const char* kUnfilledRatingUrl = "To Be Filled From BuildProcessor";
    static constexpr int kStoreRating = 4;

    engine::Ref<PlayerPrefsController> playerPrefsController;
    // Button 0 dismisses; any other button's index is the rating it gives.
    engine::Ref<DialogController> rateUsDialog;
    engine::Ref<DialogController> feedBackForm;
    // Build setting "rating_url".
    std::string ratingURL;

    int userRate = -1;

    RateUsController();

    // Raises ShouldRateUsAfterPlayingABit (ask after the user next finishes a drawing) unless the
    // user has rated before or was asked in this run.
    void Initialize() override;
    // The rating dialog has been shown in this run.
    bool WasAskedToRateUsThisSession() const override { return wasAskedToRateUsThisSession_; }
    engine::Task<void> AskToRateUsAsync(float delayInSec) override;
    engine::Task<void> RateUs(int rate);
    void Cancel();

    void RemapReferences(const engine::CloneMap& map) override;

private:
    bool wasAskedToRateUsThisSession_ = false;
};

}  // namespace tessery
