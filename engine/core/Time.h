// Frame time. The frame loop advances it; tests drive it by hand through FrameLoop::Step.
#pragma once

namespace engine {

class Time {
public:
    // Seconds since start-up at the start of the current frame.
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    // Seconds the current frame covers.
    static float deltaTime() { return deltaTime_; }
    // Frames begun since start-up.
    static int frameCount() { return frameCount_; }

    // Starts a new frame of `dt` seconds.
    static void BeginFrame(float dt);
    static void Reset();

private:
    static inline double time_ = 0;
    static inline float deltaTime_ = 0;
    static inline int frameCount_ = 0;
};

}  // namespace engine
