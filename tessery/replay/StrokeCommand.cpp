/*
 * Builds a recorded stroke and lets it grow point by point while it is drawn. Each added point
 * goes into the list that copies of the stroke share, and then to the subscriber, if there is one.
 * The start point is kept in world space and converted to pixel or texture coordinates on request,
 * so the drawing target must still exist then.
 */
#include "tessery/replay/StrokeCommand.h"

#include "tessery/other/UtilitiesPixel.h"

namespace tessery {

StrokeCommand::StrokeCommand(engine::Ref<BrushBase> brush, engine::Ref<DrawingItem> tagetDrawingItem,
                             engine::Ref<engine::SpriteRenderer> drawingTarget,
                             engine::Ref<engine::Texture2D> blackAndWhiteTexture,
                             engine::Vector2 startPointInWorldSpace, engine::Color32 strokeColor,
                             engine::Color32 strokePreviousColor, bool isRestored)
    : Brush(std::move(brush)),
      DrawingTarget(std::move(drawingTarget)),
      BlackAndWhiteTexture(std::move(blackAndWhiteTexture)),
      TagetDrawingItem(std::move(tagetDrawingItem)),
      StartPoint(startPointInWorldSpace),
      StrokeColor(strokeColor),
      StrokePreviousColor(strokePreviousColor),
      IsRestored(isRestored) {}

void StrokeCommand::AddPointCommand(std::shared_ptr<PointCommand> pointCommand) {
    // Stored before the listener is called, so a brush that reads the list from its callback
    // already finds the new point there.
    PointCommands->push_back(pointCommand);
    if (pointCommandWasAdded_) pointCommandWasAdded_(pointCommand);
}

engine::Vector2 StrokeCommand::StartPointInPixelCoordinate() const {
    return UtilitiesPixel::PixelSpaceCoord(*DrawingTarget, engine::Vector3(StartPoint.x, StartPoint.y, 0));
}

engine::Vector2 StrokeCommand::StartPointInUVCoordinate() const {
    return UtilitiesPixel::TextureSpaceUV(*DrawingTarget, engine::Vector3(StartPoint.x, StartPoint.y, 0));
}

std::string StrokeCommand::ToString() const {
    return "StrokeColor:" + engine::ToString(StrokeColor) +
           ", StrokePreviousColor:" + engine::ToString(StrokePreviousColor) +
           ", StartPoint:" + engine::ToString(StartPoint);
}

}  // namespace tessery
