// The HTTP server of the local services, guarded against clients that would hold it up. It runs
// its own accept loop: one client address holds at most kConnectionsPerClient connections at
// once, a connection serves one request, whose headers must have arrived kHeaderTime after it
// opened and whose body kBodyTime after that, however slowly they drip; every request body,
// however it is sent (chunked too), is cut off at kMaxBodyBytes.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tessery::services {

class GuardedHttpServer : public httplib::Server {
public:
    static constexpr size_t kMaxBodyBytes = size_t{1} << 20;
    static constexpr int kConnectionsPerClient = 8;
    static constexpr std::chrono::milliseconds kHeaderTime{10'000};
    static constexpr std::chrono::milliseconds kBodyTime{20'000};
    static constexpr size_t kWorkers = 64;

    using BodyHandler = std::function<void(const httplib::Request&, const std::string& body, httplib::Response&)>;

    explicit GuardedHttpServer(std::chrono::milliseconds headerTime = kHeaderTime);
    ~GuardedHttpServer() override;

    // A POST route whose body arrives whole and at most kMaxBodyBytes long; a longer one is
    // answered 413 without reading on.
    void PostBounded(const std::string& pattern, BodyHandler handler);

    // Accepts on the bound socket (bind_to_port, bind_to_any_port) and serves until Halt.
    void Serve();
    void Halt();
    bool IsServing() const { return serving_; }

private:
    void ServeConnection(int sock, const std::string& client);
    void CloseListener();

    std::chrono::milliseconds headerTime_;
    std::atomic<bool> serving_{false};
    std::atomic<bool> halting_{false};
    std::mutex mutex_;
    std::map<std::string, int> perClient_;
};

}  // namespace tessery::services
