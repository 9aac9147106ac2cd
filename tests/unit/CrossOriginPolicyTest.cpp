// The services answer the web page's origin, and only it, with CORS headers, preflight included.
#include <gtest/gtest.h>
#include <httplib.h>

#include "tests/support/LocalServices.h"
#include "tests/support/NetworkTest.h"

namespace tessery::testing {
namespace {

constexpr const char* kPage = "http://127.0.0.1:8080";

// The services with the settings LocalServices makes, allowing `pageOrigin`.
struct ServicesForPage {
    // Needs `local` built first, because its constructor makes the settings that FromSettings
    // reads back here. Its own server is stopped, and a second one takes its place with only the
    // page origin changed. Bind(0) lets the system pick a free port and returns it, so it has to
    // run before a client can be made.
    ServicesForPage(const std::filesystem::path& dir, std::string pageOrigin) : local(dir) {
        local.Stop();
        auto config = services::ServicesConfig::FromSettings(local.dataDir());
        config.pageOrigin = std::move(pageOrigin);
        server = std::make_unique<services::ServicesServer>(std::move(config));
        port = server->Bind(0);
        server->Start();
    }
    LocalServices local;
    std::unique_ptr<services::ServicesServer> server;
    int port = 0;
};

class CrossOriginPolicyTest : public NetworkTest {};

// Only the headers are compared, not the status, so a refused login counts as well as a served
// page. The list tries the same host on another port, since a port is part of an origin, and the
// literal "null" that browsers send for opaque origins.
TEST_F(CrossOriginPolicyTest, OnlyThePagesOriginIsAllowed) {
    ServicesForPage services(dataDir(), kPage);
    httplib::Client client("127.0.0.1", services.port);
    struct Case {
        const char* method;
        const char* path;
        const char* origin;  // nullptr: no Origin header
        bool allowed;
    };
    const Case cases[] = {
        {"GET", "/", kPage, true},
        {"POST", "/api/v1/auth/login", kPage, true},  // a refusal the page must be able to read
        {"GET", "/", "http://127.0.0.1:8081", false},
        {"GET", "/", "http://evil.example", false},
        {"GET", "/", "null", false},
        {"GET", "/", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path + " from " + (c.origin ? c.origin : "no origin"));
        httplib::Headers headers;
        if (c.origin) headers.emplace("Origin", c.origin);
        const auto answer = std::string(c.method) == "GET" ? client.Get(c.path, headers)
                                                           : client.Post(c.path, headers, "{}", "application/json");
        ASSERT_TRUE(answer);
        // get_header_value gives an empty string for an absent header, so "" stands for no
        // permission.
        EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), c.allowed ? kPage : "");
        // Vary is expected even when no Origin was sent, so a cache cannot hand one origin's
        // answer to another.
        EXPECT_EQ(answer->get_header_value("Vary"), "Origin");
    }
}

TEST_F(CrossOriginPolicyTest, ThePagesPreflightIsAnsweredAndOthersAreNot) {
    ServicesForPage services(dataDir(), kPage);
    httplib::Client client("127.0.0.1", services.port);
    // Kept without an Origin and copied for each request: Headers is a multimap, so a second
    // emplace on the same copy would send both origins.
    const httplib::Headers asked{{"Access-Control-Request-Method", "POST"},
                                 {"Access-Control-Request-Headers", "content-type, x-user-auth"}};

    auto headers = asked;
    headers.emplace("Origin", kPage);
    const auto page = client.Options("/api/v1/images/line-art", headers);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 204);
    EXPECT_EQ(page->get_header_value("Access-Control-Allow-Origin"), kPage);
    EXPECT_NE(page->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
    // The requested header list must come back exactly as it was asked for.
    EXPECT_EQ(page->get_header_value("Access-Control-Allow-Headers"), "content-type, x-user-auth");

    headers = asked;
    headers.emplace("Origin", "http://evil.example");
    const auto other = client.Options("/api/v1/images/line-art", headers);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));
    EXPECT_FALSE(other->has_header("Access-Control-Allow-Methods"));
    EXPECT_FALSE(other->has_header("Access-Control-Allow-Headers"));
}

// An empty page origin must switch the permission off altogether, even for the address that the
// other tests allow. The preflight may get any status but 204, and the plain GET sends the same
// headers.
TEST_F(CrossOriginPolicyTest, WithoutAPageNoOriginIsAllowed) {
    ServicesForPage services(dataDir(), "");
    httplib::Client client("127.0.0.1", services.port);
    const httplib::Headers headers{{"Origin", kPage}, {"Access-Control-Request-Method", "POST"}};
    const auto preflight = client.Options("/api/v1/auth/login", headers);
    ASSERT_TRUE(preflight);
    EXPECT_NE(preflight->status, 204);
    EXPECT_FALSE(preflight->has_header("Access-Control-Allow-Origin"));
    const auto get = client.Get("/", headers);
    ASSERT_TRUE(get);
    EXPECT_FALSE(get->has_header("Access-Control-Allow-Origin"));
}

}  // namespace
}  // namespace tessery::testing
