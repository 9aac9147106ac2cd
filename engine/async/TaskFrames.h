// Every task coroutine that has started and not yet finished. A task suspended on something that
// can never resume it (a completion source kept in its own frame, say) would otherwise outlive
// the engine; Scheduler::Reset destroys what is left here.
#pragma once

#include <cstddef>

namespace engine {

class TaskFrames {
public:
    static void Add(void* frame);
    static void Remove(void* frame);
    static size_t Count();
    // Destroys every frame still suspended. Only for Scheduler::Reset, never from inside a task.
    static void DestroyAll();
};

}  // namespace engine
