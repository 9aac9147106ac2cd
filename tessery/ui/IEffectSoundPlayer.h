// What an interface element needs of whoever plays its effect sounds: the audio component
// implements it, so the ui never knows the controllers above it.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

namespace tessery {

class IEffectSoundPlayer {
public:
    virtual ~IEffectSoundPlayer() = default;
    // A destroyed player reads as none through engine::IsAlive.
    virtual bool IsDestroyed() const = 0;
    // One effect sound, unless the player's effects are muted.
    virtual void PlayEffectSound(const engine::Ref<engine::AudioClip>& effectSound) = 0;
};

}  // namespace tessery
