/*
 * Drives the real app through injected finger touches and judges each step by the controllers'
 * state and the pixels of the painted texture. RunDemo prepares the directories, then builds a
 * Tour, whose session builds the scene, and steps frames until the tour's coroutine ends. The
 * stops run in a fixed order and lean on each other: the drawing opened early is looked for in the
 * gallery at the end, and the last fill is the one undone. The first stop that fails ends the tour
 * with status 1.
 */
#include "app/DemoCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/AppSession.h"
#include "app/DrawingCoordinates.h"
#include "app/FrameAwait.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/ScreenCapture.h"
#include "engine/input/TouchInput.h"
#include "engine/platform/FrameLoop.h"
#include "engine/storage/PersistentData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tessery/controllers/AppController.h"
#include "tessery/controllers/ColorsPaletteController.h"
#include "tessery/controllers/DialogController.h"
#include "tessery/controllers/GalleryController.h"
#include "tessery/controllers/GalleryItem.h"
#include "tessery/controllers/HUDController.h"
#include "tessery/controllers/PaintController.h"
#include "tessery/controllers/PaletteColorItem.h"
#include "tessery/controllers/RateUsController.h"
#include "tessery/controllers/TermsAndConditionController.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/other/undo/StrokeCommandsStack.h"
#include "tessery/ui/LoaderController.h"

