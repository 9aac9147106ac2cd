// The online pieces of the app's scene: event analytics, remote configuration, the rate-us
// dialogs and the generator's screens (GeneratorLayout), on a canvas above the other screens, and
// the cross-promotion button in the gallery's header. Start-up initialises remote configuration and the cross-promotion
// button and logs the generator in; the screen flow opens the generator and asks for a rating.
#pragma once

#include "app/GeneratorLayout.h"
#include "engine/core/GameObject.h"

namespace tessery {
class CrossPromoController;
class DatabaseController;
class LoaderController;
class OurAnalytics;
class PlayerPrefsController;
class RateUsController;
class RemoteConfigController;
}  // namespace tessery

namespace tessery::app {

struct OnlineLayout {
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<OurAnalytics> ourAnalytics;
    engine::Ref<RemoteConfigController> remoteConfigController;
    engine::Ref<RateUsController> rateUsController;
    engine::Ref<CrossPromoController> crossPromoController;
    GeneratorLayout generator;

    // `loader` may be none. The cross-promotion button sits at the top right of
    // `crossPromotionParent`, so it shows only while that does.
    static OnlineLayout Build(engine::Ref<PlayerPrefsController> prefs, engine::Ref<DatabaseController> database,
                              engine::Ref<LoaderController> loader, engine::Transform& crossPromotionParent);
};

}  // namespace tessery::app
