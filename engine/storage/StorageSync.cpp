/*
 * Supplies an empty hook, so storage code can call it unconditionally.
 */
#include "engine/storage/StorageSync.h"

namespace engine {

void StorageSync::AfterWrite() {}

}  // namespace engine
