// A child process for the storage tests, which restart or kill it:
//   storage_child prefs DIR            stores preferences in DIR and ends without closing the store
//   storage_child save-loop DIR FIRST  saves the painting and thumbnail of the drawing Cats-3 in DIR
//                                      over and over, versions FIRST, FIRST + 1, ... until killed
//   storage_child history-loop FILE    appends strokes to the history FILE, the n-th starting at
//                                      (n, 0), until killed
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/platform/FrameLoop.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/replay/StrokeHistory.h"
#include "tests/support/VersionedPainting.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: storage_child prefs DIR | save-loop DIR FIRST | history-loop FILE\n");
        return 2;
    }
    const std::string mode = argv[1];
    engine::PersistentData::SetPath(argv[2]);
    if (mode == "prefs") {
        engine::PlayerPrefs::SetInt("Restarted", 42);
        engine::PlayerPrefs::SetString("Greeting", "h\xc3\xa9llo");
        // No Save, no Close: each write must already be on disk.
        _exit(0);
    }
    if (mode == "history-loop") {
        const tessery::StrokeHistory history(argv[2]);
        tessery::StrokeHistory::Entry stroke{.brush = "Bucket", .color = {200, 40, 90, 255}};
        stroke.points.assign(64, {{1.5f, 2.5f}, 0.25f});  // long lines, so a kill can land inside one
        for (int n = 0;; ++n) {
            stroke.start = {float(n), 0};
            history.Append(stroke);
        }
    }
    if (mode == "save-loop" && argc == 4) {
        // The store as the app has it, with one shipped drawing; each round trip is what leaving
        // a painted drawing does.
        auto services = engine::GameObject::Create("Services");
        auto store = services->AddComponent<tessery::DatabaseController>();
        store->playerPrefsController = services->AddComponent<tessery::PlayerPrefsController>();
        store->databaseFile = std::make_shared<tessery::DrawingsDB>();
        auto item = std::make_shared<tessery::DrawingItem>();
        item->artworkName = "Cats-3";
        store->databaseFile->artworks.push_back(item);
        store->Initialize();
        using tessery::testing::VersionedPainting;
        for (uint32_t version = static_cast<uint32_t>(std::stoul(argv[3]));; ++version) {
            const auto painting = VersionedPainting::Make(version, VersionedPainting::kSize);
            const auto thumbnail = VersionedPainting::Make(version, VersionedPainting::kThumbnailSize);
            const auto save = store->SaveModifiedDrawingAsync(item, painting, thumbnail);
            while (!save.IsDone()) {
                engine::FrameLoop::Step(1.f / 60.f);
                std::this_thread::yield();
            }
            engine::Destroy(painting);
            engine::Destroy(thumbnail);
        }
    }
    return 2;
}
