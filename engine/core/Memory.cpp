/*
 * Hands freed heap pages back under glibc; elsewhere it does nothing.
 */
#include "engine/core/Memory.h"

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void Memory::ReturnFreedPages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
