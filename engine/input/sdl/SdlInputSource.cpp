/*
 * Translates SDL touch, mouse, wheel and key events into TouchInput calls. Handle converts
 * positions to screen pixels, then Press, Move and Release map the pointer to a finger through
 * owners_. A pointer takes a finger on press and gives it up on release; while it holds none, its
 * movements and releases go nowhere. Wheel and key events bypass owners_.
 */
#include "engine/input/sdl/SdlInputSource.h"

#include <SDL.h>

#include "engine/graphics/Screen.h"
#include "engine/input/TouchInput.h"

namespace engine {

namespace {

// Touch ids are SDL's finger ids; the mouse gets one no finger id takes.
constexpr int64_t kMousePointer = INT64_MIN;

// A position in window points to screen pixels, flipping y. Without the window (tests) points
// are taken as pixels.
Vector2 FromWindowPoints(uint32_t windowId, float x, float y) {
    // Window points and pixels differ on high-density displays: an 800-point window on a
    // 1600-pixel screen gives a scale of 2, so x 100 becomes 200. A window of zero size keeps
    // scale 1, which avoids a division by zero.
    float scaleX = 1, scaleY = 1;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) {
            scaleX = float(Screen::width()) / float(w);
            scaleY = float(Screen::height()) / float(h);
        }
    }
    return {x * scaleX, float(Screen::height()) - y * scaleY};
}

// Normalized y runs downwards from 0 at the top: 0.25 on a screen 1000 pixels high becomes 750.
Vector2 FromNormalized(float x, float y) { return {x * float(Screen::width()), (1.f - y) * float(Screen::height())}; }

}  // namespace

std::optional<int> SdlInputSource::FingerOf(int64_t pointer) const {
    for (int f = 0; f < int(owners_.size()); ++f)
        if (owners_[f] == pointer) return f;
    return std::nullopt;
}

void SdlInputSource::Press(int64_t pointer, Vector2 position) {
    if (FingerOf(pointer)) return;
    // When the first finger lifts while the second stays down, the next pointer becomes the first
    // finger again. With both taken the loop runs out, and the pointer has no finger until it is
    // pressed anew.
    for (int f = 0; f < int(owners_.size()); ++f)
        if (!owners_[f]) {
            owners_[f] = pointer;
            input_.PressFinger(f, position);
            return;
        }
}

void SdlInputSource::Move(int64_t pointer, Vector2 position) {
    if (auto f = FingerOf(pointer)) input_.MoveFinger(*f, position);
}

void SdlInputSource::Release(int64_t pointer, Vector2 position) {
    if (auto f = FingerOf(pointer)) {
        owners_[*f].reset();
        input_.ReleaseFinger(*f, position);
    }
}

void SdlInputSource::HandleKey(const SDL_Event& event) {
    if (!input_.keyboardShortcutsEnabled) return;
    const SDL_Keysym& key = event.key.keysym;
    if (!(key.mod & (KMOD_CTRL | KMOD_GUI | KMOD_ALT))) {
        // Both digit ranges are consecutive: SDLK_5 - SDLK_0 is 5. The keypad counts from
        // SDLK_KP_1 because SDL places keypad 0 after 9, not before 1.
        if (key.sym >= SDLK_1 && key.sym <= SDLK_9)
            input_.PressShortcut(TouchInput::NumberKey(key.sym - SDLK_0));
        else if (key.sym >= SDLK_KP_1 && key.sym <= SDLK_KP_9)
            input_.PressShortcut(TouchInput::NumberKey(key.sym - SDLK_KP_1 + 1));
        return;
    }
    if (key.sym == SDLK_z)
        input_.PressShortcut(key.mod & KMOD_SHIFT ? Shortcut::Redo : Shortcut::Undo);
    else if (key.sym == SDLK_y)
        input_.PressShortcut(Shortcut::Redo);
}

void SdlInputSource::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& t = event.tfinger;
            if (t.touchId == SDL_MOUSE_TOUCHID) return;
            const Vector2 p = FromNormalized(t.x, t.y);
            if (event.type == SDL_FINGERDOWN)
                Press(t.fingerId, p);
            else if (event.type == SDL_FINGERMOTION)
                Move(t.fingerId, p);
            else
                Release(t.fingerId, p);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
            const Vector2 p = FromWindowPoints(b.windowID, float(b.x), float(b.y));
            if (event.type == SDL_MOUSEBUTTONDOWN)
                Press(kMousePointer, p);
            else
                Release(kMousePointer, p);
            return;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& m = event.motion;
            if (m.which == SDL_TOUCH_MOUSEID) return;
            // Motion without the left button held finds no finger for the mouse, so Move drops it.
            Move(kMousePointer, FromWindowPoints(m.windowID, float(m.x), float(m.y)));
            return;
        }
        case SDL_MOUSEWHEEL: {
            const SDL_MouseWheelEvent& w = event.wheel;
            if (w.which == SDL_TOUCH_MOUSEID) return;
            // A flipped wheel reports the opposite sign, which is undone here so that the sign
            // means the same either way. preciseY may be a fraction: half a notch adds 2.5 pixels
            // by default.
            const float notches = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -w.preciseY : w.preciseY;
            input_.ScrollWheel(FromWindowPoints(w.windowID, float(w.mouseX), float(w.mouseY)), notches);
            return;
        }
        case SDL_KEYDOWN: HandleKey(event); return;
        default: return;
    }
}

}  // namespace engine
