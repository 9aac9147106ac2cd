/*
 * Fades an audio source's volume through the shared tween engine.
 */
#include "engine/audio/AudioSourceTweens.h"

namespace engine {

TweenOf<float>& AudioSourceTweens::Fade(const Ref<AudioSource>& source, float endValue, float duration) {
    // The closures hold only a weak reference, so a running fade does not keep its source alive.
    WeakRef<AudioSource> weak = source;
    auto& tween = Tweens::To<float>(
        [weak] {
            auto s = Lock(weak);
            return s ? s->volume() : 0.f;
        },
        [weak](float v) {
            if (auto s = Lock(weak)) s->SetVolume(v);
        },
        endValue, duration);
    tween.SetTarget(source.get()).SetLink(source);
    return tween;
}

}  // namespace engine
