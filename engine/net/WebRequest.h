// One HTTP request over libcurl (the browser's fetch in a page), driven by the frame loop and awaited as a task.
//   auto request = WebRequest::Post(url, body, "application/json");
//   request->SetRequestHeader("x-name", "value");
//   co_await request->SendWebRequest();
//   if (request->result() == WebRequestResult::Success) Use(request->text());
//   request->Dispose();
// Only http and https are followed, TLS certificates are verified and nothing is retried. Every
// request gives up on a server that does not connect within 10 s, or that sends less than 100
// bytes a second for 20 s (one that accepts and never answers, or drips); `timeout` bounds the
// whole exchange when set. A network failure never throws: it is the result kind.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/net/DownloadHandler.h"

namespace engine {

class CurlMulti;

enum class WebRequestResult {
    InProgress,           // not sent or not finished
    Success,              // the exchange completed with a status below 400
    ConnectionError,      // no exchange: refused, dropped, timed out, aborted, unsupported scheme
    ProtocolError,        // the server answered with a status of 400 or more
    DataProcessingError,  // the body could not be taken: too large, or not the expected data
};

const char* ToString(WebRequestResult result);

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    // A body larger than this fails with DataProcessingError instead of filling memory.
    static constexpr size_t kDefaultMaxResponseBytes = size_t{64} << 20;

    static Ref<WebRequest> Get(std::string url);
    static Ref<WebRequest> Post(std::string url, std::string body, std::string contentType);
    static Ref<WebRequest> Head(std::string url);

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }

    // Before sending. A later value for the same name replaces the earlier one.
    void SetRequestHeader(std::string name, std::string value);
    // Seconds for the whole exchange; 0 means no limit.
    int timeout = 0;
    // Seconds to connect; 0 means libcurl's own limit.
    int connectTimeout = 10;
    // The transfer fails when it moves fewer than lowSpeedBytesPerSecond for lowSpeedSeconds.
    long lowSpeedBytesPerSecond = 100;
    int lowSpeedSeconds = 20;
    size_t maxResponseBytes = kDefaultMaxResponseBytes;

    // Starts the transfer at once; the task completes in the frame that sees it finish (or be
    // disposed). Call once. The waiting task holds no reference to the request.
    Task<void> SendWebRequest();

    bool isDone() const { return result_ != WebRequestResult::InProgress; }
    WebRequestResult result() const { return result_; }
    // 0 when no response arrived.
    long responseCode() const { return responseCode_; }
    // The body as received (empty for HEAD); valid until Dispose.
    const std::string& text() const { return body_; }
    // Why the request failed, for logs; empty on success. Never holds header values.
    const std::string& error() const { return error_; }

    // Takes the body of a successful exchange before the send completes (a texture decoder).
    // An exception from it turns the result into DataProcessingError.
    Ref<DownloadHandler> downloadHandler;

    // Aborts a transfer still running (its send completes as a connection error) and frees the
    // body. Safe to call more than once.
    void Dispose();

private:
    friend class CurlMulti;
    WebRequest(std::string method, std::string url);
    // The transfer's own part (libcurl on the desktop, the browser's fetch in a page).
    void Start();
    void ReleaseTransfer();
    // Called by CurlMulti when the transfer ends; `curlCode` is a CURLcode.
    void Finish(int curlCode, const char* curlMessage);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);

    // Appends a piece of the body; false (and the request marked too large) past maxResponseBytes.
    bool TakeBody(const char* data, size_t bytes);
    // The result of an ended transfer from what arrived: `why` says why when it failed.
    void Conclude(bool transferFailed, const std::string& why);
    void Complete(WebRequestResult result, std::string why);

    std::string method_;
    std::string url_;
    std::string requestBody_;
    std::vector<std::pair<std::string, std::string>> headers_;
    void* easy_ = nullptr;        // CURL*, or the page's emscripten_fetch_t*
    void* headerList_ = nullptr;  // curl_slist*
    bool sent_ = false;
    bool bodyTooLarge_ = false;
    WebRequestResult result_ = WebRequestResult::InProgress;
    long responseCode_ = 0;
    std::string body_;
    std::string error_;
};

}  // namespace engine
