// The interface animation components under the manual clock, and the text setter's formats.
#include "engine/graphics/Camera.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "tessery/ui/Animated.h"
#include "tessery/ui/AnimationVisibility.h"
#include "tessery/ui/SpriteStretch.h"
#include "tessery/ui/TextSetter.h"
#include "tessery/ui/ToggleImageModifier.h"
#include "tests/support/EngineTest.h"
#include "tests/support/InterfaceKit.h"

namespace tessery::testing {
namespace {

using namespace engine;

class UIAnimationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = MakeCanvas();
    }
    // An inactive element with an Animated playing `json` when it is switched on.
    Ref<Animated> MakeAnimated(const std::string& json, Transform* parent = nullptr) {
        auto go = MakeElement("Animated", parent ? *parent : canvas->transform(), {200, 100}, {30, 40});
        // Switched off before the component and its asset are added, so nothing plays until the
        // test activates the object. That leaves room to attach listeners and further components
        // first.
        go->SetActive(false);
        auto animated = go->AddComponent<Animated>();
        animated->animationAsset.push_back(AnimationAsset::FromJson(json));
        return animated;
    }
    Ref<GameObject> canvas;
};

TEST_F(UIAnimationTest, DefaultAssetScalesUpOverOneSecondAndBackwardsDown) {
    auto animated = MakeAnimated("{}");
    int completions = 0;
    animated->onAnimationCompleted.AddListener([&] { ++completions; });
    animated->gameObject()->SetActive(true);
    // The start scale is in place as soon as the object is active, before any step, so no frame
    // shows it at full size.
    EXPECT_FLOAT_EQ(animated->transform().LocalScale().x, 0.1f);
    Step(30);
    // Halfway through the second: 0.1 + 0.9 * 0.5 = 0.55.
    EXPECT_NEAR(animated->transform().LocalScale().x, 0.55f, 0.02f);
    Step(31);
    EXPECT_FLOAT_EQ(animated->transform().LocalScale().x, 1);
    EXPECT_TRUE(animated->animationCompleted);
    EXPECT_EQ(completions, 1);

    animated->animateBackward = true;
    // Playing backwards starts at the end scale of 1 and returns to 0.1. The handle reports done
    // when the run is over, and the completion event fires for this run too, which makes two.
    auto play = animated->AnimateAsync();
    EXPECT_FLOAT_EQ(animated->transform().LocalScale().x, 1);
    ASSERT_TRUE(StepUntil([&] { return play.IsDone(); }, 70));
    EXPECT_FLOAT_EQ(animated->transform().LocalScale().x, 0.1f);
    EXPECT_EQ(completions, 2);
}

TEST_F(UIAnimationTest, SiblingDelayHoldsTheFourthChildForThreeTenths) {
    auto row = MakeElement("Row", canvas->transform(), {800, 200});
    const std::string json = R"({"animateScale": false, "animatePosition": true, "usePositionDelay": true,
        "useSiblingDelay": true, "siblingDelay": 0.1, "setPositionFromValue": true, "positionFromValue": -500,
        "positionDuration": 0.5})";
    std::vector<Ref<Animated>> items;
    for (int i = 0; i < 4; ++i) items.push_back(MakeAnimated(json, &row->transform()));
    // Switched on in a loop of its own, once all four siblings exist. No step lies between them,
    // so their delays count from the same moment: 0, 0.1, 0.2 and 0.3 s.
    for (auto& item : items) item->gameObject()->SetActive(true);
    auto y = [&](int i) { return RectOf(items[size_t(i)]->gameObject()).anchoredPosition().y; };
    // The start value is applied at once even though the fourth child still has to wait; otherwise
    // it would show at its resting place of 40 first.
    EXPECT_FLOAT_EQ(y(3), -500);
    Step(17);  // 0.283 s: still waiting
    EXPECT_FLOAT_EQ(y(3), -500);
    EXPECT_GT(y(0), -500);
    Step(3);  // past 0.3 s
    EXPECT_GT(y(3), -500);
    // 60 frames in all, one second, which covers the longest run of 0.3 s delay plus 0.5 s
    // movement.
    Step(40);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(y(i), 40);
}

