/*
 * Replays a drawing's recorded changes on a hidden page and samples the result into an animated
 * WebP. RunTimelapse builds the screen layout, loads the drawing blank, shares the frame budget
 * out with FramePlan, then steps the frame loop by hand through each change's splash. Time in the
 * animation therefore comes from the steps taken here, not from a clock. Failures inside the
 * replay are thrown, reported once and turned into exit status 1.
 */
#include "app/TimelapseCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>

#include "app/FrameAwait.h"
#include "app/ScreenLayout.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture2D.h"
#include "engine/graphics/WebpAnimationWriter.h"
#include "engine/platform/FrameLoop.h"
#include "engine/storage/File.h"
#include "engine/storage/PersistentData.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/controllers/PaintController.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/data/DrawingsDB.h"
#include "tessery/replay/StrokeHistory.h"

namespace tessery::app {

namespace {

using Kind = StrokeHistory::Kind;

constexpr int kMaxDefaultSize = 720;

engine::Ref<DrawingItem> FindDrawing(const DatabaseController& database, const std::string& name) {
    for (const auto& item : database.databaseFile->artworks)
        if (item->artworkName == name) return item;
    throw std::runtime_error("there is no drawing named '" + name + "'");
}

// Frames shared out over the changes: every change gets the same number at most, and when there
// are more changes than frames, every n-th change gets one.
struct FramePlan {
    int perChange = 1;
    double changesPerFrame = 1;  // > 1 when changes must go without a frame

