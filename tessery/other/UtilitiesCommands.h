// Members of Utilities that work on recorded commands.
#pragma once

#include <memory>

#include "tessery/replay/StrokeCommand.h"

namespace tessery {

class UtilitiesCommands {
public:
    // A new command (with its own Id) carrying the source's fields and sharing its point list;
    // it has no subscribers.
    static std::shared_ptr<StrokeCommand> Clone(const StrokeCommand& sourceStrokeCommand) {
        auto copy = std::make_shared<StrokeCommand>(
            sourceStrokeCommand.Brush, sourceStrokeCommand.TagetDrawingItem, sourceStrokeCommand.DrawingTarget,
            sourceStrokeCommand.BlackAndWhiteTexture, sourceStrokeCommand.StartPoint, sourceStrokeCommand.StrokeColor,
            sourceStrokeCommand.StrokePreviousColor, sourceStrokeCommand.IsRestored);
        copy->PointCommands = sourceStrokeCommand.PointCommands;
        return copy;
    }
};

}  // namespace tessery
