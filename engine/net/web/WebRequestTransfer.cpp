// WebRequest's transfer in a page: the browser's fetch. Its callbacks arrive between frames on the
// main thread; the send's wait sees the result at its next test.
#include <emscripten/fetch.h>

#include <cstring>
#include <vector>

#include "engine/net/WebRequest.h"

namespace engine {

namespace {
// The request behind a fetch, or none once the request has let go of it.
WebRequest* RequestOf(emscripten_fetch_t* fetch) { return static_cast<WebRequest*>(fetch->userData); }
}  // namespace

size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
    const size_t bytes = size * count;
    return static_cast<WebRequest*>(self)->TakeBody(data, bytes) ? bytes : 0;
}

void WebRequest::Start() {
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strncpy(attributes.requestMethod, method_.c_str(), sizeof(attributes.requestMethod) - 1);
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = timeout > 0 ? static_cast<unsigned>(timeout) * 1000u : 0u;
    std::vector<const char*> headers;
    for (const auto& [name, value] : headers_) {
        headers.push_back(name.c_str());
        headers.push_back(value.c_str());
    }
    headers.push_back(nullptr);
    attributes.requestHeaders = headers.data();
    if (method_ == "POST") {
        attributes.requestData = requestBody_.data();
        attributes.requestDataSize = requestBody_.size();
    }
    attributes.userData = this;
    // An answer of 400 or more arrives as an error with its status; no status means no exchange.
    auto ended = [](emscripten_fetch_t* fetch) {
        WebRequest* request = RequestOf(fetch);
        if (!request) return;
        request->responseCode_ = fetch->status;
        if (fetch->status != 0 && request->method_ != "HEAD")
            OnBody(const_cast<char*>(fetch->data), 1, static_cast<size_t>(fetch->numBytes), request);
        request->Conclude(fetch->status == 0, fetch->statusText[0] ? fetch->statusText : "the request failed");
    };
    attributes.onsuccess = ended;
    attributes.onerror = ended;
    easy_ = emscripten_fetch(&attributes, url_.c_str());
    if (!easy_) Complete(WebRequestResult::ConnectionError, "the browser refused the request");
}

void WebRequest::ReleaseTransfer() {
    if (!easy_) return;
    auto* fetch = static_cast<emscripten_fetch_t*>(easy_);
    fetch->userData = nullptr;
    emscripten_fetch_close(fetch);
    easy_ = nullptr;
}

}  // namespace engine
