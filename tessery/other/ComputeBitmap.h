// Adds one picture onto another on the CPU, centred on a point given as a share of the target's
// size. The result lives in ResultTexture, made on first use and reused.
#pragma once

#include "engine/core/Object.h"
#include "engine/graphics/Texture2D.h"

namespace tessery {

class ComputeBitmap {
public:
    // Owned by this object; remade when a target of another size comes.
    engine::Ref<engine::Texture2D> ResultTexture;

    // The target with the source's red, green and blue added where the source lands (sums above 1
    // saturate), alpha the target's. The source's centre lands on (floor(target width * RayX),
    // floor(target height * RayY)); parts falling outside the target are dropped. Uploaded.
    engine::Ref<engine::Texture2D> MixTextures(const engine::Texture2D& target, const engine::Texture2D& source,
                                               float RayX, float RayY);
};

}  // namespace tessery
