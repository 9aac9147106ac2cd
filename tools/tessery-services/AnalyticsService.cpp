/*
 * One POST handler takes an event through a fixed chain: compare the origin, decipher the body,
 * parse it, check its form, then append it. The first step that fails answers and returns, so the
 * store sees only events that passed them all. The handler captures this service, which in turn
 * refers to the config and store, so all three must outlive the server's use of it.
 */
#include "tools/tessery-services/AnalyticsService.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/net/JsonParse.h"
#include "tools/tessery-services/EventCipher.h"
#include "tools/tessery-services/GuardedHttpServer.h"
#include "tools/tessery-services/ServiceSecrets.h"

namespace tessery::services {

namespace {
// An event is {"eventName": text, "custom_params": {name: text, ...}} and nothing else.
bool IsEvent(const nlohmann::json& event) {
    // Exactly two members, both found by name below, rules out extra keys. An empty custom_params
    // passes.
    if (!event.is_object() || event.size() != 2) return false;
    auto name = event.find("eventName");
    auto params = event.find("custom_params");
    if (name == event.end() || !name->is_string() || params == event.end() || !params->is_object()) return false;
    return std::all_of(params->begin(), params->end(), [](const auto& value) { return value.is_string(); });
}

void Answer(httplib::Response& response, int status, const char* message) {
    response.status = status;
    response.set_content(nlohmann::json{{"status", status}, {"message", message}}.dump(), "application/json");
}
}  // namespace

void AnalyticsService::Register(GuardedHttpServer& server) {
    server.PostBounded(
        "/api/v1/analytics/valdrune/event",
        [this](const httplib::Request& request, const std::string& body, httplib::Response& response) {
            const std::string origin = request.get_header_value("mainorigin");
            // Checked before the body is deciphered, so a wrong origin costs no cipher work.
            if (!ServiceSecrets::Equal(origin, config_.analyticsOrigin)) return Answer(response, 401, "unknown origin");
            const auto plain = EventCipher::Decrypt(body, config_.analyticsKey);
            if (!plain) {
                engine::Log::Warning("analytics: an event that does not decipher was refused");
                return Answer(response, 400, "the body does not decipher");
            }
            const auto event = engine::JsonParse::Parse(*plain);
            if (!IsEvent(event)) return Answer(response, 400, "the body is not an event");
            // The parameters are written out again from the parsed object, so the sender's spacing
            // is not kept.
            store_.Append({origin, event["eventName"].get<std::string>(), event["custom_params"].dump()});
            Answer(response, 200, "ok");
        });
}

}  // namespace tessery::services
