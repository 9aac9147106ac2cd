// Where errors that nobody else handles go: unobserved task failures and caught errors that the
// system records. The crash reporter installs itself as the sink; without one they are logged.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace engine {

class NonFatal {
public:
    using Sink = std::function<void(std::exception_ptr)>;
    static void SetSink(Sink sink);
    // Logs the error and hands it to the sink. Never throws.
    static void Report(std::exception_ptr error) noexcept;
    static std::string Describe(std::exception_ptr error);
};

}  // namespace engine
