// Dialogs pressed through the pointer route: the index of the pressed button, the block made once
// behind the dialog's branch, and the shared count of open dialogs.
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIInputModule.h"
#include "tessery/controllers/DialogController.h"
#include "tests/support/EngineTest.h"
#include "tests/support/InterfaceKit.h"

namespace tessery::testing {
namespace {

using namespace engine;

// Builds a canvas with two children, the gallery and then the dialog's holder, so that the block
// can later be checked by its place among them. The dialog component sits on an object of its own
// and reaches the panel, the buttons and the block template through its fields.
class DialogControllerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The count is static and outlives each dialog, so a test that left one open would spoil
        // the exact counts of the next.
        DialogController::activeDialogsCount = 0;
        canvas = MakeCanvas();
        canvas->AddComponent<UIInputModule>();
        auto behind = MakeElement("Gallery", canvas->transform());
        Stretch(behind);
        AddPanel(behind, palette::kBackground);
        // The dialog's branch: a full-screen holder with the panel inside.
        branch = MakeElement("Dialog Holder", canvas->transform(), {600, 600});
        auto panel = MakeElement("Panel", branch->transform(), {500, 300});
        AddPanel(panel, palette::kCard, 40);
        auto blockTemplate = GameObject::CreateTemplate<RectTransform>("Block");
        Stretch(blockTemplate);
        AddPanel(blockTemplate, Color{0, 0, 0, 0.5f});

        auto dialogObject = GameObject::Create("Dialog");
        dialog = dialogObject->AddComponent<DialogController>();
        dialog->mainPanel = panel;
        dialog->blockPanelTemplate = blockTemplate;
        // The centres are 240 apart and the buttons 200 wide, which leaves a gap of 40, so a tap
        // on one centre cannot land on the other.
        for (float x : {-120.f, 120.f}) {
            auto button = MakeElement("Button", panel->transform(), {200, 100}, {x, -80});
            AddPanel(button, palette::kAccent, 50);
            dialog->buttons.push_back(button->AddComponent<Button>());
        }
        // Called by hand once the fields are filled, as AddComponent ran while they were still
        // empty. The panel is expected to be hidden from here until a show.
        dialog->Awake();
    }
    void Tap(const Ref<Button>& button) { TapScreen(CentreOf(button->gameObject())); }
    Ref<GameObject> canvas, branch;
    Ref<DialogController> dialog;
};

// The same dialog is shown twice. In the second round the result must still be pending after a
// step, so the 0 left by the first press may not count as an answer.
TEST_F(DialogControllerTest, ReturnsTheIndexOfThePressedButton) {
    for (int expected : {0, 1}) {
        auto result = dialog->ShowDialogAsync();
        Step();
        EXPECT_TRUE(dialog->mainPanel->activeSelf());
        EXPECT_FALSE(result.IsDone());
        Tap(dialog->buttons[size_t(expected)]);
        ASSERT_TRUE(StepUntil([&] { return result.IsDone(); }, 5));
        EXPECT_EQ(result.Result(), expected);
        EXPECT_FALSE(dialog->mainPanel->activeSelf());
    }
}

TEST_F(DialogControllerTest, MakesOneBlockDirectlyBehindTheBranch) {
    EXPECT_FALSE(dialog->mainPanel->activeSelf());
    for (int show = 0; show < 2; ++show) {
        auto result = dialog->ShowDialogAsync();
        ASSERT_TRUE(dialog->blockPanelInstance);
        EXPECT_TRUE(dialog->blockPanelInstance->activeSelf());
        EXPECT_EQ(dialog->blockPanelInstance->transform().parent(), &canvas->transform());
        // Sibling order decides what is drawn and hit on top: gallery 0, block 1, holder 2. On the
        // second show the child count must still be 3, which proves that the block was used again
        // and not made anew.
        EXPECT_EQ(dialog->blockPanelInstance->transform().GetSiblingIndex() + 1, branch->transform().GetSiblingIndex());
        EXPECT_EQ(canvas->transform().childCount(), 3);
        // The block takes touches that miss the dialog.
        TouchInput::Main().PressFinger(0, {5, 5});
        Step();
        TouchInput::Main().ReleaseFinger(0, {5, 5});
        Step();
        EXPECT_FALSE(result.IsDone());
        Tap(dialog->buttons[0]);
        ASSERT_TRUE(result.IsDone());
        EXPECT_FALSE(dialog->blockPanelInstance->activeSelf());
    }
}

TEST_F(DialogControllerTest, CountsOpenDialogsAndNeverGoesBelowZero) {
    auto result = dialog->ShowDialogAsync();
    EXPECT_EQ(DialogController::activeDialogsCount, 1);
    EXPECT_TRUE(DialogController::IsAnyDialogActive());
    // The count goes from 1 to 0 on the first hide and stays at 0 on the second.
    dialog->HideDialog();
    dialog->HideDialog();
    EXPECT_EQ(DialogController::activeDialogsCount, 0);
    EXPECT_FALSE(DialogController::IsAnyDialogActive());
    // The hidden panel's buttons take no clicks; the waiting show ends when the index is set, and
    // its own hide does not count below zero.
    dialog->buttons[1]->Press();
    Step();
    EXPECT_FALSE(result.IsDone());
    // Setting the index directly stands in for a press that the hidden panel cannot take, and lets
    // the waiting show finish.
    dialog->pressedBtnIndex = 1;
    ASSERT_TRUE(StepUntil([&] { return result.IsDone(); }, 5));
    EXPECT_EQ(result.Result(), 1);
    EXPECT_EQ(DialogController::activeDialogsCount, 0);
}

// This overload takes its own condition for ending the wait; an index of -1 means that no button
// has been pressed. After two steps the action has run while the panel is still up, so the half
// second is spent between the action and the hide.
TEST_F(DialogControllerTest, DelayedHideWaitsAfterTheAction) {
    bool ran = false;
    auto result = dialog->ShowDialogAsync([&] { return dialog->pressedBtnIndex != -1; }, [] { return true; }, 0.5f,
                                          [&] { ran = true; });
    dialog->buttons[0]->Press();
    Step(2);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialog->mainPanel->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return result.IsDone(); }, 60));
    EXPECT_FALSE(dialog->mainPanel->activeSelf());
}

}  // namespace
}  // namespace tessery::testing
