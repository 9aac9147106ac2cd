/*
 * Owns the HTTP server and the services behind it, and runs them through one life cycle:
 * construct, Bind, then Listen or Start, then Stop. Routes are registered during construction,
 * before the port is known.
 */
#include "tools/tessery-services/ServicesServer.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

#include "tools/tessery-services/AnalyticsService.h"
#include "tools/tessery-services/CrossOriginPolicy.h"
#include "tools/tessery-services/EventStore.h"
#include "tools/tessery-services/GameServicesPlatform.h"
#include "tools/tessery-services/GuardedHttpServer.h"
#include "tools/tessery-services/LineArtService.h"

namespace tessery::services {

// Members are built in the order of their declaration: the services take config_ and events_, so
// those must stay declared ahead of them. The address lambda reads port_ only when called, after
// Bind has set it.
ServicesServer::ServicesServer(ServicesConfig config)
    : config_(std::move(config)),
      server_(std::make_unique<GuardedHttpServer>()),
      events_(std::make_unique<EventStore>(config_.dataDir / "analytics.sqlite")),
      lineArt_(std::make_unique<LineArtService>(config_, [this] { return Address(); })),
      analytics_(std::make_unique<AnalyticsService>(config_, *events_)),
      gameServices_(std::make_unique<GameServicesPlatform>(config_)) {
    server_->Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("Tessery local services\n", "text/plain");
    });
    lineArt_->Register(*server_);
    analytics_->Register(*server_);
    gameServices_->Register(*server_);
    CrossOriginPolicy(config_.pageOrigin).Register(*server_);
}

// The handlers use the services, so serving has to end before the members are destroyed.
ServicesServer::~ServicesServer() { Stop(); }

int ServicesServer::Bind(int port) {
    const char* host = "127.0.0.1";
    if (port == 0)
        port_ = server_->bind_to_any_port(host);
    else
        port_ = server_->bind_to_port(host, port) ? port : -1;
    // Both branches report failure as -1.
    if (port_ <= 0) throw std::runtime_error("could not listen on 127.0.0.1:" + std::to_string(port));
    return port_;
}

std::string ServicesServer::Address() const { return "http://127.0.0.1:" + std::to_string(port_); }

void ServicesServer::Listen() { server_->Serve(); }

void ServicesServer::Start() {
    thread_ = std::thread([this] { Listen(); });
    // Stop works only on a running server: wait (bounded) until it runs.
    for (int i = 0; i < 5000 && !server_->IsServing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void ServicesServer::Stop() {
    // Halting comes first, since the join waits for Listen to return. When Listen ran on the
    // caller's own thread there is nothing to join.
    server_->Halt();
    if (thread_.joinable()) thread_.join();
}

}  // namespace tessery::services
