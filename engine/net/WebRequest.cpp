/*
 * Holds the part of a request that does not depend on how bytes are moved. SendWebRequest calls
 * Start, the transfer hands over body pieces through TakeBody, and Conclude picks the result once
 * it ends. Complete stores that result, which is what isDone and therefore the waiting task look
 * at. Dispose can end the sequence at any point.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/async/Scheduler.h"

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

Ref<WebRequest> WebRequest::Get(std::string url) { return Ref<WebRequest>(new WebRequest("GET", std::move(url))); }

Ref<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto request = Ref<WebRequest>(new WebRequest("POST", std::move(url)));
    request->requestBody_ = std::move(body);
    request->SetRequestHeader("Content-Type", std::move(contentType));
    return request;
}

Ref<WebRequest> WebRequest::Head(std::string url) { return Ref<WebRequest>(new WebRequest("HEAD", std::move(url))); }

WebRequest::~WebRequest() { Dispose(); }

// Names are compared without regard to case, as HTTP treats them, so "content-type" replaces the
// "Content-Type" that Post sets. The erase has to come before the move, because the comparison
// reads name by reference.
void WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (sent_) throw std::logic_error("request headers are set before sending");
    auto same = [&](const auto& header) {
        return std::equal(header.first.begin(), header.first.end(), name.begin(), name.end(),
                          [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    };
    std::erase_if(headers_, same);
    headers_.emplace_back(std::move(name), std::move(value));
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

// The order of the tests matters. Refusing a piece of the body also makes the transfer fail, so
// the size flag is tested first or the result would be a ConnectionError. A status such as 404 is
// tested before the handler, which therefore never gets an error page to decode. The result stays
// InProgress while the handler runs.
void WebRequest::Conclude(bool transferFailed, const std::string& why) {
    if (bodyTooLarge_) {
        body_.clear();
        body_.shrink_to_fit();
        Complete(WebRequestResult::DataProcessingError,
                 "response body larger than " + std::to_string(maxResponseBytes) + " bytes");
    } else if (transferFailed) {
        Complete(WebRequestResult::ConnectionError, why);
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

bool WebRequest::TakeBody(const char* data, size_t bytes) {
    // A body of exactly maxResponseBytes fits. With a limit of 10 and 8 bytes held, a piece of 2
    // is taken, while a piece of 3 is refused whole.
    if (body_.size() + bytes > maxResponseBytes) {
        bodyTooLarge_ = true;
        return false;
    }
    body_.append(data, bytes);
    return true;
}

void WebRequest::Complete(WebRequestResult result, std::string why) {
    result_ = result;
    error_ = std::move(why);
}

void WebRequest::Dispose() {
    // The transfer goes first, so that it cannot deliver into a body or handler that is already
    // released.
    ReleaseTransfer();
    if (downloadHandler) downloadHandler->Dispose();
    body_.clear();
    body_.shrink_to_fit();
    // A finished request keeps its result, and one that was never sent stays InProgress.
    if (sent_ && result_ == WebRequestResult::InProgress)
        Complete(WebRequestResult::ConnectionError, "request aborted");
}

}  // namespace engine
