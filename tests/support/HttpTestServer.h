// An httplib server (or SSLServer) on 127.0.0.1 and a free port, serving on its own thread for
// the life of the object: test doubles for outside services. Handlers are added before Start.
#pragma once

#include <httplib.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

namespace tessery::testing {

template <class ServerType = httplib::Server>
class BasicHttpTestServer {
public:
    ServerType server;

    template <class... Args>
    explicit BasicHttpTestServer(Args&&... args) : server(std::forward<Args>(args)...) {}
    ~BasicHttpTestServer() { Stop(); }

    // Binds and starts serving; returns the origin, e.g. "http://127.0.0.1:40123".
    std::string Start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("no free port on 127.0.0.1");
        // One request a connection, so that stopping never waits for an idle keep-alive.
        server.set_keep_alive_max_count(1);
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // Stop works only on a running server: wait (bounded) until it runs.
        for (int i = 0; i < 5000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Origin();
    }
    void Stop() {
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string Origin() const {
        constexpr bool secure = !std::is_same_v<ServerType, httplib::Server>;
        return (secure ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
    }
    int port() const { return port_; }

private:
    int port_ = 0;
    std::thread thread_;
};

using HttpTestServer = BasicHttpTestServer<>;

}  // namespace tessery::testing
