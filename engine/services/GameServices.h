// The game-services platform: initialised once with an environment name before sign-in
// (AuthenticationService) and remote configuration (RemoteConfigService) are used. Its address
// is the setting "game_services_url".
#pragma once

#include <optional>
#include <string>

#include "engine/async/Task.h"

namespace engine {

struct InitializationOptions {
    std::string environmentName = "production";
    InitializationOptions& SetEnvironmentName(std::string name) {
        environmentName = std::move(name);
        return *this;
    }
};

class GameServices {
public:
    // Time limit of every request to the platform (sign-in, fetch), in seconds.
    static constexpr int kRequestTimeoutSeconds = 10;

    // Throws when the environment name is empty or the platform's address is not set.
    static Task<void> InitializeAsync(InitializationOptions options);
    static bool IsInitialized();
    static const std::string& EnvironmentName();
    // The platform's base URL without a trailing slash; empty before initialisation.
    static const std::string& BaseUrl();

    // Forgets initialisation, sign-in and fetched values (tests).
    static void Reset();
};

}  // namespace engine
