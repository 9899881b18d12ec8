#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Lifetime.h"
#include "engine/base/Ref.h"

class TypeInfo;

/// Base of every registered class: nodes, components and assets. It has a name, an instance id
/// that no other object of this run shares, and its registered type.
///
/// Scene objects (nodes and components) are owned by the scene. `Destroy` ends their life at once
/// (every Ref to them goes false), runs their disable and destroy hooks at the end of the frame and
/// frees them after that. `DestroyImmediate` detaches and runs the hooks at once, and still frees at
/// the end of the frame, so that `this` stays valid for the rest of the current call.
class Object : public Lifetime {
  public:
    Object();
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static const TypeInfo& StaticType();
    virtual const TypeInfo& typeInfo() const;

    const std::string& name() const { return name_; }
    void setName(std::string name);

    /// Unique in this run; never reused.
    int64_t instanceId() const { return instanceId_; }

    /// Destroy was called (the object may still be in memory until the end of the frame).
    bool isDestroyed() const { return !isAlive(); }

    /// "Name (TypeName)", for logs.
    std::string ToString() const;

  protected:
    /// Called when the name changes; nodes use it to mark the scene changed.
    virtual void OnNameChanged() {}

  private:
    friend class ObjectAccess;
    virtual void DestroyObject(bool immediate);

    std::string name_;
    int64_t instanceId_;
};

/// Ends the object's life now; hooks run and memory is freed at the end of the frame. Destroying a
/// node destroys its subtree; destroying a Transform is refused. Null and already destroyed objects
/// are ignored.
void Destroy(Object* obj);
/// Destroys after `delaySeconds` of game time (the object stays alive until then).
void Destroy(Object* obj, float delaySeconds);
/// Detaches and runs the disable and destroy hooks at once; memory is still freed at the end of the
/// frame.
void DestroyImmediate(Object* obj);

template <class T>
void Destroy(const Ref<T>& ref) {
    Destroy(static_cast<Object*>(ref.get()));
}
template <class T>
void Destroy(const Ref<T>& ref, float delaySeconds) {
    Destroy(static_cast<Object*>(ref.get()), delaySeconds);
}
template <class T>
void DestroyImmediate(const Ref<T>& ref) {
    DestroyImmediate(static_cast<Object*>(ref.get()));
}
