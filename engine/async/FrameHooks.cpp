/*
 * Runs a stage's callbacks in id order, which is the order they were added.
 */
#include "engine/async/FrameHooks.h"

#include <vector>

namespace engine {

int FrameHooks::Add(FrameStage stage, std::function<void()> fn) {
    const int id = nextId_++;
    hooks_[id] = {stage, std::move(fn)};
    return id;
}

void FrameHooks::Remove(int id) { hooks_.erase(id); }

void FrameHooks::Run(FrameStage stage) {
    // Copied first, since a hook may change hooks_ while running; one removed mid-run is still
    // called.
    std::vector<std::function<void()>> due;
    for (auto& [id, hook] : hooks_)
        if (hook.stage == stage) due.push_back(hook.fn);
    for (auto& fn : due) fn();
}

}  // namespace engine
