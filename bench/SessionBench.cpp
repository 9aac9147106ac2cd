// What a person waits for on the painting screen of the real app, headless at 540x960: opening a
// drawing until it is ready, the first tap after opening beside a later tap of the same region,
// the CPU of one frame while a splash plays beside an idle frame, and leaving (save included).
// Every frame ends with a glFinish so the driver's work is counted in the frame that caused it;
// times are the CPU of the whole process, all driver threads included.
//
// `SessionBench --peak-memory SIDE` runs one session instead (open a SIDE^2 drawing, ten taps,
// leave) in a process of its own and prints its peak resident memory beside that of a process
// that only opens the window and loads the same line art.
//
// `SessionBench --open-frames SIDE` opens a SIDE^2 drawing with frames paced at 60 Hz, as a
// display would pace them, and prints how many frame intervals passed until it was ready.
#include <GLES3/gl3.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/DrawingCoordinates.h"
#include "app/OwnDrawing.h"
#include "app/ScreenLayout.h"
#include "bench/Comparison.h"
#include "bench/GpuSetup.h"
#include "bench/LineArtInputs.h"
#include "engine/graphics/Texture2D.h"
#include "engine/platform/FrameLoop.h"
#include "engine/storage/PersistentData.h"
#include "tessery/brushes/BrushBase.h"
#include "tessery/brushes/BrushFactory.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/controllers/PaintController.h"
#include "tessery/data/ColorDescriptor.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/data/PaintBrushAsset.h"

namespace {

using engine::Ref;
using tessery::app::ScreenLayout;

constexpr float kFrame = 1.f / 60.f;

void Frame() {
    engine::FrameLoop::Step(kFrame);
    glFinish();
}

// Steps frames until the task is done; gives the frames it took.
template <class T>
int FramesUntilDone(const engine::Task<T>& task) {
    int frames = 0;
    for (; !task.IsDone() && frames < 3600; ++frames) Frame();
    if (!task.IsDone()) throw std::runtime_error("the task never finished");
    task.Result();
    return frames;
}

std::filesystem::path NewDirectory() {
    char pattern[] = "/tmp/tessery-session-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary directory");
    return pattern;
}

struct Session {
    int side;
    // Which pixels of the line art are paper, a bit each: the benchmark's own picture goes once
    // written, so what the session holds at its peak is the app's.
    std::vector<bool> paper;
    // The page and its paper ("Art.png", "Paper.bits"); the app's data in "data".
    std::filesystem::path dir;
    bool ownsDir = true;
    ScreenLayout layout;
    Ref<tessery::DrawingItem> item;

    explicit Session(int side) : side(side), dir(NewDirectory()) {
        WritePage(side, dir);
        Start();
    }
    // On a page another process wrote (WritePage), left in place.
    Session(int side, std::filesystem::path pageDir) : side(side), dir(std::move(pageDir)), ownsDir(false) { Start(); }
    ~Session() {
        layout.Destroy();
        std::filesystem::remove_all(ownsDir ? dir : dir / "data");
    }

    static void WritePage(int side, const std::filesystem::path& dir) {
        const bench::LineArt art = bench::MakeLineArt(bench::Region::Page, side);
        WriteArt(art, dir / "Art.png");
        std::vector<char> bits((art.pixels.size() + 7) / 8);
        for (size_t i = 0; i < art.pixels.size(); ++i)
            if (art.pixels[i].r == 255) bits[i / 8] = char(bits[i / 8] | (1 << (i % 8)));
        std::ofstream(dir / "Paper.bits", std::ios::binary).write(bits.data(), std::streamsize(bits.size()));
    }

