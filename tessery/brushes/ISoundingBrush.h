// What the audio controller needs of a brush: the sound settings of its parameter asset.
#pragma once

#include "tessery/data/BrushSoundSettings.h"

namespace tessery {

class ISoundingBrush {
public:
    virtual ~ISoundingBrush() = default;
    virtual const BrushSoundSettings& SoundSettings() const = 0;
};

}  // namespace tessery