TEST_F(UIAnimationTest, HiddenUntilTheFirstTweenStartsThenDeactivatedBeforeTheEvent) {
    auto animated = MakeAnimated(R"({"hideTargetOnEnable": true, "useScaleDelay": true, "scaleDelay": 0.25,
        "scaleDuration": 0.25, "disableTargetOnCompleted": true})");
    auto go = animated->gameObject();
    auto image = AddPanel(go, palette::kAccent);
    auto child = MakeElement("Badge", go->transform());
    auto visibility = go->AddComponent<AnimationVisibility>();
    visibility->targetGraphic = image;
    // Built from the child's own reference but pointing at its RectTransform, which is the type
    // the list holds.
    visibility->children.push_back(Ref<RectTransform>(child, &RectOf(child)));
    // Starts as true, so a false at the end shows both that the listener ran and that the object
    // was already off by then.
    bool activeAtEvent = true;
    animated->onAnimationCompleted.AddListener([&] { activeAtEvent = go->activeSelf(); });
    go->SetActive(true);
    // 10 frames are 0.167 s, inside the 0.25 s delay, so the image and the badge are still hidden.
    // Six more make 0.267 s, when the scale tween has started and both must be visible.
    Step(10);
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(child->activeSelf());
    Step(6);
    EXPECT_TRUE(image->enabled());
    EXPECT_TRUE(child->activeSelf());
    // 36 frames are 0.6 s, past the 0.5 s of delay and scaling together.
    Step(20);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(activeAtEvent);
}

TEST_F(UIAnimationTest, DeactivationKillsTheRunningTweens) {
    auto animated = MakeAnimated(R"({"animateSize": true, "setWidthFromValue": true, "widthFromValue": 10})");
    animated->gameObject()->SetActive(true);
    // A third of a second in, so the size and scale tweens are both caught midway.
    Step(20);
    animated->gameObject()->SetActive(false);
    // Taken after the deactivation, so the comparison below shows whether any tween kept writing
    // during the next second.
    const Vector2 size = RectOf(animated->gameObject()).size();
    const float scale = animated->transform().LocalScale().x;
    Step(60);
    EXPECT_EQ(RectOf(animated->gameObject()).size(), size);
    EXPECT_EQ(animated->transform().LocalScale().x, scale);
    EXPECT_FALSE(animated->animationCompleted);
}

TEST_F(UIAnimationTest, RotationTakesTheShorterWay) {
    auto animated = MakeAnimated(R"({"animateScale": false, "animateRotation": true, "setRotationFromValue": true,
        "rotationFromValue": 350, "setRotationEndValue": true, "rotationEndValue": 10})");
    animated->gameObject()->SetActive(true);
    // From 350 to 10 the shorter way is 20 degrees up through 360, so the midpoint is 0. The
    // longer way down would be at 180 here.
    Step(30);
    // Adding a full turn before the remainder brings a slightly negative angle into the 0 to 360
    // range, and 360 itself becomes 0.
    const float angle = std::fmod(animated->transform().LocalAngle() + 360.f, 360.f);
    EXPECT_NEAR(angle, 0, 0.5f);
}

