// Transform: world placement from the parents, and re-parenting with or without keeping it.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineTest.h"

namespace tessery::testing {
namespace {

using engine::GameObject;
using engine::Vector3;

// Compares each component within 1e-4, because turning by an angle goes through float sines and
// cosines and rarely lands on whole numbers. The checks are non-fatal, so one call can report all
// three components.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public EngineTest {
protected:
    // A parent at (10, 0) turned 90 degrees counter-clockwise and scaled by 2.
    void SetUp() override {
        // The base set-up runs before any object is created. The parent is created first and
        // without a parent, so it is root 0; the root reordering test counts on that when it
        // expects the next root at index 1.
        EngineTest::SetUp();
        parent = GameObject::Create("parent");
        parent->transform().SetLocalPosition({10, 0, 0});
        parent->transform().SetLocalAngle(90);
        parent->transform().SetLocalScale({2, 2, 1});
        child = GameObject::Create("child", &parent->transform());
    }
    engine::Ref<GameObject> parent, child;
};

TEST_F(TransformTest, WorldPlacementComposesRotationScaleAndTranslationOfTheParents) {
    auto& t = child->transform();
    t.SetLocalPosition({1, 0, 0});
    t.SetLocalAngle(30);
    t.SetLocalScale({3, 1, 1});
    // The parent scales (1, 0) to (2, 0), turns it by 90 degrees to (0, 2) and adds its own (10,
    // 0), giving (10, 2).
    ExpectNear(t.Position(), {10, 2, 0});
    EXPECT_NEAR(t.Angle(), 120, 1e-4f);
    // Scales multiply axis by axis, 3 * 2 and 1 * 2. The child's 30 degrees do not mix the axes
    // here.
    ExpectNear(t.LossyScale(), {6, 2, 1});
    ExpectNear(t.TransformPoint({1, 0, 0}), t.LocalToWorldMatrix().MultiplyPoint({1, 0, 0}));
    // One unit along the child's own x: scaled by 3 and 2, turned by 120 degrees.
    ExpectNear(t.TransformPoint({1, 0, 0}) - t.Position(), {-3, 5.19615f, 0});
    ExpectNear(t.InverseTransformPoint(t.TransformPoint({0.5f, -2, 0})), {0.5f, -2, 0});

    auto grandchild = GameObject::Create("grandchild", &t);
    grandchild->transform().SetLocalPosition({0, 1, 0});
    ExpectNear(grandchild->transform().Position(), t.TransformPoint({0, 1, 0}));
}

TEST_F(TransformTest, SettingTheWorldPositionUnderAParentSolvesForTheLocalOne) {
    // Solved backwards: (10, 4) less the parent's (10, 0) is (0, 4), turned back by 90 degrees is
    // (4, 0), and divided by the scale 2 is (2, 0).
    child->transform().SetPosition({10, 4, 0});
    ExpectNear(child->transform().LocalPosition(), {2, 0, 0});
    ExpectNear(child->transform().Position(), {10, 4, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlacementWhenAsked) {
    auto loose = GameObject::Create("loose");
    auto& t = loose->transform();
    t.SetLocalPosition({10, 4, 0});
    t.SetLocalAngle(135);
    t.SetLocalScale({4, 4, 1});

    // Keeping the world placement means rewriting all three local values: the angle becomes 135 -
    // 90 = 45 and the scale 4 / 2 = 2.
    t.SetParent(&parent->transform(), true);
    EXPECT_EQ(t.parent(), &parent->transform());
    ExpectNear(t.Position(), {10, 4, 0});
    EXPECT_NEAR(t.Angle(), 135, 1e-4f);
    ExpectNear(t.LossyScale(), {4, 4, 1});
    ExpectNear(t.LocalPosition(), {2, 0, 0});
    EXPECT_NEAR(t.LocalAngle(), 45, 1e-4f);
    ExpectNear(t.LocalScale(), {2, 2, 1});

    t.SetParent(nullptr, true);
    EXPECT_EQ(t.parent(), nullptr);
    ExpectNear(t.LocalPosition(), {10, 4, 0});
    EXPECT_NEAR(t.LocalAngle(), 135, 1e-4f);
    const auto& roots = engine::Scene::Active().roots();
    // An object without a parent has to be listed among the scene's roots again, and the parent is
    // left with the one child from SetUp.
    EXPECT_NE(std::find(roots.begin(), roots.end(), loose), roots.end());
    EXPECT_EQ(parent->transform().childCount(), 1);
}

TEST_F(TransformTest, SetParentWithoutKeepingTheWorldPlacementKeepsTheLocalOne) {
    auto loose = GameObject::Create("loose");
    auto& t = loose->transform();
    t.SetLocalPosition({1, 0, 0});
    // The local (1, 0, 0) is kept and read in the parent's space, so the object jumps in the world
    // from (1, 0) to (10, 2).
    t.SetParent(&parent->transform(), false);
    ExpectNear(t.LocalPosition(), {1, 0, 0});
    ExpectNear(t.Position(), {10, 2, 0});
    EXPECT_EQ(parent->transform().childCount(), 2);
    EXPECT_EQ(t.GetSiblingIndex(), 1);
    t.SetAsFirstSibling();
    EXPECT_EQ(&parent->transform().GetChild(0), &t);
}

TEST_F(TransformTest, RootsCanBeReorderedLikeChildren) {
    auto second = GameObject::Create("second");
    ASSERT_EQ(second->transform().GetSiblingIndex(), 1);
    second->transform().SetAsFirstSibling();
    EXPECT_EQ(second->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(engine::Scene::Active().roots().front(), second);
    second->transform().SetAsLastSibling();
    EXPECT_EQ(engine::Scene::Active().roots().back(), second);
}

TEST_F(TransformTest, AnObjectCannotBecomeItsOwnAncestor) {
    // The child already hangs below the parent, so this would close a loop. The call throws, and
    // the existing link must still be in place afterwards.
    EXPECT_THROW(parent->transform().SetParent(&child->transform()), std::logic_error);
    EXPECT_EQ(child->transform().parent(), &parent->transform());
}

}  // namespace
}  // namespace tessery::testing
