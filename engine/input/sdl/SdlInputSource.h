// Feeds TouchInput from SDL's events. Touches take the lowest free finger in the order they touch
// (the first touch is the first finger); a third touch is ignored. The left mouse button is a
// finger too, the first one unless a touch holds it; mouse events SDL makes up from touches, and
// touches it makes up from the mouse, are dropped so nothing counts twice. The wheel pinches about
// the cursor; Ctrl+Z raises Undo, Ctrl+Y and Ctrl+Shift+Z raise Redo (Cmd instead of Ctrl too);
// the digit keys 1 to 9, on the top row or the keypad, raise their number shortcuts.
// SDL positions (top-left origin, window points or 0..1) become screen pixels from the bottom-left.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/input/InputSource.h"

union SDL_Event;

namespace engine {

class TouchInput;

class SdlInputSource : public InputSource {
public:
    explicit SdlInputSource(TouchInput& input) : input_(input) {}
    void Handle(const SDL_Event& event);
    // Forgets which pointer holds which finger.
    void Reset() override { owners_ = {}; }

private:
    void Press(int64_t pointer, Vector2 position);
    void Move(int64_t pointer, Vector2 position);
    void Release(int64_t pointer, Vector2 position);
    std::optional<int> FingerOf(int64_t pointer) const;
    void HandleKey(const SDL_Event& event);

    TouchInput& input_;
    std::array<std::optional<int64_t>, 2> owners_{};
};

}  // namespace engine
