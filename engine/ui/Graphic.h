// Base of every visible interface element: its colour and whether pointer rays can hit it.
// The element's rectangle is the RectTransform of its object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/graphics/Color.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    // Off: rays pass through, as if the element were not there.
    bool raycastTarget = true;

    // None when the object has a plain Transform.
    RectTransform* rectTransform() const;
    // Whether a ray at `screenPoint` hits this element: it runs, takes rays and its rectangle
    // holds the point.
    virtual bool Raycast(Vector2 screenPoint) const;
};

}  // namespace engine
