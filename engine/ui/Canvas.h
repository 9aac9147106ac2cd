// The root of an interface: it covers the screen (Screen's size) and scales its elements from a
// reference resolution. Interface world space is screen pixels, origin at the bottom-left, so an
// element's world corners are its place on the screen. A canvas under another canvas is laid out
// as part of it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas : public ComponentBase<Canvas> {
public:
    enum class ScaleMode {
        ConstantPixelSize,    // scaleFactor as set
        ScaleWithScreenSize,  // from referenceResolution and matchWidthOrHeight
    };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    // A portrait phone.
    Vector2 referenceResolution{1080, 1920};
    // 0 matches the width, 1 the height, in between a logarithmic blend of both.
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;
    // Higher draws, and is hit, on top of lower.
    int sortingOrder = 0;

    // Interface units to screen pixels for the current screen.
    float ScaleFactor() const;
    // Sizes and places the root rectangle over the screen and lays out every element below.
    void UpdateLayout();

    void OnEnable() override { UpdateLayout(); }
};

}  // namespace engine
