/*
 * Gives objects their ids and names, and routes immediate and end-of-frame destruction to the
 * private virtual DestroyObject, while delayed requests wait in SceneManager. Null and destroyed
 * objects are turned away first.
 */
#include "engine/scene/Object.h"

#include <atomic>

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneInternal.h"
#include "engine/scene/SceneManager.h"

namespace {
std::atomic<int64_t> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId++) {}
Object::~Object() = default;

// Written by hand because REFLECT reads the base class from Super, which this root class does not
// have.
const TypeInfo& Object::StaticType() {
    static TypeInfo info([] {
        TypeInfo::Desc d;
        d.name = "Object";
        d.cppType = typeid(Object);
        d.fromObject = [](Object* o) -> void* { return o; };
        return d;
    }());
    return info;
}
[[maybe_unused]] static const TypeInfo& objectRegistered = Object::StaticType();

const TypeInfo& Object::typeInfo() const { return StaticType(); }

void Object::setName(std::string name) {
    if (name_ == name) return;
    name_ = std::move(name);
    OnNameChanged();
}

std::string Object::ToString() const { return name_ + " (" + typeInfo().name() + ")"; }

// The base ignores the flag, so both destroy modes do the same unless a class overrides this.
void Object::DestroyObject(bool) { EndLife(); }

void Destroy(Object* obj) {
    if (!obj || obj->isDestroyed()) return;
    ObjectAccess::DestroyObject(*obj, false);
}

void Destroy(Object* obj, float delaySeconds) {
    if (!obj || obj->isDestroyed()) return;
    if (delaySeconds <= 0) return Destroy(obj);
    SceneManager::instance().QueueDestroy(*obj, delaySeconds);
}

void DestroyImmediate(Object* obj) {
    if (!obj || obj->isDestroyed()) return;
    ObjectAccess::DestroyObject(*obj, true);
}
