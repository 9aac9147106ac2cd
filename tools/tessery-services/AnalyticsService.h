// The event analytics endpoint: POST /api/v1/analytics/valdrune/event with the "mainorigin"
// header and a Base64 AES text body. A wrong origin gets 401, a body that does not decipher or
// is not an event 400; each event is appended to the event store.
#pragma once

#include "tools/tessery-services/EventStore.h"
#include "tools/tessery-services/ServicesConfig.h"

namespace tessery::services {

class GuardedHttpServer;

class AnalyticsService {
public:
    AnalyticsService(const ServicesConfig& config, EventStore& store) : config_(config), store_(store) {}
    void Register(GuardedHttpServer& server);

private:
    const ServicesConfig& config_;
    EventStore& store_;
};

}  // namespace tessery::services
