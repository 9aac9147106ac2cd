// The app's own event analytics: each event is a small JSON text, enciphered with QuenvaleAES,
// posted as Base64 plain text to the maker's endpoint with the "mainorigin" header. Fire and
// forget: nothing is queued, stored, retried or read back, and failures are ignored.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"

namespace tessery {

// Property name and value, in the order they were added.
using EventProperties = std::vector<std::pair<std::string, std::string>>;

class OurAnalytics : public engine::ComponentBase<OurAnalytics> {
public:
    // An endpoint that never answers must not hold a request open for the rest of the run.
    static constexpr int kSendTimeoutSeconds = 10;

    OurAnalytics();

    // Build settings "analytics_url", "analytics_key" (secret) and "analytics_origin".
    std::string link;
    std::string analyticsEncryptionKey;
    std::string analyticsOriginTag;

    // Builds the event and starts sending it; returns at once.
    // Called by remote configuration.
    void LogAnalytics(const std::string& EventName, const EventProperties& Properties);
    // "{" then "\"key\":\"value\"," for each entry, without the last two characters.
    static std::string ConvertDictToString(const EventProperties& Properties);
    // The event JSON that LogAnalytics sends.
    static std::string BuildEventJson(const std::string& EventName, const EventProperties& Properties);
    // Enciphers and posts one prepared JSON text; the response is not read.
    engine::Task<void> SendData(std::string finaldata);
};

}  // namespace tessery
