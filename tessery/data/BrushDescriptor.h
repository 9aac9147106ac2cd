// One entry of the brush catalogue: the brush template (an object outside the scene carrying one
// brush component; its name is the brush's name), its palette icon, and whether it is a default.
#pragma once

#include "engine/core/GameObject.h"

namespace engine {
class Sprite;
}

namespace tessery {

struct BrushDescriptor {
    bool isDefault = false;
    engine::Ref<engine::Sprite> brushIcon;
    engine::Ref<engine::GameObject> brushTemplate;
};

}  // namespace tessery
