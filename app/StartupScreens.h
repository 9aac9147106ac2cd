// The screens of start-up over the app's screen layout: the terms panel, the message with a
// Try again button for a step that fails, and the AppController that runs the sequence from the
// next frame on, with the layout's loader, screen flow and online pieces.
#pragma once

#include "engine/core/GameObject.h"

namespace tessery {
class AppController;
class DialogController;
class TermsAndConditionController;
}  // namespace tessery

namespace tessery::app {

struct ScreenLayout;

struct StartupScreens {
    engine::Ref<TermsAndConditionController> termsAndConditionController;
    engine::Ref<DialogController> startUpFailedDialog;
    engine::Ref<AppController> appController;

    // What the terms panel says.
    static const char* const kTermsTitle;
    static const char* const kTermsText;
    static const char* const kAcceptLabel;

    static StartupScreens Build(const ScreenLayout& layout);
};

}  // namespace tessery::app
