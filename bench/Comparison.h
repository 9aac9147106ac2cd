// Benchmarks named "Case/ours" and "Case/<baseline>" are printed as usual, then as a table of
// our time beside each baseline's with the ratio (ours / baseline: below 1 means we are faster),
// medians over the repetitions when there are several.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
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
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            // The registered name: without the suffixes fixed iterations or real time add.
            const std::string name = run.run_name.function_name;
            const auto slash = name.rfind('/');
            if (slash == std::string::npos) continue;
            const std::string group = name.substr(0, slash), who = name.substr(slash + 1);
            if (!groups_.count(group)) order_.push_back(group);
            Times& times = groups_[group][who];
            const double ms = run.GetAdjustedRealTime() * Scale(run.time_unit);
            if (median)
                times.median = ms;
            else
                times.repetitions.push_back(ms);
        }
    }
    // Ours beside each baseline, median against median when there were repetitions.
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-44s %-18s %10s %10s %8s\n", "case", "baseline", "ours ms", "base ms", "ratio");
        for (const auto& group : order_) {
            const auto& entries = groups_[group];
            const auto ours = entries.find("ours");
            if (ours == entries.end()) continue;
            for (const auto& [who, times] : entries)
                if (who != "ours")
                    std::printf("%-44s %-18s %10.3f %10.3f %8.2f\n", group.c_str(), who.c_str(), ours->second.Ms(),
                                times.Ms(), ours->second.Ms() / times.Ms());
        }
    }

private:
    struct Times {
        double median = -1;
        std::vector<double> repetitions;
        // The median of the repetitions: the one Google Benchmark gives, or worked out here.
        double Ms() const {
            if (median >= 0 || repetitions.empty()) return median;
            std::vector<double> sorted = repetitions;
            std::sort(sorted.begin(), sorted.end());
            const size_t n = sorted.size();
            return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        }
    };
    static double Scale(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return 1e-6;
            case benchmark::kMicrosecond: return 1e-3;
            case benchmark::kMillisecond: return 1;
            default: return 1e3;
        }
    }
    std::map<std::string, std::map<std::string, Times>> groups_;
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
