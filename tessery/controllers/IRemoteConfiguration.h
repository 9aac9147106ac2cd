// What start-up needs of the remote configuration: its start-up step and, when that answered
// true, the promoted app's link and picture.
#pragma once

#include <string>

#include "engine/async/Task.h"
#include "engine/core/Object.h"

namespace engine {
class Texture2D;
}

namespace tessery {

class IRemoteConfiguration {
public:
    virtual ~IRemoteConfiguration() = default;
    // True when cached or fresh remote values are in force.
    virtual engine::Task<bool> InititlizeAsync(bool isConnectedToInternet) = 0;
    // Empty when the configuration names no promoted app.
    virtual std::string CrossPromoAppUrl() const = 0;
    // None when no picture was obtained. The configuration keeps it.
    virtual engine::Ref<engine::Texture2D> CrossPromoTexture() const = 0;
};

}  // namespace tessery
