// Scales the sprite next to it to cover the screen as the main camera sees it (a camera centred on
// the origin), keeping the sprite's aspect ratio when asked (the larger scale for both axes).
#pragma once

#include "engine/graphics/SpriteRenderer.h"

namespace tessery {

class SpriteStretch : public engine::ComponentBase<SpriteStretch> {
public:
    bool KeepAspectRatio = false;
    // Taken on each resize.
    engine::Ref<engine::SpriteRenderer> target;

    // Can be bound to an interface or layout event.
    void Resize();
};

}  // namespace tessery
