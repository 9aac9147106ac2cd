// Benchmarks named "Case/ours" and "Case/<baseline>" are printed as usual, then as a table of
// our time beside each baseline's with the ratio (ours / baseline: below 1 means we are faster).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace bench {

class ComparisonReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string name = run.benchmark_name();
            const auto slash = name.rfind('/');
            if (slash == std::string::npos) continue;
            const std::string group = name.substr(0, slash), who = name.substr(slash + 1);
            if (!groups_.count(group)) order_.push_back(group);
            groups_[group].push_back({who, run.GetAdjustedRealTime() * Scale(run.time_unit)});
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-44s %-18s %10s %10s %8s\n", "case", "baseline", "ours ms", "base ms", "ratio");
        for (const auto& group : order_) {
            const auto& entries = groups_[group];
            double ours = -1;
            for (const auto& e : entries)
                if (e.who == "ours") ours = e.ms;
            if (ours < 0) continue;
            for (const auto& e : entries)
                if (e.who != "ours")
                    std::printf("%-44s %-18s %10.3f %10.3f %8.2f\n", group.c_str(), e.who.c_str(), ours, e.ms,
                                ours / e.ms);
        }
    }

private:
    struct Entry {
        std::string who;
        double ms;
    };
    static double Scale(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return 1e-6;
            case benchmark::kMicrosecond: return 1e-3;
            case benchmark::kMillisecond: return 1;
            default: return 1e3;
        }
    }
    std::map<std::string, std::vector<Entry>> groups_;
    std::vector<std::string> order_;
};

// main() for a comparison program.
inline int RunComparisons(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ComparisonReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// The floor memory bandwidth sets: one plain copy of `bytes`.
inline void CopyFloor(benchmark::State& state, size_t bytes) {
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
    }
}

}  // namespace bench
