/*
 * Follows one pointer from press to release and decides whether it was a click or a drag. Press
 * remembers the nearest handler under the pointer, Move looks for a handler willing to take the
 * drag once the pointer has gone far enough, and Release ends both roles. The pressed and dragging
 * handlers are tracked apart, so a child can receive the press while a parent receives the drag.
 */
#include "engine/ui/UIInputModule.h"

#include "engine/core/GameObject.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

namespace {

// Components of `go` and its parents that handle pointers, nearest first.
std::vector<Ref<Component>> HandlersFrom(const Ref<GameObject>& go) {
    std::vector<Ref<Component>> out;
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        auto owner = t->gameObject();
        if (!owner) break;
        // This test admits only pointer handlers, which is why Press and Move can use the result
        // of their own casts without a null check.
        for (auto& c : owner->components())
            if (IsAlive(c) && c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get())) out.push_back(c);
    }
    return out;
}

Ref<GameObject> TopmostAt(Vector2 screen) {
    auto hits = EventSystem::RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

// Whether the pointer at `screen` is over `component`'s object or something inside it.
bool IsOver(const Ref<Component>& component, Vector2 screen) {
    auto target = component ? component->gameObject() : nullptr;
    // Looks through all hits and not just the topmost, climbing from each to its ancestors, so
    // something drawn over the pressed object does not rule it out.
    for (const auto& hit : EventSystem::RaycastAll(screen))
        for (Transform* t = &hit.gameObject->transform(); t; t = t->parent())
            if (t->gameObject() == target) return true;
    return false;
}

}  // namespace

void UIInputModule::Press(Vector2 screen) {
    down_ = true;
    dragged_ = false;
    pressPosition_ = lastPosition_ = screen;
    pressed_.reset();
    pressedHandler_ = nullptr;
    const auto handlers = HandlersFrom(TopmostAt(screen));
    // A press anywhere but on the field being edited ends its editing, as on a phone.
    if (InputField* focused = InputField::Focused();
        focused && (handlers.empty() || handlers.front().get() != static_cast<Component*>(focused)))
        focused->DeactivateInputField();
    if (handlers.empty()) return;
    pressed_ = handlers.front();
    // The raw pointer does not keep the component alive; it may be used only after the matching
    // weak reference has been locked.
    pressedHandler_ = dynamic_cast<PointerHandler*>(handlers.front().get());
    pressedHandler_->OnPointerDown(screen);
}

void UIInputModule::Move(Vector2 screen) {
    if (!down_) return;
    const Vector2 delta = screen - lastPosition_;
    lastPosition_ = screen;
    // With a threshold of 10, a press at (100, 100) becomes a drag at (106, 108), exactly 10
    // pixels away.
    if (!dragged_ && Vector2::Distance(screen, pressPosition_) >= dragThreshold) {
        dragged_ = true;
        // The search starts from where the press began, not from the current point, and runs
        // outwards. A handler that declines, such as a slider that is not interactable, leaves the
        // drag to the next one.
        for (auto& c : HandlersFrom(TopmostAt(pressPosition_))) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h->OnBeginDrag(pressPosition_)) {
                dragging_ = c;
                draggingHandler_ = h;
                // The first delta covers the whole way from the press, so the distance spent
                // reaching the threshold is not lost.
                h->OnDrag(screen, screen - pressPosition_);
                return;
            }
        }
        // With no taker, dragged_ stays true: the search is not repeated for this press, and the
        // release will not count as a click.
        return;
    }
    if (dragged_ && Lock(dragging_)) draggingHandler_->OnDrag(screen, delta);
}

void UIInputModule::Release(Vector2 screen) {
    if (!down_) return;
    down_ = false;
    // The local reference keeps the component alive through both calls, even if OnPointerUp drops
    // other references to it.
    if (auto pressed = Lock(pressed_)) {
        pressedHandler_->OnPointerUp(screen);
        if (!dragged_ && IsOver(pressed, screen)) pressedHandler_->OnPointerClick(screen);
    }
    if (dragged_ && Lock(dragging_)) draggingHandler_->OnEndDrag(screen);
    pressed_.reset();
    dragging_.reset();
    pressedHandler_ = draggingHandler_ = nullptr;
}

void UIInputModule::OnEnable() {
    auto& finger = TouchInput::Main().Primary();
    finger.start.Enable();
    finger.position.Enable();
    finger.release.Enable();
    // The handlers capture this, so their ids are kept for OnDisable to remove them.
    startHandler_ = finger.start.AddPerformedHandler([this](const auto& ctx) { Press(ctx.ReadValue()); });
    positionHandler_ = finger.position.AddPerformedHandler([this](const auto& ctx) { Move(ctx.ReadValue()); });
    // The release context is ignored; the point comes from the position action.
    releaseHandler_ = finger.release.AddPerformedHandler(
        [this](const auto&) { Release(TouchInput::Main().Primary().position.ReadValue()); });
}

void UIInputModule::OnDisable() {
    auto& finger = TouchInput::Main().Primary();
    finger.start.RemovePerformedHandler(startHandler_);
    finger.position.RemovePerformedHandler(positionHandler_);
    finger.release.RemovePerformedHandler(releaseHandler_);
    down_ = false;
}

}  // namespace engine
