// The crash reporter: non-fatal reports of unobserved task errors, fatal reports from a dying
// process, and the start-up component that switches collection on for release builds.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

#include "engine/async/Scheduler.h"
#include "engine/core/GameObject.h"
#include "engine/services/CrashReporter.h"
#include "tessery/crash_reporting/CrashReportingInitializer.h"
#include "tests/support/EngineTest.h"

namespace tessery::testing {
namespace {

using engine::CrashReporter;
using engine::Task;

class CrashReporterTest : public EngineTest {
protected:
    // The reporter is one instance shared by the whole process, so a switch left on would carry
    // over into the next test.
    void TearDown() override {
        auto& r = reporter();
        r.SetCrashCollectionEnabled(false);
        r.SetAnalyticsCollectionEnabled(false);
        r.SetReportUncaughtExceptionsAsFatal(false);
        EngineTest::TearDown();
    }
    static CrashReporter& reporter() { return CrashReporter::DefaultInstance(); }
    // Reads one JSON object per line. A missing file gives an empty list, so tests can use this to
    // check that nothing was written.
    static std::vector<nlohmann::json> Reports() {
        std::vector<nlohmann::json> out;
        std::ifstream in(CrashReporter::ReportsFile());
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

// Gets past its first suspension before throwing, so the error appears only when a later frame
// resumes it, long after the caller has gone on.
Task<> FailLater() {
    co_await engine::NextFrame();
    throw std::runtime_error("thumbnail missing");
}
Task<> FailNow() {
    throw std::out_of_range("no such drawing");
    // Never reached, but it makes the function a coroutine: without it the exception would go
    // straight to the caller instead of into the task.
    co_return;
}
// Awaiting the task hands its error to this coroutine, which swallows it; that is what makes the
// failure observed.
Task<> Observe(Task<> task) {
    try {
        co_await task;
    } catch (const std::exception&) {}
}

TEST_F(CrashReporterTest, AnUnobservedTaskErrorBecomesANonFatalReport) {
    reporter().SetCrashCollectionEnabled(true);
    reporter().Log("opened Cats");
    (void)FailLater();
    (void)FailNow();
    auto observed = Observe(FailLater());
    // Runs the frame that both FailLater tasks wait for; until now only FailNow has failed.
    Step();

    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 2u) << "the observed failure is not reported";
    // FailNow comes first although it was called second, since it throws before any frame has
    // passed.
    EXPECT_EQ(reports[0]["kind"], "non-fatal");
    EXPECT_EQ(reports[0]["message"], "no such drawing");
    EXPECT_EQ(reports[0]["type"], "std::out_of_range");
    EXPECT_EQ(reports[1]["message"], "thumbnail missing");
    EXPECT_EQ(reports[1]["logs"].back(), "opened Cats");
}

TEST_F(CrashReporterTest, NothingIsWrittenWhileCollectionIsOff) {
    reporter().SetCrashCollectionEnabled(false);
    (void)FailNow();
    // The switch holds for direct reports as well as for errors from tasks; not even an empty file
    // is created.
    reporter().LogException(std::runtime_error("save failed"));
    EXPECT_FALSE(std::filesystem::exists(CrashReporter::ReportsFile()));
}

[[noreturn]] void Throw() { throw std::runtime_error("corrupt page"); }
// An exception that leaves a noexcept function ends in std::terminate, so it kills the process
// before the test framework can catch it.
void ThrowPastNoexcept() noexcept { Throw(); }

struct FatalCase {
    const char* name;
    bool collection;
    bool uncaughtAsFatal;
    bool bySignal;
    const char* expectedType;  // none: nothing written
    // Lets the test framework print a case by its name.
    friend std::ostream& operator<<(std::ostream& o, const FatalCase& c) { return o << c.name; }
};

class FatalReportTest : public CrashReporterTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(FatalReportTest, ADyingProcessLeavesAFatalReportOnlyWhenAskedTo) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    // In the fast style the child is forked from this running test, so it inherits the data path
    // that the fixture set up.
    const auto c = GetParam();
    // The report written by the child process is read by this one.
    EXPECT_DEATH(
        {
            reporter().SetCrashCollectionEnabled(c.collection);
            reporter().SetReportUncaughtExceptionsAsFatal(c.uncaughtAsFatal);
            if (c.bySignal) std::raise(SIGSEGV);
            ThrowPastNoexcept();
        },
        "");
    // The switches were set in the child only. The file is all that comes back from it.
    const auto reports = Reports();
    if (!c.expectedType) {
        EXPECT_TRUE(reports.empty());
        return;
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["kind"], "fatal");
    EXPECT_EQ(reports[0]["type"], c.expectedType);
    // A signal carries no exception text, so the message is checked only for the thrown error.
    if (!c.bySignal) {
        EXPECT_NE(reports[0]["message"].get<std::string>().find("corrupt page"), std::string::npos);
    }
}

// Collection off wins over both ways of dying, and with collection on an uncaught exception still
// needs its own switch. The last argument turns the case names into test names, which must be
// plain identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, FatalReportTest,
                         ::testing::Values(FatalCase{"UncaughtException", true, true, false, "exception"},
                                           FatalCase{"FatalSignal", true, true, true, "signal"},
                                           FatalCase{"CollectionOff", false, true, false, nullptr},
                                           FatalCase{"SignalWithCollectionOff", false, true, true, nullptr},
                                           FatalCase{"UncaughtReportingOff", true, false, false, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

class CrashReportingInitializerTest : public CrashReporterTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CrashReportingInitializerTest, CollectsExactlyInReleaseBuildsOnceTheCheckCompletes) {
    const bool developmentBuild = GetParam();
    auto go = engine::GameObject::Create("Services");
    // Set after the component is added but before the first Step, and the assertions depend on it
    // having been read no earlier than that.
    go->AddComponent<CrashReportingInitializer>()->developmentBuild = developmentBuild;
    Step();
    // The dependency check may still be running on a worker after the frame, and the settings are
    // in place only when it completes.
    engine::Scheduler::Main().WaitForWorkers();

    EXPECT_EQ(CrashReporter::GetLogLevel(), engine::CrashLogLevel::Debug);
    EXPECT_TRUE(reporter().ReportUncaughtExceptionsAsFatal());
    // The log level and fatal reporting are the same in both builds; only the two collection
    // switches depend on the build.
    EXPECT_EQ(reporter().IsCrashCollectionEnabled(), !developmentBuild);
    EXPECT_EQ(reporter().IsAnalyticsCollectionEnabled(), !developmentBuild);
}

INSTANTIATE_TEST_SUITE_P(Builds, CrashReportingInitializerTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Development" : "Release"; });

TEST_F(CrashReporterTest, AFailedDependencyCheckLeavesTheServiceUnconfigured) {
    // A data "directory" that is a file: no report can ever be written there.
    const auto blocked = dataDir() / "blocked";
    std::ofstream(blocked) << "x";
    engine::PersistentData::SetPath(blocked);
    auto go = engine::GameObject::Create("Services");
    // A release build would switch collection on, so finding it off below can only come from the
    // failed check.
    go->AddComponent<CrashReportingInitializer>()->developmentBuild = false;
    Step();
    engine::Scheduler::Main().WaitForWorkers();
    EXPECT_FALSE(reporter().IsCrashCollectionEnabled());
    EXPECT_FALSE(reporter().ReportUncaughtExceptionsAsFatal());
    // Passes by returning: a report with nowhere to go must not throw or end the process.
    reporter().LogException(std::runtime_error("still runs"));
}

}  // namespace
}  // namespace tessery::testing
