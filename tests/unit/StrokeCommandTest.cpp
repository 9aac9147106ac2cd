/*
 * Covers stroke commands as plain data, and a stack of limited size, with no brush or canvas
 * behind them. Strokes and points draw their Ids from one shared counter; a clone takes a fresh Id
 * and starts without a subscriber, but holds the same list of points as its source. The stack is
 * tested with ints through a subclass that notes which items were dropped to make room.
 */
#include <gtest/gtest.h>

#include "engine/core/GlobalState.h"
#include "tessery/other/UtilitiesCommands.h"
#include "tessery/other/undo/StrokeCommandsStack.h"
#include "tessery/replay/StrokeCommand.h"

namespace tessery {
namespace {

// Null pointers are enough here, as the tests read and change the command's data and draw nothing.
// Start point and previous colour are fixed, while a test may choose the stroke's colour and the
// restored flag.
std::shared_ptr<StrokeCommand> MakeStroke(engine::Color32 color = {255, 0, 0, 255}, bool restored = false) {
    return std::make_shared<StrokeCommand>(nullptr, nullptr, nullptr, nullptr, engine::Vector2(1, 2), color,
                                           engine::Color32(255, 255, 255, 255), restored);
}

TEST(StrokeCommandTest, IdsRunAcrossBothCommandKinds) {
    // The counter is global, so without this reset the numbers would depend on what ran earlier in
    // the process.
    engine::GlobalState::ResetAll();
    auto stroke = MakeStroke();
    // Built for its Id alone: it takes 2, so the next stroke gets 3.
    PointCommand point({0, 0}, 0.5f);
    auto second = MakeStroke();
    EXPECT_EQ(stroke->Id, 1);
    EXPECT_EQ(point.Id, 2);
    EXPECT_EQ(second->Id, 3);
}

TEST(StrokeCommandTest, CloneSharesPointsButNotSubscribers) {
    auto source = MakeStroke({10, 20, 30, 255}, true);
    int notified = 0;
    source->SetPointCommandWasAdded([&](const std::shared_ptr<PointCommand>&) { ++notified; });

    auto copy = UtilitiesCommands::Clone(*source);
    EXPECT_NE(copy->Id, source->Id);
    EXPECT_EQ(copy->StrokeColor, source->StrokeColor);
    EXPECT_EQ(copy->StrokePreviousColor, source->StrokePreviousColor);
    EXPECT_EQ(copy->StartPoint, source->StartPoint);
    EXPECT_TRUE(copy->IsRestored);
    EXPECT_FALSE(copy->HasPointSubscriber());

    source->AddPointCommand(std::make_shared<PointCommand>(engine::Vector2(3, 4), 0.f));
    // Added to the source yet found in the copy, because both hold the same list.
    ASSERT_EQ(copy->PointCommands->size(), 1u);
    EXPECT_EQ(notified, 1);
    copy->AddPointCommand(std::make_shared<PointCommand>(engine::Vector2(5, 6), 0.f));
    EXPECT_EQ(notified, 1) << "a point added to the copy must not reach the source's brush";
    // The copy's point lands in the shared list too, so the source holds both although its
    // subscriber heard of one.
    EXPECT_EQ(source->PointCommands->size(), 2u);
}

TEST(StrokeCommandTest, NewStrokeIsNotRestoredUnlessAsked) {
    EXPECT_FALSE(MakeStroke({}, false)->IsRestored);
    EXPECT_TRUE(MakeStroke({}, true)->IsRestored);
    auto stroke = MakeStroke();
    stroke->TagAsRestoredCommand();
    EXPECT_TRUE(stroke->IsRestored);
}

TEST(StrokeCommandTest, TextFormNamesColoursAndStart) {
    const std::string text = MakeStroke({1, 2, 3, 4})->ToString();
    // A backward search from position 0 can match there alone, so this checks that the text starts
    // with the label.
    EXPECT_EQ(text.rfind("StrokeColor:", 0), 0u);
    EXPECT_NE(text.find(", StrokePreviousColor:"), std::string::npos);
    EXPECT_NE(text.find(", StartPoint:"), std::string::npos);
}

class CountingStack : public LinkedStack<int> {
public:
    using LinkedStack::LinkedStack;
    void OnItemRemoved(int item) override { removed.push_back(item); }
    void Destroy() override { clear(); }
    std::vector<int> removed;
};

TEST(LinkedStackTest, FullStackDropsOldestAndReportsIt) {
    CountingStack stack(1);
    stack.Push(1);
    stack.Push(2);
    // With room for one item, pushing 2 drops 1 and reports it once.
    EXPECT_EQ(stack.removed, std::vector<int>{1});
    EXPECT_EQ(stack.Pop(), 2);
    int item = -1;
    EXPECT_FALSE(stack.TryPop(item));
    // A failed TryPop overwrites the caller's -1 with 0, so the return value has to tell an empty
    // stack from a stored 0.
    EXPECT_EQ(item, 0);
    EXPECT_FALSE(stack.TryPeek(item));
    EXPECT_THROW(stack.Pop(), std::logic_error);
}

TEST(LinkedStackTest, KeepsTheNewestUpToCapacity) {
    CountingStack stack(30);
    for (int i = 1; i <= 31; ++i) stack.Push(i);
    EXPECT_EQ(stack.size(), 30u);
    EXPECT_EQ(stack.removed, std::vector<int>{1});
    int item = 0;
    // Peeking leaves the item in place, which the count of 30 pops below confirms.
    ASSERT_TRUE(stack.TryPeek(item));
    EXPECT_EQ(item, 31);
    int popped = 0;
    while (stack.TryPop(item)) ++popped;
    EXPECT_EQ(popped, 30);
}

}  // namespace
}  // namespace tessery
