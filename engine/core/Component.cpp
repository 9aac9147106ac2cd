/*
 * Turns activation, enabling and destruction into lifecycle callbacks. Refresh compares what the
 * owner's state and the enabled flag ask for with running_, and calls OnEnable or OnDisable only
 * when they differ. Destruction balances an open OnEnable first, then takes the component off its
 * owner's list.
 */
#include "engine/core/Component.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"

namespace engine {

// The owner and the lifecycle flags keep their defaults, so a clone gets its own Awake.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Ref<GameObject> Component::gameObject() const { return Lock(owner_); }

Transform& Component::transform() const {
    auto go = owner_.lock();
    if (!go) throw std::logic_error("component '" + name + "' is not attached to an object");
    return go->transform();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Refresh();
}

bool Component::isActiveAndEnabled() const { return running_; }

void Component::Refresh() {
    auto go = owner_.lock();
    // Asked again after Awake, which may deactivate or destroy what it belongs to.
    auto objectActive = [&] { return go && go->activeInHierarchy() && !IsDestroyed(); };
    if (objectActive() && !awoken_) {
        // Set before the call, so that a nested Refresh from Awake cannot run it twice.
        awoken_ = true;
        Awake();
    }
    const bool shouldRun = objectActive() && enabled_;
    if (shouldRun && !running_) {
        running_ = true;
        OnEnable();
    } else if (!shouldRun && running_) {
        running_ = false;
        OnDisable();
    }
}

void Component::OnDestroyObject() {
    if (running_) {
        running_ = false;
        OnDisable();
    }
    // A component that never awoke gets no OnDestroy.
    if (awoken_) OnDestroy();
    if (auto go = owner_.lock()) {
        auto& list = go->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [this](auto& c) { return c.get() == this; }), list.end());
    }
}

}  // namespace engine
