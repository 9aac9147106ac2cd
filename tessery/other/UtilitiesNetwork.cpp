/*
 * Sends a HEAD probe or a texture GET as a coroutine that sets its limits, awaits the exchange,
 * reads the outcome and then disposes the request. An unsuccessful probe comes back as false and a
 * failed download as no texture. A warning is logged for a download without a texture and for a
 * probe that threw.
 */
#include "tessery/other/UtilitiesNetwork.h"

#include <exception>

#include "engine/graphics/Texture2D.h"
#include "engine/net/DownloadHandlerTexture.h"
#include "engine/net/NetworkReachability.h"
#include "engine/net/WebRequest.h"
#include "engine/services/Settings.h"
#include "tessery/other/UtilitiesGeneral.h"

namespace tessery {

namespace {
engine::Task<bool> Probe(std::string url) {
    auto request = engine::WebRequest::Head(std::move(url));
    request->timeout = UtilitiesNetwork::kProbeTimeoutSeconds;
    co_await request->SendWebRequest();
    // Both tests are needed: an exchange can complete with another status, such as 204, and that
    // counts as not connected.
    const bool connected = request->result() == engine::WebRequestResult::Success && request->responseCode() == 200;
    request->Dispose();
    co_return connected;
}
}  // namespace

engine::Task<bool> UtilitiesNetwork::IsConnectedToInternetAsync() {
    auto url = engine::Settings::Require("connectivity_probe_url", "the connectivity probe");
    if (!url) co_return false;
    try {
        // Awaiting inside the try brings an exception from Probe into the handler below, which
        // turns it into false.
        co_return co_await Probe(std::move(*url));
    } catch (const std::exception& e) {
        UtilitiesGeneral::PrintWarning(std::string("connectivity probe failed: ") + e.what());
        co_return false;
    }
}

bool UtilitiesNetwork::IsConnectedToInternet() { return engine::NetworkReachability::IsReachable(); }

engine::Task<engine::Ref<engine::Texture2D>> UtilitiesNetwork::GetTextureAsync(std::string url, int timeoutSeconds,
                                                                               size_t maxBytes) {
    auto request = engine::DownloadHandlerTexture::GetTexture(std::move(url));
    request->timeout = timeoutSeconds;
    if (maxBytes > 0) request->maxResponseBytes = maxBytes;
    co_await request->SendWebRequest();
    auto texture = engine::DownloadHandlerTexture::GetContent(*request);
    // The warning reads the result and error text from the request, so it has to come before
    // Dispose.
    if (!texture)
        UtilitiesGeneral::PrintWarning(std::string("texture download failed (") + engine::ToString(request->result()) +
                                       ": " + request->error() + ")");
    request->Dispose();
    co_return texture;
}

}  // namespace tessery
