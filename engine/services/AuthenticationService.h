// Anonymous sign-in to the game-services platform. The access token is a secret: it is sent
// only to the platform and never logged.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/async/Task.h"

namespace engine {

class AuthenticationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AuthenticationService {
public:
    static bool IsSignedIn();
    // Throws AuthenticationException when the platform is not initialised or does not answer.
    static Task<void> SignInAnonymouslyAsync();
    static const std::string& PlayerId();
    // Empty when not signed in.
    static const std::string& AccessToken();
    static void SignOut();
};

}  // namespace engine
