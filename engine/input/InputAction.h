// A named input action: when it performs, its handlers are notified with a 2-D value or with
// nothing, depending on the action's value type. A disabled action notifies nobody.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class InputAction {
public:
    enum class ValueType { None, Vector2 };

    struct CallbackContext {
        const InputAction& action;
        // Set for a Vector2 action, empty for a None action.
        std::optional<engine::Vector2> value;
        engine::Vector2 ReadValue() const { return value.value_or(engine::Vector2{}); }
    };
    using Handler = std::function<void(const CallbackContext&)>;

    InputAction(std::string name, ValueType type) : name_(std::move(name)), type_(type) {}
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return name_; }
    ValueType valueType() const { return type_; }

    bool enabled() const { return enabled_; }
    void Enable() { enabled_ = true; }
    void Disable() { enabled_ = false; }

    // Handlers run in the order added. Returns an id for RemovePerformedHandler.
    int AddPerformedHandler(Handler handler);
    void RemovePerformedHandler(int id);
    void RemoveAllHandlers() { handlers_.clear(); }

    // Notifies the handlers when enabled. The input sources call it; a value given to a None
    // action is dropped. A handler added or removed during the notification takes effect after it.
    void Perform(std::optional<engine::Vector2> value = std::nullopt);

    // The value of the last performance (zero before the first).
    engine::Vector2 ReadValue() const { return lastValue_; }

private:
    std::string name_;
    ValueType type_;
    bool enabled_ = false;
    std::map<int, Handler> handlers_;
    int nextId_ = 1;
    engine::Vector2 lastValue_;
};

}  // namespace engine
