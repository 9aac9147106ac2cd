/*
 * Runs start-up as a fixed list of steps, one at a time, with state_ naming the step under way.
 * RunSequenceAsync awaits RunStepAsync for each entry of kSteps and moves on only when it
 * completes. An exception that leaves a step goes to OfferRetryAsync, which reports it and waits
 * on the dialog before the same step runs again. Steps that handle their own errors, or take an
 * offline path, simply complete.
 */
#include "tessery/controllers/AppController.h"

#include <cmath>
#include <exception>

#include "engine/async/Scheduler.h"
#include "engine/input/TouchInput.h"
#include "engine/services/CrashReporter.h"
#include "engine/services/GameServices.h"
#include "tessery/other/UtilitiesGeneral.h"
#include "tessery/other/UtilitiesNetwork.h"
#include "tessery/other/UtilitiesTexture.h"

namespace tessery {

using State = AppController::State;

namespace {

// The steps in the order they run; Running follows the last.
constexpr State kSteps[] = {
    State::AwaitingAcceptance,
    State::Probing,
    State::LoaderUp,
    State::ServicesStarting,
    State::ConfigurationLoading,
    State::LogIn,
    State::ScreenFlowInitialising,
    State::FrameRateAndInput,
    State::Finishing,
};

// What the person reads when a step fails: what did not happen, and what to do.
const char* FailureMessage(State step) {
    // Steps without wording of their own share the default message.
    switch (step) {
        case State::ConfigurationLoading:
            return "Couldn't load Tessery's settings. Check the connection and try again.";
        case State::LogIn: return "Can't reach the page generator. Check the connection and try again.";
        case State::ScreenFlowInitialising: return "Couldn't open your drawings. Try again.";
        default: return "Tessery couldn't finish starting. Try again.";
    }
}

}  // namespace

// The task is kept in a member because the sequence goes on long after Start returns.
void AppController::Start() { sequence_ = RunSequenceAsync(); }

engine::Task<void> AppController::RunSequenceAsync() {
    // The index advances only after a step succeeds, so a retry repeats the failed step and not
    // those before it.
    for (size_t i = 0; i < std::size(kSteps);) {
        std::exception_ptr failure;
        try {
            state_ = kSteps[i];
            co_await RunStepAsync(kSteps[i]);
            ++i;
            continue;
        } catch (...) {
            // C++ does not allow co_await inside a catch block, so the exception is carried out
            // and the dialog is awaited below.
            failure = std::current_exception();
        }
        // Returning from here means retry. With no dialog the failure is thrown again, which ends
        // the sequence with state_ still at the failed step.
        co_await OfferRetryAsync(kSteps[i], failure);
    }
    state_ = State::Running;
}

engine::Task<void> AppController::RunStepAsync(State step) {
    switch (step) {
        case State::AwaitingAcceptance: co_await AwaitAcceptanceAsync(); break;
        case State::Probing: co_await ProbeConnectivityAsync(); break;
        case State::LoaderUp: ShowLoader(); break;
        case State::ServicesStarting: co_await InitializeGameServicesAsync(); break;
        case State::ConfigurationLoading: co_await InitializeRemoteConfigurationAsync(); break;
        case State::LogIn: co_await LogInAsync(); break;
        case State::ScreenFlowInitialising: hUDController->Initialize(); break;
        case State::FrameRateAndInput: ApplyFrameRateAndInput(); break;
        case State::Finishing: Finish(); break;
        case State::NotStarted:
        case State::Running: break;
    }
}

engine::Task<void> AppController::AwaitAcceptanceAsync() {
    if (playerPrefsController->HasAcceptedAgreement()) co_return;
    termsAndConditionController->ShowTermsAndConditionsPanel();
    // The condition is checked again while waiting, so it holds its own reference to the
    // preferences instead of reaching through this controller.
    auto prefs = playerPrefsController;
    const auto accepted = [prefs] { return prefs->HasAcceptedAgreement(); };
    co_await engine::WaitUntil(accepted);
}

engine::Task<void> AppController::ProbeConnectivityAsync() {
    isConnectedToInternet = co_await UtilitiesNetwork::IsConnectedToInternetAsync();
    UtilitiesGeneral::Print(isConnectedToInternet ? "online" : "offline: starting without the online services");
}

void AppController::ShowLoader() {
    loaderController->Initialize();
    loaderController->Show(false, false, false, true, true, true, false, true);
}

engine::Task<void> AppController::InitializeGameServicesAsync() {
    try {
        engine::InitializationOptions options;
        options.SetEnvironmentName(environment);
        co_await engine::GameServices::InitializeAsync(options);
    } catch (const std::exception& error) {
        // An error caught here is only recorded, so the step counts as completed and no Retry is
        // offered.
        UtilitiesGeneral::PrintWarning(std::string("game services did not start: ") + error.what());
        engine::CrashReporter::DefaultInstance().LogException(error);
    }
}

engine::Task<void> AppController::InitializeRemoteConfigurationAsync() {
    // GCC 12 miscompiles a co_await inside a condition: it stands on its own.
    bool remoteValues = false;
    // Without a controller remoteValues stays false, and the cross-promotion gets the same empty
    // start as when no remote values came. An exception from the call is not caught here, so it
    // does lead to Retry.
    if (remoteConfigController) remoteValues = co_await remoteConfigController->InititlizeAsync(isConnectedToInternet);
    if (!crossPromoController) co_return;
    if (!remoteValues) {
        crossPromoController->Initialize({}, nullptr);
        co_return;
    }
    auto picture = remoteConfigController->CrossPromoTexture();
    // A missing picture still passes the address on, with a null sprite.
    crossPromoController->Initialize(remoteConfigController->CrossPromoAppUrl(),
                                     picture ? UtilitiesTexture::CreateSprite(picture) : nullptr);
}

engine::Task<void> AppController::LogInAsync() {
    // The generator logs in again when it is opened, so the answer is not needed here.
    if (isConnectedToInternet && drawingGeneratorController)
        static_cast<void>(co_await drawingGeneratorController->LogInAsync());
}

std::optional<int> AppController::TargetFrameRateFor(engine::RefreshRate rate) {
    const double perSecond = std::trunc(rate.value());
    // A rate of 0.5 truncates to 0 and gives none, so the caller leaves the target frame rate as
    // it is.
    if (perSecond < 1) return std::nullopt;
    return static_cast<int>(perSecond);
}

void AppController::ApplyFrameRateAndInput() {
    if (auto fps = TargetFrameRateFor(engine::Screen::refreshRate())) engine::Screen::SetTargetFrameRate(*fps);
    // Every pointer event reaches the painting's handlers, so a drag pans by each move it makes.
    engine::TouchInput::Main().SetRedundantEventsMerging(false);
}

void AppController::Finish() {
    loaderController->Hide();
    hUDController->ShowHUD();
}

engine::Task<void> AppController::OfferRetryAsync(State step, std::exception_ptr failure) {
    UtilitiesGeneral::PrintWarning("start-up stopped: " + engine::NonFatal::Describe(failure));
    // Recorded before the dialog is looked for, so a failure that is thrown on is in the reports
    // too.
    engine::CrashReporter::DefaultInstance().LogException(failure);
    if (!startUpFailedDialog) std::rethrow_exception(failure);
    // The failed step and its message are set before the dialog opens; the step is cleared once
    // the dialog closes, just before the retry.
    failedStep_ = step;
    if (startUpFailedText) startUpFailedText->text = FailureMessage(step);
    co_await startUpFailedDialog->ShowDialogAsync();
    failedStep_ = State::NotStarted;
}

}  // namespace tessery
