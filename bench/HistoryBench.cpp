// Appending to a drawing's history as each stroke ends: a tap, and a free-hand stroke of 200
// points, beside writing the same bytes to the same file without making them. And what the
// gallery reads of a page's history at start-up, its saved progress, beside reading the file.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "engine/storage/File.h"

#include "bench/Comparison.h"
#include "tessery/replay/StrokeHistory.h"

namespace {

using tessery::StrokeHistory;

StrokeHistory::Entry Stroke(int points) {
    StrokeHistory::Entry entry{.brush = "Bucket",
                               .color = {230, 74, 25, 255},
                               .previousColor = {255, 255, 255, 255},
                               .start = {1.2345f, -0.5f},
                               .tolerance = 80,
                               .expandSize = 1};
    for (int i = 0; i < points; ++i) entry.points.push_back({{i * 0.01f, i * -0.02f}, 0.5f});
    return entry;
}

std::filesystem::path File() { return std::filesystem::temp_directory_path() / "tessery-bench-History.jsonl"; }

void Ours(benchmark::State& state, int points) {
    const StrokeHistory history(File());
    const auto entry = Stroke(points);
    for (auto _ : state) history.Append(entry);
    history.Clear();
}

// The line the history writes, written as it does: opened for appending, one write, closed.
void WriteOnly(benchmark::State& state, int points) {
    const StrokeHistory history(File());
    history.Append(Stroke(points));
    const auto size = std::filesystem::file_size(File());
    std::string line(size, 'x');
    line.back() = '\n';
    for (auto _ : state) {
        const int fd = ::open(File().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(fd, line.data(), line.size()));
        ::close(fd);
    }
    history.Clear();
}

// A page painted at length: 500 free-hand strokes and 500 taps, saved now and then.
void WriteLongHistory(const StrokeHistory& history) {
    history.Clear();
    for (int i = 0; i < 1000; ++i) {
        history.Append(Stroke(i % 2 ? 0 : 200));
        if (i % 100 == 99) history.Append({.kind = StrokeHistory::Kind::Saved, .progress = i / 1000.f});
    }
}

void SavedProgress(benchmark::State& state) {
    const StrokeHistory history(File());
    WriteLongHistory(history);
    for (auto _ : state) benchmark::DoNotOptimize(history.SavedProgress());
    history.Clear();
}

void ReadOnly(benchmark::State& state) {
    const StrokeHistory history(File());
    WriteLongHistory(history);
    for (auto _ : state) benchmark::DoNotOptimize(engine::File::ReadAllBytes(File()));
    history.Clear();
}

}  // namespace

int main(int argc, char** argv) {
    for (int points : {0, 200}) {
        const std::string group = "append/" + std::to_string(points) + "_points";
        benchmark::RegisterBenchmark((group + "/ours").c_str(), [points](benchmark::State& s) {
            Ours(s, points);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((group + "/write_only").c_str(), [points](benchmark::State& s) {
            WriteOnly(s, points);
        })->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("saved_progress/1000_strokes/ours", SavedProgress)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("saved_progress/1000_strokes/read_only", ReadOnly)->Unit(benchmark::kMillisecond);
    return bench::RunComparisons(argc, argv);
}
