// The screens of start-up, over the app's screen layout: the terms panel, the start-up loader
// with its picture and text, the message with a Retry button for a step that fails, and the
// AppController that runs the sequence from the next frame on.
#pragma once

#include "engine/core/GameObject.h"

namespace tessery {
class AppController;
class DialogController;
class LoaderController;
class TermsAndConditionController;
}  // namespace tessery

namespace tessery::app {

struct ScreenLayout;

struct StartupScreens {
    engine::Ref<TermsAndConditionController> termsAndConditionController;
    engine::Ref<LoaderController> loaderController;
    engine::Ref<DialogController> startUpFailedDialog;
    engine::Ref<AppController> appController;

    // What the terms panel says.
    static const char* const kTermsTitle;
    static const char* const kTermsText;
    static const char* const kAcceptLabel;

    static StartupScreens Build(const ScreenLayout& layout);
};

}  // namespace tessery::app
