/*
 * Moves and resizes an orthographic camera from finger gestures. InitializeAsync sends the camera
 * back to its home position and fits it to the content, which sets maxZoomOut; that value then
 * caps zooming and determines how far panning may go. Pan and ProccessZoom raise
 * isZoomingOrPanning_, and EndProcessing clears the pinch distance and, when asked, the flag, so
 * it has to be called between gestures.
 */
#include "tessery/ui/ZoomAndPanController.h"

#include <cmath>

#include "engine/async/Scheduler.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsTweens.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/tween/TweenShortcuts.h"

namespace tessery {

using namespace engine;

namespace {

// Cosine of the largest angle between two fingers' movements that still pans (about 25 degrees).
constexpr float kSameDirection = 0.9f;

float ScreenAspect() { return Screen::height() > 0 ? float(Screen::width()) / float(Screen::height()) : 1.f; }

// The screen point un-projected by `camera` at depth 0, on the z = 0 plane.
Vector3 ToWorldOnPlane(const Camera& camera, Vector2 screen) {
    Vector3 p = camera.ScreenToWorldPoint({screen.x, screen.y, 0});
    p.z = 0;
    return p;
}

Vector2 Normalized(Vector2 v) {
    const float length = v.Magnitude();
    return length > 1e-5f ? v / length : Vector2{};
}

}  // namespace

// The token is tested first: once it has expired, self may point to freed memory and must not be
// read.
bool ZoomAndPanController::IsStillThere(const std::weak_ptr<int>& lifetime, const ZoomAndPanController* self) {
    return !lifetime.expired() && !self->IsDestroyed();
}

void ZoomAndPanController::CaptureCameraHome() {
    // Taken once, so later calls cannot record a panned position as the home.
    if (hasCameraHome_ || !IsAlive(targetCamera)) return;
    cameraOriginalPos_ = targetCamera->transform().Position();
    hasCameraHome_ = true;
}

void ZoomAndPanController::RemapReferences(const CloneMap& map) {
    targetCamera = map.Map(targetCamera);
    targetContent_ = map.Map(targetContent_);
}

Task<void> ZoomAndPanController::InitializeAsync(Ref<SpriteRenderer> content) {
    CaptureCameraHome();
    targetContent_ = std::move(content);
    if (IsAlive(targetCamera)) targetCamera->transform().SetPosition(cameraOriginalPos_);
    EndProcessing(true, false);
    co_await CalculateCameraZoomAndPanLimitsByMakingTheCameraFitTargetContentAsync();
}

Task<void> ZoomAndPanController::CalculateCameraZoomAndPanLimitsByMakingTheCameraFitTargetContentAsync() {
    if (!IsAlive(targetCamera)) co_return;
    // The size at which the view's left edge, camera x - size * aspect, lies half the drawing's
    // width from the origin. A drawing opens under the loader, so the camera takes that size at
    // once: stepping toward it a little each frame kept a large drawing settling for seconds.
    const float half = IsAlive(targetContent_) ? targetContent_->bounds().width * 0.5f : 0.f;
    // With the camera at x 0, a drawing 8 wide and an aspect of 2, the size is 4 / 2 = 2 and the
    // view spans exactly 8. With no content and the camera at x 0 the result is 0, and the size
    // stays as it is.
    const float fitted = (targetCamera->transform().Position().x + half) / ScreenAspect();
    if (fitted > 0) targetCamera->orthographicSize = fitted;
    maxZoomOut = targetCamera->orthographicSize;
}

void ZoomAndPanController::ProccessOneFingerPan(Vector2 f1Delta) { Pan(f1Delta); }

void ZoomAndPanController::ProccessTwoFingersPan(Vector2 f1Delta, Vector2 f2Delta) {
    // Fingers moving apart or together give a negative product, and a finger at rest gives 0, so
    // neither pans.
    if (Vector2::Dot(Normalized(f1Delta), Normalized(f2Delta)) > kSameDirection) Pan(f1Delta);
}

void ZoomAndPanController::Pan(Vector2 d) {
    if (!panEnabled) return;
    isZoomingOrPanning_ = true;
    if (!IsAlive(targetCamera)) return;
    CaptureCameraHome();
    Camera& camera = *targetCamera;
    const float size = camera.orthographicSize;
    // Turns pixels into world units: the view is 2 * size high, so at panSpeed 2 the content keeps
    // pace with the finger.
    const float k = camera.pixelHeight() > 0 ? panSpeed * size / float(camera.pixelHeight()) : 0.f;
    const Vector3 position = camera.transform().Position();
    const float aspect = ScreenAspect();
    // The room to pan grows as the view zooms in: size 3 with maxZoomOut 5 and aspect 0.5 allows 1
    // unit each way, and full zoom-out allows none.
    const float limit = std::fabs(size - maxZoomOut) * aspect;
    const float centreY = PanYOffset * aspect;
    const Vector3 target{Mathf::Clamp(position.x - d.x * k, -limit, limit),
                         Mathf::Clamp(position.y - d.y * k, centreY - limit, centreY + limit), cameraOriginalPos_.z};
    TweenShortcuts::Move(camera.transform(), target, panDuration);
}

void ZoomAndPanController::ProccessZoom(Vector2 f1Pos, Vector2 f2Pos) {
    if (!zoomEnabled) return;
    isZoomingOrPanning_ = true;
    if (!IsAlive(targetCamera)) return;
    Ref<Camera> converter = Camera::main();
    if (!converter) converter = targetCamera;
    const Vector2 centre = (f1Pos + f2Pos) * 0.5f;
    const Vector3 worldCentre = ToWorldOnPlane(*converter, centre);
    const float dist = Vector2::Distance(f1Pos, f2Pos);
    // Zero marks a new pinch, whose first call only records the distance and so asks for no change
    // of size.
    if (lastFingersDelta_ == 0) lastFingersDelta_ = dist;
    Camera& camera = *targetCamera;
    // Spreading the fingers lowers the size, which zooms in: going from 100 to 120 pixels at
    // zoomSpeed 0.01 takes off 0.2.
    const float size =
        Mathf::Clamp(camera.orthographicSize + (lastFingersDelta_ - dist) * zoomSpeed, minZoomIn, maxZoomOut);
    // Keeps the world point under the fingers' midpoint where it is while the size changes.
    GraphicsTweens::OrthoSize(camera, size, zoomDuration).OnUpdate([&camera, converter, centre, worldCentre] {
        if (!IsAlive(converter)) return;
        Transform& t = camera.transform();
        t.SetPosition(t.Position() + (worldCentre - ToWorldOnPlane(*converter, centre)));
    });
    lastFingersDelta_ = dist;
}

void ZoomAndPanController::EndProcessing(bool endPanProcessingToo, bool waitBeforeReportingIsEnded) {
    static_cast<void>(EndProcessingAsync(endPanProcessingToo, waitBeforeReportingIsEnded));
}

Task<void> ZoomAndPanController::EndProcessingAsync(bool endPanProcessingToo, bool waitBeforeReportingIsEnded) {
    lastFingersDelta_ = 0;
    if (!endPanProcessingToo) co_return;
    if (waitBeforeReportingIsEnded) {
        // Taken before the wait, because the controller may be destroyed during it.
        const std::weak_ptr<int> lifetime = lifetime_.token;
        co_await Delay(waitAfterProcessingEnds);
        if (!IsStillThere(lifetime, this)) co_return;
    }
    isZoomingOrPanning_ = false;
}

}  // namespace tessery
