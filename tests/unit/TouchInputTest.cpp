/*
 * Checks how presses, movements, wheel turns and keys become notifications of input actions.
 * Events enter either through TouchInput's own methods or as SDL events dispatched through
 * PlatformEvents, and in both cases they wait until Step() runs a frame. The fixture's handlers
 * then write each notification into one log, so a test compares exact order as well as content.
 * Take() empties that log, which lets a test go through several frames and look at each one alone.
 * Positions in the log count y upwards from the bottom of the screen, while SDL counts it
 * downwards.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/TouchInput.h"
#include "engine/platform/PlatformEvents.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Records every notification of the ten finger actions and the shortcuts as "name value".
class TouchInputTest : public tessery::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (int f = 0; f < TouchInput::kFingerCount; ++f) {
            auto& a = input.Finger(f);
            for (InputAction* action : {&a.contact, &a.start, &a.position, &a.release, &a.delta}) Record(*action);
        }
        Record(input.Action(Shortcut::Undo));
        Record(input.Action(Shortcut::Redo));
        for (int digit = 1; digit <= 9; ++digit) Record(input.Action(TouchInput::NumberKey(digit)));
    }
    // Enables the action first, since a disabled one does not notify. The handler holds `this`, so
    // it may only be called while the fixture exists.
    void Record(InputAction& action) {
        action.Enable();
        action.AddPerformedHandler([this](const InputAction::CallbackContext& c) {
            std::string line = c.action.name();
            // An action without a value is logged by name alone. Coordinates are cut to whole
            // numbers, so a fraction of a pixel would not show in the log.
            if (c.value) line += " " + std::to_string(int(c.value->x)) + "," + std::to_string(int(c.value->y));
            log.push_back(line);
        });
    }
    // Hands over the lines and leaves the log empty, so each expectation covers only what came
    // since the last call.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    TouchInput& input = TouchInput::Main();
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(TouchInputTest, TapAndDragNotifyInOrderInTheNextFrame) {
    input.PressFinger(0, {10, 20});
    EXPECT_TRUE(Take().empty());  // delivered in the frame's event stage
    Step();
    EXPECT_EQ(Take(), (Lines{"PrimaryFingerContact", "PrimaryFingerStart 10,20", "PrimaryFingerPosition 10,20"}));
    input.MoveFinger(0, {15, 18});
    // The lift is 10 px from the last movement, so it first gives position 25,18 and delta 10,0.
    // This movement is not merged with the one to 15,18, although both wait for the same frame.
    input.ReleaseFinger(0, {25, 18});  // lifted elsewhere: one more movement first
    Step();
    EXPECT_EQ(Take(), (Lines{"PrimaryFingerPosition 15,18", "PrimaryFingerDelta 5,-2", "PrimaryFingerPosition 25,18",
                             "PrimaryFingerDelta 10,0", "PrimaryFingerRelease"}));
    EXPECT_FALSE(input.IsFingerDown(0));
}

TEST_F(TouchInputTest, SecondFingerHasItsOwnActions) {
    input.PressFinger(0, {0, 0});
    input.PressFinger(1, {100, 0});
    input.MoveFinger(1, {110, 0});
    // Lifted where it already is, so no further movement comes before the release. The delta of
    // 10,0 is measured from this finger's own press at 100, not from the first finger.
    input.ReleaseFinger(1, {110, 0});
    Step();
    EXPECT_EQ(Take(), (Lines{"PrimaryFingerContact", "PrimaryFingerStart 0,0", "PrimaryFingerPosition 0,0",
                             "SecondaryFingerContact", "SecondaryFingerStart 100,0", "SecondaryFingerPosition 100,0",
                             "SecondaryFingerPosition 110,0", "SecondaryFingerDelta 10,0", "SecondaryFingerRelease"}));
    EXPECT_TRUE(input.IsFingerDown(0));
}

TEST_F(TouchInputTest, MovementsMergeUntilMergingIsSwitchedOff) {
    input.PressFinger(0, {0, 0});
    Step();
    // Drops the lines of the press, so that the expectations below see movements only.
    Take();
    input.MoveFinger(0, {1, 0});
    input.MoveFinger(0, {3, 0});
    input.MoveFinger(0, {6, 0});
    Step();
    // Three movements become one, with the last position and the whole way as its delta: 6 - 0 =
    // 6. A listener that adds up deltas therefore gets the same sum as without merging.
    EXPECT_EQ(Take(), (Lines{"PrimaryFingerPosition 6,0", "PrimaryFingerDelta 6,0"}));

    input.SetRedundantEventsMerging(false);
    // Now each movement is told by itself, with its delta from the one before: 7 - 6 = 1, then 9 -
    // 7 = 2.
    input.MoveFinger(0, {7, 0});
    input.MoveFinger(0, {9, 0});
    Step();
    EXPECT_EQ(Take(), (Lines{"PrimaryFingerPosition 7,0", "PrimaryFingerDelta 1,0", "PrimaryFingerPosition 9,0",
                             "PrimaryFingerDelta 2,0"}));
}

TEST_F(TouchInputTest, DisabledActionsStaySilentButFingersAreStillTracked) {
    for (InputAction* a : {&input.Primary().contact, &input.Primary().start, &input.Primary().position,
                           &input.Primary().release, &input.Primary().delta})
        a->Disable();
    input.PressFinger(0, {5, 5});
    Step();
    EXPECT_TRUE(Take().empty());
    input.Primary().delta.Enable();
    input.MoveFinger(0, {8, 5});
    Step();
    EXPECT_EQ(Take(), (Lines{"PrimaryFingerDelta 3,0"}));  // measured from the unseen press
    // The position action is still disabled here, yet it holds the latest value: disabling stops
    // the notifications, not the updates.
    EXPECT_EQ(input.Primary().position.ReadValue(), (Vector2{8, 5}));
}

TEST_F(TouchInputTest, InvalidSequencesAreIgnored) {
    input.MoveFinger(0, {1, 1});     // not down: a hovering mouse
    input.ReleaseFinger(1, {1, 1});  // not down
    input.PressFinger(2, {1, 1});    // no third finger
    input.PressFinger(0, {2, 2});
    // The second press neither restarts the touch nor moves it: the log keeps 2,2 and shows no
    // movement to 3,3.
    input.PressFinger(0, {3, 3});  // already down
    Step();
    EXPECT_EQ(Take(), (Lines{"PrimaryFingerContact", "PrimaryFingerStart 2,2", "PrimaryFingerPosition 2,2"}));
}

TEST_F(TouchInputTest, WheelPinchesSymmetricallyAboutTheCursor) {
    // One notch changes the distance between the fingers by these 4 px, half on each side: 105
    // goes to 107 and 95 to 93.
    input.wheelPinchPixelsPerNotch = 4;
    input.ScrollWheel({100, 50}, 1);
    Step();
    // Fingers 5 px either side; a standing movement sets the distance reference, then each moves
    // 2 px outwards, the second first, so the first finger's movement sees both new positions.
    EXPECT_EQ(Take(), (Lines{"PrimaryFingerContact", "PrimaryFingerStart 95,50", "PrimaryFingerPosition 95,50",
                             "SecondaryFingerContact", "SecondaryFingerStart 105,50", "SecondaryFingerPosition 105,50",
                             "PrimaryFingerPosition 95,50", "PrimaryFingerDelta 0,0", "SecondaryFingerPosition 107,50",
                             "SecondaryFingerDelta 2,0", "PrimaryFingerPosition 93,50", "PrimaryFingerDelta -2,0",
                             "SecondaryFingerRelease", "PrimaryFingerRelease"}));
    input.ScrollWheel({100, 50}, -1);  // back: the fingers close in
    Step();
    const Lines back = Take();
    // The lines come in the same order as above, so index 9 is the second finger's real movement
    // and index 11 the first finger's. Both signs are turned round.
    EXPECT_EQ(back[9], "SecondaryFingerDelta -2,0");
    EXPECT_EQ(back[11], "PrimaryFingerDelta 2,0");

    input.PressFinger(0, {0, 0});
    input.ScrollWheel({100, 50}, 1);  // a finger is down: no pinch
    Step();
    // These three are the contact, start and position of the press; a pinch would have added its
    // own lines.
    EXPECT_EQ(Take().size(), 3u);
}

// Shortcuts and pointer events share one order of arrival. If they were delivered separately, Redo
// could come before the press it followed.
TEST_F(TouchInputTest, ShortcutsArriveInOrderWithPointerEvents) {
    input.PressShortcut(Shortcut::Undo);
    input.PressFinger(0, {1, 1});
    input.PressShortcut(Shortcut::Redo);
    Step();
    EXPECT_EQ(Take(),
              (Lines{"Undo", "PrimaryFingerContact", "PrimaryFingerStart 1,1", "PrimaryFingerPosition 1,1", "Redo"}));
}

TEST_F(TouchInputTest, HandlerRemovedDuringNotificationStopsAfterIt) {
    InputAction action("Test", InputAction::ValueType::None);
    action.Enable();
    int calls = 0;
    int id = 0;
    // The handler needs its own id, which is known only once this call returns. It captures `id`
    // by reference, so it reads the assigned value when it runs.
    id = action.AddPerformedHandler([&](const InputAction::CallbackContext& c) {
        ++calls;
        EXPECT_FALSE(c.value.has_value());
        action.RemovePerformedHandler(id);
    });
    // The action was made with ValueType::None, so the handler sees no value even though one is
    // passed here.
    action.Perform(Vector2{1, 1});
    action.Perform();
    EXPECT_EQ(calls, 1);
}

// SDL's events, through the platform's event pump listeners. The default screen is 540 x 960.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Mouse positions are in pixels, not fractions. `which` tells a real mouse, 0 by default here,
// from the one SDL makes up for touches.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode sym, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

TEST_F(TouchInputTest, SdlTouchesTakeFingersInTheOrderTheyTouch) {
    // SDL's ids are not finger numbers: 42 becomes the first finger and 7 the second only because
    // they touch in that order. The later motion of 7 has to find the second finger again, going
    // from 480 to 240.
    PlatformEvents::Dispatch(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f));
    PlatformEvents::Dispatch(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    PlatformEvents::Dispatch(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));  // a third finger: ignored
    PlatformEvents::Dispatch(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.75f));
    Step();
    EXPECT_EQ(Take(),
              (Lines{"PrimaryFingerContact", "PrimaryFingerStart 270,720", "PrimaryFingerPosition 270,720",
                     "SecondaryFingerContact", "SecondaryFingerStart 135,480", "SecondaryFingerPosition 135,480",
                     "SecondaryFingerPosition 135,240", "SecondaryFingerDelta 0,-240"}));
    // Only the first finger is lifted, and 7 stays down. The next touch, 9, takes the free first
    // place and is logged as the primary finger, not as the secondary.
    PlatformEvents::Dispatch(Finger(SDL_FINGERUP, 42, 0.5f, 0.25f));
    PlatformEvents::Dispatch(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));  // the first finger is free again
    PlatformEvents::Dispatch(Finger(SDL_FINGERDOWN, 10, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));  // made up from the mouse
    Step();
    EXPECT_EQ(Take(), (Lines{"PrimaryFingerRelease", "PrimaryFingerContact", "PrimaryFingerStart 270,480",
                             "PrimaryFingerPosition 270,480"}));
}

TEST_F(TouchInputTest, SdlLeftMouseButtonIsTheFirstFinger) {
    PlatformEvents::Dispatch(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT));
    SDL_Event hover{};
    hover.type = SDL_MOUSEMOTION;
    hover.motion.x = 12;
    hover.motion.y = 20;
    PlatformEvents::Dispatch(hover);  // no button: nothing
    PlatformEvents::Dispatch(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    SDL_Event fromTouch = MouseButton(SDL_MOUSEBUTTONDOWN, 300, 300);
    fromTouch.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a touch
    PlatformEvents::Dispatch(fromTouch);
    // The same kind of event as the hover above counts now, because the left button has gone down
    // in between. The y of 20 is kept and reads as 960 - 20 = 940.
    SDL_Event drag = hover;
    drag.motion.x = 15;
    PlatformEvents::Dispatch(drag);
    PlatformEvents::Dispatch(MouseButton(SDL_MOUSEBUTTONUP, 15, 20));
    Step();
    EXPECT_EQ(Take(), (Lines{"PrimaryFingerContact", "PrimaryFingerStart 10,940", "PrimaryFingerPosition 10,940",
                             "PrimaryFingerPosition 15,940", "PrimaryFingerDelta 5,0", "PrimaryFingerRelease"}));
}

TEST_F(TouchInputTest, SdlWheelPinchesAboutTheCursor) {
    input.wheelPinchPixelsPerNotch = 4;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1;
    wheel.wheel.mouseX = 100;
    // Measured from the top, so the pinch is centred at y = 960 - 910 = 50, and the first finger
    // starts 5 px left of the cursor at 95,50.
    wheel.wheel.mouseY = 910;
    PlatformEvents::Dispatch(wheel);
    Step();
    const Lines lines = Take();
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[1], "PrimaryFingerStart 95,50");
    EXPECT_EQ(lines[11], "PrimaryFingerDelta -2,0");
}

// Either Ctrl key or the GUI key makes a shortcut, and Shift turns Z from undo into redo. The
// plain z gives nothing, so five keys leave four lines.
TEST_F(TouchInputTest, SdlUndoAndRedoShortcuts) {
    PlatformEvents::Dispatch(Key(SDLK_z, KMOD_LCTRL));
    PlatformEvents::Dispatch(Key(SDLK_z, KMOD_LCTRL | KMOD_LSHIFT));
    PlatformEvents::Dispatch(Key(SDLK_y, KMOD_RCTRL));
    PlatformEvents::Dispatch(Key(SDLK_z, KMOD_NONE));  // typing a z
    PlatformEvents::Dispatch(Key(SDLK_z, KMOD_LGUI));
    Step();
    EXPECT_EQ(Take(), (Lines{"Undo", "Redo", "Redo", "Undo"}));
}

// Shift and Num Lock do not keep a digit from counting, and the keypad's 3 equals the one in the
// top row. Ctrl does stop it, so five keys leave three lines.
TEST_F(TouchInputTest, SdlDigitKeysRaiseTheirNumbers) {
    PlatformEvents::Dispatch(Key(SDLK_1, KMOD_NONE));
    PlatformEvents::Dispatch(Key(SDLK_9, KMOD_LSHIFT));
    PlatformEvents::Dispatch(Key(SDLK_KP_3, KMOD_NUM));
    PlatformEvents::Dispatch(Key(SDLK_0, KMOD_NONE));   // no colour 0
    PlatformEvents::Dispatch(Key(SDLK_2, KMOD_LCTRL));  // a shortcut of something else
    Step();
    EXPECT_EQ(Take(), (Lines{"Number1", "Number9", "Number3"}));
}

}  // namespace
