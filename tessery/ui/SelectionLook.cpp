/*
 * Switches the ring directly and leaves the animation to a detached coroutine, which sets the
 * direction just before playing.
 */
#include "tessery/ui/SelectionLook.h"

#include "engine/async/Scheduler.h"

namespace tessery {

void SelectionLook::Show(engine::Ref<Animated> animated, const engine::Ref<engine::GameObject>& ring, bool selected) {
    if (engine::IsAlive(ring)) ring->SetActive(selected);
    if (engine::IsAlive(animated)) static_cast<void>(AnimateAtEndOfFrame(std::move(animated), selected));
}

engine::Task<void> SelectionLook::AnimateAtEndOfFrame(engine::Ref<Animated> animated, bool selected) {
    co_await engine::EndOfFrame();
    // The item may have been destroyed or disabled during the wait, and Animate would throw on an
    // empty list.
    if (!engine::IsAlive(animated) || !animated->isActiveAndEnabled() || animated->animationAsset.empty()) co_return;
    animated->animateBackward = !selected;
    animated->Animate();
}

}  // namespace tessery
