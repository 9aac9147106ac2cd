// Where a pixel of the open drawing is on the screen: for scripted taps and tests.
#pragma once

#include "engine/core/Math.h"

namespace tessery {
class PaintController;
}

namespace tessery::app {

// The screen point over the centre of texture pixel (x, y) of the open drawing (row 0 at v = 0).
engine::Vector2 ScreenPointOfTexturePixel(const PaintController& paint, int x, int y);
// The same for column and row of the picture as a viewer shows it, row 0 at the top.
engine::Vector2 ScreenPointOfPicturePixel(const PaintController& paint, int column, int row);

}  // namespace tessery::app
