#include "app/DemoCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>

#include "app/AppSession.h"
#include "app/DrawingCoordinates.h"
#include "app/FrameAwait.h"
#include "engine/async/Scheduler.h"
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

constexpr int kFills = 5;
constexpr const char* kMyCreations = "My Creations";

// Frames until `done`; false when it still does not hold after `seconds` or the app is leaving.
bool StepUntil(const std::function<bool()>& done, double seconds = 30) {
    StepWhile([&] { return !done() && !engine::FrameLoop::IsQuitting(); }, seconds);
    return done();
}

void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine::Scheduler::Main().WaitForWorkers();
        engine::FrameLoop::Step(kScriptedFrame);
    }
}

Vector2 CentreOf(const engine::GameObject& go) {
    const auto corners = static_cast<const engine::RectTransform&>(go.transform()).GetWorldCorners();
    return (corners[0].XY() + corners[2].XY()) / 2;
}

// A finger down and up again on the screen, as a tap reaches the app.
void Tap(Vector2 at) {
    auto& input = engine::TouchInput::Main();
    input.PressFinger(0, at);
    StepFrames(1);
    input.ReleaseFinger(0, at);
    StepFrames(2);
}

bool TapElement(const engine::Ref<engine::GameObject>& go) {
    if (!engine::IsAlive(go) || !go->activeInHierarchy()) return false;
    Tap(CentreOf(*go));
    return true;
}

class Tour {
public:
    explicit Tour(fs::path shots) : shots_(std::move(shots)) {}

    int Run() {
        const std::pair<const char*, bool (Tour::*)()> stops[] = {
            {"the terms panel did not show", &Tour::AcceptTerms},
            {"the gallery did not show", &Tour::ReachGallery},
            {"the first drawing did not open", &Tour::OpenFirstDrawing},
            {"five regions could not be filled in five colours", &Tour::FillRegions},
            {"the last fill could not be undone", &Tour::UndoOne},
            {"the gallery did not show the new thumbnail under \"My Creations\"", &Tour::LeaveToGallery},
        };
        for (const auto& [failure, stop] : stops)
            if (!(this->*stop)()) {
                std::cerr << "tessery demo: " << failure << "\n";
                return 1;
            }
        return 0;
    }

private:
    HUDController& hud() { return *session_.layout.hudController; }
    PaintController& paint() { return *session_.layout.paintController; }
    size_t Strokes() { return paint().strokesToUndo()->size(); }

    bool Shot(const char* name) {
        const fs::path path = shots_ / name;
        if (!engine::ScreenCapture::CaptureScreenshot(path.string())) return false;
        std::cout << path.string() << "\n";
        return true;
    }

    bool AcceptTerms() {
        auto& terms = *session_.startup.termsAndConditionController;
        // Two frames more for the panel to be drawn once it is up.
        if (!StepUntil([&] { return terms.termsAndconditionsPanel->activeInHierarchy(); })) return false;
        StepFrames(2);
        return Shot("01-terms.png") && TapElement(terms.acceptButton->gameObject());
    }

    bool ReachGallery() {
        auto& gallery = *session_.layout.galleryController;
        if (!StepUntil([&] {
                return session_.startup.appController->state() == AppController::State::Running &&
                       !gallery.children.empty();
            }))
            return false;
        // Thumbnails arrive from disk over a few frames.
        StepFrames(30);
        return Shot("02-gallery.png");
    }

    bool OpenFirstDrawing() {
        auto& gallery = *session_.layout.galleryController;
        if (gallery.children.empty() || !TapElement(gallery.children.front()->gameObject())) return false;
        if (!StepUntil([&] { return hud().IsPainting() && !hud().IsBusy(); })) return false;
        drawing_ = paint().currentDrawingItem();
        StepFrames(60);
        return Shot("03-painting.png");
    }

