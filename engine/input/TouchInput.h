// The pointer actions of the first and second finger and the desktop shortcuts. Touches and the
// mouse (a device backend, an InputSource) and tests all enter through the same calls below; the
// events queue up and reach the actions in the frame's input stage, after the platform's event
// pump, in the order they came.
// Positions are screen pixels with the origin at the bottom-left corner, as the camera takes them.
#pragma once

#include <array>
#include <deque>
#include <memory>

#include "engine/input/InputAction.h"
#include "engine/input/InputSource.h"

namespace engine {

// Number1 to Number9 are the digit keys, pressed without a modifier.
enum class Shortcut { Undo, Redo, Number1, Number2, Number3, Number4, Number5, Number6, Number7, Number8, Number9 };

class TouchInput {
public:
    static constexpr int kFingerCount = 2;

    // One finger's actions, performed in this order: on touch contact, start, position; on a
    // movement position, delta; on lift (after a last movement when it lifted elsewhere) release.
    struct FingerActions {
        InputAction contact;   // nothing: the finger touches the screen
        InputAction start;     // where it touched
        InputAction position;  // where it is now
        InputAction release;   // nothing: it left the screen
        InputAction delta;     // its movement since its previous event
        explicit FingerActions(const std::string& prefix);
    };

    static TouchInput& Main();
    ~TouchInput();

    // 0 is the first finger, 1 the second.
    FingerActions& Finger(int index);
    FingerActions& Primary() { return Finger(0); }
    FingerActions& Secondary() { return Finger(1); }
    // Performed with nothing when the shortcut is pressed.
    InputAction& Action(Shortcut shortcut);
    // The shortcut of digit key 1 to 9.
    static Shortcut NumberKey(int digit);

    // On by default: a movement queued while the finger's latest queued event is also a movement
    // replaces it, so one frame delivers one movement per finger. Off: every movement is delivered.
    void SetRedundantEventsMerging(bool merge) { mergeRedundantEvents_ = merge; }
    bool redundantEventsMerging() const { return mergeRedundantEvents_; }

    // Screen pixels of pinch distance one wheel notch adds (or, scrolled back, takes away).
    static constexpr float kDefaultWheelPinchPixelsPerNotch = 5.f;
    float wheelPinchPixelsPerNotch = kDefaultWheelPinchPixelsPerNotch;

    // Off while text is typed into the interface, so that digits and Ctrl+Z edit the text
    // instead of raising shortcuts. On by default.
    bool keyboardShortcutsEnabled = true;

    // The entry points every source uses. A press of a finger that is down, or a movement or
    // release of one that is up, is ignored.
    void PressFinger(int finger, Vector2 position);
    void MoveFinger(int finger, Vector2 position);
    void ReleaseFinger(int finger, Vector2 position);
    // Zooms about `position` as a pinch would: both fingers touch on either side of it, move
    // apart (notches > 0) or together, and lift. Ignored while a finger is down.
    void ScrollWheel(Vector2 position, float notches);
    void PressShortcut(Shortcut shortcut);

    // Whether the finger is down once the queued events have been delivered.
    bool IsFingerDown(int finger) const;

    // Delivers the queued events; the frame's input stage calls it.
    void DeliverQueuedEvents();
    // The device backend; the platform layer installs it. Reset resets it too.
    void SetSource(std::unique_ptr<InputSource> source) { source_ = std::move(source); }
    // Forgets queued events and finger state, restores the settings, disables every action and
    // removes its handlers: a clean input system for a test.
    void Reset();

private:
    enum class Kind { Press, Move, Release, Shortcut };
    struct Event {
        Kind kind;
        int finger = 0;
        Vector2 position;
        bool mergeable = true;
        Shortcut shortcut = Shortcut::Undo;
    };
    struct FingerState {
        bool down = false;
        Vector2 position;
    };

    TouchInput();
    void Enqueue(Event event);
    void Deliver(const Event& event);
    bool ValidFinger(int finger) const { return finger >= 0 && finger < kFingerCount; }

    std::array<FingerActions, kFingerCount> fingers_;
    static constexpr int kShortcutCount = int(Shortcut::Number9) + 1;
    std::array<std::unique_ptr<InputAction>, kShortcutCount> shortcuts_;
    std::deque<Event> queue_;
    std::array<FingerState, kFingerCount> delivered_{};
    std::array<bool, kFingerCount> queuedDown_{};
    bool mergeRedundantEvents_ = true;
    std::unique_ptr<InputSource> source_;
};

}  // namespace engine
