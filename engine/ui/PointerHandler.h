// What an interface component does with a pointer. The input module finds handlers on the topmost
// element under the pointer and its parents: the nearest one gets down, up and click; the nearest
// one that accepts OnBeginDrag gets the drag.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(Vector2 /*screen*/) {}
    virtual void OnPointerUp(Vector2 /*screen*/) {}
    // A release over the element that was pressed, without a drag in between.
    virtual void OnPointerClick(Vector2 /*screen*/) {}
    // True: this handler takes the drag.
    virtual bool OnBeginDrag(Vector2 /*screen*/) { return false; }
    virtual void OnDrag(Vector2 /*screen*/, Vector2 /*delta*/) {}
    virtual void OnEndDrag(Vector2 /*screen*/) {}
};

}  // namespace engine
