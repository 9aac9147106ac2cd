// The process's memory as the system sees it.
#pragma once

namespace engine {

class Memory {
public:
    // Gives the pages of freed memory back to the system now. The allocator keeps freed blocks for
    // reuse, and a picture-sized one freed on one thread is not reused by another, so its pages
    // would stay counted. It walks the allocator's free lists: for the moment after a picture-sized
    // working set goes, not for every frame.
    static void ReturnFreedPages();
};

}  // namespace engine