    struct Place {
        Vector2 screen;
        engine::Vector2Int pixel;
    };
    // Places on the drawing that are paper and not filled yet, with no control over them.
    std::vector<Place> FreePlaces() {
        std::vector<Place> places;
        const auto& art = paint().originalArtworkClone();
        constexpr int kGrid = 12;
        for (int gy = 1; gy < kGrid; ++gy)
            for (int gx = 1; gx < kGrid; ++gx) {
                const engine::Vector2Int pixel{art->width() * gx / kGrid, art->height() * gy / kGrid};
                if (art->GetPixel32(pixel.x, pixel.y).Sum() < 600 || !IsBlank(pixel)) continue;
                const Vector2 at = ScreenPointOfTexturePixel(paint(), pixel.x, pixel.y);
                const bool onScreen = at.x >= 0 && at.y >= 0 && at.x < float(engine::Screen::width()) &&
                                      at.y < float(engine::Screen::height());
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
    bool IsBlank(engine::Vector2Int pixel) {
        return paint().userPaintedTexture()->GetPixel32(pixel.x, pixel.y) == engine::Color32(255, 255, 255, 255);
    }
    bool StrokeEnded() {
        return StepUntil([&] { return !paint().currentStrokeCommand(); });
    }

    // Tries the free places until one takes the colour; false when none does.
    bool FillSomewhere() {
        for (const Place& place : FreePlaces()) {
            const size_t before = Strokes();
            Tap(place.screen);
            if (!StrokeEnded()) return false;
            if (Strokes() > before && !IsBlank(place.pixel)) {
                lastFill_ = place.pixel;
                return true;
            }
        }
        return false;
    }

    bool FillRegions() {
        auto& palette = *session_.layout.colorsPalette;
        std::set<uint32_t> colours;
        for (size_t swatch = 0; colours.size() < kFills && swatch < palette.children.size(); ++swatch) {
            if (!TapElement(palette.children[swatch]->gameObject())) continue;
            StepFrames(2);
            if (!FillSomewhere()) return false;
            const auto c = paint().userPaintedTexture()->GetPixel32(lastFill_.x, lastFill_.y);
            colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        }
        return colours.size() == kFills;
    }

    bool UndoOne() {
        const size_t before = Strokes();
        if (!TapElement(hud().undoBtn->gameObject()) ||
            !StepUntil([&] { return Strokes() + 1 == before && IsBlank(lastFill_); }))
            return false;
        StepFrames(30);
        return Shot("04-painted.png");
    }

    bool LeaveToGallery() {
        auto& gallery = *session_.layout.galleryController;
        if (!TapElement(hud().backBtn->gameObject()) || !StepUntil([&] {
                return !hud().IsPainting() && !hud().IsBusy() && gallery.mainPanel->activeInHierarchy();
            }))
            return false;
        // The first finished drawing may bring the rating prompt: "not now" is its first button.
        StepFrames(5);
        const auto& rating = session_.layout.online.rateUsController->rateUsDialog;
        if (rating->mainPanel->activeInHierarchy() &&
            (!TapElement(rating->buttons.front()->gameObject()) ||
             !StepUntil([&] { return !DialogController::IsAnyDialogActive(); })))
            return false;
        const fs::path thumbnail = engine::PersistentData::Path() / (drawing_->artworkName + "-Thumbnail.png");
        if (!fs::exists(thumbnail) || gallery.categories.empty()) return false;
        const auto& myCreations = gallery.categories.front();
        if (myCreations->gameObject()->name != kMyCreations) return false;
        if (gallery.SelectedCategory != kMyCreations && !TapElement(myCreations->gameObject())) return false;
        const auto showsTheDrawing = [&] {
            for (const auto& cell : gallery.children)
                if (cell->ItemData == drawing_) return gallery.SelectedCategory == kMyCreations;
            return false;
        };
        if (!StepUntil(showsTheDrawing)) return false;
        StepFrames(30);
        return Shot("05-gallery-after.png");
    }

    fs::path shots_;
    AppSession session_;
    engine::Ref<DrawingItem> drawing_;
    engine::Vector2Int lastFill_;
};

}  // namespace

CLI::App* AddDemoCommand(CLI::App& cli, DemoOptions& o) {
    auto* demo =
        cli.add_subcommand("demo", "a short tour of the app, headless, writing what the screen shows at each stop");
    demo->add_option("--data-dir", o.dataDir, "a new or empty directory for the tour's drawings and settings")
        ->required();
    demo->add_option("--shots", o.shots, "the directory the screenshots go to")->required();
    return demo;
}

int RunDemo(const DemoOptions& options) {
    std::error_code error;
    if (fs::exists(options.dataDir, error) && !fs::is_empty(options.dataDir, error)) {
        std::cerr << "tessery demo: " << options.dataDir << " is not empty; the tour starts as a first launch does, "
                  << "so give it a new or empty directory\n";
        return 2;
    }
    fs::create_directories(options.dataDir, error);
    fs::create_directories(options.shots, error);
    if (error) {
        std::cerr << "tessery demo: cannot create the directories: " << error.message() << "\n";
        return 1;
    }
    engine::PersistentData::SetPath(options.dataDir);
    return Tour(options.shots).Run();
}

}  // namespace tessery::app
