// The page's data directory is an in-memory copy of IndexedDB; the page's tesserySync sends it
// back (one copy in flight at a time, another after it when asked meanwhile).
#include "engine/storage/StorageSync.h"

#include <emscripten.h>

namespace engine {

void StorageSync::AfterWrite() {
    EM_ASM({
        if (Module.tesserySync) Module.tesserySync();
    });
}

}  // namespace engine
