// An engine reference tests as alive: a destroyed object reads as none through every test a
// caller writes, while the pointer stays reachable for the code that destroyed it.
#include <gtest/gtest.h>

#include <memory>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/graphics/Texture2D.h"
#include "tests/support/EngineTest.h"

namespace tessery::testing {
namespace {

using engine::Ref;

TEST(RefTest, ADestroyedObjectReadsAsNoneThroughEveryTest) {
    const Ref<engine::Texture2D> texture = engine::Texture2D::Create(2, 2, engine::TextureFormat::RGBA32, "t");
    const Ref<engine::Texture> base = texture;  // through a base type too
    engine::WeakRef<engine::Texture2D> weak = texture;
    ASSERT_TRUE(texture);
    ASSERT_TRUE(base);
    ASSERT_NE(texture, nullptr);

    engine::Destroy(texture);
    EXPECT_FALSE(texture);
    EXPECT_FALSE(base);
    EXPECT_TRUE(!texture);
    EXPECT_EQ(texture, nullptr);
    EXPECT_FALSE(texture != nullptr);
    EXPECT_FALSE(engine::Lock(weak));
    EXPECT_FALSE(engine::IsAlive(texture));
    // Still set, and still the same object, for whoever holds it.
    EXPECT_TRUE(texture.IsSet());
    EXPECT_EQ(texture.get(), base.get());
    EXPECT_TRUE(texture->IsDestroyed());
}

class RefSceneTest : public EngineTest {};

TEST_F(RefSceneTest, ADestroyedGameObjectReadsAsNoneFromWhatHoldsIt) {
    Ref<engine::GameObject> go = engine::GameObject::Create("held");
    std::unordered_set<Ref<engine::GameObject>> holders{go};
    engine::Destroy(go);
    EXPECT_FALSE(*holders.begin());
    EXPECT_EQ(holders.count(go), 1u);  // hashing and equality stay by identity
}

TEST(RefTest, AReferenceToAPlainTypeTestsAsSet) {
    Ref<int> none;
    Ref<int> number = std::make_shared<int>(4);
    EXPECT_FALSE(none);
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(number);
    EXPECT_EQ(*number, 4);
}

}  // namespace
}  // namespace tessery::testing
