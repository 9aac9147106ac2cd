// The frame's stages that subsystems hook into. The platform's frame loop runs them in this order
// each frame, around the scene's own calls:
//   Events -> Input -> Start -> Update -> Poll -> waiting tasks -> Tweens -> LateUpdate -> Render.
// Living below every subsystem, it lets each hook its work without knowing what drives the frame.
#pragma once

#include <functional>
#include <map>

namespace engine {

enum class FrameStage {
    Events,  // before Start: the platform's event pump
    Input,   // after the pump, before Start: queued input becomes action notifications
    Poll,    // after Update, before waiting tasks resume: network and other completions
    Tweens,  // after waiting tasks
    Render,  // after LateUpdate: draw and present
};

class FrameHooks {
public:
    // Runs `fn` every frame at `stage`, in the order added. Returns an id for Remove.
    static int Add(FrameStage stage, std::function<void()> fn);
    static void Remove(int id);
    // Every hook of `stage`; a hook may add or remove hooks, which count from the next run.
    static void Run(FrameStage stage);

private:
    struct Hook {
        FrameStage stage;
        std::function<void()> fn;
    };
    static inline std::map<int, Hook> hooks_;
    static inline int nextId_ = 1;
};

}  // namespace engine
