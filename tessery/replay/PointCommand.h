// One point of a stroke: where the finger was, and where the brush drew it.
#pragma once

#include "engine/core/Math.h"
#include "tessery/replay/Command.h"

namespace tessery {

class PointCommand : public Command {
public:
    PointCommand(engine::Vector2 inputPointInWorldSpace, float speed)
        : InputPoint(inputPointInWorldSpace), Speed(speed) {}

    void SetDrawnPoint(engine::Vector2 drawnPoint) { DrawnPoint = drawnPoint; }
    void SetPreviousDrawnPoint(engine::Vector2 previousDrawnPoint) { PreviousDrawnPoint = previousDrawnPoint; }

    engine::Vector2 InputPoint;
    // (0, 0) until a brush has processed the point.
    engine::Vector2 DrawnPoint;
    engine::Vector2 PreviousDrawnPoint;
    // Smoothed finger speed, 0..1.
    float Speed = 0;
};

}  // namespace tessery
