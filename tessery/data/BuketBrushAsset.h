// The bucket's parameters: a brush asset plus the splash animation.
#pragma once

#include "tessery/data/PaintBrushAsset.h"

namespace tessery {

class BuketBrushAsset : public PaintBrushAsset {
public:
    float animationSpeed = 1;
    float splashShapeDeformation = 11;
    float splashShapeDistortion = 0.17f;
    float splashSharpness = 0.4f;
};

}  // namespace tessery
