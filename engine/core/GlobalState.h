// Every piece of process-wide state (the scene, waiting tasks, time, screen, input, tweens,
// settings, caches) registers how to put it back as it was at start-up, so that one call gives a
// test a clean engine and app. Registration happens during static initialisation, beside the state.
#pragma once

#include <functional>

namespace engine {

// Earlier stages reset first: the scene and waiting tasks go before the state they may still use.
enum class ResetStage { Scene, State };

class GlobalState {
public:
    // Returns true, so that a namespace-scope constant can hold the registration.
    static bool Register(ResetStage stage, std::function<void()> reset);
    // Runs every registered reset, stage by stage, in registration order within a stage. Never from
    // inside a task.
    static void ResetAll();
};

}  // namespace engine