    void Start() {
        std::ifstream in(dir / "Paper.bits", std::ios::binary);
        const std::vector<char> bits((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        paper.resize(size_t(side) * size_t(side));
        for (size_t i = 0; i < paper.size() && i / 8 < bits.size(); ++i) paper[i] = (bits[i / 8] >> (i % 8)) & 1;
        std::filesystem::create_directories(dir / "data");
        engine::PersistentData::SetPath(dir / "data");
        layout = ScreenLayout::Build();
        layout.databaseController->Initialize();
        item = tessery::app::OpenOrCreateOwnDrawing(*layout.databaseController, (dir / "Art.png").string(), "Bench");
    }

    static void WriteArt(const bench::LineArt& art, const std::filesystem::path& file) {
        auto texture = engine::Texture2D::Create(art.side, art.side, engine::TextureFormat::RGBA32, "art");
        texture->SetPixels32(art.pixels);
        const auto png = texture->EncodeToPNG();
        engine::Destroy(texture);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    // A colour unlike the last one, so no tap is refused for repeating the colour under it.
    engine::Color32 NextColour() {
        const int i = taps_++ % 10;
        return {uint8_t(40 + 20 * i), uint8_t(200 - 15 * i), 90, 255};
    }
    int taps_ = 0;

    tessery::PaintController& paint() { return *layout.paintController; }

    int Open() {
        const int frames = FramesUntilDone(paint().InitializeAsync(item));
        paint().Show();
        return frames;
    }
    void Leave() { FramesUntilDone(paint().FinishDrawingAsync()); }

    // Whether texture pixel (x, y) is paper with paper all around, so a tap's rounding stays on it.
    bool Inside(int x, int y) const {
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px >= side || py >= side || !paper[size_t(py) * side + px]) return false;
            }
        return true;
    }
    // Taps texture pixel (x, y) when it is well inside a region.
    bool TapInside(int x, int y, engine::Color32 colour) {
        if (!Inside(x, y)) return false;
        Tap(x, y, colour);
        return true;
    }
    // Taps texture pixel (x, y) and waits for the stroke to end.
    void Tap(int x, int y, engine::Color32 colour) {
        auto brush = layout.brushFactory->SelectedBrush();
        auto descriptor = std::make_shared<tessery::ColorDescriptor>();
        descriptor->isColor = true;
        descriptor->color = colour;
        brush->brushAsset->SetPrefferedColor(descriptor);
        if (!paint().ProccessStrokeCreation(tessery::app::ScreenPointOfTexturePixel(paint(), x, y)))
            throw std::runtime_error("the tap at " + std::to_string(x) + "," + std::to_string(y) + " was refused");
        FramesUntilDone(paint().ProccessTheEndOfTheStroke());
    }
    // The same region every time: the first pixel well inside one, from the centre rightwards.
    void TapSeed(engine::Color32 colour) {
        for (int x = side / 2; x < side; ++x)
            if (TapInside(x, side / 2, colour)) return;
        throw std::runtime_error("no region to tap");
    }
};

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The iteration's time is the CPU the whole process (the driver's threads too) spends in `work`:
// what a frame costs a phone's battery, and steady on a shared machine.
template <class Work>
void CpuOf(benchmark::State& state, Work&& work) {
    const double start = ProcessCpuSeconds();
    work();
    state.SetIterationTime(ProcessCpuSeconds() - start);
}

void OpenToReady(benchmark::State& state, Session& s) {
    int frames = 0;
    for (auto _ : state) {
        CpuOf(state, [&] { frames = s.Open(); });
        s.Leave();
    }
    state.counters["frames"] = frames;
}

// The line art as a texture, decoded and uploaded: what opening cannot do without.
void LoadArt(benchmark::State& state, Session& s) {
    const auto file = bench::ReadFile((s.dir / "Art.png").string());
    auto texture = engine::Texture2D::Create(2, 2);
    for (auto _ : state)
        CpuOf(state, [&] {
            texture->LoadImage(file);
            glFinish();
        });
    engine::Destroy(texture);
}

void FirstTap(benchmark::State& state, Session& s) {
    for (auto _ : state) {
        s.Open();
        CpuOf(state, [&] { s.TapSeed(s.NextColour()); });
        s.Leave();
    }
}

