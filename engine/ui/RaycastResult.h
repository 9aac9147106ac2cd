// One interface element under a pointer ray.
#pragma once

#include "engine/core/GameObject.h"

namespace engine {

class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    // The object's layer at the time of the ray.
    int layer = 0;
};

}  // namespace engine
