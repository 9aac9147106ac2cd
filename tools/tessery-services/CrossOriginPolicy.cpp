/*
 * Routing answers each OPTIONS request with an empty 204, and a hook that runs after routing adds
 * the headers to it and to ordinary answers. With no page origin configured, neither is installed.
 * The origin must match the configured text exactly.
 */
#include "tools/tessery-services/CrossOriginPolicy.h"

#include "tools/tessery-services/GuardedHttpServer.h"

namespace tessery::services {

void CrossOriginPolicy::Register(GuardedHttpServer& server) const {
    if (pageOrigin_.empty()) return;
    server.Options(".*", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    // A copy: the server may outlive this policy.
    server.set_post_routing_handler([policy = *this](const httplib::Request& request, httplib::Response& response) {
        policy.Apply(request, response);
    });
}

void CrossOriginPolicy::Apply(const httplib::Request& request, httplib::Response& response) const {
    // Caches must not hand one origin's answer to another.
    response.set_header("Vary", "Origin");
    if (request.get_header_value("Origin") != pageOrigin_) return;
    response.set_header("Access-Control-Allow-Origin", pageOrigin_);
    if (request.method != "OPTIONS") return;
    response.set_header("Access-Control-Allow-Methods", "GET, HEAD, POST, OPTIONS");
    const std::string asked = request.get_header_value("Access-Control-Request-Headers");
    // Echoes the headers the browser asked for, so new request headers need no change here.
    if (!asked.empty()) response.set_header("Access-Control-Allow-Headers", asked);
    // In seconds: a preflight answer may be reused for ten minutes.
    response.set_header("Access-Control-Max-Age", "600");
}

}  // namespace tessery::services
