// What start-up and the screen flow need of the cross-promotion button: one initialisation with
// the remote link and picture (or none of them, for its built-in ones), then showing and hiding.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {
class Sprite;
}

namespace tessery {

class ICrossPromoController {
public:
    virtual ~ICrossPromoController() = default;
    virtual void Initialize(const std::string& newAppURL, engine::Ref<engine::Sprite> newSprite) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

}  // namespace tessery
