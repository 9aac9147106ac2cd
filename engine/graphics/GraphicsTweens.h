// Tweens of a camera's size and of a material's float property, made as TweenShortcuts makes its own.
#pragma once

#include <string>

#include "engine/tween/Tweens.h"

namespace engine {

class Camera;
class Material;

class GraphicsTweens {
public:
    static TweenOf<float>& OrthoSize(Camera& camera, float to, float duration);
    // Targeted at the material (Tweens::Kill(&material)) and linked to it.
    static TweenOf<float>& MaterialFloat(const Ref<Material>& material, const std::string& property, float to,
                                         float duration);
};

}  // namespace engine
