// Routes SDL's text and editing-key events to the focused input field, and turns the platform's
// text input (and on-screen keyboard) on while a field is focused; the keyboard shortcuts are off
// meanwhile, so typed digits stay text.
#pragma once

union SDL_Event;

namespace engine {

class SdlTextInput {
public:
    // Listens on the platform events from the first call on.
    static void Start();
    static void Stop();
    static void Handle(const SDL_Event& event);
};

}  // namespace engine
