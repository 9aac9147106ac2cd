// Texture downloads: a GET whose body is decoded (PNG or JPEG) into a new Texture2D before the
// send completes. A body that is no picture fails the request with DataProcessingError.
//   auto request = DownloadHandlerTexture::GetTexture(url);
//   co_await request->SendWebRequest();
//   auto texture = DownloadHandlerTexture::GetContent(*request);  // none unless Success
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/net/DownloadHandler.h"

namespace engine {

class Texture2D;
class WebRequest;

class DownloadHandlerTexture : public DownloadHandler {
public:
    static Ref<WebRequest> GetTexture(std::string url);
    // The downloaded texture; none when the request did not succeed or was not a texture
    // download. The caller owns it and destroys it; disposing the request does not.
    static Ref<Texture2D> GetContent(const WebRequest& request);

    void OnDownloadComplete(const std::string& body) override;
    void Dispose() override { texture_.reset(); }

private:
    Ref<Texture2D> texture_;
};

}  // namespace engine
