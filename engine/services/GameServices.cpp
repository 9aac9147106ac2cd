/*
 * Holds the environment name and base address that sign-in and remote configuration read for their
 * requests. InitializeAsync sends nothing: it checks the options and the setting, then stores
 * them.
 */
#include "engine/services/GameServices.h"

#include <stdexcept>

#include "engine/core/GlobalState.h"
#include "engine/core/Log.h"
#include "engine/services/AuthenticationService.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/services/Settings.h"

namespace engine {

namespace {
struct State {
    bool initialized = false;
    std::string environment;
    std::string baseUrl;
};
State& GetState() {
    static State state;
    return state;
}
}  // namespace

Task<void> GameServices::InitializeAsync(InitializationOptions options) {
    // Both checks come before any state changes, so a failed call leaves an earlier initialisation
    // in force.
    if (options.environmentName.empty()) throw std::invalid_argument("game services need an environment name");
    auto url = Settings::Require("game_services_url", "the game-services platform");
    if (!url) throw std::runtime_error("game services are off: game_services_url is not set");
    while (!url->empty() && url->back() == '/') url->pop_back();
    auto& state = GetState();
    state.environment = std::move(options.environmentName);
    // Callers append paths that begin with "/", so the trailing slashes, even several, have been
    // removed by now.
    state.baseUrl = std::move(*url);
    state.initialized = true;
    Log::Info("Game services: initialised for environment " + state.environment);
    // Nothing here waits; this statement is what makes the function a coroutine.
    co_return;
}

bool GameServices::IsInitialized() { return GetState().initialized; }
const std::string& GameServices::EnvironmentName() { return GetState().environment; }
const std::string& GameServices::BaseUrl() { return GetState().baseUrl; }

// Sign-in and fetched values belong to the platform being forgotten, so they go with it.
void GameServices::Reset() {
    GetState() = State{};
    AuthenticationService::SignOut();
    RemoteConfigService::Reset();
}

namespace {
// A clean start: not initialised, not signed in.
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register(ResetStage::State, [] { GameServices::Reset(); });
}  // namespace

}  // namespace engine
