/*
 * Accepts HTTP connections in its own loop and serves them from a pool of worker threads. Serve
 * polls the listener, counts the connection against its client's address and queues the socket; a
 * worker then runs ServeConnection, which wraps the socket in a DeadlineStream and hands it to
 * httplib for a single request. The pre-routing handler reaches that stream through a thread-local
 * pointer to move its deadline from headers to body. The listener must be bound before Serve is
 * called, and the accept loop and the workers share perClient_ under mutex_.
 */
#include "tools/tessery-services/GuardedHttpServer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tessery::services {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWriteTimeoutMs = 5000;

void Describe(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = "?";
    port = 0;
    if (address.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
        port = ntohs(in.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& in = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &in.sin6_addr, text, sizeof text);
        port = ntohs(in.sin6_port);
    }
    ip = text;
}

// A connection whose reads end at a deadline: the headers' until they are in, then the body's.
class DeadlineStream : public httplib::Stream {
public:
    DeadlineStream(int sock, Clock::time_point headersDue) : sock_(sock), due_(headersDue) {}

    // The headers are in: what is left to read is the body.
    void HeadersIn() { due_ = Clock::now() + GuardedHttpServer::kBodyTime; }

    // Waits only for what is left until the fixed deadline, so arriving bytes do not extend it:
    // with 10 s for the headers, a byte at 9 s leaves 1 s for the next.
    bool is_readable() const override { return Wait(POLLIN, Remaining()); }
    bool is_writable() const override { return Wait(POLLOUT, kWriteTimeoutMs); }
    ssize_t read(char* ptr, size_t size) override {
        if (!is_readable()) return -1;
        for (;;) {
            const ssize_t n = ::recv(sock_, ptr, size, 0);
            if (n < 0 && errno == EINTR) continue;
            return n;
        }
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        for (;;) {
            // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE
            // could end the process.
            const ssize_t n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            return n;
        }
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(::getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(::getsockname, ip, port); }
    socket_t socket() const override { return sock_; }

private:
    int Remaining() const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due_ - Clock::now()).count();
        // Clamped at 0 because poll takes a negative timeout as "wait forever", which would undo
        // the deadline once it has passed.
        return left > 0 ? static_cast<int>(left) : 0;
    }
    bool Wait(short events, int timeoutMs) const {
        for (;;) {
            pollfd p{sock_, events, 0};
            const int ready = ::poll(&p, 1, timeoutMs);
            if (ready < 0 && errno == EINTR) continue;
            // A hangup or socket error also counts as ready; the recv or send that follows then
            // reports it.
            return ready > 0;
        }
    }
    template <class Lookup>
    void Address(Lookup lookup, std::string& ip, int& port) const {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (lookup(sock_, reinterpret_cast<sockaddr*>(&address), &length) != 0) address.ss_family = AF_UNSPEC;
        Describe(address, ip, port);
    }

    int sock_;
    Clock::time_point due_;
};

// Set while this worker is inside ServeConnection, null otherwise. The pre-routing handler
// receives only the request and response, so this is its way to the stream.
thread_local DeadlineStream* servedNow = nullptr;

}  // namespace

GuardedHttpServer::GuardedHttpServer(std::chrono::milliseconds headerTime) : headerTime_(headerTime) {
    set_payload_max_length(kMaxBodyBytes);
    // httplib calls this after parsing the headers and before reading the body; Unhandled lets
    // routing go on as usual.
    set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        if (servedNow) servedNow->HeadersIn();
        return HandlerResponse::Unhandled;
    });
}

GuardedHttpServer::~GuardedHttpServer() {
    Halt();
    if (!serving_) CloseListener();
}

void GuardedHttpServer::PostBounded(const std::string& pattern, BodyHandler handler) {
    Post(pattern, [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response,
                                                 const httplib::ContentReader& read) {
        std::string body;
        // A declared length over the cap is refused before anything is read.
        const std::string declared = request.get_header_value("Content-Length");
        // strtoull saturates on overflow, so an absurdly long number is still over the cap. Text
        // that is no number gives 0 and leaves the decision to the count kept while reading.
        bool tooLong = !declared.empty() && std::strtoull(declared.c_str(), nullptr, 10) > kMaxBodyBytes;
        const bool whole = !tooLong && read([&](const char* data, size_t length) {
            // Checked before appending, so the body never grows past the cap: 1,048,000 bytes held
            // plus 600 more exceeds 1,048,576 and stops the read. A read that fails for another
            // reason leaves tooLong false and is answered 400.
            tooLong = body.size() + length > kMaxBodyBytes;
            if (!tooLong) body.append(data, length);
            return !tooLong;
        });
        if (!whole) {
            response.status = tooLong ? 413 : 400;
            return;
        }
        handler(request, body, response);
    });
}

void GuardedHttpServer::Serve() {
    halting_ = false;
    serving_ = true;
    {
        // Every connection holds a worker while it lasts: enough of them that the per-client cap,
        // not the pool, is what a busy client meets.
        httplib::ThreadPool workers(kWorkers);
        while (!halting_) {
            pollfd p{svr_sock_, POLLIN, 0};
            // The 100 ms timeout lets the loop look at halting_ again even when nobody connects.
            if (::poll(&p, 1, 100) <= 0) continue;
            sockaddr_storage address{};
            socklen_t length = sizeof address;
            const int sock = ::accept4(svr_sock_, reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC);
            if (sock < 0) continue;
            std::string client;
            int port = 0;
            Describe(address, client, port);
            {
                std::lock_guard lock(mutex_);
                // The lookup adds a zero entry for a new client, which the increment below raises
                // to 1; a refused client already has a count of 8, so no zero entry is left
                // behind.
                if (perClient_[client] >= kConnectionsPerClient) {
                    ::close(sock);
                    continue;
                }
                // Counted before queueing, so connections still waiting for a worker use up the
                // client's share too. ServeConnection gives it back.
                ++perClient_[client];
            }
            workers.enqueue([this, sock, client] { ServeConnection(sock, client); });
        }
        // Joins the workers, whose jobs use this object, before Serve reports that it has stopped.
        workers.shutdown();
    }
    CloseListener();
    serving_ = false;
}

void GuardedHttpServer::CloseListener() {
    // Closed at once, so that a stopped server refuses connections instead of queueing them.
    const int listener = svr_sock_.exchange(INVALID_SOCKET);
    // The exchange hands the descriptor to one caller only, so a second call finds nothing to
    // close.
    if (listener == INVALID_SOCKET) return;
    ::shutdown(listener, SHUT_RDWR);
    ::close(listener);
}

// Only raises the flag and does not wait: Serve leaves its loop at the next check and then lets
// the workers finish.
void GuardedHttpServer::Halt() { halting_ = true; }

void GuardedHttpServer::ServeConnection(int sock, const std::string& client) {
    DeadlineStream stream(sock, Clock::now() + headerTime_);
    servedNow = &stream;
    bool closed = false;
    // The true asks httplib to close after this response, so keep-alive cannot hold the worker for
    // further requests.
    process_request(stream, true, closed, nullptr);
    // The worker thread is reused, and the pointer would otherwise outlive the stream on this
    // stack.
    servedNow = nullptr;
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    std::lock_guard lock(mutex_);
    // Dropping the entry at zero keeps the map to clients with connections open or queued.
    if (--perClient_[client] == 0) perClient_.erase(client);
}

}  // namespace tessery::services
