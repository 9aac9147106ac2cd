/*
 * Drains SDL's queue into Dispatch, which settles the engine's own business first (quit, redraw,
 * new size) and only then calls the listeners. They sit in a map keyed by rising ids, so walking
 * the map gives the order of adding.
 */
#include "engine/platform/PlatformEvents.h"

#include <SDL.h>

#include <vector>

#include "engine/graphics/SceneRenderer.h"
#include "engine/graphics/Screen.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/PlatformBackends.h"

namespace engine {

int PlatformEvents::AddListener(Listener listener) {
    PlatformBackends::Connect();
    const int id = nextId_++;
    listeners_[id] = std::move(listener);
    return id;
}

void PlatformEvents::RemoveListener(int id) { listeners_.erase(id); }

// The wrapper is what gets stored, so the id returned is an ordinary listener id.
int PlatformEvents::AddWillEnterBackgroundListener(std::function<void()> listener) {
    return AddListener([listener = std::move(listener)](const SDL_Event& event) {
        if (event.type == SDL_APP_WILLENTERBACKGROUND) listener();
    });
}

void PlatformEvents::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Dispatch(event);
}

void PlatformEvents::Dispatch(const SDL_Event& event) {
    PlatformBackends::Connect();
    if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
        FrameLoop::Quit();
    // The window's pixels may be gone (uncovered, resized, restored): the next frame is drawn whole.
    if (event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
         event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED))
        SceneRenderer::Invalidate();
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // Null when no window has this id any more; Screen then keeps its last size.
        if (SDL_Window* window = SDL_GetWindowFromID(event.window.windowID)) {
            int w = 0, h = 0;
            // Asked in pixels: on a high-DPI display the drawable can be larger than the window
            // size the event carries.
            SDL_GL_GetDrawableSize(window, &w, &h);
            Screen::OnResized(w, h);
        }
    }
    // A listener may add or remove listeners: call a snapshot.
    std::vector<Listener> current;
    current.reserve(listeners_.size());
    for (auto& [id, l] : listeners_) current.push_back(l);
    // A listener removed by an earlier one still hears this event; one added now hears from the
    // next.
    for (auto& l : current) l(event);
}

}  // namespace engine
