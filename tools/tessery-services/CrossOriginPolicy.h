// Lets the web page, and only it, call the services from a browser: requests whose Origin is the
// page's get Access-Control-Allow-Origin, and its preflight (OPTIONS) is answered. Other origins
// get no CORS headers, so their browsers keep the answers from them.
#pragma once

#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace tessery::services {

class GuardedHttpServer;

class CrossOriginPolicy {
public:
    // `pageOrigin` is "scheme://host:port" of the page; empty allows no page at all.
    explicit CrossOriginPolicy(std::string pageOrigin) : pageOrigin_(std::move(pageOrigin)) {}

    void Register(GuardedHttpServer& server) const;

private:
    void Apply(const httplib::Request& request, httplib::Response& response) const;

    std::string pageOrigin_;
};

}  // namespace tessery::services
