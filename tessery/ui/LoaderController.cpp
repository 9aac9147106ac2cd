/*
 * Drives the loader through its cycle: Initialize records the block panel's colour and readies the
 * images, Show sets the panel and starts an endless loop or a progress-driven image,
 * AddProgressAsync advances it, and Hide stops the tweens and restores the colour. Two kinds of
 * tween must be stopped separately: those on the images by StopImageTweens, and those on the
 * custom image's material by SetReveal.
 */
#include "tessery/ui/LoaderController.h"

#include "engine/async/Scheduler.h"
#include "engine/graphics/GraphicsTweens.h"
#include "engine/ui/UITweens.h"

namespace tessery {

using namespace engine;

Ref<Material> LoaderController::RevealMaterial() const {
    return customizedLoaderImage && IsAlive(customizedLoaderImage->material) ? customizedLoaderImage->material
                                                                             : nullptr;
}

void LoaderController::SetReveal(float value) {
    if (auto m = RevealMaterial()) {
        // The kill comes first, or a running reveal tween would overwrite the value on its next
        // step.
        Tweens::Kill(m.get());
        m->SetFloat(kRevealProperty, value);
    }
}

void LoaderController::StopImageTweens() {
    if (defaultLoaderImage) Tweens::Kill(defaultLoaderImage.get());
    if (customizedLoaderImage) Tweens::Kill(customizedLoaderImage.get());
}

void LoaderController::Initialize() {
    // Hide restores this colour, so it has to be taken before Show first recolours the panel;
    // otherwise Hide would bring back a loader colour.
    originalBlockPanelColor = blockPanel->color;
    defaultLoaderImage->type = Image::Type::Filled;
    defaultLoaderImage->fillAmount = 0;
    if (IsAlive(defaultLoaderImage->material)) defaultLoaderImage->material->SetFloat(kRevealProperty, 0);
    customizedLoaderImage->type = Image::Type::Simple;
    if (progressBar) progressBar->SetValueWithoutNotify(0);
    defaultLoaderImage->gameObject()->SetActive(true);
    customizedLoaderImage->gameObject()->SetActive(true);
}

void LoaderController::Show(bool showProgressBar, bool showAsFadeInFadeOut, bool showDefaultLoaderImage,
                            bool showCustomLoaderImage, bool showLoadingText, bool reflectProgress,
                            bool transparantBackground, bool useWhiteBackground) {
    isFadeInFadeOutLoader = showAsFadeInFadeOut;
    if (showAsFadeInFadeOut) {
        blockPanel->color = Color::Black();
        UITweens::Fade(*blockPanel, 1, fadeSpeed);
    } else {
        StopImageTweens();
        defaultLoaderImage->SetEnabled(showDefaultLoaderImage);
        customizedLoaderImage->SetEnabled(showCustomLoaderImage);
        if (loadingText) loadingText->gameObject()->SetActive(showLoadingText);
        blockPanel->color = useWhiteBackground ? Color::White() : Color::Black();
        blockPanel->color.a = transparantBackground ? defaultOpacity : 1.f;
    }
    SetModularMode(true);
    mainPanel->SetActive(true);
    currentProgressAmount = 0;
    // With progress reflected, the chosen image starts empty and waits for AddProgressAsync;
    // otherwise it loops until stopped. The default image wins when both are asked for, so only
    // one is driven.
    if (reflectProgress && showDefaultLoaderImage) {
        defaultLoaderImage->fillAmount = 0;
    } else if (reflectProgress) {
        SetReveal(0);
    } else if (showDefaultLoaderImage) {
        UITweens::FillAmount(*defaultLoaderImage, 1, loaderImagesSpeed)
            .SetEase(Ease::Linear)
            .SetLoops(Tween::kForever, LoopType::Restart);
    } else if (auto m = RevealMaterial()) {
        GraphicsTweens::MaterialFloat(m, kRevealProperty, 1, loaderImagesSpeed)
            .From(0)
            .SetEase(Ease::InOutQuad)
            .SetLoops(Tween::kForever, LoopType::Yoyo);
    }
    if (progressBar) progressBar->gameObject()->SetActive(showProgressBar);
    loaderImageRefelectProgress = reflectProgress;
}

Task<void> LoaderController::AddProgressAsync(int maxSteps) {
    // With maxSteps 4 each call adds 0.25, so the second one reaches 0.5. maxSteps must be above
    // zero, and the sum is not capped here.
    currentProgressAmount += 1.f / float(maxSteps);
    if (progressBar) progressBar->SetValue(currentProgressAmount);
    if (loaderImageRefelectProgress) {
        if (defaultLoaderImage->enabled()) {
            UITweens::FillAmount(*defaultLoaderImage, currentProgressAmount, 1).SetEase(Ease::Linear);
        } else if (auto m = RevealMaterial(); m && customizedLoaderImage->enabled()) {
            // The previous step's tween lasts a second and may still be running; two at once would
            // fight over the property.
            Tweens::Kill(m.get());
            GraphicsTweens::MaterialFloat(m, kRevealProperty, currentProgressAmount, 1).SetEase(Ease::Linear);
        }
    }
    // Waits for the end of the frame, not for the tween, so steps can run ahead of the image.
    co_await EndOfFrame();
}

void LoaderController::Hide() {
    StopImageTweens();
    defaultLoaderImage->fillAmount = 0;
    defaultLoaderImage->SetEnabled(false);
    customizedLoaderImage->SetEnabled(false);
    // A fade still running would keep changing the panel's alpha after the colour is restored.
    Tweens::Kill(blockPanel.get());
    blockPanel->color = originalBlockPanelColor;
    mainPanel->SetActive(false);
    if (progressBar) progressBar->gameObject()->SetActive(false);
    if (loadingText) loadingText->gameObject()->SetActive(false);
    // Also ends the endless reveal loop, which runs on the material and so escapes
    // StopImageTweens.
    SetReveal(0);
    SetModularMode(false);
}

void LoaderController::SetModularMode(bool isModular) { blockPanel->gameObject()->SetActive(isModular); }

void LoaderController::RemapReferences(const CloneMap& map) {
    mainPanel = map.Map(mainPanel);
    blockPanel = map.Map(blockPanel);
    defaultLoaderImage = map.Map(defaultLoaderImage);
    customizedLoaderImage = map.Map(customizedLoaderImage);
    loadingText = map.Map(loadingText);
    progressBar = map.Map(progressBar);
}

}  // namespace tessery
