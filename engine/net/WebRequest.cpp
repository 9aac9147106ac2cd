#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/async/Scheduler.h"
#include "engine/net/CurlMulti.h"

namespace engine {

const char* ToString(WebRequestResult result) {
    switch (result) {
        case WebRequestResult::InProgress: return "InProgress";
        case WebRequestResult::Success: return "Success";
        case WebRequestResult::ConnectionError: return "ConnectionError";
        case WebRequestResult::ProtocolError: return "ProtocolError";
        case WebRequestResult::DataProcessingError: return "DataProcessingError";
    }
    return "Unknown";
}

WebRequest::WebRequest(std::string method, std::string url) : method_(std::move(method)), url_(std::move(url)) {}

Ref<WebRequest> WebRequest::Get(std::string url) {
    return Ref<WebRequest>(new WebRequest("GET", std::move(url)));
}

Ref<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto request = Ref<WebRequest>(new WebRequest("POST", std::move(url)));
    request->requestBody_ = std::move(body);
    request->SetRequestHeader("Content-Type", std::move(contentType));
    return request;
}

Ref<WebRequest> WebRequest::Head(std::string url) {
    return Ref<WebRequest>(new WebRequest("HEAD", std::move(url)));
}

WebRequest::~WebRequest() { Dispose(); }

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (sent_) throw std::logic_error("request headers are set before sending");
    auto same = [&](const auto& header) {
        return std::equal(header.first.begin(), header.first.end(), name.begin(), name.end(),
                          [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    };
    std::erase_if(headers_, same);
    headers_.emplace_back(std::move(name), std::move(value));
}

size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
    auto& request = *static_cast<WebRequest*>(self);
    const size_t bytes = size * count;
    if (request.body_.size() + bytes > request.maxResponseBytes) {
        request.bodyTooLarge_ = true;
        return 0;  // stops the transfer
    }
    request.body_.append(data, bytes);
    return bytes;
}

Task<void> WebRequest::SendWebRequest() {
    if (sent_) throw std::logic_error("a web request is sent once");
    sent_ = true;
    Start();
    // Waiting through the scheduler lets an engine reset drop the waiter and, with it, whoever
    // awaits the send. A request that goes away while waited for ends the wait.
    if (!isDone()) {
        // A named awaiter: GCC 12 mishandles a lambda temporary inside the co_await expression.
        WaitUntil finished([self = weak_from_this()] {
            auto request = self.lock();
            return !request || request->isDone();
        });
        co_await finished;
    }
}

void WebRequest::Start() {
    CURL* easy = curl_easy_init();
    if (!easy) {
        Complete(WebRequestResult::ConnectionError, "libcurl easy handle could not be created");
        return;
    }
    easy_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxResponseBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    if (timeout > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout) * 1000L);
    if (connectTimeout > 0) curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout) * 1000L);
    if (lowSpeedSeconds > 0 && lowSpeedBytesPerSecond > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, lowSpeedBytesPerSecond);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(lowSpeedSeconds));
    }
    if (method_ == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (method_ == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, requestBody_.data());
    }
    curl_slist* list = nullptr;
    // curl would otherwise send "Expect: 100-continue" for larger bodies and wait for the answer.
    list = curl_slist_append(list, "Expect:");
    for (const auto& [name, value] : headers_) list = curl_slist_append(list, (name + ": " + value).c_str());
    headerList_ = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    try {
        CurlMulti::Instance().Add(shared_from_this());
    } catch (const std::exception& e) {
        Complete(WebRequestResult::ConnectionError, e.what());
    }
}

void WebRequest::Finish(int curlCode, const char* curlMessage) {
    auto* easy = static_cast<CURL*>(easy_);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &responseCode_);
    const auto code = static_cast<CURLcode>(curlCode);
    if (bodyTooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
        body_.clear();
        body_.shrink_to_fit();
        Complete(WebRequestResult::DataProcessingError,
                 "response body larger than " + std::to_string(maxResponseBytes) + " bytes");
    } else if (code != CURLE_OK) {
        Complete(WebRequestResult::ConnectionError, curlMessage);
    } else if (responseCode_ >= 400) {
        Complete(WebRequestResult::ProtocolError, "HTTP " + std::to_string(responseCode_));
    } else if (downloadHandler) {
        try {
            downloadHandler->OnDownloadComplete(body_);
            Complete(WebRequestResult::Success, {});
        } catch (const std::exception& e) {
            Complete(WebRequestResult::DataProcessingError, e.what());
        }
    } else {
        Complete(WebRequestResult::Success, {});
    }
}

void WebRequest::Complete(WebRequestResult result, std::string why) {
    result_ = result;
    error_ = std::move(why);
}

void WebRequest::Dispose() {
    if (easy_) {
        CurlMulti::Instance().Remove(*this);
        curl_easy_cleanup(static_cast<CURL*>(easy_));
        easy_ = nullptr;
    }
    if (headerList_) {
        curl_slist_free_all(static_cast<curl_slist*>(headerList_));
        headerList_ = nullptr;
    }
    if (downloadHandler) downloadHandler->Dispose();
    body_.clear();
    body_.shrink_to_fit();
    if (sent_ && result_ == WebRequestResult::InProgress) Complete(WebRequestResult::ConnectionError, "request aborted");
}

}  // namespace engine
