// Network members of Utilities: the start-up connectivity probe, the reachability test and the
// texture download used by the line-art generator.
#pragma once

#include <cstddef>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Object.h"

namespace engine {
class Texture2D;
}

namespace tessery {

class UtilitiesNetwork {
public:
    static constexpr int kProbeTimeoutSeconds = 5;

    // HEAD of the setting "connectivity_probe_url" with a 5 s time-out: true for a completed
    // exchange with status 200; false otherwise, also when the request raises an error or the
    // setting is missing.
    // Called by start-up's connectivity probe.
    static engine::Task<bool> IsConnectedToInternetAsync();
    // Whether the platform reports any network reachability; no request is made.
    static bool IsConnectedToInternet();

    // GET of a PNG or JPEG picture at `url`: the texture (the caller owns it) on success, none
    // on any other outcome. `timeoutSeconds` (0: none) bounds the whole exchange and a body over
    // `maxBytes` (0: the engine's cap) fails it. The request is disposed in every case.
    // Called by the line-art generator and remote configuration.
    static engine::Task<engine::Ref<engine::Texture2D>> GetTextureAsync(std::string url, int timeoutSeconds = 0,
                                                                        size_t maxBytes = 0);
};

}  // namespace tessery
