#pragma once
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"

class Node;
class Transform;
class Camera;

/// Something attached to a node. Components are created by Node::AddComponent (or content) and
/// owned by their node; they live and die with it.
class Component : public Object {
    CORVANE_OBJECT(Component, Object)
  public:
    /// The node this component is attached to.
    Node& node() const { return *node_; }
    Transform& transform() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

  protected:
    Component() = default;

    /// The node was moved to another parent (or to a scene's roots), or a detached tree was adopted.
    /// Called on the moved node's components, the transform first.
    virtual void OnParentChanged() {}
    /// Right after the component is attached, before any hook; the node is set.
    virtual void OnAttached() {}
    void OnNameChanged() override;

  private:
    friend class Node;
    friend class SceneManager;
    friend class Behaviour;
    friend class BehaviourAccess;
    friend class Transform;
    void DestroyObject(bool immediate) override;
    Node* node_ = nullptr;
};
