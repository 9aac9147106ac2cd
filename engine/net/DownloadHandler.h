// What a WebRequest does with the body of a successful exchange before its send completes.
#pragma once

#include <string>

namespace engine {

class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;
    // Throws when the body is not what the handler expects.
    virtual void OnDownloadComplete(const std::string& body) = 0;
    // Releases what the handler made (the request was disposed).
    virtual void Dispose() {}
};

}  // namespace engine
