// The frame loop that drives everything, in this order each frame:
//   platform events -> input notifications -> Start of new components -> Update -> waiting tasks
//   (posted work, next frame, delays, conditions) -> tweens -> LateUpdate -> render -> end of frame.
// Subsystems hook into their stage through FrameHooks; tests call Step with a manual clock.
#pragma once

namespace engine {

class FrameLoop {
public:
    // One frame of `dt` seconds.
    static void Step(float dt);
    // Steps frames on the wall clock until Quit, pacing to the target frame rate.
    static void Run();
    static void Quit() { quit_ = true; }
    static bool IsQuitting() { return quit_; }

    // Frames per second the loop aims for (Screen's setting); 0 or less means as fast as
    // presenting allows, and 60 for frames that present nothing.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Destroys the scene, drops waiting tasks (every suspended task frame is destroyed), resets
    // time and quit: a clean engine for a test or shutdown. Hooks stay. Never from inside a task.
    static void Reset();

private:
    static inline bool quit_ = false;
};

}  // namespace engine
