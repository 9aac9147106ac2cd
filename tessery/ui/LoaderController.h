// The full-screen loader: a block that takes every touch, with a choice of a radially filling
// image, an image revealed through its material's "_Reveal_Percent", a loading text and a progress
// bar. Show picks what it shows; AddProgressAsync advances the progress and, when the show asked
// for it, the image follows over one second.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace tessery {

class LoaderController : public engine::ComponentBase<LoaderController> {
public:
    static constexpr const char* kRevealProperty = "_Reveal_Percent";

    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::Image> blockPanel;
    engine::Ref<engine::Image> defaultLoaderImage;
    // Its material has "_Reveal_Percent": 0 hidden, 1 fully shown.
    engine::Ref<engine::Image> customizedLoaderImage;
    engine::Ref<engine::Text> loadingText;
    // A 0..1 slider.
    engine::Ref<engine::Slider> progressBar;
    float defaultOpacity = 0.7f;
    float loaderImagesSpeed = 1;
    float fadeSpeed = 1;

    float currentProgressAmount = 0;
    engine::Color originalBlockPanelColor;
    bool loaderImageRefelectProgress = false;
    bool isFadeInFadeOutLoader = false;

    void Initialize();
    void Show(bool showProgressBar, bool showAsFadeInFadeOut, bool showDefaultLoaderImage, bool showCustomLoaderImage,
              bool showLoadingText, bool loaderImageRefelectProgress, bool transparantBackground,
              bool useWhiteBackground);
    void Hide();
    // Called by remote configuration's image step while the start-up loader shows.
    engine::Task<void> AddProgressAsync(int maxSteps);
    void SetModularMode(bool isModular);

    void RemapReferences(const engine::CloneMap& map) override;

private:
    void StopImageTweens();
    // Sets the custom image's reveal at once, stopping any tween of it.
    void SetReveal(float value);
    engine::Ref<engine::Material> RevealMaterial() const;
};

}  // namespace tessery
