// How a palette item shows that it is selected: its selection ring switches at once, and its
// Animated plays forwards on selection and backwards on deselection at the end of the frame.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "tessery/ui/Animated.h"

namespace tessery {

class SelectionLook {
public:
    // Either may be none. The references are held by the wait, so an item destroyed meanwhile
    // (a rebuilt row) is skipped rather than touched after it has gone.
    static void Show(engine::Ref<Animated> animated, const engine::Ref<engine::GameObject>& ring, bool selected);

private:
    static engine::Task<void> AnimateAtEndOfFrame(engine::Ref<Animated> animated, bool selected);
};

}  // namespace tessery
