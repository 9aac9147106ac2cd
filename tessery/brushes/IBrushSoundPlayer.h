// What a brush needs of whoever plays its sound: the audio component implements it, so brushes
// never know the controllers above them.
#pragma once

#include "tessery/brushes/ISoundingBrush.h"

namespace tessery {

class IBrushSoundPlayer {
public:
    virtual ~IBrushSoundPlayer() = default;
    // A destroyed player reads as none through engine::IsAlive.
    virtual bool IsDestroyed() const = 0;
    // The brush's sound at `speed` (0..1; more counts as 1), or silence for a brush without one.
    virtual void PlayBrushSound(const ISoundingBrush& brush, float speed) = 0;
};

}  // namespace tessery
