/*
 * Advances the shared frame clock by whatever step the caller passes.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(float dt) {
    deltaTime_ = dt;
    time_ += dt;
    ++frameCount_;
}

void Time::Reset() {
    time_ = 0;
    deltaTime_ = 0;
    frameCount_ = 0;
}

}  // namespace engine
