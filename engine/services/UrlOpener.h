// Opening an address (a web page, a store page, a folder as file://) with the system. The platform
// installs how when a display exists; without one, nothing opens and Open says so.
#pragma once

#include <functional>
#include <string>

namespace engine {

class UrlOpener {
public:
    using Handler = std::function<bool(const std::string&)>;

    // False when nothing could open it (no display, or the system refused).
    static bool Open(const std::string& url) { return handler_ && handler_(url); }
    // None: addresses are not opened.
    static void SetHandler(Handler handler) { handler_ = std::move(handler); }

private:
    static inline Handler handler_;
};

}  // namespace engine
