// The abstract brush: how a stroke starts, how the points that arrive while the finger moves are
// spaced, how a stroke ends and how it is undone. Concrete brushes do the drawing.
#pragma once

#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "tessery/brushes/IBrushSoundPlayer.h"
#include "tessery/brushes/ISoundingBrush.h"
#include "tessery/data/PaintBrushAsset.h"
#include "tessery/replay/StrokeCommand.h"

namespace tessery {

class BrushBase : public engine::Component, public ISoundingBrush {
public:
    BrushBase() = default;
    BrushBase(const BrushBase& other);
    ~BrushBase() override;

    void Awake() override;

    virtual bool CanProcessStroke(const StrokeCommand& stroke) = 0;
    virtual bool CanProcessStrokePoints() = 0;
    virtual void InitializeNewStroke(StrokeCommand& stroke) = 0;
    // Undo by replay: the stroke drawn again in the colour that was under its start point.
    virtual engine::Task<> ProcessUndoStrokeAsync(std::shared_ptr<StrokeCommand> stroke);
    virtual void DrawStartPoint(StrokeCommand& stroke) = 0;
    // Drops everything cached from the drawing the brush worked on.
    virtual void ResetBrush() = 0;
    // A drawing has just opened (its renderer shows `lineArt` through its material): a brush that
    // caches picture-sized work may prepare it now, under the opening loader, not on the first stroke.
    virtual void PrepareForDrawing(const engine::Ref<engine::SpriteRenderer>&, const engine::Ref<engine::Texture2D>&,
                                   const engine::Ref<DrawingItem>&) {}
    virtual void DrawPoint(PointCommand& point) = 0;
    virtual engine::Task<> OnStrokeEndsAsync(std::shared_ptr<StrokeCommand> stroke) = 0;
    virtual float CalculateMinDrawDistance(float currentSpeed);
    virtual bool ShouldDrawPoint(const PointCommand& point, float minDrawDistance);

    void ProcessStroke(StrokeCommand& stroke);
    // ProcessStroke, then the points the stroke already has, then each new point as it arrives.
    void TrackStroke(const std::shared_ptr<StrokeCommand>& stroke);
    void StopStrokeTracking(StrokeCommand& stroke);
    engine::Task<> EndsStrokeAsync(std::shared_ptr<StrokeCommand> stroke);

    const BrushSoundSettings& SoundSettings() const override;

    float CurrentMinDrawDistance() const { return currentMinDrawDistance_; }
    void SetCurrentMinDrawDistance(float value) { currentMinDrawDistance_ = value; }

    engine::Ref<PaintBrushAsset> brushAsset;
    engine::Vector2 lastDrawnPoint;
    // The scene's audio component, found on Awake when not set.
    engine::Ref<IBrushSoundPlayer> audioController;

protected:
    // Spaces one point and draws it; false when it is too close to the last drawn point.
    bool ProcessPoint(PointCommand& point);

private:
    void PlayBrushSound(float speed);
    float currentMinDrawDistance_ = 0;
};

}  // namespace tessery
