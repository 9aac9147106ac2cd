// A recorded stroke: everything a brush needs to draw it again, and its points. Copies made with
// Utilities::Clone share one point list, so points that arrive after a copy was pushed onto the
// undo stack belong to that entry too; subscribers to PointCommandWasAdded are not copied.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/graphics/Color.h"
#include "tessery/replay/PointCommand.h"

namespace engine {
class SpriteRenderer;
class Texture2D;
}  // namespace engine

namespace tessery {

class BrushBase;
class DrawingItem;

class StrokeCommand : public Command {
public:
    using PointList = std::vector<std::shared_ptr<PointCommand>>;
    using PointListener = std::function<void(const std::shared_ptr<PointCommand>&)>;

    StrokeCommand(engine::Ref<BrushBase> brush, engine::Ref<DrawingItem> tagetDrawingItem,
                  engine::Ref<engine::SpriteRenderer> drawingTarget,
                  engine::Ref<engine::Texture2D> blackAndWhiteTexture, engine::Vector2 startPointInWorldSpace,
                  engine::Color32 strokeColor, engine::Color32 strokePreviousColor, bool isRestored = false);

    // Appends the point, then tells the subscribed brush.
    void AddPointCommand(std::shared_ptr<PointCommand> pointCommand);
    // One subscriber at a time: the brush that tracks the stroke. An empty listener unsubscribes.
    void SetPointCommandWasAdded(PointListener listener) { pointCommandWasAdded_ = std::move(listener); }
    bool HasPointSubscriber() const { return static_cast<bool>(pointCommandWasAdded_); }

    engine::Vector2 StartPointInPixelCoordinate() const;
    engine::Vector2 StartPointInUVCoordinate() const;

    void SetStrokeColor(engine::Color32 color) { StrokeColor = color; }
    void TagAsRestoredCommand() { IsRestored = true; }

    std::string ToString() const;

    std::shared_ptr<PointList> PointCommands = std::make_shared<PointList>();
    engine::Ref<BrushBase> Brush;
    engine::Ref<engine::SpriteRenderer> DrawingTarget;
    engine::Ref<engine::Texture2D> BlackAndWhiteTexture;
    engine::Ref<DrawingItem> TagetDrawingItem;
    engine::Vector2 StartPoint;
    engine::Color32 StrokeColor;
    engine::Color32 StrokePreviousColor;
    bool IsRestored = false;

private:
    PointListener pointCommandWasAdded_;
};

}  // namespace tessery
