#include "tessery/crash_reporting/CrashReportingInitializer.h"

namespace tessery {

void CrashReportingInitializer::Start() {
    engine::CrashReporter::SetLogLevel(engine::CrashLogLevel::Debug);
    const bool collect = !developmentBuild;
    // The continuation runs on the checking thread and touches only the service's own settings.
    engine::CrashReporter::CheckAndFixDependenciesAsync([collect](engine::DependencyStatus status) {
        if (status != engine::DependencyStatus::Available) return;
        auto& reporter = engine::CrashReporter::DefaultInstance();
        reporter.SetReportUncaughtExceptionsAsFatal(true);
        reporter.SetCrashCollectionEnabled(collect);
        reporter.SetAnalyticsCollectionEnabled(collect);
    });
}

}  // namespace tessery
