/*
 * Owns the running tweens in one static list and steps them from a frame hook. Ending a tween only
 * marks it inactive; Update removes marked entries after its pass, so indexes stay valid while
 * callbacks add or kill tweens.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <exception>

#include "engine/async/FrameHooks.h"
#include "engine/core/GlobalState.h"
#include "engine/core/NonFatal.h"
#include "engine/core/Time.h"

namespace engine {

void Tweens::Add(const Ref<Tween>& tween) {
    // Hooks in with the first tween and only once, as a second hook would step each tween twice
    // per frame.
    if (!hooked_) {
        hooked_ = true;
        FrameHooks::Add(FrameStage::Tweens, [] { Update(Time::deltaTime()); });
    }
    tweens_.push_back(tween);
}

void Tweens::Update(float dt) {
    // Tweens made by callbacks during this pass wait for the next one.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // The copy keeps the tween alive through its step, even if a callback's new tween makes
        // the vector reallocate.
        const Ref<Tween> tween = tweens_[i];
        try {
            tween->Step(dt);
        } catch (...) {
            // A failing callback ends its own tween, not the others.
            tween->Kill();
            NonFatal::Report(std::current_exception());
        }
    }
    std::erase_if(tweens_, [](const Ref<Tween>& t) { return !t->IsActive(); });
}

int Tweens::Kill(const void* target) {
    if (!target) return 0;
    int killed = 0;
    for (auto& t : tweens_)
        if (t->IsActive() && t->target() == target) {
            // The entry stays listed until the next Update; the IsActive test keeps a repeated
            // Kill from counting it again.
            t->Kill();
            ++killed;
        }
    return killed;
}

bool Tweens::IsTweening(const void* target) {
    return target && std::any_of(tweens_.begin(), tweens_.end(),
                                 [target](const Ref<Tween>& t) { return t->IsActive() && t->target() == target; });
}

int Tweens::ActiveCount() {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Ref<Tween>& t) { return t->IsActive(); }));
}

void Tweens::KillAll() {
    // Marked before being dropped, so references held elsewhere also see them as inactive.
    for (auto& t : tweens_) t->Kill();
    tweens_.clear();
}

namespace {
// A clean start: no running tweens.
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register(ResetStage::State, [] { Tweens::KillAll(); });
}  // namespace

}  // namespace engine
