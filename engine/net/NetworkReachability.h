// Whether the machine has any network beyond loopback, from its interfaces alone: no request.
#pragma once

namespace engine {

class NetworkReachability {
public:
    // True when some interface other than loopback is up and running with an IP address.
    static bool IsReachable();
};

}  // namespace engine
