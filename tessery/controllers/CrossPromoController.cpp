/*
 * Makes a single promotional button and opens its link when tapped. Initialize clones the template
 * into `content` and wires the tap; Show and Hide only switch the surrounding area, so they do not
 * depend on it. remoteConfigController must be set, since it supplies the built-in link and logs
 * the taps.
 */
#include "tessery/controllers/CrossPromoController.h"

#include "engine/services/UrlOpener.h"
#include "engine/ui/Image.h"
#include "tessery/controllers/RemoteConfigController.h"
#include "tessery/other/Utilities.h"

namespace tessery {

void CrossPromoController::Initialize(const std::string& newAppURL, engine::Ref<engine::Sprite> newSprite) {
    if (wasInitializedBefore) return;
    auto button = engine::Instantiate(linkButtonTemplate, content.get());
    button->SetActive(true);
    crossPromoBtnInstance = button->GetComponent<engine::Button>();
    appURL = newAppURL.empty() ? remoteConfigController->DefaultCrossPromo().appUrl : newAppURL;
    if (newSprite)
        if (auto image = button->GetComponent<engine::Image>()) image->sprite = std::move(newSprite);
    // The handler captures `this` and reads appURL at the time of the tap, so a later change of
    // the field takes effect, and the controller must outlive the listener.
    crossPromoBtnInstance->onClick.AddListener([this] {
        remoteConfigController->Log_CrossPromo_Clicked();
        // The link comes from the remote configuration: only web addresses are handed on.
        if (!appURL.starts_with("https://") && !appURL.starts_with("http://"))
            Utilities::PrintWarning("the promoted app's link is not a web address; not opened");
        else if (!engine::UrlOpener::Open(appURL))
            Utilities::Print("the promoted app's page could not be opened here: " + appURL);
    });
    wasInitializedBefore = true;
}

void CrossPromoController::ChangeVisiblity(bool shouldBeDisplayed) {
    crossPromotionArea->gameObject()->SetActive(shouldBeDisplayed);
}

void CrossPromoController::RemapReferences(const engine::CloneMap& map) {
    crossPromotionArea = map.Map(crossPromotionArea);
    content = map.Map(content);
    crossPromoBtnInstance = map.Map(crossPromoBtnInstance);
}

}  // namespace tessery
