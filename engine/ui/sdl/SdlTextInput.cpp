/*
 * Passes SDL keyboard events to the focused input field, and drops them when there is none. Typed
 * characters come as text events and are inserted as they are; editing keys come as key presses
 * and are translated first.
 */
#include "engine/ui/sdl/SdlTextInput.h"

#include <SDL.h>

#include <optional>

#include "engine/ui/InputField.h"

namespace engine {

namespace {

// Keys not listed give nullopt and Handle ignores them, so a letter's key press does not add to
// its text event.
std::optional<EditKey> EditKeyOf(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_BACKSPACE: return EditKey::Backspace;
        case SDLK_DELETE: return EditKey::Delete;
        case SDLK_LEFT: return EditKey::Left;
        case SDLK_RIGHT: return EditKey::Right;
        case SDLK_HOME: return EditKey::Home;
        case SDLK_END: return EditKey::End;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return EditKey::Enter;
        case SDLK_ESCAPE: return EditKey::Escape;
        default: return std::nullopt;
    }
}

}  // namespace

void SdlTextInput::SetEnabled(bool on) {
    // Without video (unit tests) there is no platform text input to turn on.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // SDL delivers text events only between these two calls.
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void SdlTextInput::Handle(const SDL_Event& event) {
    InputField* field = InputField::Focused();
    if (!field) return;
    if (event.type == SDL_TEXTINPUT)
        field->InsertText(event.text.text);
    else if (event.type == SDL_KEYDOWN)
        if (auto key = EditKeyOf(event.key.keysym.sym)) field->HandleKey(*key);
}

}  // namespace engine
