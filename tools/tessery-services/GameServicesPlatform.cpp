/*
 * Two POST handlers share one token registry: the sign-in handler issues a token, and the config
 * handler accepts only tokens that registry holds valid. A client must therefore sign in before it
 * fetches. Both bodies must name an environment, though sign-in only checks that it is there. The
 * handlers capture this object, so it and the config it refers to must outlive the server's use of
 * them.
 */
#include "tools/tessery-services/GameServicesPlatform.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/net/JsonParse.h"
#include "tools/tessery-services/GuardedHttpServer.h"
#include "tools/tessery-services/ServiceSecrets.h"

namespace tessery::services {

namespace {
// A missing file, a file that is not an object and an unknown environment all give an empty
// object, so the client gets empty configs with a normal answer instead of an error.
nlohmann::json EnvironmentConfigs(const std::filesystem::path& file, const std::string& environment) {
    if (!std::filesystem::exists(file)) return nlohmann::json::object();
    auto all = engine::JsonParse::ParseFile(file);
    if (!all.is_object()) {
        engine::Log::Warning("game services: " + file.string() + " is not a JSON object");
        return nlohmann::json::object();
    }
    auto it = all.find(environment);
    if (it == all.end() || !it->is_object()) return nlohmann::json::object();
    // `all` is local and about to go, so the section is moved out rather than copied.
    return std::move(*it);
}

// Gives an empty string for a body that is not an object or has no text under "environment".
// Callers refuse that with 400, as they do an environment sent empty.
std::string Environment(const std::string& text) {
    auto body = engine::JsonParse::Parse(text);
    if (body.is_object() && body.contains("environment") && body["environment"].is_string())
        return body["environment"].get<std::string>();
    return {};
}

void Refuse(httplib::Response& response, int status, const char* message) {
    response.status = status;
    response.set_content(nlohmann::json{{"message", message}}.dump(), "application/json");
}
}  // namespace

void GameServicesPlatform::Register(GuardedHttpServer& server) {
    server.PostBounded("/api/v1/game-services/auth/anonymous", [this](const httplib::Request&, const std::string& body,
                                                                      httplib::Response& response) {
        if (Environment(body).empty()) return Refuse(response, 400, "the body needs an environment");
        // The player id is not stored here, and later calls are checked by token alone.
        const nlohmann::json answer{{"playerId", "player-" + ServiceSecrets::Random(12, "0123456789abcdef")},
                                    {"idToken", tokens_.Issue()}};
        response.set_content(answer.dump(), "application/json");
    });

    server.PostBounded("/api/v1/game-services/config", [this](const httplib::Request& request, const std::string& body,
                                                              httplib::Response& response) {
        const std::string authorization = request.get_header_value("Authorization");
        const std::string bearer = "Bearer ";
        // The prefix test comes first, which ensures substr starts within the string. The match is
        // exact, including the capital B and the single space.
        if (!authorization.starts_with(bearer) || !tokens_.IsValid(authorization.substr(bearer.size())))
            return Refuse(response, 401, "sign in first");
        const std::string environment = Environment(body);
        if (environment.empty()) return Refuse(response, 400, "the body needs an environment");
        const nlohmann::json answer{{"configs", EnvironmentConfigs(config_.remoteConfigFile, environment)}};
        response.set_content(answer.dump(), "application/json");
    });
}

}  // namespace tessery::services
