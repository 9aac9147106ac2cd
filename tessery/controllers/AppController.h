// The start-up sequence, run once per launch when the scene's components have started: the terms
// gate, the connectivity probe, the start-up loader, game services, remote configuration and the
// cross-promotion button, the line-art login (online only), the screen flow, the frame rate and
// input delivery, then the gallery. Each step begins when the one before has completed.
//
// A step that fails (other than game services, whose errors are recorded and passed over) shows
// a short message with a Retry button over the loader; Retry runs the sequence again from that
// step. The remote configuration, cross-promotion and login are optional: without one, start-up
// takes the path it takes offline for that step.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Screen.h"
#include "engine/ui/Text.h"
#include "tessery/controllers/DialogController.h"
#include "tessery/controllers/ICrossPromoController.h"
#include "tessery/controllers/ILineArtLogin.h"
#include "tessery/controllers/IRemoteConfiguration.h"
#include "tessery/controllers/IScreenFlow.h"
#include "tessery/controllers/PlayerPrefsController.h"
#include "tessery/controllers/TermsAndConditionController.h"
#include "tessery/ui/LoaderController.h"

namespace tessery {

class AppController : public engine::ComponentBase<AppController> {
public:
    enum class State {
        NotStarted,
        AwaitingAcceptance,
        Probing,
        LoaderUp,
        ServicesStarting,
        ConfigurationLoading,
        LogIn,
        ScreenFlowInitialising,
        FrameRateAndInput,
        Finishing,
        Running,
    };

    // Handed to the game-services platform.
    std::string environment = "production";
    engine::Ref<PlayerPrefsController> playerPrefsController;
    engine::Ref<TermsAndConditionController> termsAndConditionController;
    engine::Ref<LoaderController> loaderController;
    // These three may be none: that step then goes as it goes offline.
    std::shared_ptr<IRemoteConfiguration> remoteConfigController;
    std::shared_ptr<ICrossPromoController> crossPromoController;
    std::shared_ptr<ILineArtLogin> drawingGeneratorController;
    std::shared_ptr<IScreenFlow> hUDController;
    // Shown when a step fails; any of its buttons retries. Its text says what went wrong.
    engine::Ref<DialogController> startUpFailedDialog;
    engine::Ref<engine::Text> startUpFailedText;

    // The probe's answer, taken once.
    bool isConnectedToInternet = false;

    State state() const { return state_; }
    // The step that failed last and waits for Retry, or NotStarted.
    State failedStep() const { return failedStep_; }

    void Start() override;

    // Initialises the game-services platform with `environment`; never fails: an error is
    // recorded as non-fatal and passed over.
    engine::Task<void> InitializeGameServicesAsync();

    // The display's refresh rate truncated to whole frames per second (59.94 Hz gives 59); none
    // for a rate below one frame per second.
    static std::optional<int> TargetFrameRateFor(engine::RefreshRate rate);

private:
    engine::Task<void> RunSequenceAsync();
    engine::Task<void> RunStepAsync(State step);
    engine::Task<void> AwaitAcceptanceAsync();
    engine::Task<void> ProbeConnectivityAsync();
    void ShowLoader();
    engine::Task<void> InitializeRemoteConfigurationAsync();
    engine::Task<void> LogInAsync();
    void ApplyFrameRateAndInput();
    void Finish();
    engine::Task<void> OfferRetryAsync(State step, std::exception_ptr failure);

    State state_ = State::NotStarted;
    State failedStep_ = State::NotStarted;
    engine::Task<void> sequence_;
};

}  // namespace tessery
