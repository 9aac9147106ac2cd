// Tweens of an audio source's volume. The tween is linked to the source (it ends when the source
// is destroyed) and has the source as its target, so Tweens::Kill(source.get()) stops it.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/tween/Tweens.h"

namespace engine {

class AudioSourceTweens {
public:
    // From the volume at the tween's start to `endValue`; the source keeps the volume within 0..1
    // on the way, so an end value below 0 reaches silence before the tween ends.
    static TweenOf<float>& Fade(const Ref<AudioSource>& source, float endValue, float duration);
};

}  // namespace engine
