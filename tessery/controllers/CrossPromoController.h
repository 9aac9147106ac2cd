// The button that promotes another app: made once from its template, with the link and picture
// of the remote configuration (or the built-in ones), reporting each tap before opening the link.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "tessery/controllers/ICrossPromoController.h"
#include "tessery/ui/Animated.h"

namespace tessery {

class RemoteConfigController;

class CrossPromoController : public engine::ComponentBase<CrossPromoController>, public ICrossPromoController {
public:
    engine::Ref<RemoteConfigController> remoteConfigController;
    // Activating its object plays its entry animation.
    engine::Ref<Animated> crossPromotionArea;
    engine::Ref<engine::RectTransform> content;
    // A button whose image is the built-in picture.
    engine::Ref<engine::GameObject> linkButtonTemplate;

    engine::Ref<engine::Button> crossPromoBtnInstance;
    bool wasInitializedBefore = false;
    // The link a tap opens.
    std::string appURL;

    // Once a run; later calls change nothing. An empty link takes the built-in record's, no
    // sprite keeps the template's picture.
    void Initialize(const std::string& newAppURL, engine::Ref<engine::Sprite> newSprite) override;
    void Show() override { ChangeVisiblity(true); }
    void Hide() override { ChangeVisiblity(false); }
    void ChangeVisiblity(bool shouldBeDisplayed);

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace tessery
