// What start-up needs of the cross-promotion button: one initialisation with the remote link and
// picture, or with none of them for the button's built-in ones.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {
class Sprite;
}

namespace tessery {

class ICrossPromotion {
public:
    virtual ~ICrossPromotion() = default;
    virtual void Initialize(const std::string& newAppURL, engine::Ref<engine::Sprite> newSprite) = 0;
};

}  // namespace tessery
