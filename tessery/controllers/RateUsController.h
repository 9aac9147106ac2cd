// Asks for a star rating once a run: satisfied users (4 stars and up) go to the store page, the
// others get the feedback form. "WasRatedBefore" remembers a rating across runs.
#pragma once

#include <string>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"

namespace tessery {

class DialogController;
class PlayerPrefsController;

class RateUsController : public engine::ComponentBase<RateUsController> {
public:
    static constexpr const char* kUnfilledRatingUrl = "To Be Filled From BuildProcessor";
    static constexpr int kStoreRating = 4;

    engine::Ref<PlayerPrefsController> playerPrefsController;
    // Button 0 dismisses; any other button's index is the rating it gives.
    engine::Ref<DialogController> rateUsDialog;
    engine::Ref<DialogController> feedBackForm;
    // Build setting "rating_url".
    std::string ratingURL;

    bool WasAskedToRateUsThisSession = false;
    int userRate = -1;
    // Ask for a rating after the user next finishes a drawing.
    engine::UIEvent<> ShouldRateUsAfterPlayingABit;

    RateUsController();

    void Initialize();
    engine::Task<void> AskToRateUsAsync(float delayInSec);
    engine::Task<void> RateUs(int rate);
    void Cancel();

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace tessery
