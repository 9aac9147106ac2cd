// The page's lifecycle into the app's. A hidden or closing tab runs no more animation frames, so
// the page calls in at once and the event is handed to the listeners before the call returns, as
// a phone's "about to go to the background" is.
#include <SDL.h>
#include <emscripten.h>

#include "engine/platform/PlatformEvents.h"

extern "C" EMSCRIPTEN_KEEPALIVE void tessery_page_hidden() {
    SDL_Event event{};
    event.type = SDL_APP_WILLENTERBACKGROUND;
    engine::PlatformEvents::Dispatch(event);
}