    // With 463 frames for 100 changes, each change may have 4. With 10 frames for 25 changes,
    // perChange is 1 and changesPerFrame is 2.5.
    FramePlan(int frames, int changes) {
        if (changes <= 0) return;
        perChange = std::max(1, frames / changes);
        changesPerFrame = std::max(1.0, double(changes) / std::max(1, frames));
    }
    // Whether the index-th change (from 0) gets frames.
    bool Shows(int index) const {
        // A change is shown when it enters a new frame's slot. At 2.5 changes per frame, indexes
        // 0, 3, 5 and 8 are shown; index 0 always is, since the index before it floors to -1.
        return std::floor(index / changesPerFrame) != std::floor((index - 1) / changesPerFrame);
    }
};

}  // namespace

// The options are bound by reference, so `o` must outlive the parsing of `cli`.
CLI::App* AddTimelapseCommand(CLI::App& cli, TimelapseOptions& o) {
    auto* command = cli.add_subcommand("timelapse", "replay a drawing's history into an animated WebP, headless");
    command->add_option("name", o.name, "the drawing")->required();
    command->add_option("--data-dir", o.dataDir, "the data directory holding your drawings");
    command->add_option("--out", o.out, "the animated WebP to write")->required();
    command->add_option("--seconds", o.seconds, "the longest it may last")->check(CLI::Range(1.0f, 600.0f));
    command->add_option("--size", o.size, "frame size in pixels (default: the drawing's, at most 720)")
        ->check(CLI::Range(16, 4096));
    return command;
}

int RunTimelapse(const TimelapseOptions& options) {
    // A --data-dir given after the subcommand's name lands here, not in main's option of the same
    // name, so it is applied before the database is read.
    if (!options.dataDir.empty()) engine::PersistentData::SetPath(options.dataDir);
    ScreenLayout layout = ScreenLayout::Build();
    PaintController& paint = *layout.paintController;
    int status = 0;
    try {
        layout.databaseController->Initialize();
        auto item = FindDrawing(*layout.databaseController, options.name);
        const auto history =
            StrokeHistory(layout.databaseController->GenerateHistoryFullFileName(item->artworkName)).Read();
        // Saved entries are left out here and skipped in the replay loop, so the plan's count
        // matches the indexes passed to Shows.
        const int changes =
            int(std::count_if(history.begin(), history.end(), [](const auto& e) { return e.kind != Kind::Saved; }));
        if (changes == 0) throw std::runtime_error("'" + options.name + "' has no history to replay");

        // The page as it was before its first stroke, replayed as the person made it.
        paint.keepsHistory = false;
        item->SetModifiedArtworkFullFileName(std::nullopt);
        AwaitByStepping(paint.InitializeAsync(item));
        // Frames are drawn off screen: the screen itself has nothing to draw.
        paint.Hide();
        layout.camera->SetEnabled(false);
        const int side = paint.originalArtworkClone()->width();
        const int size = options.size > 0 ? options.size : std::min(side, kMaxDefaultSize);

        // Whole milliseconds, rounded down: 24 frames a second gives 41.
        const int frameMs = 1000 / options.framesPerSecond;
        // The finished page is held for a quarter of the allowed time, up to one second.
        const int holdMs = int(std::min(1000.f, options.seconds * 250.f));
        // For 20 seconds this is (20000 - 1000) / 41, so 463 frames, and the total of 19983 ms
        // stays within the limit.
        const int frames = std::max(1, int((options.seconds * 1000 - holdMs) / frameMs));
        const FramePlan plan(frames - 1, changes);  // the blank page is the first frame
        engine::WebpAnimationWriter writer(size, size);
        // Each picture is destroyed as soon as it is added, so the textures of a long timelapse
        // don't pile up.
        auto addFrame = [&](bool withSplash, int milliseconds) {
            auto picture = paint.RenderPicture(size, size, withSplash);
            writer.AddFrame(picture->GetRawTextureData(), true, milliseconds);
            engine::Destroy(picture);
        };
        addFrame(false, frameMs);
        int change = 0;
        for (const auto& entry : history) {
            if (entry.kind == Kind::Saved) continue;
            // Set before the replay, so the stroke is filled with the settings it was recorded
            // with.
            if (entry.kind == Kind::Stroke) {
                item->tolerance = entry.tolerance;
                item->expandSize = entry.expandSize;
            }
            AwaitByStepping(paint.ReplayAsync(entry, true));
            const bool splash = entry.kind == Kind::Stroke && paint.spriteMaterial->GetInt("_Should_Animate") == 1;
            const float duration = splash ? paint.spriteMaterial->GetFloat("_Animation_Duration") : 0;
            // Each splash sampled from its start, where it moves most, to its last frame, the fill
            // at rest.
            const int natural = int(std::ceil(duration * float(options.framesPerSecond)));
            // A change without a splash has a natural count of 0, raised to 1 so that it still
            // gets a still frame. The index advances for hidden changes too, or the plan would
            // drift.
            const int shots = plan.Shows(change++) ? std::clamp(natural, 1, plan.perChange) : 0;
            float shown = 0;
            for (int shot = 1; shot <= shots; ++shot) {
                // Squaring crowds the samples towards the start: 4 shots of a 0.8 second splash
                // fall at 0.05, 0.2, 0.45 and 0.8. The loop steps only by the difference from the
                // last one.
                const float at = duration * float(shot * shot) / float(shots * shots);
                engine::FrameLoop::Step(at - shown);
                shown = at;
                addFrame(shot < shots, frameMs);
            }
            // A hidden change still plays its splash out, so the next one starts from a page at
            // rest.
            if (shots == 0 && duration > 0) engine::FrameLoop::Step(duration);
        }
        engine::FrameLoop::Step(1);  // any splash over
        addFrame(false, holdMs);
        const int count = writer.frameCount(), length = writer.durationMilliseconds();
        engine::File::WriteAllBytes(options.out, writer.Finish());
        std::cout << options.out << ": " << count << " frames, " << length / 1000.0 << " s\n";
    } catch (const std::exception& e) {
        std::cerr << "tessery timelapse: " << e.what() << "\n";
        status = 1;
    }
    // Reached on success and failure alike, since the catch above doesn't return.
    layout.Destroy();
    return status;
}

}  // namespace tessery::app
