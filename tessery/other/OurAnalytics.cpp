/*
 * Turns an event name and its properties into JSON, enciphers the text and posts it. LogAnalytics
 * has BuildEventJson wrap the output of ConvertDictToString, then hands the result to SendData.
 * The two builders must change together: one leaves the nested object unfinished and the other
 * relies on that to close it. Endpoint, key and origin tag are read in the constructor.
 */
#include "tessery/other/OurAnalytics.h"

#include <algorithm>
#include <exception>

#include "engine/net/JsonUtility.h"
#include "engine/net/WebRequest.h"
#include "engine/services/Settings.h"
#include "tessery/other/AnalyticsRequest.h"
#include "tessery/other/QuenvaleAES.h"
#include "tessery/other/UtilitiesGeneral.h"

namespace tessery {

namespace {
// A missing setting is logged once and leaves the field empty, which turns sending off.
std::string Setting(const char* key) { return engine::Settings::Require(key, "event analytics").value_or(""); }
}  // namespace

OurAnalytics::OurAnalytics()
    : link(Setting("analytics_url")),
      analyticsEncryptionKey(Setting("analytics_key")),
      analyticsOriginTag(Setting("analytics_origin")) {}

std::string OurAnalytics::ConvertDictToString(const EventProperties& Properties) {
    std::string text = "{";
    for (const auto& [key, value] : Properties) text += "\"" + key + "\":\"" + value + "\",";
    // Cuts the last value's closing quote and the comma: one entry a=1 gives {"a":"1 and
    // BuildEventJson supplies the end. With no entries the opening brace goes too, leaving an
    // empty text.
    text.erase(text.size() >= 2 ? text.size() - 2 : 0);
    return text;
}

std::string OurAnalytics::BuildEventJson(const std::string& EventName, const EventProperties& Properties) {
    std::string json = engine::JsonUtility::ToJson(AnalyticsRequest{EventName, ConvertDictToString(Properties)});
    std::erase(json, '\'');
    // Dropping every backslash undoes the writer's escaping of the nested object's quotes.
    std::erase(json, '\\');
    const std::string quoted = "custom_params\":\"";
    // Removes the quote that opens the nested text, turning it into an object. The writer's own
    // closing quote then ends the last value and its brace ends the nested object, so the outer
    // object needs the brace added below. This holds only while custom_params is the last field.
    if (const size_t at = json.find(quoted); at != std::string::npos) json.erase(at + quoted.size() - 1, 1);
    json += "}";
    return json;
}

void OurAnalytics::LogAnalytics(const std::string& EventName, const EventProperties& Properties) {
    [[maybe_unused]] auto sending = SendData(BuildEventJson(EventName, Properties));
}

engine::Task<void> OurAnalytics::SendData(std::string finaldata) {
    if (link.empty() || analyticsEncryptionKey.empty() || analyticsOriginTag.empty()) co_return;
    std::optional<std::string> body;
    try {
        // A key that is not 16 bytes long throws here; the event is then dropped with a warning.
        body = QuenvaleAES::AesEncrypt(finaldata, analyticsEncryptionKey);
    } catch (const std::exception& e) {
        UtilitiesGeneral::PrintWarning(std::string("analytics event not sent: ") + e.what());
        co_return;
    }
    if (!body) co_return;
    auto request = engine::WebRequest::Post(link, std::move(*body), "text/plain");
    request->SetRequestHeader("mainorigin", analyticsOriginTag);
    request->timeout = kSendTimeoutSeconds;
    co_await request->SendWebRequest();
    request->Dispose();
}

}  // namespace tessery