namespace tessery::app {

namespace {

namespace fs = std::filesystem;
using engine::Vector2;

// How many different colours must end up on the drawing, not how many taps are made.
constexpr int kFills = 5;
// Compared with the gallery's category name, so the two must match exactly.
constexpr const char* kMyCreations = "My Creations";

// The tour is a coroutine that waits frames out: the command line steps frames until it ends, a
// page's own frame loop runs it between the browser's turns.
using Stop = engine::Task<bool>;

// Frames until `done`; false when it still does not hold after `seconds` or the app is leaving.
Stop StepUntil(std::function<bool()> done, double seconds = 30) {
    // The limit is real time, not frames, so a slow disk gets the same time however fast frames
    // go.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && !engine::FrameLoop::IsQuitting() && std::chrono::steady_clock::now() < deadline)
        co_await engine::NextFrame();
    // Asked once more, so a condition that came true in the last frame counts even when the
    // deadline has passed.
    co_return done();
}

engine::Task<> StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
}

// The object must have a RectTransform, since the cast is not checked. Its world corners are used
// as screen points.
Vector2 CentreOf(const engine::GameObject& go) {
    const auto corners = static_cast<const engine::RectTransform&>(go.transform()).GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite: (100, 50) and (300, 150) give the centre (200,
    // 100).
    return (corners[0].XY() + corners[2].XY()) / 2;
}

// A finger down and up again on the screen, as a tap reaches the app.
engine::Task<> Tap(Vector2 at) {
    auto& input = engine::TouchInput::Main();
    input.PressFinger(0, at);
    // The press gets a frame of its own before the release; without it, both would fall between
    // the same two frames.
    co_await StepFrames(1);
    input.ReleaseFinger(0, at);
    co_await StepFrames(2);
}

// Taps the middle of a UI element; false, without a tap, when it is gone or hidden. The reference
// is taken by value so that the coroutine holds its own copy while it waits out frames.
Stop TapElement(engine::Ref<engine::GameObject> go) {
    if (!engine::IsAlive(go) || !go->activeInHierarchy()) co_return false;
    co_await Tap(CentreOf(*go));
    co_return true;
}

// One run of the tour, with the app session it plays in. Each stop is a coroutine that acts, waits
// for the state it expects and returns false when that does not come.
class Tour {
public:
    // The session is built here as well, by its default constructor, so the data directory must be
    // set before a Tour is made.
    explicit Tour(fs::path shots) : shots_(std::move(shots)) {}

    // Gives the exit status: 0 after the last stop, 1 at the first one that fails, whose message
    // goes to the error stream.
    engine::Task<int> Run() {
        // The order matters, as each stop starts from the screen the one before it left.
        const std::pair<const char*, Stop (Tour::*)()> stops[] = {
            {"the terms panel did not show", &Tour::AcceptTerms},
            {"the gallery did not show", &Tour::ReachGallery},
            {"the first drawing did not open", &Tour::OpenFirstDrawing},
            {"five regions could not be filled in five colours", &Tour::FillRegions},
            {"the last fill could not be undone", &Tour::UndoOne},
            {"the gallery did not show the new thumbnail under \"My Creations\"", &Tour::LeaveToGallery},
        };
        for (const auto& [failure, stop] : stops) {
            const bool reached = co_await (this->*stop)();
            if (!reached) {
                std::cerr << "tessery demo: " << failure << "\n";
                co_return 1;
            }
        }
        co_return 0;
    }

private:
    HUDController& hud() { return *session_.layout.hudController; }
    PaintController& paint() { return *session_.layout.paintController; }
    size_t Strokes() { return paint().strokesToUndo()->size(); }

    // Saves the current screen under the given name and prints its path. A failed capture returns
    // false and so fails the stop that asked for it.
    bool Shot(const char* name) {
        if (shots_.empty()) return true;  // a page keeps no screenshots
        const fs::path path = shots_ / name;
        if (!engine::ScreenCapture::CaptureScreenshot(path.string())) return false;
        std::cout << path.string() << "\n";
        return true;
    }

    // Waits for the terms panel, takes its picture and taps the accept button. What follows the
    // tap is checked by the next stop.
    Stop AcceptTerms() {
        auto& terms = *session_.startup.termsAndConditionController;
        const auto up = [&] { return terms.termsAndconditionsPanel->activeInHierarchy(); };
        if (!co_await StepUntil(up)) co_return false;
        // Two frames more for the panel to be drawn once it is up.
        co_await StepFrames(2);
        if (!Shot("01-terms.png")) co_return false;
        co_return co_await TapElement(terms.acceptButton->gameObject());
    }

    Stop ReachGallery() {
        auto& gallery = *session_.layout.galleryController;
        // The running state alone is not enough: the next stop taps the first cell, so there must
        // be one.
        const auto running = [&] {
            return session_.startup.appController->state() == AppController::State::Running &&
                   !gallery.children.empty();
        };
        if (!co_await StepUntil(running)) co_return false;
        // Thumbnails arrive from disk over a few frames.
        co_await StepFrames(30);
        co_return Shot("02-gallery.png");
    }

    Stop OpenFirstDrawing() {
        auto& gallery = *session_.layout.galleryController;
        if (gallery.children.empty()) co_return false;
        if (!co_await TapElement(gallery.children.front()->gameObject())) co_return false;
        // IsPainting() alone could hold while the opening is still under way, so the tour also
        // waits until the HUD is no longer busy.
        const auto open = [&] { return hud().IsPainting() && !hud().IsBusy(); };
        if (!co_await StepUntil(open)) co_return false;
        // Kept for LeaveToGallery, which looks for this drawing's thumbnail file and its cell.
        drawing_ = paint().currentDrawingItem();
        co_await StepFrames(60);
        co_return Shot("03-painting.png");
    }

    // One spot in both systems: the screen point to tap, and the texture pixel to look at
    // afterwards.
    struct Place {
        Vector2 screen;
        engine::Vector2Int pixel;
    };
    // Places on the drawing that are paper and not filled yet, with no control over them.
    std::vector<Place> FreePlaces() {
        std::vector<Place> places;
        const auto& art = paint().originalArtworkClone();
        constexpr int kGrid = 12;
        // Starting at 1 leaves out the edges: a texture 1200 wide is tried at x = 100, 200 ...
        // 1100, which makes at most 121 places in all.
        for (int gy = 1; gy < kGrid; ++gy)
            for (int gx = 1; gx < kGrid; ++gx) {
                const engine::Vector2Int pixel{art->width() * gx / kGrid, art->height() * gy / kGrid};
                // A pixel of the line art whose sum is under 600 is taken for a line rather than
                // paper. Places coloured by earlier fills drop out through IsBlank.
                if (art->GetPixel32(pixel.x, pixel.y).Sum() < 600 || !IsBlank(pixel)) continue;
                const Vector2 at = ScreenPointOfTexturePixel(paint(), pixel.x, pixel.y);
                const bool onScreen = at.x >= 0 && at.y >= 0 && at.x < float(engine::Screen::width()) &&
                                      at.y < float(engine::Screen::height());
                // Any hit of the raycast means that a control would take the tap instead of the
                // drawing.
                if (onScreen && engine::EventSystem::RaycastAll(at).empty()) places.push_back({at, pixel});
            }
        // From the middle outwards, where a page's own shapes are.
        const Vector2 middle{float(art->width()) / 2, float(art->height()) / 2};
        const auto distance = [&](const Place& p) {
            return Vector2::Distance({float(p.pixel.x), float(p.pixel.y)}, middle);
        };
        std::sort(places.begin(), places.end(),
                  [&](const Place& a, const Place& b) { return distance(a) < distance(b); });
        return places;
    }
    // Opaque white stands for unpainted, so a fill with white would not be seen as one.
    bool IsBlank(engine::Vector2Int pixel) {
        return paint().userPaintedTexture()->GetPixel32(pixel.x, pixel.y) == engine::Color32(255, 255, 255, 255);
    }
    // Waits until no stroke command is current, so that the stroke count and the pixels are read
    // after the fill and not during it.
    Stop StrokeEnded() {
        const auto ended = [&] { return !paint().currentStrokeCommand(); };
        co_return co_await StepUntil(ended);
    }

    // Tries the free places until one takes the colour; false when none does.
    Stop FillSomewhere() {
        // Listed anew for each colour, since every fill makes some places unusable.
        const auto places = FreePlaces();
        for (const Place& place : places) {
            const size_t before = Strokes();
            co_await Tap(place.screen);
            if (!co_await StrokeEnded()) co_return false;
            // Both are needed: a refused tap adds no stroke, and a stroke that leaves this pixel
            // white did not fill it.
            if (Strokes() > before && !IsBlank(place.pixel)) {
                lastFill_ = place.pixel;
                co_return true;
            }
        }
        co_return false;
    }

    // Goes through the swatches in order, one fill for each, until five different colours are on
    // the drawing. It ends early when no free place takes a colour.
    Stop FillRegions() {
        auto& palette = *session_.layout.colorsPalette;
        std::set<uint32_t> colours;
        // Colours are counted rather than swatches: if two swatches paint the same colour, a sixth
        // swatch is needed.
        for (size_t swatch = 0; colours.size() < kFills && swatch < palette.children.size(); ++swatch) {
            // A swatch that is hidden or gone is passed over and does not fail the stop.
            if (!co_await TapElement(palette.children[swatch]->gameObject())) continue;
            co_await StepFrames(2);
            if (!co_await FillSomewhere()) co_return false;
            // Read back from the painted texture, so what counts is the colour that arrived and
            // not the one the swatch promises.
            const auto c = paint().userPaintedTexture()->GetPixel32(lastFill_.x, lastFill_.y);
            // Packs the channels into one number for the set: 255, 128, 0 becomes 0xFF8000.
            colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        }
        co_return colours.size() == kFills;
    }

    Stop UndoOne() {
        const size_t before = Strokes();
        // Adding one on the left avoids the unsigned wrap that before - 1 would give for zero. The
        // pixel must be white again too, as FreePlaces picked it while it was blank.
        const auto undone = [&] { return Strokes() + 1 == before && IsBlank(lastFill_); };
        if (!co_await TapElement(hud().undoBtn->gameObject())) co_return false;
        if (!co_await StepUntil(undone)) co_return false;
        co_await StepFrames(30);
        co_return Shot("04-painted.png");
    }

    // Leaves by the back button, puts the rating prompt away if it came up, and then checks that
    // the drawing has both a thumbnail file and a cell under "My Creations".
    Stop LeaveToGallery() {
        auto& gallery = *session_.layout.galleryController;
        const auto inGallery = [&] {
            return !hud().IsPainting() && !hud().IsBusy() && gallery.mainPanel->activeInHierarchy();
        };
        if (!co_await TapElement(hud().backBtn->gameObject())) co_return false;
        if (!co_await StepUntil(inGallery)) co_return false;
        // The first finished drawing may bring the rating prompt: "not now" is its first button.
        co_await StepFrames(5);
        const auto& rating = session_.layout.online.rateUsController->rateUsDialog;
        // Until the prompt has gone, it could take the taps meant for the gallery.
        const auto noDialog = [] { return !DialogController::IsAnyDialogActive(); };
        if (rating->mainPanel->activeInHierarchy()) {
            if (!co_await TapElement(rating->buttons.front()->gameObject())) co_return false;
            if (!co_await StepUntil(noDialog)) co_return false;
        }
        // A drawing named Cat is expected to have Cat-Thumbnail.png directly in the data
        // directory.
        const fs::path thumbnail = engine::PersistentData::Path() / (drawing_->artworkName + "-Thumbnail.png");
        if (!fs::exists(thumbnail) || gallery.categories.empty()) co_return false;
        // "My Creations" is required to be the first category, not just to be among them.
        const auto& myCreations = gallery.categories.front();
        if (myCreations->gameObject()->name != kMyCreations) co_return false;
        // Tapped only when another category is selected.
        if (gallery.SelectedCategory != kMyCreations) {
            if (!co_await TapElement(myCreations->gameObject())) co_return false;
        }
        // Looks among the cells now in the gallery, so it holds only once the list shows this very
        // drawing.
        const auto showsTheDrawing = [&] {
            for (const auto& cell : gallery.children)
                if (cell->ItemData == drawing_) return gallery.SelectedCategory == kMyCreations;
            return false;
        };
        if (!co_await StepUntil(showsTheDrawing)) co_return false;
        co_await StepFrames(30);
        co_return Shot("05-gallery-after.png");
    }

    // Empty means that no screenshots are taken.
    fs::path shots_;
    AppSession session_;
    engine::Ref<DrawingItem> drawing_;
    // The texture pixel of the latest successful fill; FillRegions reads its colour and UndoOne
    // checks that it turns white again.
    engine::Vector2Int lastFill_;
};

}  // namespace

// CLI11 writes into the options while parsing, so they must outlive the parse.
CLI::App* AddDemoCommand(CLI::App& cli, DemoOptions& o) {
    auto* demo =
        cli.add_subcommand("demo", "a short tour of the app, headless, writing what the screen shows at each stop");
#ifdef __EMSCRIPTEN__
    // A page's tour keeps its drawings in memory of its own, beside the page's data directory,
    // and takes no screenshots.
    o.dataDir = "/tmp/tessery-demo";
    demo->add_option("--data-dir", o.dataDir, "a new or empty directory for the tour's drawings and settings");
    demo->add_option("--shots", o.shots, "the directory the screenshots go to");
#else
    demo->add_option("--data-dir", o.dataDir, "a new or empty directory for the tour's drawings and settings")
        ->required();
    demo->add_option("--shots", o.shots, "the directory the screenshots go to")->required();
#endif
    return demo;
}

int RunDemo(const DemoOptions& options) {
    std::error_code error;
    // A directory that does not exist yet is fine, as it is created below.
    if (fs::exists(options.dataDir, error) && !fs::is_empty(options.dataDir, error)) {
        std::cerr << "tessery demo: " << options.dataDir << " is not empty; the tour starts as a first launch does, "
                  << "so give it a new or empty directory\n";
        return 2;
    }
    fs::create_directories(options.dataDir, error);
    if (!options.shots.empty()) fs::create_directories(options.shots, error);
    if (error) {
        std::cerr << "tessery demo: cannot create the directories: " << error.message() << "\n";
        return 1;
    }
    // Has to come before the Tour is built, because its constructor already builds the scene.
    engine::PersistentData::SetPath(options.dataDir);
#ifdef __EMSCRIPTEN__
    // The page's frame loop runs the tour and never returns, and the browser's loop leaves this
    // function's frame behind: the tour lives as long as the page. What a watcher waits for is
    // the title.
    static Tour tour(options.shots);
    const auto announce = [](engine::Task<int> run) -> engine::Task<> {
        // The task is passed by value, so this coroutine's own frame keeps the tour's alive. The
        // title changes only when every stop was reached.
        if (co_await run == 0) EM_ASM(document.title += ': demo done');
    };
    const auto announced = announce(tour.Run());
    engine::FrameLoop::Run();
    return 0;
#else
    Tour tour(options.shots);
    // Declared after the tour so that it is destroyed first: the coroutine works through the
    // tour's members.
    const auto run = tour.Run();
    while (!run.IsDone() && !engine::FrameLoop::IsQuitting()) {
        // Lets background work finish before each frame, so that quickly stepped frames do not run
        // ahead of it.
        engine::Scheduler::Main().WaitForWorkers();
        engine::FrameLoop::Step(kScriptedFrame);
    }
    // When the app quits before the tour is over there is no result to read, and that counts as a
    // failure.
    return run.IsDone() ? run.Result() : 1;
#endif
}

}  // namespace tessery::app
