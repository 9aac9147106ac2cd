// The start-up loader's picture: a round mosaic of tiles, some already coloured and some still
// white, drawn at run time with ink lines of the app's own palette.
#pragma once

#include "engine/graphics/Texture2D.h"

namespace tessery::app {

class LoaderArt {
public:
    static constexpr int kSize = 512;

    // A new kSize x kSize texture, uploaded; the caller owns it.
    static engine::Ref<engine::Texture2D> Paint();
};

}  // namespace tessery::app
