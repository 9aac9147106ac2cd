// A child process for the storage tests, which restart or kill it:
//   storage_child prefs DIR       stores preferences in DIR and ends without closing the store
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: storage_child prefs DIR\n");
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
    return 2;
}
