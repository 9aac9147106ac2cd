/*
 * Hands http and https links to one replaceable opener, and logs the link when there is none or it
 * returns false.
 */
#include "engine/services/Application.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
Application::UrlOpener& Opener() {
    static Application::UrlOpener opener;
    return opener;
}
}  // namespace

void Application::OpenURL(const std::string& url) {
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        Log::Warning("not opening a link that is not http or https");
        return;
    }
    // Calling an empty std::function throws, hence the test first.
    if (Opener() && Opener()(url)) return;
    Log::Info("link to open: " + url);
}

Application::UrlOpener Application::SetUrlOpener(UrlOpener opener) {
    auto previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

}  // namespace engine
