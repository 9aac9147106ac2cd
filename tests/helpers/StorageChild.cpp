// A child process for the storage tests, which restart or kill it:
//   storage_child prefs DIR            stores preferences in DIR and ends without closing the store
//   storage_child save-loop DIR FIRST  saves a painting to DIR/Cats-3.png over and over, version
//                                      FIRST, FIRST + 1, ... until it is killed
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "engine/platform/FrameLoop.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "tessery/other/Utilities.h"
#include "tests/support/VersionedPainting.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: storage_child prefs DIR | save-loop DIR FIRST\n");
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
    if (mode == "save-loop" && argc == 4) {
        const std::string file = tessery::Utilities::GenerateUserFilesDirectoryPath() + "Cats-3.png";
        for (uint32_t version = static_cast<uint32_t>(std::stoul(argv[3]));; ++version) {
            const auto painting = tessery::testing::VersionedPainting::Make(version);
            const auto save = tessery::Utilities::SaveTextureAsync(painting, file);
            while (!save.IsDone()) {
                engine::FrameLoop::Step(1.f / 60.f);
                std::this_thread::yield();
            }
            engine::Destroy(painting);
        }
    }
    return 2;
}
