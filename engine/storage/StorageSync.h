// Makes what was just written to the persistent-data directory outlast the process. On the
// desktop the write's own fsync has done it; a page copies the directory into IndexedDB.
#pragma once

namespace engine {

class StorageSync {
public:
    // After an atomic file write and after each preferences commit.
    static void AfterWrite();
};

}  // namespace engine
