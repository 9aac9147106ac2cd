/*
 * Turns finger, wheel and shortcut calls into queued events and plays them to the input actions
 * once a frame. Finger state is held twice: queuedDown_ tells how things stand once the queue has
 * run and screens incoming calls, while delivered_ tells what has been played so far and yields
 * each movement's delta. Enqueue may fold a movement into an earlier one; Deliver turns an event
 * into performances of one finger's actions or of a shortcut. Actions start disabled, so adding a
 * handler is not enough to be notified.
 */
#include "engine/input/TouchInput.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/async/FrameHooks.h"
#include "engine/core/GlobalState.h"

namespace engine {

using ValueType = InputAction::ValueType;

TouchInput::FingerActions::FingerActions(const std::string& prefix)
    : contact(prefix + "FingerContact", ValueType::None),
      start(prefix + "FingerStart", ValueType::Vector2),
      position(prefix + "FingerPosition", ValueType::Vector2),
      release(prefix + "FingerRelease", ValueType::None),
      delta(prefix + "FingerDelta", ValueType::Vector2) {}

TouchInput& TouchInput::Main() {
    static TouchInput input;
    return input;
}

TouchInput::TouchInput() : fingers_{FingerActions("Primary"), FingerActions("Secondary")} {
    shortcuts_[int(Shortcut::Undo)] = std::make_unique<InputAction>("Undo", ValueType::None);
    shortcuts_[int(Shortcut::Redo)] = std::make_unique<InputAction>("Redo", ValueType::None);
    // Every slot must be filled, since Action and Reset dereference them unchecked: Undo, Redo and
    // nine digits make up kShortcutCount, 11.
    for (int digit = 1; digit <= 9; ++digit)
        shortcuts_[int(NumberKey(digit))] =
            std::make_unique<InputAction>("Number" + std::to_string(digit), ValueType::None);
    FrameHooks::Add(FrameStage::Input, [this] { DeliverQueuedEvents(); });
}

TouchInput::~TouchInput() = default;

TouchInput::FingerActions& TouchInput::Finger(int index) {
    if (!ValidFinger(index)) throw std::out_of_range("finger index out of range");
    return fingers_[index];
}

InputAction& TouchInput::Action(Shortcut shortcut) { return *shortcuts_.at(size_t(shortcut)); }

Shortcut TouchInput::NumberKey(int digit) {
    if (digit < 1 || digit > 9) throw std::out_of_range("number keys are 1 to 9");
    // Relies on Number1 to Number9 standing in sequence: Number1 is 2, so digit 3 gives 2 + 3 - 1
    // = 4, which is Number3.
    return Shortcut(int(Shortcut::Number1) + digit - 1);
}

bool TouchInput::IsFingerDown(int finger) const { return ValidFinger(finger) && queuedDown_[finger]; }

void TouchInput::PressFinger(int finger, Vector2 position) {
    if (!ValidFinger(finger) || queuedDown_[finger]) return;
    // Changed on queueing, not on delivery, so a press and a release within one frame are both
    // accepted.
    queuedDown_[finger] = true;
    Enqueue({Kind::Press, finger, position});
}

void TouchInput::MoveFinger(int finger, Vector2 position) {
    if (!ValidFinger(finger) || !queuedDown_[finger]) return;
    Enqueue({Kind::Move, finger, position});
}

void TouchInput::ReleaseFinger(int finger, Vector2 position) {
    if (!ValidFinger(finger) || !queuedDown_[finger]) return;
    queuedDown_[finger] = false;
    Enqueue({Kind::Release, finger, position});
}

void TouchInput::ScrollWheel(Vector2 position, float notches) {
    if (notches == 0 || std::any_of(queuedDown_.begin(), queuedDown_.end(), [](bool d) { return d; })) return;
    // The fingers start `half` to either side and each moves by half the change in distance, so
    // their midpoint stays on `position`; the first finger's standing movement sets the zoom's
    // distance reference before the pinch.
    const float change = notches * wheelPinchPixelsPerNotch;
    // More than half the change, so the fingers never meet or cross. At the default 5 pixels, 2
    // notches give change 10 and half 11: the distance grows from 22 to 32. With -2 notches it
    // shrinks from 22 to 12.
    const float half = std::fabs(change) + 1.f;
    const Vector2 side{half, 0};
    const Vector2 move{change / 2, 0};
    const Event gesture[] = {
        {Kind::Press, 0, position - side},
        {Kind::Press, 1, position + side},
        {Kind::Move, 0, position - side, false},
        {Kind::Move, 1, position + side + move, false},
        {Kind::Move, 0, position - side - move, false},
        {Kind::Release, 1, position + side + move},
        {Kind::Release, 0, position - side - move},
    };
    // Pushed past the entry points: the gesture lifts both fingers itself, so queuedDown_ can stay
    // false throughout.
    for (const Event& e : gesture) queue_.push_back(e);
}

void TouchInput::PressShortcut(Shortcut shortcut) { queue_.push_back({Kind::Shortcut, 0, {}, false, shortcut}); }

void TouchInput::Enqueue(Event event) {
    if (event.kind == Kind::Move && mergeRedundantEvents_) {
        // Looks from the back for this finger's newest event, passing over shortcuts and the other
        // finger. Only a movement is overwritten, so no press or release is crossed, and it keeps
        // its place in the queue. From x = 4, movements to 10 and 15 arrive as one with delta 11.
        auto latest = std::find_if(queue_.rbegin(), queue_.rend(), [&](const Event& e) {
            return e.kind != Kind::Shortcut && e.finger == event.finger;
        });
        if (latest != queue_.rend() && latest->kind == Kind::Move && latest->mergeable) {
            latest->position = event.position;
            return;
        }
    }
    queue_.push_back(event);
}

void TouchInput::DeliverQueuedEvents() {
    // Handlers may queue more (a test, a synthetic gesture); those wait for the next frame.
    std::deque<Event> due;
    due.swap(queue_);
    for (const Event& e : due) Deliver(e);
}

void TouchInput::Deliver(const Event& e) {
    if (e.kind == Kind::Shortcut) {
        Action(e.shortcut).Perform();
        return;
    }
    FingerState& state = delivered_[e.finger];
    FingerActions& actions = fingers_[e.finger];
    switch (e.kind) {
        case Kind::Press:
            if (state.down) return;
            state = {true, e.position};
            actions.contact.Perform();
            actions.start.Perform(e.position);
            actions.position.Perform(e.position);
            return;
        case Kind::Move:
        case Kind::Release: {
            if (!state.down) return;
            const Vector2 delta = e.position - state.position;
            // A lift at a new place first performs a last movement: from (10, 10) to (12, 10)
            // gives position, delta (2, 0), then release. A queued movement is performed even when
            // its delta is zero.
            if (e.kind == Kind::Move || delta != Vector2{}) {
                state.position = e.position;
                actions.position.Perform(e.position);
                actions.delta.Perform(delta);
            }
            if (e.kind == Kind::Release) {
                state.down = false;
                actions.release.Perform();
            }
            return;
        }
        case Kind::Shortcut: return;
    }
}

void TouchInput::Reset() {
    queue_.clear();
    // Goes together with clearing queuedDown_: a pointer still holding a finger in the source
    // would have its movements ignored here and keep that finger from the next touch.
    if (source_) source_->Reset();
    delivered_ = {};
    queuedDown_ = {};
    mergeRedundantEvents_ = true;
    wheelPinchPixelsPerNotch = kDefaultWheelPinchPixelsPerNotch;
    keyboardShortcutsEnabled = true;
    auto clean = [](InputAction& a) {
        // The action objects themselves stay, so references to them remain valid after a reset.
        a.Disable();
        a.RemoveAllHandlers();
    };
    for (auto& f : fingers_)
        for (InputAction* a : {&f.contact, &f.start, &f.position, &f.release, &f.delta}) clean(*a);
    for (auto& shortcut : shortcuts_) clean(*shortcut);
}

namespace {
// A clean start: no fingers down, default input settings.
[[maybe_unused]] const bool kResetRegistered =
    GlobalState::Register(ResetStage::State, [] { TouchInput::Main().Reset(); });
}  // namespace

}  // namespace engine
