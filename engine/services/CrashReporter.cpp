/*
 * Appends crash reports to a file by two separate routes. Exceptions, handled or not, go through
 * Write, which takes the lock and adds the time and breadcrumbs. Fatal signals go through
 * OnFatalSignal, which uses only a path and handlers prepared beforehand. The settings keep that
 * path up to date, and one shared flag lets a dying process write a single fatal report.
 */
#include "engine/services/CrashReporter.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cxxabi.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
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
// Set by whichever fatal route comes first. An uncaught exception ends in abort, which raises
// SIGABRT; the signal handler then finds the flag set and adds no second report.
std::atomic<bool> fatalWritten{false};
std::terminate_handler previousTerminate = nullptr;
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Entry i belongs to kFatalSignals[i].
struct sigaction previousActions[std::size(kFatalSignals)];

// Appends within a buffer of `cap` bytes that already holds a terminated string. Text that does
// not fit is cut: with cap 256 at most 255 characters stay, and the end is terminated either way.
void AppendSignalSafe(char* buf, size_t cap, const char* text) {
    size_t len = std::strlen(buf);
    for (size_t i = 0; text[i] && len + 1 < cap; ++i) buf[len++] = text[i];
    buf[len] = 0;
}

// Writes one fixed line without locks or allocation, which is why it carries no time or
// breadcrumbs. An empty path means that reporting or collection is off.
void OnFatalSignal(int sig) {
    if (!fatalWritten.exchange(true) && signalReportPath[0]) {
        const int fd = ::open(signalReportPath, O_WRONLY | O_APPEND | O_CREAT, 0600);
        if (fd >= 0) {
            // The rest of the array is zero-filled, so the appends find the end. For SIGSEGV the
            // finished line ends in "message":"SIGSEGV"}.
            char line[256] = "{\"kind\":\"fatal\",\"type\":\"signal\",\"message\":\"";
            AppendSignalSafe(line, sizeof line,
                             sig == SIGSEGV   ? "SIGSEGV"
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
    // Whoever handled the signal before (the default action, a sanitizer) takes it from here.
    for (size_t i = 0; i < std::size(kFatalSignals); ++i)
        if (kFatalSignals[i] == sig) ::sigaction(sig, &previousActions[i], nullptr);
    // The signal is blocked while its own handler runs, so this one stays pending and reaches the
    // restored action once the handler returns.
    std::raise(sig);
}

void OnTerminate() {
    std::string description = "terminate called without an active exception";
    if (auto e = std::current_exception()) description = "uncaught exception: " + NonFatal::Describe(e);
    // Written before the previous handler is called, since that one normally does not return.
    if (!fatalWritten.exchange(true)) CrashReporter::DefaultInstance().WriteFatal(description);
    if (previousTerminate) previousTerminate();
    std::abort();
}

void InstallFatalHandlers() {
    previousTerminate = std::set_terminate(OnTerminate);
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kFatalSignals); ++i) ::sigaction(kFatalSignals[i], &action, &previousActions[i]);
}

// Puts back what InstallFatalHandlers saved, so it must only follow an install.
void RemoveFatalHandlers() {
    std::set_terminate(previousTerminate);
    for (size_t i = 0; i < std::size(kFatalSignals); ++i) ::sigaction(kFatalSignals[i], &previousActions[i], nullptr);
}

// Gives the readable name, "St13runtime_error" becoming "std::runtime_error", or the raw one when
// demangling fails. The demangler allocates with malloc, so the buffer is released with free,
// which accepts null.
std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

std::string Timestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    // UTC, as the "Z" in the format says; gmtime_r fills a local struct where gmtime would share
    // one between threads.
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
        // A directory that already exists is no error for create_directories, so write access is
        // tested separately.
        const bool writable = !ec && ::access(ReportsFile().parent_path().c_str(), W_OK) == 0;
        continuation(writable ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
    });
}

CrashReporter& CrashReporter::DefaultInstance() {
    static CrashReporter* instance = new CrashReporter();  // lives until exit: handlers use it
    return *instance;
}

CrashReporter::CrashReporter() {
    // Capturing `this` is sound because the one instance is never deleted.
    NonFatal::SetSink([this](std::exception_ptr e) { LogException(e); });
}

void CrashReporter::SetReportUncaughtExceptionsAsFatal(bool value) {
    std::lock_guard lock(mutex_);
    // Keeps installs and removals paired. A second install would save OnFatalSignal as its own
    // predecessor, and the raise at its end would call it over and over.
    if (value == uncaughtAsFatal_) return;
    uncaughtAsFatal_ = value;
    if (value)
        InstallFatalHandlers();
    else
        RemoveFatalHandlers();
    UpdateSignalReportPath();
}

void CrashReporter::SetCrashCollectionEnabled(bool value) {
    std::lock_guard lock(mutex_);
    collectionEnabled_ = value;
    UpdateSignalReportPath();
}

void CrashReporter::UpdateSignalReportPath() {
    // A fatal signal writes straight to the file: an empty path is how it knows not to.
    signalReportPath[0] = 0;
    // Both settings must be on, so each setter calls this after changing its own.
    if (!uncaughtAsFatal_ || !collectionEnabled_) return;
    const auto file = ReportsFile();
    // The handler can create the file but not its directory.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // The last byte is never written and stays zero from static initialisation, so the path is
    // always terminated.
    std::strncpy(signalReportPath, file.c_str(), sizeof signalReportPath - 1);
}

void CrashReporter::Log(std::string line) {
    std::lock_guard lock(mutex_);
    // The 65th line pushes out the first. Reports copy the lines without clearing them, so the
    // next report can repeat them.
    breadcrumbs_.push_back(std::move(line));
    while (breadcrumbs_.size() > kMaxBreadcrumbs) breadcrumbs_.pop_front();
}

void CrashReporter::LogException(std::exception_ptr error) {
    // Rethrowing a null exception_ptr is undefined behaviour.
    if (!error) return;
    try {
        // Rethrowing is the way to get at the type behind the pointer; what does not derive from
        // std::exception is reported as unknown.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        LogException(e);
    } catch (...) {
        Write("non-fatal", "unknown", "unknown error");
    }
}

void CrashReporter::LogException(const std::exception& error) {
    // typeid on a reference to a polymorphic class gives the thrown type, not std::exception.
    Write("non-fatal", TypeName(typeid(error)), error.what());
}

void CrashReporter::WriteFatal(const std::string& description) { Write("fatal", "exception", description); }

void CrashReporter::Write(const char* kind, const std::string& type, const std::string& message) {
    const auto file = ReportsFile();
    {
        // Held through the file write, so reports from several threads do not mix within a line.
        std::lock_guard lock(mutex_);
        if (!collectionEnabled_) return;
        nlohmann::json report = {
            {"time", Timestamp()}, {"kind", kind}, {"type", type}, {"message", message}, {"logs", breadcrumbs_}};
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::app);
        // Compact output escapes line breaks inside strings, keeping one report to one line.
        // Invalid UTF-8 is replaced, where the default would throw in the middle of reporting.
        out << report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        out.flush();
        // A file that did not open, a failed write and a failed flush all show in the stream's
        // state here.
        if (out) return;
    }
    // Outside the lock: the log's listeners may call back into the reporter.
    engine::Log::Warning("crash report could not be written to " + file.string());
}

}  // namespace engine
