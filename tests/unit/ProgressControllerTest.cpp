// The progress panel: bar movements clamped and reported as text, one input block made behind
// the panel's branch, and hiding at once or after the exit animation.
#include "tessery/controllers/ProgressController.h"

#include <gtest/gtest.h>

#include "tessery/data/AnimationAsset.h"
#include "tests/support/EngineTest.h"
#include "tests/support/InterfaceKit.h"

namespace tessery::testing {
namespace {

using namespace engine;

// Builds a small canvas by hand, wires a ProgressController to its panel, bar and label, and steps
// frames to watch its tasks run. SetUp only prepares the objects; each test shows the panel first
// and waits for that task before it moves the bar or hides the panel. Await bounds such waits in
// frames, so a task that never ends fails the test instead of hanging it.
class ProgressControllerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = MakeCanvas();
        // A sibling below the holder, so that the block's place between the two can be told from
        // simply being the first child.
        MakeElement("Screen Under", canvas->transform());
        holder = MakeElement("Progress Holder", canvas->transform(), {800, 400});
        // The panel sits one level below the canvas's child. The block must therefore go behind
        // the holder, the branch that contains the panel, and not beside the panel itself.
        auto panel = MakeElement("Progress Panel", holder->transform(), {700, 300});
        auto content = MakeElement("Content", panel->transform());
        auto bar = MakeElement("Bar", content->transform(), {600, 40});
        auto label = MakeElement("Label", content->transform(), {600, 60});
        AddLabel(label, "", 36);
        auto blockTemplate = GameObject::CreateTemplate<RectTransform>("Block");
        Stretch(blockTemplate);

        progress = GameObject::Create("Progress")->AddComponent<ProgressController>();
        progress->mainPanel = std::dynamic_pointer_cast<RectTransform>(panel->transformRef());
        progress->animatedPanel = panel->AddComponent<Animated>();
        // The exit animation must last longer than five frames and end within thirty more, or the
        // last test fails.
        progress->animatedPanel->animationAsset.push_back(AnimationAsset::FromJson(R"({"scaleDuration": 0.25})"));
        progress->progressContentPanel = content;
        progress->progressSlider = bar->AddComponent<Slider>();
        progress->progressValueText = label->AddComponent<TextSetter>();
        progress->blockPanelTemplate = blockTemplate;
    }
    std::string Caption() const { return progress->progressValueText->gameObject()->GetComponent<Text>()->text; }
    template <class T>
    void Await(const Task<T>& task, int frames = 120) {
        // A failed ASSERT leaves only this helper and the calling test goes on, but Result is then
        // not reached on an unfinished task.
        ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }, frames));
        task.Result();
    }

    Ref<GameObject> canvas, holder;
    Ref<ProgressController> progress;
};

TEST_F(ProgressControllerTest, BarMovesClampedAndTheTextReportsItAsAPercentage) {
    Await(progress->ShowAsync());
    progress->SetReportedValuesFormat("P0");
    progress->SetReportedTextWhileProgressing("Processing {blabla}");
    // Targets outside 0 to 1 stop at the nearer end: 1.5 gives 1 and -1 gives 0.
    for (const auto& [target, expected] : {std::pair{0.5f, 0.5f}, {1.5f, 1.f}, {-1.f, 0.f}}) {
        Await(progress->AnimateProgressAsync(target, 0.5f));
        EXPECT_FLOAT_EQ(progress->progressSlider->value(), expected) << target;
    }
    // This form gives no task to wait for, so the frames are stepped by number. At 0.5 the "P0"
    // format puts 50% in place of the braces.
    progress->AnimateProgress(0.5f, 0.5f);
    Step(40);
    EXPECT_NE(Caption().find("Processing 50%"), std::string::npos) << Caption();
    // A reset moves the bar but not the text.
    progress->ResetProgress();
    EXPECT_FLOAT_EQ(progress->progressSlider->value(), 0);
    EXPECT_NE(Caption().find("Processing 50%"), std::string::npos) << Caption();
}

TEST_F(ProgressControllerTest, ANewerMovementReplacesOneStillUnderWay) {
    Await(progress->ShowAsync());
    auto first = progress->AnimateProgressAsync(0.5f, 1);
    // Ten frames leave the first movement unfinished when the second starts.
    Step(10);
    progress->AnimateProgress(1, 0.25f);
    // The replaced task must end within five frames, so whoever awaits it is not left waiting. The
    // bar must then reach 1, the newer target, and not return to 0.5.
    Await(first, 5);
    Step(30);
    EXPECT_FLOAT_EQ(progress->progressSlider->value(), 1);
}

TEST_F(ProgressControllerTest, OneBlockBehindThePanelsBranchForEveryShow) {
    // The second round shows the panel again after a hide, which must switch the same block back
    // on.
    for (int show = 0; show < 2; ++show) {
        Await(progress->ShowAsync());
        ASSERT_TRUE(progress->blockPanelInstance);
        EXPECT_TRUE(progress->blockPanelInstance->activeSelf());
        EXPECT_EQ(progress->blockPanelInstance->transform().parent(), &canvas->transform());
        // Directly before the holder: Screen Under at 0, the block at 1, the holder at 2.
        EXPECT_EQ(progress->blockPanelInstance->transform().GetSiblingIndex() + 1,
                  holder->transform().GetSiblingIndex());
        Await(progress->HideAsync(false));
        EXPECT_FALSE(progress->blockPanelInstance->activeSelf());
    }
    // Screen Under, the block and the holder; a new block for every show would make four.
    EXPECT_EQ(canvas->transform().childCount(), 3);
}

TEST_F(ProgressControllerTest, AStretchedPanelHostsTheBlockAsItsFirstChild) {
    // Done before the panel is shown, because the block's parent depends on whether the panel is
    // stretched.
    Stretch(progress->mainPanel->gameObject());
    Await(progress->ShowAsync());
    EXPECT_EQ(progress->blockPanelInstance->transform().parent(), progress->mainPanel.get());
    EXPECT_EQ(progress->blockPanelInstance->transform().GetSiblingIndex(), 0);
}

TEST_F(ProgressControllerTest, HidingAtOnceOrAfterTheExitAnimation) {
    Await(progress->ShowAsync());
    auto now = progress->HideAsync(false);
    // No frame is stepped: without the animation the task is already done when the call returns.
    EXPECT_TRUE(now.IsDone());
    EXPECT_FALSE(progress->animatedPanel->gameObject()->activeSelf());

    Await(progress->ShowAsync());
    auto animated = progress->HideAsync(true);
    // The content goes off within the call, while the panel stays active until its animation has
    // ended.
    EXPECT_FALSE(progress->progressContentPanel->activeSelf());
    Step(5);
    EXPECT_FALSE(animated.IsDone());
    EXPECT_TRUE(progress->animatedPanel->gameObject()->activeSelf());
    Await(animated, 30);
    EXPECT_FALSE(progress->animatedPanel->gameObject()->activeSelf());
}

}  // namespace
}  // namespace tessery::testing
