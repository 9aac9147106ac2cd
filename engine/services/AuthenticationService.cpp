/*
 * Signs a player in with one POST to the platform and keeps the resulting id and token in a single
 * process-wide state. GameServices must be initialised first, as it supplies the address,
 * environment and time limit. The state is replaced only after every check has passed, so a failed
 * attempt leaves an earlier sign-in as it was.
 */
#include "engine/services/AuthenticationService.h"

#include "engine/core/Log.h"
#include "engine/net/JsonUtility.h"
#include "engine/net/WebRequest.h"
#include "engine/services/GameServices.h"

namespace engine {

namespace {

struct SignInRequest {
    std::string environment;
    // One visitor serves any access: Self binds to a const or a mutable object.
    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& field) {
        field("environment", self.environment);
    }
};

struct SignInResponse {
    std::string playerId;
    std::string idToken;
    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& field) {
        field("playerId", self.playerId);
        field("idToken", self.idToken);
    }
};

struct State {
    std::string playerId;
    std::string token;
};
State& GetState() {
    static State state;
    return state;
}

}  // namespace

bool AuthenticationService::IsSignedIn() { return !GetState().token.empty(); }
const std::string& AuthenticationService::PlayerId() { return GetState().playerId; }
// A reference into the shared state: its text changes with the next sign-in or SignOut, so copy it
// to keep it.
const std::string& AuthenticationService::AccessToken() { return GetState().token; }
void AuthenticationService::SignOut() { GetState() = State{}; }

Task<void> AuthenticationService::SignInAnonymouslyAsync() {
    if (!GameServices::IsInitialized()) throw AuthenticationException("game services are not initialised");
    auto request =
        WebRequest::Post(GameServices::BaseUrl() + "/api/v1/game-services/auth/anonymous",
                         JsonUtility::ToJson(SignInRequest{GameServices::EnvironmentName()}), "application/json");
    request->timeout = GameServices::kRequestTimeoutSeconds;
    co_await request->SendWebRequest();
    const auto result = request->result();
    // Result, error and body are copied out before Dispose, so nothing below touches the request
    // again.
    const std::string why = request->error();
    const std::string body = request->text();
    request->Dispose();
    if (result != WebRequestResult::Success) throw AuthenticationException("anonymous sign-in failed: " + why);
    SignInResponse response;
    try {
        response = JsonUtility::FromJson<SignInResponse>(body);
    } catch (const JsonException& e) {
        throw AuthenticationException(std::string("anonymous sign-in answer unreadable: ") + e.what());
    }
    // IsSignedIn judges by the token alone, so an answer without one must count as a failure.
    if (response.idToken.empty()) throw AuthenticationException("anonymous sign-in answer has no token");
    GetState() = State{response.playerId, response.idToken};
    Log::Info("Game services: signed in anonymously as player " + response.playerId);
}

}  // namespace engine
