/*
 * Turns a stray exception into a log line, then passes it to the installed sink, which a mutex
 * guards.
 */
#include "engine/core/NonFatal.h"

#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::mutex sinkMutex;
NonFatal::Sink sink;
}  // namespace

void NonFatal::SetSink(Sink s) {
    std::lock_guard lock(sinkMutex);
    sink = std::move(s);
}

std::string NonFatal::Describe(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
    return "no error";
}

void NonFatal::Report(std::exception_ptr error) noexcept {
    try {
        Log::Error("unhandled error: " + Describe(error));
        Sink s;
        {
            std::lock_guard lock(sinkMutex);
            s = sink;
        }
        // Called on a copy after the lock is released, so a sink may itself call SetSink or Report
        // without deadlocking.
        if (s) s(error);
    } catch (...) {}
}

}  // namespace engine
