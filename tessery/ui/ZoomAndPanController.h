// Moves the orthographic camera that looks at the drawing: fits it to each drawing that opens
// (the furthest the user may zoom out), pans it with one or two fingers and zooms it about the
// fingers' midpoint, each move a short eased animation. Tells the touch routing whether a gesture
// is in progress, so that lifting a finger after one does not paint.
#pragma once

#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace tessery {

class ZoomAndPanController : public engine::ComponentBase<ZoomAndPanController> {
public:
    engine::Ref<engine::Camera> targetCamera;
    bool panEnabled = true;
    // Finger movement (screen pixels) to camera movement.
    float panSpeed = 0.01f;
    float panDuration = 0.5f;
    // Height of the pan area's centre, in multiples of the screen's width-to-height ratio.
    float PanYOffset = 0.65f;
    bool zoomEnabled = true;
    // Change of finger distance (screen pixels) to change of orthographic size.
    float zoomSpeed = 0.2f;
    float zoomDuration = 0.2f;
    // Largest orthographic size; every drawing that opens replaces it with its fitted size.
    float maxZoomOut = 10;
    float minZoomIn = 1;
    // Seconds for which a gesture still counts as in progress after it ended.
    float waitAfterProcessingEnds = 0.5f;

    // Puts the camera home, clears the gesture state and fits the camera to `content`'s width,
    // which becomes maxZoomOut. The fit moves the size by 0.1 a frame, so it shows; the task
    // completes when it has settled.
    engine::Task<void> InitializeAsync(engine::Ref<engine::SpriteRenderer> content);
    void ProccessOneFingerPan(engine::Vector2 f1Delta);
    // Pans by the first finger's movement when both move in nearly the same direction.
    void ProccessTwoFingersPan(engine::Vector2 f1Delta, engine::Vector2 f2Delta);
    // Pinch zoom from the two finger positions in screen pixels.
    void ProccessZoom(engine::Vector2 f1Pos, engine::Vector2 f2Pos);
    // Forgets the zoom's distance reference; with endPanProcessingToo also ends the gesture, after
    // waitAfterProcessingEnds when asked to wait. Returns at once.
    void EndProcessing(bool endPanProcessingToo, bool waitBeforeReportingIsEnded);
    // A gesture is in progress, or ended less than waitAfterProcessingEnds ago.
    bool IsZoomingOrPanning() const { return isZoomingOrPanning_; }

    engine::Ref<engine::SpriteRenderer> targetContent() const { return targetContent_; }
    engine::Vector3 cameraOriginalPos() const { return cameraOriginalPos_; }
    float lastFingersDelta() const { return lastFingersDelta_; }

    void Start() override { CaptureCameraHome(); }
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Task<void> EndProcessingAsync(bool endPanProcessingToo, bool waitBeforeReportingIsEnded);
    engine::Task<void> CalculateCameraZoomAndPanLimitsByMakingTheCameraFitTargetContentAsync();
    // The camera's position when the controller first had one: the home the camera returns to.
    void CaptureCameraHome();
    void Pan(engine::Vector2 delta);
    // After a wait: whether the controller still exists and runs its gestures.
    static bool IsStillThere(const std::weak_ptr<int>& lifetime, const ZoomAndPanController* self);

    // Held weakly by waiting tasks: expired once this controller is freed. A copy gets its own.
    struct Lifetime {
        std::shared_ptr<int> token = std::make_shared<int>(0);
        Lifetime() = default;
        Lifetime(const Lifetime&) : Lifetime() {}
        Lifetime& operator=(const Lifetime&) { return *this; }
    };

    engine::Ref<engine::SpriteRenderer> targetContent_;
    engine::Vector3 cameraOriginalPos_;
    bool hasCameraHome_ = false;
    bool isZoomingOrPanning_ = false;
    float lastFingersDelta_ = 0;
    Lifetime lifetime_;
};

}  // namespace tessery
