// The game-services platform: POST /api/v1/game-services/auth/anonymous answers a player id and
// a token; POST /api/v1/game-services/config (with "Authorization: Bearer <token>") answers
// {"configs": {...}}, the environment's section of the remote configuration file, read afresh
// on each fetch so that edits apply at once.
#pragma once

#include "tools/tessery-services/ServicesConfig.h"
#include "tools/tessery-services/TokenRegistry.h"

namespace tessery::services {

class GuardedHttpServer;

class GameServicesPlatform {
public:
    explicit GameServicesPlatform(const ServicesConfig& config) : config_(config) {}
    void Register(GuardedHttpServer& server);

private:
    const ServicesConfig& config_;
    TokenRegistry tokens_;
};

}  // namespace tessery::services
