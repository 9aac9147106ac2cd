/*
 * Keeps handlers in a map keyed by rising ids, so walking the map runs them in the order added,
 * and performs an action by calling copies of them.
 */
#include "engine/input/InputAction.h"

#include <vector>

namespace engine {

int InputAction::AddPerformedHandler(Handler handler) {
    const int id = nextId_++;
    handlers_[id] = std::move(handler);
    return id;
}

void InputAction::RemovePerformedHandler(int id) { handlers_.erase(id); }

void InputAction::Perform(std::optional<Vector2> value) {
    if (type_ == ValueType::None)
        value.reset();
    else
        lastValue_ = value.value_or(Vector2{});
    // lastValue_ is already stored by now, so ReadValue follows a disabled action too.
    if (!enabled_) return;
    std::vector<Handler> due;
    due.reserve(handlers_.size());
    for (auto& [id, handler] : handlers_) due.push_back(handler);
    const CallbackContext context{*this, type_ == ValueType::None ? std::nullopt : std::optional(lastValue_)};
    for (auto& handler : due) handler(context);
}

}  // namespace engine
