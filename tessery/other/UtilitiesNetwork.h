// Network members of Utilities: the start-up connectivity probe, the reachability test and the
// texture download used by the line-art generator.
#pragma once

#include <string>

#include "engine/async/Task.h"

namespace tessery {

class UtilitiesNetwork {
public:
    static constexpr int kProbeTimeoutSeconds = 5;

    // HEAD of the setting "connectivity_probe_url" with a 5 s time-out: true for a completed
    // exchange with status 200; false otherwise, also when the request raises an error or the
    // setting is missing.
    static engine::Task<bool> IsConnectedToInternetAsync();
    // Whether the platform reports any network reachability; no request is made.
    static bool IsConnectedToInternet();
};

}  // namespace tessery
