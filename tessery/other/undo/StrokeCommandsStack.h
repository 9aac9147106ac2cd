// The undo and redo history of an open drawing: copies of stroke commands, no pixels.
#pragma once

#include <memory>
#include <string>

#include "tessery/other/undo/LinkedStack.h"
#include "tessery/replay/StrokeCommand.h"

namespace tessery {

class StrokeCommandsStack : public LinkedStack<std::shared_ptr<StrokeCommand>> {
public:
    using LinkedStack::LinkedStack;
    void OnItemRemoved(std::shared_ptr<StrokeCommand>) override {}
    void Destroy() override { clear(); }
    std::string ToString() const { return "StrokeCommandsStack(" + std::to_string(size()) + ")"; }
};

}  // namespace tessery
