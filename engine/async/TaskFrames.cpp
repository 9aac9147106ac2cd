#include "engine/async/TaskFrames.h"

#include <mutex>
#include <unordered_set>

#include "engine/async/Coroutine.h"

namespace engine {

namespace {

struct Frames {
    std::mutex mutex;
    std::unordered_set<void*> set;
};
// Never destroyed: the scheduler's own destructor still sweeps it at exit.
Frames& GetFrames() {
    static auto* frames = new Frames;
    return *frames;
}

}  // namespace

void TaskFrames::Add(void* frame) {
    auto& f = GetFrames();
    std::lock_guard lock(f.mutex);
    f.set.insert(frame);
}

void TaskFrames::Remove(void* frame) {
    auto& f = GetFrames();
    std::lock_guard lock(f.mutex);
    f.set.erase(frame);
}

size_t TaskFrames::Count() {
    auto& f = GetFrames();
    std::lock_guard lock(f.mutex);
    return f.set.size();
}

void TaskFrames::DestroyAll() {
    auto& f = GetFrames();
    for (;;) {
        void* frame;
        {
            std::lock_guard lock(f.mutex);
            if (f.set.empty()) return;
            frame = *f.set.begin();
        }
        // The frame's promise removes it, and with it any awaiter it takes along.
        std::coroutine_handle<>::from_address(frame).destroy();
    }
}

}  // namespace engine
