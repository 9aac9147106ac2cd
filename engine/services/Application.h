// Opening a link with the system (browser or store app). The platform installs the opener that
// reaches the system; until then, and when it fails, the link is only logged. Tests install
// their own to see what was opened.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Application {
public:
    using UrlOpener = std::function<bool(const std::string& url)>;

    // Only http and https links are handed on; anything else is refused with a log line.
    static void OpenURL(const std::string& url);
    // None restores the default (log only). Returns the opener it replaces.
    static UrlOpener SetUrlOpener(UrlOpener opener);
};

}  // namespace engine
