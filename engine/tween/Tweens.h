// The running tweens: made here, stepped once per frame in FrameStage::Tweens with the frame's
// deltaTime, and killed by target. A tween made before the tween stage of a frame takes its first
// step in that frame.
#pragma once

#include <vector>

#include "engine/tween/TweenOf.h"

namespace engine {

class Tweens {
public:
    // Animates the value behind `getter`/`setter` to `endValue` over `duration` seconds.
    // The reference is valid until the tween ends; weak_from_this() gives one that outlives it.
    template <class T>
    static TweenOf<T>& To(typename TweenOf<T>::Getter getter, typename TweenOf<T>::Setter setter, T endValue,
                          float duration) {
        auto tween = std::make_shared<TweenOf<T>>(std::move(getter), std::move(setter), endValue, duration);
        Add(tween);
        return *tween;
    }

    // Kills every tween made with SetTarget(target), without completing them. Returns how many.
    static int Kill(const void* target);
    // Whether some active tween has this target.
    static bool IsTweening(const void* target);
    static int ActiveCount();
    // Drops every tween: for tests and shutdown.
    static void KillAll();

    // Steps every tween by `dt` seconds; the frame loop's tween stage calls it.
    static void Update(float dt);

private:
    static void Add(const Ref<Tween>& tween);
    static inline std::vector<Ref<Tween>> tweens_;
    static inline bool hooked_ = false;
};

}  // namespace engine
