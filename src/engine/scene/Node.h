#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"

class Scene;
class Transform;

/// A node of the scene tree: a name, an active flag, a layer, a Transform (or a subclass such as
/// RectTransform), components and ordered children. Nodes in a loaded template (or a tree being
/// built by content) belong to no scene: they are never active and run no hooks.
///
/// Queries skip objects that were destroyed this frame, though they are freed only at its end.
/// A component as a T, or null. Registered component classes are matched through the type
/// registry (a walk over base pointers); interfaces and unregistered classes through the
/// language's cast. Component queries run every frame, so this matters.
template <class T>
T* CastComponent(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (requires { typename T::CorvaneSelf; } && std::is_base_of_v<Component, T>) {
        if constexpr (std::is_same_v<typename T::CorvaneSelf, T>)
            return c && c->typeInfo().IsA(T::StaticType()) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    } else {
        return dynamic_cast<T*>(c);
    }
}

class Node : public Object {
    CORVANE_OBJECT(Node, Object)
  public:
    /// A new active node with a Transform of the given class (Transform when null): under `parent`
    /// at zero local values, or at the root of the active scene.
    static Node* Create(std::string name = "Node", Node* parent = nullptr, const TypeInfo* transformType = nullptr);
    /// A node that belongs to no scene, for building trees (content, cloning); runs no hooks until
    /// it is adopted by a scene node or a scene.
    static std::unique_ptr<Node> CreateDetached(std::string name, const TypeInfo* transformType = nullptr);
    ~Node() override;

    Transform& transform() const { return *transform_; }
    /// The transform as its subclass, or null when it is another class.
    template <class T>
    T* transformAs() const {
        return dynamic_cast<T*>(transform_);
    }
    /// Replaces the Transform by one of another class, keeping local position, rotation and scale
    /// and the children. Components that held the old Transform must look it up again.
    Transform& ReplaceTransform(const TypeInfo& transformType);

    Node* parent() const { return parent_; }
    /// The scene it lives in; null for templates and detached trees.
    Scene* scene() const { return scene_; }
    bool isDetached() const { return scene_ == nullptr; }
    Node* root() const;

    /// Re-parents (null: to the root of its scene). With worldPositionStays the world position,
    /// rotation and scale are kept; else the local ones. A move under itself is refused.
    void SetParent(Node* parent, bool worldPositionStays = true);
    /// Adopts a detached tree as the last child; the tree activates as due. The adopted root takes
    /// its place from what it was given while detached (see Transform::PlaceInNewParent), or keeps
    /// its local position when asked; either way everything beneath follows the root's new extent.
    Node* AddChild(std::unique_ptr<Node> child, bool keepLocalPosition = false);

    size_t childCount() const;
    /// The i-th live child; throws IndexOutOfRangeException.
    Node* child(size_t i) const;
    std::vector<Node*> children() const;
    /// Calls fn(Node&) for each live child in order, without copying the list: fn must not add,
    /// remove or reorder children of this node (use children() for that).
    template <class F>
    void ForEachChild(F&& fn) const {
        for (auto& c : children_)
            if (c->isAlive()) fn(*c);
    }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and all its parents, in a scene (template nodes are never active).
    bool activeInHierarchy() const { return activeChain_ && scene_ != nullptr; }
    void SetActive(bool active);

    int layer() const { return layer_; }
    /// 0 to 31; throws ArgumentOutOfRangeException otherwise.
    void setLayer(int layer);
    /// Bit of the layer, for camera and ray-cast masks.
    uint32_t layerMask() const { return 1u << layer_; }

    /// A free label that game code looks nodes up by ("Card").
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    /// A child by path: names joined by '/', first match at each step; null when missing.
    Node* Find(std::string_view path) const;
    /// Any descendant of that name, depth first.
    Node* FindDeep(std::string_view name) const;
    /// Names from the root, joined by '/'.
    std::string path() const;
    /// This node or one under `ancestor`.
    bool IsChildOf(const Node& ancestor) const;

    Component* AddComponent(const TypeInfo& type);
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(T::StaticType()));
    }
    /// The first live component of that class (or a subclass).
    Component* GetComponent(const TypeInfo& type) const;
    template <class T>
    T* GetComponent() const {
        return FindComponent<T>();
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        CollectComponents(out);
        return out;
    }
    /// This node's components first, then depth first through the children; inactive nodes only
    /// with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(
            SearchDown(includeInactive, [](Component* c) { return CastComponent<T>(c) != nullptr; }));
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectDown(includeInactive, [&out](Component* c) {
            if (auto* t = CastComponent<T>(c)) out.push_back(t);
        });
        return out;
    }
    /// This node's components first, then its parents' upwards.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Node* n = this; n; n = n->parent_) {
            if (!includeInactive && !n->activeChain_) continue;
            if (auto* c = n->FindComponent<T>()) return c;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const Node* n = this; n; n = n->parent_) {
            if (!includeInactive && !n->activeChain_) continue;
            n->CollectComponents(out);
        }
        return out;
    }
    /// Live components in order (the Transform first).
    std::vector<Component*> components() const;
    /// Calls fn(Component&) for each live component without copying the list: fn must not add or
    /// remove components of this node.
    template <class F>
    void ForEachComponent(F&& fn) const {
        for (auto& c : components_)
            if (c->isAlive()) fn(*c);
    }
    size_t componentCount() const;

    /// Tells the behaviours of this node that its rectangle changed size.
    void SendRectResized();
    /// How many resize hooks have run so far: a rectangle measured before is still right while
    /// this stands, as only a hook can change rectangles during a resize.
    static uint64_t rectResizedSent();

  private:
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend class ObjectAccess;
    friend struct NodeAccess;

    Node() = default;
    void DestroyObject(bool immediate) override;
    void OnNameChanged() override;

    template <class T>
    T* FindComponent() const {
        for (auto& c : components_)
            if (c->isAlive())
                if (auto* t = CastComponent<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void CollectComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (c->isAlive())
                if (auto* t = CastComponent<T>(c.get())) out.push_back(t);
    }
    Component* SearchDown(bool includeInactive, bool (*match)(Component*)) const;
    void CollectDown(bool includeInactive, const std::function<void(Component*)>& visit) const;

    Component* Attach(std::unique_ptr<Component> c);
    std::unique_ptr<Node> DetachFromParent();
    void InsertChild(std::unique_ptr<Node> child, size_t at);
    void SetSceneRecursive(Scene* scene);
    void RefreshActive();
    void CollectBehaviours(std::vector<Ref<class Behaviour>>& out) const;
    void RefreshChain(std::vector<Ref<class Behaviour>>& out);
    void NotifyParentChanged(bool transformOnly);
    Node* AddClonedChild(std::unique_ptr<Node> child);

    Transform* transform_ = nullptr;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeChain_ = true;  // active itself and all parents; queries in templates use it
    int layer_ = 0;
    std::string tag_;
};

/// Names of the 32 layers. 0 is "Default", 5 is "UI" and 8 "Card3D" (cards drawn in perspective beside
/// the table, by their own cameras only); the game names the others it uses.
class Layers {
  public:
    /// The layer of that name, or -1.
    static int NameToLayer(std::string_view name);
    /// The name of a layer; empty when it has none or is out of range.
    static std::string LayerToName(int layer);
    /// Names a layer (0 to 31); throws ArgumentOutOfRangeException otherwise.
    static void SetName(int layer, std::string name);
    /// The mask of the named layers; unknown names are skipped.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

template <class T>
T* Component::GetComponent() const {
    return node_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return node_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return node_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return node_->GetComponentInParent<T>(includeInactive);
}
