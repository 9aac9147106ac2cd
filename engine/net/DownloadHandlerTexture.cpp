/*
 * Hooks picture decoding into a web request. GetTexture attaches a handler to a GET,
 * OnDownloadComplete decodes the body into a texture the handler keeps, and GetContent fetches it
 * from there once the request has succeeded.
 */
#include "engine/net/DownloadHandlerTexture.h"

#include <span>
#include <stdexcept>

#include "engine/graphics/Texture2D.h"
#include "engine/net/WebRequest.h"

namespace engine {

Ref<WebRequest> DownloadHandlerTexture::GetTexture(std::string url) {
    auto request = WebRequest::Get(std::move(url));
    request->downloadHandler = std::make_shared<DownloadHandlerTexture>();
    return request;
}

Ref<Texture2D> DownloadHandlerTexture::GetContent(const WebRequest& request) {
    if (request.result() != WebRequestResult::Success) return nullptr;
    // Null for a request with another kind of handler or with none.
    auto* handler = dynamic_cast<DownloadHandlerTexture*>(request.downloadHandler.get());
    return handler ? handler->texture_ : nullptr;
}

void DownloadHandlerTexture::OnDownloadComplete(const std::string& body) {
    // A small texture that the picture resizes, as every loaded image starts.
    auto texture = Texture2D::Create(2, 2);
    const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
    if (!texture->LoadImage(std::span<const uint8_t>(bytes, body.size()))) {
        // A failed body leaves nothing for GetContent, as texture_ is set only after decoding.
        Destroy(texture);
        throw std::runtime_error("the downloaded body is not a PNG or JPEG picture");
    }
    texture_ = std::move(texture);
}

}  // namespace engine
