// WebRequest's transfer over libcurl's multi interface (CurlMulti drives it from the frame loop).
#include <curl/curl.h>

#include <exception>

#include "engine/net/CurlMulti.h"
#include "engine/net/WebRequest.h"

namespace engine {

// libcurl takes a return value other than the byte count as an error and ends the transfer;
// TakeBody has by then set the flag that Conclude reads.
size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
    const size_t bytes = size * count;
    return static_cast<WebRequest*>(self)->TakeBody(data, bytes) ? bytes : 0;  // 0 stops the transfer
}

// Failures to set up end in Complete rather than an exception, so SendWebRequest finds the request
// done and skips its wait.
void WebRequest::Start() {
    CURL* easy = curl_easy_init();
    if (!easy) {
        Complete(WebRequestResult::ConnectionError, "libcurl easy handle could not be created");
        return;
    }
    // Stored before anything else can fail, so ReleaseTransfer frees the handle even when Add
    // throws.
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
    // Lets libcurl refuse a body by its declared length; TakeBody still counts what arrives, since
    // a server need not declare one.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxResponseBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // Seconds become milliseconds, 15 giving 15000. At 0 the option is left unset, which in
    // libcurl means no limit.
    if (timeout > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout) * 1000L);
    if (connectTimeout > 0)
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout) * 1000L);
    if (lowSpeedSeconds > 0 && lowSpeedBytesPerSecond > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, lowSpeedBytesPerSecond);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(lowSpeedSeconds));
    }
    // GET needs no branch, being libcurl's default.
    if (method_ == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (method_ == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // Without a size libcurl would measure the body with strlen and cut it at a zero byte. It
        // does not copy the data either, so requestBody_ must stay unchanged until the transfer
        // ends.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, requestBody_.data());
    }
    curl_slist* list = nullptr;
    // curl would otherwise send "Expect: 100-continue" for larger bodies and wait for the answer.
    list = curl_slist_append(list, "Expect:");
    for (const auto& [name, value] : headers_) list = curl_slist_append(list, (name + ": " + value).c_str());
    // The handle refers to this list without copying it, so it is kept until ReleaseTransfer. The
    // strings were copied on append, which is why temporaries suffice above.
    headerList_ = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    try {
        CurlMulti::Instance().Add(shared_from_this());
    } catch (const std::exception& e) {
        Complete(WebRequestResult::ConnectionError, e.what());
    }
}

// The status is read before Conclude, which chooses by it. A 404 arrives with CURLE_OK and becomes
// a ProtocolError through its status, while an exceeded file size is flagged here to be reported
// as a body too large.
void WebRequest::Finish(int curlCode, const char* curlMessage) {
    curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_RESPONSE_CODE, &responseCode_);
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_FILESIZE_EXCEEDED) bodyTooLarge_ = true;
    Conclude(code != CURLE_OK, curlMessage);
}

void WebRequest::ReleaseTransfer() {
    if (easy_) {
        // A handle must leave the multi handle before its cleanup, and the header list is freed
        // only after the handle that uses it. The null pointers turn a second call into a no-op.
        CurlMulti::Instance().Remove(*this);
        curl_easy_cleanup(static_cast<CURL*>(easy_));
        easy_ = nullptr;
    }
    if (headerList_) {
        curl_slist_free_all(static_cast<curl_slist*>(headerList_));
        headerList_ = nullptr;
    }
}

}  // namespace engine
