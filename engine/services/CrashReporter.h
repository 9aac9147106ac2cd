// A local crash-reporting service. Reports are JSON lines in crash-reports/reports.jsonl under
// the persistent-data directory, written only while collection is on. Each report carries the
// last lines given to Log (breadcrumbs). With uncaught-exception reporting on, an uncaught
// exception or a fatal signal writes a fatal report (if collection is on) before the process ends.
// The settings may be changed from any thread.
#pragma once

#include <atomic>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

namespace engine {

enum class DependencyStatus { Available, UnavailableOther };
enum class CrashLogLevel { Debug, Info, Warning, Error };

class CrashReporter {
public:
    static constexpr size_t kMaxBreadcrumbs = 64;

    static void SetLogLevel(CrashLogLevel level);
    static CrashLogLevel GetLogLevel();
    // Checks, on a worker thread, that reports can be written; `continuation` runs on that thread.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    // The one instance; creating it routes engine errors nobody handled here as non-fatal reports.
    static CrashReporter& DefaultInstance();
    static std::filesystem::path ReportsFile();

    void SetReportUncaughtExceptionsAsFatal(bool value);
    bool ReportUncaughtExceptionsAsFatal() const { return uncaughtAsFatal_; }
    void SetCrashCollectionEnabled(bool value);
    bool IsCrashCollectionEnabled() const { return collectionEnabled_; }
    // The usage-analytics collection that travels with the service; it collects nothing itself.
    void SetAnalyticsCollectionEnabled(bool value) { analyticsEnabled_ = value; }
    bool IsAnalyticsCollectionEnabled() const { return analyticsEnabled_; }

    // Adds a line to the breadcrumbs of the next report. Returns at once.
    void Log(std::string line);
    // Writes a non-fatal report of `error`. The caller carries on.
    void LogException(std::exception_ptr error);
    void LogException(const std::exception& error);

    // Writes a fatal report (uncaught exception). Used by the terminate handler.
    void WriteFatal(const std::string& description);

private:
    CrashReporter();
    void Write(const char* kind, const std::string& type, const std::string& message);
    // Under mutex_.
    void UpdateSignalReportPath();

    std::mutex mutex_;
    std::deque<std::string> breadcrumbs_;
    std::atomic<bool> collectionEnabled_ = false;
    std::atomic<bool> analyticsEnabled_ = false;
    std::atomic<bool> uncaughtAsFatal_ = false;
};

}  // namespace engine
