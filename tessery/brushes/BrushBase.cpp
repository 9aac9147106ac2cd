/*
 * Drives a stroke from its start point to its end and leaves the drawing itself to the derived
 * brush. ProcessStroke must come first: it sets lastDrawnPoint, from which ProcessPoint spaces the
 * next point and which it then moves on. Points therefore have to arrive in order. A live stroke
 * runs through TrackStroke, while undo and redraw replay the recorded points along the same path.
 */
#include "tessery/brushes/BrushBase.h"

#include "engine/core/Scene.h"

namespace tessery {

// lastDrawnPoint is not carried over; ProcessStroke sets it before any point is spaced.
BrushBase::BrushBase(const BrushBase& other)
    : engine::Component(other),
      brushAsset(other.brushAsset),
      audioController(other.audioController),
      currentMinDrawDistance_(other.currentMinDrawDistance_) {}

BrushBase::~BrushBase() = default;

void BrushBase::Awake() {
    if (!engine::IsAlive(audioController))
        audioController = engine::Scene::Active().FindObjectOfType<IBrushSoundPlayer>();
}

const BrushSoundSettings& BrushBase::SoundSettings() const {
    // Static, because the caller receives a reference that must stay valid when there is no asset.
    static const BrushSoundSettings silent;
    return brushAsset ? static_cast<const BrushSoundSettings&>(*brushAsset) : silent;
}

void BrushBase::ProcessStroke(StrokeCommand& stroke) {
    InitializeNewStroke(stroke);
    DrawStartPoint(stroke);
    lastDrawnPoint = stroke.StartPoint;
    if (brushAsset && brushAsset->hasSound) PlayBrushSound(1.f);
}

void BrushBase::TrackStroke(const std::shared_ptr<StrokeCommand>& stroke) {
    ProcessStroke(*stroke);
    for (auto& point : *stroke->PointCommands) ProcessPoint(*point);
    // The stroke holds its brush, so `this` outlives the subscription.
    stroke->SetPointCommandWasAdded([this](const std::shared_ptr<PointCommand>& point) { ProcessPoint(*point); });
}

void BrushBase::StopStrokeTracking(StrokeCommand& stroke) { stroke.SetPointCommandWasAdded(nullptr); }

engine::Task<> BrushBase::EndsStrokeAsync(std::shared_ptr<StrokeCommand> stroke) { co_await OnStrokeEndsAsync(stroke); }

bool BrushBase::ProcessPoint(PointCommand& point) {
    // Set before the distance test, since ShouldDrawPoint measures from PreviousDrawnPoint.
    point.SetPreviousDrawnPoint(lastDrawnPoint);
    if (!brushAsset->fillEmptySpaces) {
        point.SetDrawnPoint(point.InputPoint);
        DrawPoint(point);
    } else {
        const float d = CalculateMinDrawDistance(point.Speed);
        currentMinDrawDistance_ = d;
        // A rejected point leaves lastDrawnPoint alone, so short moves add up: with d = 5, an
        // input 3 away is skipped and the next, 6 away, is drawn.
        if (!ShouldDrawPoint(point, d)) return false;
        const engine::Vector2 toward = point.InputPoint - lastDrawnPoint;
        const float distance = toward.Magnitude();
        // Guards the division when the input lies on the last drawn point, which passes the test
        // if d is 0.
        const engine::Vector2 unit = distance > 0.00001f ? toward / distance : engine::Vector2::Zero();
        // The drawn point lies d along the way, not at the input: from (0, 0) toward (10, 0) with
        // d = 4 it is (4, 0).
        point.SetDrawnPoint(lastDrawnPoint + unit * d);
        DrawPoint(point);
    }
    lastDrawnPoint = point.DrawnPoint;
    if (!brushAsset->doNotPlayWhilePainting) PlayBrushSound(point.Speed);
    return true;
}

float BrushBase::CalculateMinDrawDistance(float currentSpeed) {
    if (!brushAsset->useDynamicFillRate || currentSpeed < brushAsset->slowSpeedThreshold)
        return brushAsset->minDrawDistance;
    const float s = engine::Mathf::Clamp01(currentSpeed);
    // Blends from the previous result, which ProcessPoint stored, so a steady speed closes in on
    // the high-speed distance step by step. From 10 toward 4 at speed 0.5 it gives 7, then 5.5.
    return currentMinDrawDistance_ + s * (brushAsset->minDrawDistanceAtHighSpeed - currentMinDrawDistance_);
}

bool BrushBase::ShouldDrawPoint(const PointCommand& point, float minDrawDistance) {
    return engine::Vector2::Distance(point.PreviousDrawnPoint, point.InputPoint) >= minDrawDistance;
}

engine::Task<> BrushBase::ProcessUndoStrokeAsync(std::shared_ptr<StrokeCommand> stroke) {
    // The colour changes before the replay, so the whole stroke is redrawn in it.
    stroke->SetStrokeColor(stroke->StrokePreviousColor);
    co_await RedrawStrokeAsync(stroke);
}

engine::Task<> BrushBase::RedrawStrokeAsync(std::shared_ptr<StrokeCommand> stroke) {
    ProcessStroke(*stroke);
    for (auto& point : *stroke->PointCommands) ProcessPoint(*point);
    co_await EndsStrokeAsync(stroke);
}

void BrushBase::PlayBrushSound(float speed) {
    if (engine::IsAlive(audioController)) audioController->PlayBrushSound(*this, speed);
}

}  // namespace tessery
