// The one libcurl multi handle. WebRequests add their transfers here; a frame-loop hook at the
// Poll stage drives every transfer a step and completes the requests that finished, on the main
// thread, after the multi handle is done with them.
#pragma once

#include <map>
#include <memory>

namespace engine {

class WebRequest;

class CurlMulti {
public:
    static CurlMulti& Instance();

    void Add(const std::shared_ptr<WebRequest>& request);
    // Takes the request's transfer out without completing it.
    void Remove(WebRequest& request);
    // One step of every transfer; completes the finished ones.
    void Poll();

    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

private:
    CurlMulti();

    void* multi_ = nullptr;                                 // CURLM*
    std::map<void*, std::weak_ptr<WebRequest>> transfers_;  // by CURL*
    int hookId_ = 0;
};

}  // namespace engine
