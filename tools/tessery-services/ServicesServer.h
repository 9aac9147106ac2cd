// The three local services on one HTTP server bound to 127.0.0.1, plus "/" for the
// connectivity probe.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "tools/tessery-services/ServicesConfig.h"

namespace tessery::services {

class EventStore;
class GuardedHttpServer;
class LineArtService;
class AnalyticsService;
class GameServicesPlatform;

class ServicesServer {
public:
    explicit ServicesServer(ServicesConfig config);
    ~ServicesServer();
    ServicesServer(const ServicesServer&) = delete;
    ServicesServer& operator=(const ServicesServer&) = delete;

    // Binds 127.0.0.1:`port` (0: any free port) and returns the port; throws when it cannot.
    int Bind(int port);
    // "http://127.0.0.1:<port>" once bound.
    std::string Address() const;
    // Serves until Stop; Listen blocks, Start serves on a thread of its own.
    void Listen();
    void Start();
    void Stop();

    EventStore& events() { return *events_; }
    const ServicesConfig& config() const { return config_; }

private:
    ServicesConfig config_;
    int port_ = 0;
    std::unique_ptr<GuardedHttpServer> server_;
    std::unique_ptr<EventStore> events_;
    std::unique_ptr<LineArtService> lineArt_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<GameServicesPlatform> gameServices_;
    std::thread thread_;
};

}  // namespace tessery::services
