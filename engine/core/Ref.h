// An owning reference to an engine object: a shared pointer whose test means alive. `if (ref)`,
// `ref == nullptr` and `!ref` read a destroyed object as none, as IsAlive does; get() and -> still
// reach it, for the code that destroys it or reads what is left. For a type that is not an engine
// object the test is the plain "set".
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Object;

template <class T>
class Ref : public std::shared_ptr<T> {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(std::shared_ptr<U> p) : std::shared_ptr<T>(std::move(p)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(std::unique_ptr<U>&& p) : std::shared_ptr<T>(std::move(p)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*>
    explicit Ref(U* p) : std::shared_ptr<T>(p) {}
    // Shares `owner`'s lifetime, points at `p`.
    template <class U>
    Ref(const std::shared_ptr<U>& owner, T* p) : std::shared_ptr<T>(owner, p) {}

    explicit operator bool() const {
        if constexpr (std::is_base_of_v<Object, T>)
            return this->get() && !this->get()->IsDestroyed();
        else
            return this->get() != nullptr;
    }
    // Set, destroyed or not.
    bool IsSet() const { return this->get() != nullptr; }

    friend bool operator==(const Ref& r, std::nullptr_t) { return !r; }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return a.get() == b.get();
    }
};

template <class T>
using WeakRef = std::weak_ptr<T>;

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> : std::hash<std::shared_ptr<T>> {};