void LaterTap(benchmark::State& state, Session& s) {
    s.Open();
    s.TapSeed(s.NextColour());
    for (auto _ : state) CpuOf(state, [&] { s.TapSeed(s.NextColour()); });
    s.Leave();
}

// A later tap of the same region with a second of frames before it, as a person taps after the
// splash: the frames leave the caches as opening does, so beside the first tap this shows what
// the first tap does once, and beside the back-to-back later tap what the frames cost it.
void LaterTapAfterFrames(benchmark::State& state, Session& s) {
    s.Open();
    s.TapSeed(s.NextColour());
    for (auto _ : state) {
        for (int f = 0; f < 60; ++f) Frame();
        CpuOf(state, [&] { s.TapSeed(s.NextColour()); });
    }
    s.Leave();
}

// One frame in the middle of the splash of a tap on the seed's region, or an idle frame well
// after the splash has ended.
void SplashFrame(benchmark::State& state, Session& s, bool splashing) {
    s.Open();
    for (auto _ : state) {
        s.TapSeed(s.NextColour());
        for (int f = 0; f < (splashing ? 10 : 120); ++f) Frame();
        CpuOf(state, Frame);
    }
    s.Leave();
}

// The frame that shows a tap: the fill's colour uploaded, the splash started, the page's progress
// brought up to date.
void TapFrame(benchmark::State& state, Session& s) {
    s.Open();
    for (auto _ : state) {
        s.TapSeed(s.NextColour());
        CpuOf(state, Frame);
        for (int f = 0; f < 120; ++f) Frame();
    }
    s.Leave();
}

void Leave(benchmark::State& state, Session& s) {
    for (auto _ : state) {
        s.Open();
        s.TapSeed(s.NextColour());
        for (int f = 0; f < 120; ++f) Frame();
        CpuOf(state, [&] { s.Leave(); });
    }
}

// The finished picture read back from the GPU, as leaving makes it for the thumbnail.
void CompositeReadBack(benchmark::State& state, Session& s) {
    s.Open();
    s.TapSeed(s.NextColour());
    for (int f = 0; f < 120; ++f) Frame();
    for (auto _ : state) CpuOf(state, [&] { engine::Destroy(s.paint().GenerateModfifiedDrawingTexture()); });
    s.Leave();
}

// A plain copy of the picture's bytes.
void CopyPicture(benchmark::State& state, size_t bytes) {
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state)
        CpuOf(state, [&] {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::DoNotOptimize(to.data());
        });
}

// One session in this process (`session`), or only the window and the page's line art loaded.
int PeakMemoryChild(int side, bool session, const std::filesystem::path& pageDir) {
    bench::OpenHeadlessWindow();
    Session s(side, pageDir);
    if (session) {
        s.Open();
        // Ten regions spread over the picture.
        for (int i = 0, found = 0; found < 10 && i < 100000; ++i)
            if (s.TapInside(int((i * 7919L) % side), int((i * 104729L) % side), s.NextColour())) ++found;
        for (int f = 0; f < 90; ++f) Frame();
        s.Leave();
    } else {
        auto texture = engine::Texture2D::Create(2, 2);
        texture->LoadImage(bench::ReadFile((pageDir / "Art.png").string()));
        glFinish();
        engine::Destroy(texture);
    }
    return 0;
}

// A fresh process of this program for each figure, so nothing the benchmark made (the page, its
// encoding) is in the memory counted.
long PeakKilobytesOfChild(int side, bool session, const std::filesystem::path& pageDir) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string sideText = std::to_string(side), dirText = pageDir.string();
    const char* what = session ? "session" : "window";
    char* const argv[] = {
        const_cast<char*>(self.c_str()),     const_cast<char*>("--peak-memory-child"), const_cast<char*>(what),
        const_cast<char*>(sideText.c_str()), const_cast<char*>(dirText.c_str()),       nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ) != 0)
        throw std::runtime_error("the session process could not start");
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the session failed");
    return usage.ru_maxrss;
}

