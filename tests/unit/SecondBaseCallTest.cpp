// A virtual call through a second base goes by a thunk that adjusts `this` and hands the arguments
// on. The interface's handlers (a pointer's position, a sprite) are such calls. A compiler that
// copies a by-value argument into the thunk's frame and then tail-calls the handler leaves the
// handler reading a freed frame: its own locals overwrite the argument. The web build runs this
// too, with its own compiler.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Math.h"

namespace tessery::testing {
namespace {

struct FirstBase {
    virtual ~FirstBase() = default;
    int padding = 0;
};

struct Handler {
    virtual ~Handler() = default;
    virtual void OnPosition(engine::Vector2 position) = 0;
    virtual void OnShared(std::shared_ptr<int> value) = 0;
};

// Fills a frame-sized stretch of its own stack before it reads each argument.
struct Receiver : FirstBase, Handler {
    engine::Vector2 position;
    int* shared = nullptr;

    static void UseStack() {
        volatile unsigned char scratch[512];
        for (auto& byte : scratch) byte = 0xab;
    }
    // Not folded into the thunk, as larger handlers are not.
    [[gnu::noinline]] void OnPosition(engine::Vector2 p) override {
        UseStack();
        position = p;
    }
    [[gnu::noinline]] void OnShared(std::shared_ptr<int> value) override {
        UseStack();
        shared = value.get();
    }
};

TEST(SecondBaseCallTest, ByValueArgumentsSurviveTheThunk) {
    Receiver receiver;
    // Seen only through the interface, so the call goes by the thunk.
    Handler* volatile opaque = &receiver;
    Handler& handler = *opaque;
    handler.OnPosition({12.5f, -3.25f});
    EXPECT_EQ(receiver.position.x, 12.5f);
    EXPECT_EQ(receiver.position.y, -3.25f);
    auto value = std::make_shared<int>(7);
    handler.OnShared(value);
    EXPECT_EQ(receiver.shared, value.get());
}

}  // namespace
}  // namespace tessery::testing
