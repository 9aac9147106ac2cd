/*
 * Gives each constructed object, copies included, the next number from an atomic counter, and runs
 * the destroy hook ahead of the flag.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId++) {}
Object::Object(std::string objectName) : name(std::move(objectName)), instanceId_(nextInstanceId++) {}
Object::Object(const Object& other) : name(other.name), instanceId_(nextInstanceId++) {}
// Only the name is taken over; the target keeps its own id and destroyed state.
Object& Object::operator=(const Object& other) {
    name = other.name;
    return *this;
}
Object::~Object() = default;

void Object::DestroyObject() {
    if (destroyed_) return;
    OnDestroyObject();
    destroyed_ = true;
}

std::string ToString(const Object* o) {
    if (!IsAlive(o)) return "null";
    return o->name;
}

}  // namespace engine
