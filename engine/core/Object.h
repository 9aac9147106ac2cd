// Base of every engine object, and the lifetime rule: owners hold shared pointers, Destroy releases
// an object's resources at once and marks it, and a destroyed object reads as none through IsAlive.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Object {
public:
    Object();
    explicit Object(std::string objectName);
    // A copy is a new, live object with the same name.
    Object(const Object& other);
    Object& operator=(const Object& other);
    virtual ~Object();

    std::string name;

    bool IsDestroyed() const { return destroyed_; }
    int GetInstanceID() const { return instanceId_; }

    // Releases what the object holds (pixels, GPU memory, children) and marks it destroyed.
    // Destroying twice is harmless.
    void DestroyObject();

protected:
    // Called once, by DestroyObject, before the object is marked destroyed.
    virtual void OnDestroyObject() {}

private:
    bool destroyed_ = false;
    int instanceId_;
};

template <class T>
bool IsAlive(const T* p) {
    return p != nullptr && !p->IsDestroyed();
}
template <class T>
bool IsAlive(const std::shared_ptr<T>& p) {
    return p.get() && !p->IsDestroyed();
}
template <class T>
bool IsAlive(const std::weak_ptr<T>& p) {
    auto s = p.lock();
    return s && !s->IsDestroyed();
}

// The object behind a weak reference, or none once it is gone or destroyed.
template <class T>
Ref<T> Lock(const std::weak_ptr<T>& p) {
    Ref<T> s = p.lock();
    return s ? s : nullptr;
}

inline void Destroy(Object* o) {
    if (o) o->DestroyObject();
}
template <class T>
void Destroy(const std::shared_ptr<T>& p) {
    if (p.get()) p->DestroyObject();
}

// "null" for none or destroyed, otherwise the object's name: the text form used in log lines.
std::string ToString(const Object* o);
template <class T>
std::string ToString(const std::shared_ptr<T>& p) {
    return ToString(static_cast<const Object*>(p.get()));
}

}  // namespace engine
