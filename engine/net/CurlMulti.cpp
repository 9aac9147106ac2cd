/*
 * Runs libcurl transfers from the frame loop without blocking it. Add hands a request's easy
 * handle to libcurl and notes it in transfers_; Poll advances the transfers, gathers the ended
 * ones and calls their Finish; Remove withdraws one early. An entry in transfers_ stands for a
 * handle attached to the multi handle, so the two must change together.
 */
#include "engine/net/CurlMulti.h"

#include <curl/curl.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/async/FrameHooks.h"
#include "engine/net/WebRequest.h"

namespace engine {

// Never destroyed: requests still alive during static destruction (tasks dropped by the
// scheduler's own destruction) remove themselves from it.
CurlMulti& CurlMulti::Instance() {
    static CurlMulti* instance = new CurlMulti;
    return *instance;
}

CurlMulti::CurlMulti() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("libcurl multi handle could not be created");
    hookId_ = FrameHooks::Add(FrameStage::Poll, [this] { Poll(); });
}

void CurlMulti::Add(const std::shared_ptr<WebRequest>& request) {
    const CURLMcode code = curl_multi_add_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request->easy_));
    if (code != CURLM_OK) throw std::runtime_error(std::string("libcurl: ") + curl_multi_strerror(code));
    // Held weakly, so a listed transfer does not keep its request alive.
    transfers_[request->easy_] = request;
}

void CurlMulti::Remove(WebRequest& request) {
    // No entry means the handle was never added or Poll has already detached it, so a Remove made
    // from within Finish does nothing.
    if (transfers_.erase(request.easy_) == 0) return;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request.easy_));
}

void CurlMulti::Poll() {
    if (transfers_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);

    // Completing a request resumes its awaiter, which may start or dispose requests: collect first.
    struct Finished {
        std::shared_ptr<WebRequest> request;
        CURLcode code;
    };
    std::vector<Finished> finished;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto it = transfers_.find(message->easy_handle);
        if (it == transfers_.end()) continue;
        // The result is copied before the handle is removed, since that call invalidates the
        // message. The shared pointer keeps the request alive until its Finish.
        if (auto request = it->second.lock()) finished.push_back({std::move(request), message->data.result});
        transfers_.erase(it);
        curl_multi_remove_handle(multi, message->easy_handle);
    }
    for (auto& [request, code] : finished) request->Finish(code, curl_easy_strerror(code));
}

}  // namespace engine
