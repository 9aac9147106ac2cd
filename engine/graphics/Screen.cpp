/*
 * Keeps the screen's size and related values in static state, with the full screen standing in for
 * a safe area until one is set.
 */
#include "engine/graphics/Screen.h"

#include "engine/core/GlobalState.h"

namespace engine {

Rect Screen::safeArea() { return hasSafeArea_ ? safeArea_ : Rect(0, 0, float(width_), float(height_)); }

void Screen::SetResolution(int width, int height) {
    if (width < 1 || height < 1) return;
    if (resizeHandler_) resizeHandler_(width, height);
    // The size is recorded here even when no handler is installed.
    OnResized(width, height);
}

void Screen::OnResized(int width, int height) {
    width_ = width;
    height_ = height;
}

void Screen::Reset() {
    width_ = kDefaultWidth;
    height_ = kDefaultHeight;
    dpi_ = kDefaultDpi;
    // Clearing the flag is enough: safeArea() then ignores the stored rectangle.
    hasSafeArea_ = false;
    refreshRate_ = {};
}

namespace {
// A clean start: the default screen.
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register(ResetStage::State, [] { Screen::Reset(); });
}  // namespace

}  // namespace engine
