// The local services against hostile clients: bodies nested deep or sent without end, and clients
// that open many connections and drip their headers.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Settings.h"
#include "tests/support/LocalServices.h"
#include "tests/support/NetworkTest.h"
#include "tools/tessery-services/GuardedHttpServer.h"

namespace tessery::testing {
namespace {

using services::GuardedHttpServer;

class ServicesUnderAttackTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        services_ = std::make_unique<LocalServices>(dataDir());
    }
    void TearDown() override {
        services_.reset();
        NetworkTest::TearDown();
    }
    httplib::Client Client() const {
        httplib::Client client(services_->Origin());
        client.set_read_timeout(std::chrono::seconds(10));
        return client;
    }
    bool StillServes() const { return Client().Get("/") && Client().Get("/")->status == 200; }

    std::unique_ptr<LocalServices> services_;
};

// Nested brackets once overflowed the stack while the body was parsed and copied, before the
// credentials were looked at.
TEST_F(ServicesUnderAttackTest, DeeplyNestedBodiesAreRefusedOnEveryEndpoint) {
    const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
    const std::string auth = *engine::Settings::Get("line_art_auth");
    const std::vector<std::pair<std::string, httplib::Headers>> posts = {
        {"/api/v1/auth/login", {}},
        {"/api/v1/auth/login", {{"x-user-auth", auth}}},
        {"/api/v1/images/line-art", {{"x-user-auth", auth}}},
        {"/api/v1/game-services/auth/anonymous", {}},
        {"/api/v1/game-services/config", {}},
    };
    for (const auto& [path, headers] : posts) {
        auto client = Client();
        const auto answer = client.Post(path, headers, deep, "application/json");
        ASSERT_TRUE(answer) << path;
        EXPECT_GE(answer->status, 400) << path;
        EXPECT_TRUE(StillServes()) << path;
    }
}

// A chunked body carries no length to refuse up front: it is cut off at the cap all the same.
TEST_F(ServicesUnderAttackTest, ChunkedBodiesAreCappedLikeOthers) {
    auto client = Client();
    size_t sent = 0;
    const std::string chunk(64 * 1024, 'x');
    const auto answer = client.Post(
        "/api/v1/auth/login",
        [&](size_t, httplib::DataSink& sink) {
            // Far beyond the cap; the server must stop reading long before the end.
            if (sent >= (size_t{64} << 20)) {
                sink.done();
                return true;
            }
            sent += chunk.size();
            return sink.write(chunk.data(), chunk.size());
        },
        "application/json");
    if (answer) {
        EXPECT_EQ(answer->status, 413);
    }
    EXPECT_LT(sent, size_t{64} << 20) << "the server read the whole body";
    EXPECT_TRUE(StillServes());
}

// A raw connection from `from` (any 127.x.y.z address is this machine) to `port`.
int Connect(const char* from, int port) {
    const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    ::bind(sock, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    if (::connect(sock, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        ::close(sock);
        return -1;
    }
    return sock;
}

// Whether the server ended the connection within `wait` (a read sees the end or an error).
bool EndedWithin(int sock, std::chrono::milliseconds wait) {
    timeval timeout{static_cast<time_t>(wait.count() / 1000), static_cast<suseconds_t>(wait.count() % 1000 * 1000)};
    ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char byte;
    for (;;) {
        const ssize_t n = ::recv(sock, &byte, 1, 0);
        if (n > 0) continue;  // an answer, then the end
        return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
}

TEST(GuardedHttpServerTest, SlowClientsNeitherStarveOthersNorHoldOnForEver) {
    GuardedHttpServer server(std::chrono::milliseconds(500));
    server.Get("/",
               [](const httplib::Request&, httplib::Response& response) { response.set_content("ok", "text/plain"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.Serve(); });

    // A slow client opens many connections and sends one header line, then nothing.
    std::vector<int> slow;
    for (int i = 0; i < 3 * GuardedHttpServer::kConnectionsPerClient; ++i) {
        const int sock = Connect("127.0.0.2", port);
        if (sock < 0) continue;
        const std::string line = "GET / HTTP/1.1\r\n";
        ::send(sock, line.data(), line.size(), MSG_NOSIGNAL);
        slow.push_back(sock);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    // Another client is served at once.
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(std::chrono::seconds(2));
    const auto start = std::chrono::steady_clock::now();
    const auto answer = client.Get("/");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "ok");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));

    // Every slow connection ends: those over the client's share at once, the rest at the deadline.
    for (const int sock : slow) {
        EXPECT_TRUE(EndedWithin(sock, std::chrono::seconds(3)));
        ::close(sock);
    }
    server.Halt();
    serving.join();
}

}  // namespace
}  // namespace tessery::testing
