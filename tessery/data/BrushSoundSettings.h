// The sound fields of a brush's parameter asset, with their defaults: what the audio controller
// reads of a brush. A brush asset carries them under these names.
#pragma once

#include "engine/audio/AudioClip.h"

namespace tessery {

struct BrushSoundSettings {
    // Speed (0 to 1) that switches between the two pitches.
    float slowSpeedThreshold = 0.3f;
    bool hasSound = false;
    // The sound is not updated for each drawn point, only at a stroke's start.
    bool doNotPlayWhilePainting = false;
    engine::Ref<engine::AudioClip> brushSound;
    // Seconds over which the sound fades out when it is stopped.
    float fadeDelay = 0;
    // Base pitch at speeds up to slowSpeedThreshold, and above it.
    float minPitch = 1;
    float maxPitch = 1;
};

}  // namespace tessery
