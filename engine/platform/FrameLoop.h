// The frame loop that drives everything, in this order each frame:
//   platform events (input notifications) -> Start of new components -> Update -> waiting tasks
//   (posted work, next frame, delays, conditions) -> tweens -> LateUpdate -> render -> end of frame.
// Subsystems hook into their stage; tests call Step with a manual clock.
#pragma once

#include <functional>
#include <map>

namespace engine {

enum class FrameStage {
    Events,     // before Start: platform events become input notifications
    Poll,       // after Update, before waiting tasks resume: network and other completions
    Tweens,     // after waiting tasks
    Render,     // after LateUpdate: draw and present
};

class FrameLoop {
public:
    // Runs `fn` every frame at `stage`, in the order added. Returns an id for RemoveHook.
    static int AddHook(FrameStage stage, std::function<void()> fn);
    static void RemoveHook(int id);

    // One frame of `dt` seconds.
    static void Step(float dt);
    // Steps frames on the wall clock until Quit, pacing to the target frame rate.
    static void Run();
    static void Quit() { quit_ = true; }
    static bool IsQuitting() { return quit_; }

    // Frames per second the loop aims for; 0 or less means as fast as presenting allows.
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Destroys the scene, drops waiting tasks (every suspended task frame is destroyed), resets
    // time and quit: a clean engine for a test or shutdown. Hooks stay. Never from inside a task.
    static void Reset();

private:
    struct Hook {
        FrameStage stage;
        std::function<void()> fn;
    };
    static void RunStage(FrameStage stage);
    static inline std::map<int, Hook> hooks_;
    static inline int nextHookId_ = 1;
    static inline bool quit_ = false;
    static inline int targetFrameRate_ = 60;
};

}  // namespace engine
