/*
 * Checks the easing curves and the life of a tween: how it reads its start, waits, loops,
 * completes, is killed or fails. A tween is built from a getter, a setter, an end value and a
 * duration, then tuned by chained calls, and it moves when the test calls Step. A step is one
 * sixtieth of a second, so most tests step a little past the nominal end before they compare
 * exactly. The count of active tweens belongs to the engine and not to one tween, so checks on it
 * assume that nothing else is running.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/GraphicsTweens.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class TweenTest : public tessery::testing::EngineTest {
protected:
    // Returns the tween by reference so that a test can chain settings on it. Both lambdas capture
    // the fixture and work on its value field, which a test can also change between steps.
    TweenOf<float>& TweenValue(float end, float duration) {
        return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    float value = 0;
};

struct EaseCase {
    Ease ease;
    float t, expected;
};

TEST(EaseTest, CurvesMatchTheirFormulasAndMeetTheEnds) {
    // Each expected value is worked out from the curve's formula. InOutQuad at 0.25 is 2 * 0.25^2
    // = 0.125, and InOutCubic at 0.75 is 1 - 4 * 0.25^3 = 0.9375.
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InSine, 1.f / 3, 1 - std::cos(Mathf::PI / 6)},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InExpo, 0.5f, std::pow(2.f, -5.f)},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const auto& c : cases) EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-4f) << int(c.ease);
    // Walks the enum by number, so an ease is covered if it lies between Linear and InOutBounce.
    // The ends are compared exactly, since a tween must land on its end value and not near it.
    for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
        EXPECT_EQ(EvaluateEase(Ease(e), 0.f), 0.f) << e;
        EXPECT_EQ(EvaluateEase(Ease(e), 1.f), 1.f) << e;
    }
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0.f);  // back curves overshoot
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.8f), 1.f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheTweenEndsOnItsValue) {
    TweenValue(10, 1);
    Step(30);
    // Halfway through, OutQuad gives 1 - 0.5^2 = 0.75 of the way to 10. The wide tolerance leaves
    // room for a frame more or less.
    EXPECT_NEAR(value, 7.5f, 0.2f);
    Step(30);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, GenericValueTypes) {
    Vector3 v{1, 2, 3};
    Color c = Color::Black();
    // The lambdas hold references to v and c, so both locals have to outlive the steps below.
    // Linear easing makes the halfway values plain averages.
    Tweens::To<Vector3>([&] { return v; }, [&](Vector3 x) { v = x; }, {3, 2, 1}, 1).SetEase(Ease::Linear);
    Tweens::To<Color>([&] { return c; }, [&](Color x) { c = x; }, Color::White(), 1).SetEase(Ease::Linear);
    Step(30);
    EXPECT_NEAR(v.x, 2, 1e-3f);
    EXPECT_NEAR(v.z, 2, 1e-3f);
    EXPECT_NEAR(c.g, 0.5f, 1e-3f);
    EXPECT_EQ(c.a, 1);
}

TEST_F(TweenTest, DelayHoldsTheValueAndTakesTheStartWhenItEnds) {
    bool started = false;
    TweenValue(10, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { started = true; });
    // 15 frames are 0.25 s, half of the delay, so neither the setter nor OnStart may have run.
    Step(15);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(started);
    value = 4;  // changed during the delay: the tween starts from here
    // 31 frames in all are about 0.517 s, just past the delay. Had the start been read when the
    // tween was created, the value would now be near 0 and not a little above 4; the upper bound
    // catches a tween that ran on during the delay.
    Step(16);
    EXPECT_TRUE(started);
    EXPECT_LT(value, 4.5f);
    Step(30);
    EXPECT_EQ(value, 10);
}

TEST_F(TweenTest, FromValueIsSetAtOnceAndRelativeEndAddsToTheStart) {
    value = 100;
    // From writes 2 straight away, replacing the 100. The relative end is then counted from that
    // start: 2 + 5 = 7.
    TweenValue(5, 1).From(2).SetRelative();
    EXPECT_EQ(value, 2);
    Step(61);
    EXPECT_EQ(value, 7);
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        float afterOneAndAHalf, atEnd;
    };
    // After one and a half passes, Restart is halfway through a fresh 0 to 10, Yoyo is halfway
    // back from 10, and Incremental has added half a pass to the first: 10 + 5 = 15.
    const Case cases[] = {
        {LoopType::Restart, 5, 10},
        {LoopType::Yoyo, 5, 0},
        {LoopType::Incremental, 15, 20},
    };
    for (const auto& c : cases) {
        // The getter supplies the start value, so what the previous case left behind would shift
        // this one.
        value = 0;
        TweenValue(10, 1).SetEase(Ease::Linear).SetLoops(2, c.type);
        Step(90);
        EXPECT_NEAR(value, c.afterOneAndAHalf, 0.2f) << int(c.type);
        // 130 frames in total, past the 120 that two passes of one second take.
        Step(40);
        EXPECT_EQ(value, c.atEnd) << int(c.type);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST_F(TweenTest, ForeverLoopsNeverComplete) {
    bool completed = false;
    auto& tween = TweenValue(10, 0.25f).SetLoops(Tween::kForever, LoopType::Yoyo).OnComplete([&] { completed = true; });
    // A weak handle watches the tween without keeping it alive. Ten seconds follow, some forty
    // passes, and the lock below needs the tween to exist still.
    const auto handle = tween.weak_from_this();
    Step(600);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    handle.lock()->Kill();
    // The count is read after one more step. Kill ends the tween without running OnComplete.
    Step();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, KillByTargetStopsWithoutCompleting) {
    int targetA = 0, targetB = 0;
    float other = 0;
    bool completed = false;
    // The targets are just addresses used as keys; the integers behind them are not animated. Two
    // different addresses let one tween be killed while the other runs to its end.
    TweenValue(10, 1).SetTarget(&targetA).OnComplete([&] { completed = true; });
    Tweens::To<float>([&] { return other; }, [&](float v) { other = v; }, 10, 1).SetTarget(&targetB);
    Step(30);
    const float stopped = value;
    EXPECT_TRUE(Tweens::IsTweening(&targetA));
    EXPECT_EQ(Tweens::Kill(&targetA), 1);
    EXPECT_FALSE(Tweens::IsTweening(&targetA));
    Step(60);
    EXPECT_EQ(value, stopped);
    EXPECT_FALSE(completed);
    EXPECT_EQ(other, 10);
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST_F(TweenTest, CallbacksRunStartUpdatesThenComplete) {
    std::vector<std::string> calls;
    TweenValue(1, 0.05f)
        .SetDelay(0.02f)
        .OnStart([&] { calls.push_back("start"); })
        .OnUpdate([&] { calls.push_back("update " + std::to_string(value)); })
        .OnComplete([&] { calls.push_back("complete"); });
    Step(10);
    // Fatal on purpose: the checks below index from the end of the list and need the entries to
    // exist.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls.front(), "start");
    EXPECT_EQ(calls[calls.size() - 2], "update 1.000000");  // the last update sees the end value
    EXPECT_EQ(calls.back(), "complete");
    for (size_t i = 1; i + 1 < calls.size(); ++i) EXPECT_EQ(calls[i].rfind("update", 0), 0u) << calls[i];
}

TEST_F(TweenTest, DestroyedLinkStopsTheTween) {
    auto go = GameObject::Create("moving");
    Transform* t = &go->transform();
    bool completed = false;
    // The setter holds a raw pointer to the transform. The link ties the tween to the object, so
    // it has to stop once the object is destroyed, before the setter could use that pointer again.
    Tweens::To<Vector3>([t] { return t->LocalPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); }, {10, 0, 0}, 1)
        .SetLink(go)
        .OnComplete([&] { completed = true; });
    Step(10);
    Destroy(go);
    Step(60);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, ThrowingCallbackEndsOnlyItsOwnTween) {
    int errors = 0;
    const int listener =
        Log::AddListener([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
    float other = 0;
    TweenValue(1, 1).OnUpdate([] { throw std::runtime_error("broken callback"); });
    // Runs beside the throwing tween and must still reach 10: an exception in one callback may end
    // its own tween but not the update of the others.
    Tweens::To<float>([&] { return other; }, [&](float v) { other = v; }, 10, 0.5f);
    Step(40);
    // Removed before the checks, as the listener refers to a local counter.
    Log::RemoveListener(listener);
    EXPECT_EQ(other, 10);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_GE(errors, 1);
}

TEST_F(TweenTest, ShortcutsAnimateTheirPropertyAndAreTargetedAtTheirComponent) {
    auto go = GameObject::Create<RectTransform>("Element");
    // The cast is valid because the object was created with a RectTransform as its transform.
    auto& rect = static_cast<RectTransform&>(go->transform());
    auto camera = go->AddComponent<Camera>();
    TweenShortcuts::LocalRotate(rect, 90, 0.5f);
    TweenShortcuts::Scale(rect, 2, 0.5f);
    // Two tweens share one position, each on its own axis. If either wrote the whole vector, the
    // other's axis would be lost and the result could not be (30, 40).
    UITweens::AnchorPosX(rect, 30, 0.5f);
    UITweens::AnchorPosY(rect, 40, 0.5f);
    UITweens::Size(rect, {10, 20}, 0.5f);
    GraphicsTweens::OrthoSize(*camera, 2, 0.5f);
    EXPECT_TRUE(Tweens::IsTweening(&rect));
    EXPECT_TRUE(Tweens::IsTweening(camera.get()));
    Step(31);
    EXPECT_EQ(rect.LocalAngle(), 90);
    EXPECT_EQ(rect.LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(rect.anchoredPosition(), (Vector2{30, 40}));
    EXPECT_EQ(rect.size(), (Vector2{10, 20}));
    EXPECT_EQ(camera->orthographicSize, 2);

    UITweens::AnchorPos(rect, {0, 0}, 1);
    TweenShortcuts::Move(rect, {5, 5, 0}, 1);
    Destroy(camera);  // a camera tween would touch it: it stops instead
    GraphicsTweens::OrthoSize(*camera, 9, 1);
    Step();
    // The two tweens on the rectangle are still there, and the one asked for on the destroyed
    // camera is not counted. Both carry the rectangle as target, so a single Kill ends both.
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    EXPECT_EQ(Tweens::Kill(&rect), 2);
}

}  // namespace
