#pragma once
#include <memory>
#include <unordered_map>

#include "engine/base/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"

/// Which original object became which clone, for remapping references while copying.
using CloneMap = std::unordered_map<const Object*, Object*>;

/// Copies a node tree: nodes, components and their registered fields. References to objects
/// inside the original tree (fields, lists, structs, event bindings) point at the matching clone;
/// references outside stay. The clone's root is named `original.name() + "(Clone)"`.
///
/// Under `parent` (or at the root of the active scene) it activates at once, so OnCreated of an
/// active clone has run when this returns. With worldPositionStays the clone keeps the original's
/// world position, else its local values.
Node* Instantiate(const Node& original, Node* parent = nullptr, bool worldPositionStays = false);
Node* Instantiate(const Node& original, Vector3 position, Quaternion rotation, Node* parent = nullptr);
/// A template's tree; null (with a logged error) for an empty template.
Node* Instantiate(const Template& original, Node* parent = nullptr, bool worldPositionStays = false);
Node* Instantiate(const Shared<Template>& original, Node* parent = nullptr, bool worldPositionStays = false);

/// Clones the original component's node and answers the matching component of the clone.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& original, Node* parent = nullptr, bool worldPositionStays = false) {
    CloneMap map;
    Node* clone = InstantiateMapped(original.node(), parent, worldPositionStays, map);
    if (!clone) return nullptr;
    auto it = map.find(&original);
    return it == map.end() ? nullptr : static_cast<T*>(it->second);
}
/// A template's tree, answering the component of that class on the clone's root (null if none).
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const Shared<Template>& original, Node* parent = nullptr) {
    Node* clone = Instantiate(original, parent);
    return clone ? clone->GetComponent<T>() : nullptr;
}

Node* InstantiateMapped(const Node& original, Node* parent, bool worldPositionStays, CloneMap& map);

/// A detached copy (no scene, no hooks, keeps the original name), for building templates.
/// `map` receives original-to-clone pairs; references into the tree are remapped.
std::unique_ptr<Node> CloneDetached(const Node& original, CloneMap* map = nullptr);

/// Copies every registered field of `from` into `to` (the same class), remapping references
/// found in `map`. Used by cloning of nodes and of data assets.
void CopyFields(const Object& from, Object& to, const CloneMap& map);
