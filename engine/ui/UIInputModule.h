// Turns the first finger (or the mouse) into pointer events for the interface, through the event
// system's hit test. One per scene; it listens while enabled. Press, Move and Release are the same
// route without the input actions.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PointerHandler;

class UIInputModule : public ComponentBase<UIInputModule> {
public:
    // Screen pixels a pointer moves before a press becomes a drag.
    float dragThreshold = 10;

    void Press(Vector2 screen);
    void Move(Vector2 screen);
    void Release(Vector2 screen);

    void OnEnable() override;
    void OnDisable() override;

private:
    WeakRef<Component> pressed_, dragging_;
    PointerHandler* pressedHandler_ = nullptr;
    PointerHandler* draggingHandler_ = nullptr;
    Vector2 pressPosition_, lastPosition_;
    bool down_ = false, dragged_ = false;
    int startHandler_ = 0, positionHandler_ = 0, releaseHandler_ = 0;
};

}  // namespace engine
