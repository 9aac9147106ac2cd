#include "engine/services/CrashReporter.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <typeinfo>

#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/NonFatal.h"
#include "engine/storage/PersistentData.h"

namespace engine {

namespace {

std::atomic<CrashLogLevel> logLevel{CrashLogLevel::Info};

// What a signal handler needs, prepared beforehand: it may only call async-signal-safe functions.
char signalReportPath[4096];
std::atomic<bool> fatalWritten{false};
std::terminate_handler previousTerminate = nullptr;

void AppendSignalSafe(char* buf, size_t cap, const char* text) {
    size_t len = std::strlen(buf);
    for (size_t i = 0; text[i] && len + 1 < cap; ++i) buf[len++] = text[i];
    buf[len] = 0;
}

void OnFatalSignal(int sig) {
    if (!fatalWritten.exchange(true) && signalReportPath[0]) {
        const int fd = ::open(signalReportPath, O_WRONLY | O_APPEND | O_CREAT, 0600);
        if (fd >= 0) {
            char line[256] = "{\"kind\":\"fatal\",\"type\":\"signal\",\"message\":\"";
            AppendSignalSafe(line, sizeof line, sig == SIGSEGV   ? "SIGSEGV"
                                                : sig == SIGBUS  ? "SIGBUS"
                                                : sig == SIGFPE  ? "SIGFPE"
                                                : sig == SIGILL  ? "SIGILL"
                                                : sig == SIGABRT ? "SIGABRT"
                                                                 : "signal");
            AppendSignalSafe(line, sizeof line, "\"}\n");
            ssize_t ignored = ::write(fd, line, std::strlen(line));
            (void)ignored;
            ::close(fd);
        }
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void OnTerminate() {
    std::string description = "terminate called without an active exception";
    if (auto e = std::current_exception()) description = "uncaught exception: " + NonFatal::Describe(e);
    if (!fatalWritten.exchange(true)) CrashReporter::DefaultInstance().WriteFatal(description);
    if (previousTerminate) previousTerminate();
    std::abort();
}

std::string Timestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace

void CrashReporter::SetLogLevel(CrashLogLevel level) { logLevel = level; }
CrashLogLevel CrashReporter::GetLogLevel() { return logLevel; }

std::filesystem::path CrashReporter::ReportsFile() {
    return PersistentData::Path() / "crash-reports" / "reports.jsonl";
}

void CrashReporter::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    Scheduler::Main().RunOnWorkerThread([continuation = std::move(continuation)] {
        std::error_code ec;
        std::filesystem::create_directories(ReportsFile().parent_path(), ec);
        const bool writable = !ec && ::access(ReportsFile().parent_path().c_str(), W_OK) == 0;
        continuation(writable ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
    });
}

CrashReporter& CrashReporter::DefaultInstance() {
    static CrashReporter* instance = new CrashReporter();  // lives until exit: handlers use it
    return *instance;
}

CrashReporter::CrashReporter() {
    NonFatal::SetSink([this](std::exception_ptr e) { LogException(e); });
}

void CrashReporter::SetReportUncaughtExceptionsAsFatal(bool value) {
    std::lock_guard lock(mutex_);
    if (value == uncaughtAsFatal_) return;
    uncaughtAsFatal_ = value;
    if (value) {
        const std::string path = ReportsFile().string();
        std::strncpy(signalReportPath, path.c_str(), sizeof signalReportPath - 1);
        previousTerminate = std::set_terminate(OnTerminate);
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, OnFatalSignal);
    } else {
        std::set_terminate(previousTerminate);
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, SIG_DFL);
    }
}

void CrashReporter::SetCrashCollectionEnabled(bool value) {
    std::lock_guard lock(mutex_);
    collectionEnabled_ = value;
    // A fatal signal writes straight to the file, so it must know whether collection is on.
    if (!value) signalReportPath[0] = 0;
    else if (uncaughtAsFatal_) std::strncpy(signalReportPath, ReportsFile().c_str(), sizeof signalReportPath - 1);
}

void CrashReporter::Log(std::string line) {
    std::lock_guard lock(mutex_);
    breadcrumbs_.push_back(std::move(line));
    while (breadcrumbs_.size() > kMaxBreadcrumbs) breadcrumbs_.pop_front();
}

void CrashReporter::LogException(std::exception_ptr error) {
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        LogException(e);
    } catch (...) {
        Write("non-fatal", "unknown", "unknown error");
    }
}

void CrashReporter::LogException(const std::exception& error) { Write("non-fatal", typeid(error).name(), error.what()); }

void CrashReporter::WriteFatal(const std::string& description) { Write("fatal", "exception", description); }

void CrashReporter::Write(const char* kind, const std::string& type, const std::string& message) {
    std::lock_guard lock(mutex_);
    if (!collectionEnabled_) return;
    nlohmann::json report = {{"time", Timestamp()}, {"kind", kind}, {"type", type}, {"message", message},
                             {"logs", breadcrumbs_}};
    const auto file = ReportsFile();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app);
    out << report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    if (!out) engine::Log::Warning("crash report could not be written to " + file.string());
}

}  // namespace engine
