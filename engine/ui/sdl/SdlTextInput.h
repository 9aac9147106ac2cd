// Routes SDL's text and editing-key events to the focused input field, and turns SDL's text input
// (and on-screen keyboard) on and off as InputField asks.
#pragma once

union SDL_Event;

namespace engine {

class SdlTextInput {
public:
    static void SetEnabled(bool on);
    static void Handle(const SDL_Event& event);
};

}  // namespace engine