// Frames as a 60 Hz display paces them: each starts on the next interval boundary, and one
// whose work overruns its interval misses the boundaries it covers.
int OpenFrames(int side) {
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
    bench::OpenHeadlessWindow();
    std::printf("%-44s %10s %10s %12s %8s\n", "case", "frames", "ms", "longest ms", "goal");
    for (int run = 0; run < 3; ++run) {
        Session s(side);
        const auto start = Clock::now();
        auto opening = s.paint().InitializeAsync(s.item);
        auto boundary = start;
        double longest = 0;
        while (!opening.IsDone()) {
            const auto frameStart = Clock::now();
            Frame();
            const auto now = Clock::now();
            longest = std::max(longest, std::chrono::duration<double, std::milli>(now - frameStart).count());
            while (boundary <= now) boundary += interval;
            std::this_thread::sleep_until(boundary);
        }
        opening.Result();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("%-44s %10lld %10.1f %12.1f %8d\n", ("session/open_frames_at_60hz/" + std::to_string(side)).c_str(),
                    static_cast<long long>((boundary - start) / interval), ms, longest, 15);
        s.Leave();
    }
    return 0;
}

int PeakMemory(int side) {
    const std::filesystem::path pageDir = NewDirectory();
    Session::WritePage(side, pageDir);
    const double session = PeakKilobytesOfChild(side, true, pageDir) / 1024.0;
    const double floor = PeakKilobytesOfChild(side, false, pageDir) / 1024.0;
    std::filesystem::remove_all(pageDir);
    std::printf("%-44s %-18s %10s %10s %8s\n", "case", "baseline", "ours MB", "base MB", "ratio");
    std::printf("%-44s %-18s %10.1f %10.1f %8.2f\n", ("session/peak_memory/" + std::to_string(side)).c_str(),
                "window_and_art", session, floor, session / floor);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0) return PeakMemory(std::atoi(argv[2]));
    if (argc == 5 && std::strcmp(argv[1], "--peak-memory-child") == 0)
        return PeakMemoryChild(std::atoi(argv[3]), std::strcmp(argv[2], "session") == 0, argv[4]);
    if (argc == 3 && std::strcmp(argv[1], "--open-frames") == 0) return OpenFrames(std::atoi(argv[2]));
    bench::OpenHeadlessWindow();
    Session s(2048);
    // Fixed iterations: most of each is untimed set-up (opening, waiting out a splash).
    auto ms = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);
    };
    ms(benchmark::RegisterBenchmark("session/open_to_ready/ours", OpenToReady, std::ref(s)));
    ms(benchmark::RegisterBenchmark("session/open_to_ready/load_art", LoadArt, std::ref(s)));
    ms(benchmark::RegisterBenchmark("session/tap/ours", FirstTap, std::ref(s)));
    ms(benchmark::RegisterBenchmark("session/tap/later_tap", LaterTap, std::ref(s)));
    ms(benchmark::RegisterBenchmark("session/tap/later_tap_after_frames", LaterTapAfterFrames, std::ref(s)));
    ms(benchmark::RegisterBenchmark("session/splash_frame/ours", SplashFrame, std::ref(s), true));
    ms(benchmark::RegisterBenchmark("session/splash_frame/idle_frame", SplashFrame, std::ref(s), false));
    ms(benchmark::RegisterBenchmark("session/tap_frame/ours", TapFrame, std::ref(s)));
    ms(benchmark::RegisterBenchmark("session/tap_frame/splash_frame", SplashFrame, std::ref(s), true));
    ms(benchmark::RegisterBenchmark("session/leave/ours", Leave, std::ref(s)));
    ms(benchmark::RegisterBenchmark("session/composite_readback/ours", CompositeReadBack, std::ref(s)));
    const size_t bytes = size_t(s.side) * s.side * 4;
    ms(benchmark::RegisterBenchmark("session/composite_readback/memcpy_floor", CopyPicture, bytes));
    return bench::RunComparisons(argc, argv);
}