TEST(TextSetterFormat, FollowsTheNumericFormats) {
    struct Case {
        float number;
        const char* format;
        const char* text;
    };
    // P0 multiplies by 100 and rounds, so 0.256 becomes 26%. The # places drop zeros that carry
    // nothing: 0.5 loses its leading zero, 2 loses the point, and 0 leaves an empty text.
    const Case cases[] = {{0.5f, "P0", "50%"},    {0.256f, "P0", "26%"}, {1, "P0", "100%"},
                          {2.6f, "0", "3"},       {0, "0", "0"},         {0.5f, "#.##", ".5"},
                          {2, "#.##", "2"},       {0, "#.##", ""},       {3.14159f, "#.##", "3.14"},
                          {-1.5f, "#.##", "-1.5"}};
    for (const auto& c : cases)
        EXPECT_EQ(TextSetter::FormatNumber(c.number, c.format), c.text) << c.number << " " << c.format;
    // A format outside the supported ones is refused with an exception and not guessed at.
    EXPECT_THROW(TextSetter::FormatNumber(1, "N2"), std::invalid_argument);
}

TEST_F(UIAnimationTest, TextSetterWritesBlanksAroundThePlaceholderText) {
    auto go = MakeElement("Caption", canvas->transform());
    auto text = AddLabel(go, "", 30);
    auto setter = go->AddComponent<TextSetter>();
    setter->textToReplaceInCurlyBrackets = "Processing {blabla}";
    setter->floatFormat = "P0";
    setter->ReplaceTextInCurlyBrackets(0.5f);
    // The blanks belong to the output even with no prefix or suffix set. When those are set, they
    // go outside the blanks, as in the bracketed text below.
    EXPECT_EQ(text->text, " Processing 50% ");
    // With "#.##" zero formats as nothing, and the placeholder's own name stands in.
    setter->floatFormat = "#.##";
    setter->prefix = "[";
    setter->suffix = "]";
    setter->ReplaceTextInCurlyBrackets(0);
    EXPECT_EQ(text->text, "[ Processing blabla ]");
}

TEST_F(UIAnimationTest, ToggleImageModifierShowsTheImageWhileOff) {
    auto go = MakeElement("Mute", canvas->transform());
    auto toggle = go->AddComponent<Toggle>();
    auto icon = AddPanel(MakeElement("Off Icon", go->transform()), palette::kMuted);
    auto modifier = go->AddComponent<ToggleImageModifier>();
    modifier->targetToDisableOnToggle = icon;
    // Set silently, so no change event reaches the modifier. The icon must still be off after one
    // step, which means the modifier also reads the toggle's state itself.
    toggle->SetIsOnWithoutNotify(true);
    Step();
    EXPECT_FALSE(icon->enabled());
    toggle->SetIsOn(false);
    // No step in between: a change made with notification shows at once.
    EXPECT_TRUE(icon->enabled());
    // Takes the toggle state as its argument, so true hides the icon although the toggle itself is
    // off at this point.
    modifier->UpdateVisual(true);
    EXPECT_FALSE(icon->enabled());
}

TEST_F(UIAnimationTest, SpriteStretchCoversTheCameraView) {
    auto cameraObject = GameObject::Create("Camera");
    cameraObject->transform().SetPosition({0, 0, -10});
    auto camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 5;  // 10 units high; 540 x 960 gives 5.625 wide
    auto go = GameObject::Create("Backdrop");
    auto renderer = go->AddComponent<SpriteRenderer>();
    renderer->sprite = Sprite::Create(Texture2D::Create(200, 100));  // 2 x 1 units
    auto stretch = go->AddComponent<SpriteStretch>();
    stretch->Resize();
    // The sprite is stretched on each axis by itself: 5.625 / 2 = 2.8125 across and 10 / 1 = 10
    // up.
    EXPECT_NEAR(go->transform().LocalScale().x, 5.625f / 2, 1e-3f);
    EXPECT_NEAR(go->transform().LocalScale().y, 10.f, 1e-3f);
    stretch->KeepAspectRatio = true;
    stretch->Resize();
    // Both axes take the larger of the two factors, 10. The smaller one would keep the proportions
    // too, but would leave the view uncovered above and below.
    EXPECT_NEAR(go->transform().LocalScale().x, 10.f, 1e-3f);
    EXPECT_NEAR(go->transform().LocalScale().y, 10.f, 1e-3f);
}

}  // namespace
}  // namespace tessery::testing
