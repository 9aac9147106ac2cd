// One reset puts back everything a test may leave behind, in the engine and in the app.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/async/TaskFrames.h"
#include "engine/core/GameObject.h"
#include "engine/core/GlobalState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/graphics/Screen.h"
#include "engine/input/TouchInput.h"
#include "engine/storage/PersistentData.h"
#include "engine/tween/Tweens.h"
#include "tessery/controllers/DialogController.h"
#include "tessery/other/IdGenerator.h"
#include "tessery/other/Utilities.h"
#include "tests/support/EngineTest.h"

namespace tessery::testing {
namespace {

// One piece of global state. After dirty() clean() must return false, and after a reset true; it
// is called once on each side of the reset, so it may itself change the state it looks at.
struct LeftOver {
    std::string what;
    std::function<void()> dirty;
    std::function<bool()> clean;
};

class GlobalStateTest : public EngineTest, public ::testing::WithParamInterface<LeftOver> {};

// Lives at namespace scope because the tween's getter and setter capture nothing and may be called
// after dirty() has returned.
float tweened = 0;

// The two generator rows check by drawing a number. For command ids, dirty() takes 1 and the first
// clean() takes 2, hence false; only after a reset does the next draw give 1 again.
const LeftOver kLeftOvers[] = {
    {"scene", [] { engine::GameObject::Create("left over"); }, [] { return engine::Scene::Active().roots().empty(); }},
    {"clock", [] { engine::FrameLoop::Step(0.5f); }, [] { return engine::Time::frameCount() == 0; }},
    {"screen", [] { engine::Screen::SetResolution(100, 200); },
     [] { return engine::Screen::width() == engine::Screen::kDefaultWidth; }},
    {"tweens", [] { engine::Tweens::To<float>([] { return tweened; }, [](float v) { tweened = v; }, 1, 1); },
     [] { return engine::Tweens::ActiveCount() == 0; }},
    {"finger",
     [] {
         engine::TouchInput::Main().PressFinger(0, {1, 1});
     },
     [] { return !engine::TouchInput::Main().IsFingerDown(0); }},
    {"data directory", [] { engine::PersistentData::SetPath("/nowhere/in/particular"); },
     [] { return engine::PersistentData::Path() != "/nowhere/in/particular"; }},
    {"command ids", [] { IdGenerator::GetNextInteger(); }, [] { return IdGenerator::GetNextInteger() == 1; }},
    {"integer generator", [] { Utilities::ResetIntegerGenerator(40); },
     [] { return Utilities::GetNextInteger() == 1; }},
    {"open dialogs", [] { DialogController::activeDialogsCount = 2; },
     [] { return DialogController::activeDialogsCount == 0; }},
};

TEST_P(GlobalStateTest, OneResetCleansWhatATestLeft) {
    GetParam().dirty();
    // Without this check a row whose dirty() had no effect would pass even if the reset did
    // nothing.
    ASSERT_FALSE(GetParam().clean()) << "the fixture did not dirty " << GetParam().what;
    engine::GlobalState::ResetAll();
    EXPECT_TRUE(GetParam().clean()) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(EngineAndApp, GlobalStateTest, ::testing::ValuesIn(kLeftOvers), [](const auto& info) {
    // Spaces are not allowed in test names, so "data directory" becomes "data_directory"; the
    // names must still differ after the replacement.
    std::string name = info.param.what;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

}  // namespace
}  // namespace tessery::testing
