/*
 * Builds and changes the node tree, in which a parent's children_ or, for a root, its scene's
 * roots_ owns each node through a unique_ptr and parent_ is a plain pointer back. A change of
 * parent goes through DetachFromParent and InsertChild, then the scene pointers, the transform,
 * the hooks and last the activation, so that behaviours wake in a finished place. RefreshActive
 * works out activeChain_ down the tree before it syncs the behaviours it met. Destruction first
 * ends the life of a whole subtree and frees the memory later, so the lists can hold dead entries,
 * which the lookups and counts pass over.
 */
#include "engine/scene/Node.h"

#include <climits>

#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneInternal.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

// Writes to these properties run the setters, so setting "active" has the full effect of
// SetActive, and a layer outside 0 to 31 throws.
REFLECT(Node) {
    r.Property("active", &Node::activeSelf, &Node::SetActive);
    r.Property("layer", &Node::layer, &Node::setLayer);
    r.Property("tag", &Node::tag, &Node::setTag);
}

namespace {
// The layers every run has from its start, again after a reset: the engine's own, the 3D cards',
// and the one that mini games ray cast against by name.
std::array<std::string, 32> StartLayerNames() {
    // The slots not named here stay empty strings, which mean an unnamed layer.
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[5] = "UI";
    n[8] = "Card3D";
    n[9] = "MiniGames";
    return n;
}
// The array is built on the first call, so it is ready whichever code asks first, static
// initialisers included.
std::array<std::string, 32>& layerNames() {
    static std::array<std::string, 32> names = StartLayerNames();
    return names;
}
// A reset puts the start names back, and names given through SetName are lost with it.
StaticReset::Registration layerReset{[] { layerNames() = StartLayerNames(); }};
}  // namespace

// The first slot with the name wins; "UI" gives 5 with the start names. An empty name gives -1, as
// it would otherwise match the first unnamed slot.
int Layers::NameToLayer(std::string_view name) {
    auto& n = layerNames();
    for (size_t i = 0; i < n.size(); ++i)
        if (!name.empty() && n[i] == name) return static_cast<int>(i);
    return -1;
}

// An unnamed layer and a number out of range both give an empty string.
std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? layerNames()[static_cast<size_t>(layer)] : "";
}

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer > 31) throw ArgumentOutOfRangeException("A layer is from 0 to 31");
    layerNames()[static_cast<size_t>(layer)] = std::move(name);
}

// Names that no layer has are left out of the mask. With the start names, "Default" and "UI" give
// 1 | 32 = 33. The shift is on an unsigned 1 so that layer 31 fits too.
uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

namespace {
SceneManager& manager() { return SceneManager::instance(); }

// Ends the life of the node and all that lives below it, a parent before its children. Nothing is
// unlinked or freed here; the callers do that next.
void KillSubtree(Node& n, std::vector<Node*>& stack) {
    // Iterative, so that deep trees cannot exhaust the stack.
    stack.clear();
    stack.push_back(&n);
    while (!stack.empty()) {
        Node* cur = stack.back();
        stack.pop_back();
        // components() and children() return copies holding live entries, so what was already dead
        // is not ended twice. The children must be gathered before the node itself ends.
        for (Component* c : cur->components()) ObjectAccess::EndLife(*c);
        for (Node* child : cur->children()) stack.push_back(child);
        ObjectAccess::EndLife(*cur);
    }
}
}  // namespace

// Without a parent the node becomes a root of the active scene. If the parent is destroyed, the
// new node is freed as the exception leaves.
Node* Node::Create(std::string name, Node* parent, const TypeInfo* transformType) {
    auto node = CreateDetached(std::move(name), transformType);
    if (parent) {
        if (parent->isDestroyed()) throw InvalidOperationException("Cannot create a node under a destroyed node");
        return parent->AddChild(std::move(node));
    }
    return manager().activeScene().AddRoot(std::move(node));
}

// Makes a node with no parent and no scene; a null transformType means the plain Transform. The
// transform is attached first and so lands in slot 0 of components_, where ReplaceTransform and
// DropDeadComponents expect it.
std::unique_ptr<Node> Node::CreateDetached(std::string name, const TypeInfo* transformType) {
    const TypeInfo& type = transformType ? *transformType : Transform::StaticType();
    if (!type.IsA(Transform::StaticType()) || type.isAbstract())
        throw ArgumentException(type.name() + " is not a creatable Transform");
    std::unique_ptr<Node> node(new Node());
    node->setName(std::move(name));
    auto obj = type.Create();
    auto* t = static_cast<Transform*>(obj.release());
    // Set before Attach, whose OnAttached hook may already ask the node for its transform.
    node->transform_ = t;
    node->Attach(std::unique_ptr<Component>(t));
    return node;
}

Node::~Node() {
    // The children die while this node's own components still exist.
    children_.clear();
    // Components go last-first, so that later ones may still see the Transform while they die.
    while (!components_.empty()) components_.pop_back();
}

// Swaps the transform in place, keeping its local values. Attach is not used, since it would
// append the new one instead of filling slot 0; its steps of setting node_ and the name are
// therefore repeated here. References to the former transform point at an ended object after this
// call.
Transform& Node::ReplaceTransform(const TypeInfo& transformType) {
    if (!transformType.IsA(Transform::StaticType()) || transformType.isAbstract())
        throw ArgumentException(transformType.name() + " is not a creatable Transform");
    // The test is for the very same class. A request for a base class replaces a more derived
    // transform; AddComponent avoids that for required transforms by asking IsA first.
    if (&transform_->typeInfo() == &transformType) return *transform_;
    auto obj = transformType.Create();
    auto* t = static_cast<Transform*>(obj.release());
    std::unique_ptr<Component> fresh(t);
    t->node_ = this;
    t->setName(name());
    t->CopyLocalFrom(*transform_);
    std::unique_ptr<Component> old = std::move(components_[0]);
    components_[0] = std::move(fresh);
    transform_ = t;
    ObjectAccess::EndLife(*old);
    // The former transform stays in memory until the frame ends, for code further up the call
    // stack that still holds a pointer to it.
    manager().KeepUntilEndOfFrame(std::unique_ptr<Object>(old.release()));
    t->InvalidateWorld();
    Guarded("Transform.OnAttached", [&] { t->OnAttached(); });
    manager().MarkStructureChanged(*this);
    return *t;
}

Node* Node::root() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return const_cast<Node*>(n);
}

// ---- hierarchy

std::unique_ptr<Node> Node::DetachFromParent() {
    // Finds the list that owns this node. The root of a detached tree is in no list, and the null
    // result tells the callers so.
    std::vector<std::unique_ptr<Node>>* list = nullptr;
    if (parent_)
        list = &parent_->children_;
    else if (scene_)
        list = &scene_->roots_;
    if (!list) return nullptr;
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (it->get() == this) {
            // Ownership is moved out before the erase, which would otherwise delete the node.
            // scene_ is left as it was, so a caller that puts the node elsewhere must set it.
            std::unique_ptr<Node> owned = std::move(*it);
            list->erase(it);
            parent_ = nullptr;
            return owned;
        }
    }
    return nullptr;
}

// Only links the child; scene, transform, hooks and activation are left to the caller. A position
// past the end means the end.
void Node::InsertChild(std::unique_ptr<Node> child, size_t at) {
    child->parent_ = this;
    at = std::min(at, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(at), std::move(child));
}

void Node::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

void Node::RefreshActive() {
    // Weak references, because a hook run by one Sync may destroy a behaviour further down the
    // list. All flags of the subtree are settled before the first hook runs, so a hook sees
    // consistent states.
    std::vector<Ref<Behaviour>> list;
    RefreshChain(list);
    // Also for a tree that left every scene: its behaviours are disabled then.
    for (auto& b : list)
        if (Behaviour* p = b.get()) BehaviourAccess::Sync(*p);
    manager().MarkStructureChanged(*this);
}

// By the registered class: the cast's search ran for every component of every node switched.
void Node::CollectBehaviours(std::vector<Ref<Behaviour>>& out) const {
    for (auto& c : components_)
        if (c->isAlive())
            if (auto* b = CastComponent<Behaviour>(c.get())) out.emplace_back(b);
}

// Pre-order, so that hooks run parent first and in file order.
void Node::RefreshChain(std::vector<Ref<Behaviour>>& out) {
    // A dead node ends the walk, and its subtree is left alone.
    if (!isAlive()) return;
    const bool was = activeChain_;
    // A node is active in the tree when its own flag and its parent's chain are both on; a node
    // without a parent depends on its own flag.
    activeChain_ = activeSelf_ && (!parent_ || parent_->activeChain_);
    // Off before and still off: the walk that switched it off left every node below off too, and
    // their behaviours disabled. A screen's inactive layouts and pages are not walked again each time
    // one of its parents turns.
    if (!was && !activeChain_) return;
    CollectBehaviours(out);
    for (auto& c : children_) c->RefreshChain(out);
}

// Moves the node to the end of another parent's children, or to the end of the scene's roots when
// parent is null. With worldPositionStays the local values are recomputed; without it they are
// kept, and the node moves in the world with its new parent.
void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (isDestroyed()) return;
    if (parent && parent->isDestroyed())
        throw InvalidOperationException("Cannot move " + path() + " under a destroyed node");
    // A null parent on a scene root changes nothing. For the root of a detached tree the same call
    // goes on, and fails below because no list owns it.
    if (parent == parent_ && (parent || scene_)) return;
    // Walks up from the new parent: meeting this node there means the move would close the tree
    // into a loop.
    for (Node* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::Error("Cannot move " + path() + " under itself or its own child");
            return;
        }
    // Read before the node is unlinked, as these depend on the old parents.
    Vector3 worldPos = transform_->position();
    Quaternion worldRot = transform_->rotation();
    Vector3 worldScale = transform_->lossyScale();

    // A node moved to the roots stays in its own scene. The target is null when the new parent is
    // in a detached tree.
    Scene* target = parent ? parent->scene_ : (scene_ ? scene_ : &manager().activeScene());
    GuardedLabel([&] { return "Transform.OnSiblingPresenceChanging on " + path(); },
                 [&] { transform_->OnSiblingPresenceChanging(); });
    // What held it no longer does; where it lands is marked as it is brought in line.
    if (parent_) manager().MarkStructureChanged(*parent_);
    std::unique_ptr<Node> owned = DetachFromParent();
    if (!owned) throw InvalidOperationException("Cannot move the root of a detached tree: add it with AddChild");
    if (parent) {
        parent->InsertChild(std::move(owned), parent->children_.size());
    } else {
        target->roots_.push_back(std::move(owned));
    }
    SetSceneRecursive(target);

    if (worldPositionStays) {
        Transform* pt = parent ? parent->transform_ : nullptr;
        if (pt) {
            // The fields are written directly and not through setters, so the single notification
            // below covers all three.
            transform_->localPosition_ = pt->InverseTransformPoint(worldPos);
            transform_->localRotation_ = (Quaternion::Inverse(pt->rotation()) * worldRot).normalized();
            Vector3 ps = pt->lossyScale();
            auto div = [](float w, float p, float keep) { return p != 0 ? w / p : keep; };
            // World scale is divided by the parent's, axis by axis: 6 under a parent of 2 gives 3.
            // On an axis where the parent's scale is 0 no local value can restore the world's, so
            // the present one is kept.
            transform_->localScale_ = {div(worldScale.x, ps.x, transform_->localScale_.x),
                                       div(worldScale.y, ps.y, transform_->localScale_.y),
                                       div(worldScale.z, ps.z, transform_->localScale_.z)};
        } else {
            transform_->localPosition_ = worldPos;
            transform_->localRotation_ = worldRot;
            transform_->localScale_ = worldScale;
        }
    }
    transform_->InvalidateWorld();
    transform_->OnLocalChanged();
    NotifyParentChanged(false);
    // An OnParentChanged hook may have destroyed the node.
    if (!isDestroyed()) RefreshActive();
}

// Takes over a detached tree and answers a plain pointer to it; the parent owns it from here.
// Activation comes last, so behaviours wake with their scene set and their transform placed.
Node* Node::AddChild(std::unique_ptr<Node> child, bool keepLocalPosition) {
    if (!child) return nullptr;
    if (isDestroyed()) throw InvalidOperationException("Cannot add a child to a destroyed node");
    if (child->scene_ || child->parent_) throw InvalidOperationException("AddChild takes a detached tree");
    Node* c = child.get();
    InsertChild(std::move(child), children_.size());
    c->SetSceneRecursive(scene_);
    c->transform_->InvalidateWorld();
    GuardedLabel([&] { return c->transform_->typeInfo().name() + ".PlaceInNewParent on " + c->path(); },
                 [&] { c->transform_->PlaceInNewParent(keepLocalPosition); });
    c->NotifyParentChanged(true);  // adoption is not a move: behaviours are not told
    if (!c->isDestroyed()) c->RefreshActive();
    return c;
}

void Node::NotifyParentChanged(bool transformOnly) {
    if (transformOnly) {
        GuardedLabel([&] { return transform_->typeInfo().name() + ".OnParentChanged on " + path(); },
                     [&] { transform_->OnParentChanged(); });
        return;
    }
    // The loop runs over a copy of the list, so a hook may add components without disturbing it.
    for (Component* c : components()) {
        GuardedLabel([&] { return c->typeInfo().name() + ".OnParentChanged on " + path(); },
                     [&] { c->OnParentChanged(); });
    }
}

// A destroyed child can still be in the list until it is detached, so the list's size would be too
// high.
size_t Node::childCount() const {
    size_t n = 0;
    for (auto& c : children_) n += c->isAlive();
    return n;
}

// Counts live children: with a dead A followed by B and C, child(1) is C.
Node* Node::child(size_t i) const {
    for (auto& c : children_) {
        if (!c->isAlive()) continue;
        if (i == 0) return c.get();
        --i;
    }
    throw IndexOutOfRangeException("No child at that index under " + path());
}

std::vector<Node*> Node::children() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& c : children_)
        if (c->isAlive()) out.push_back(c.get());
    return out;
}

// The number of live siblings before this node, matching the index that child() takes. A node in
// no list gives 0.
int Node::siblingIndex() const {
    const std::vector<std::unique_ptr<Node>>* list = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    if (!list) return 0;
    int i = 0;
    for (auto& c : *list) {
        if (c.get() == this) return i;
        i += c->isAlive();
    }
    return 0;
}

// The index counts live siblings, while the list also holds dead ones. Take A, dead X, B, C and
// move A to 1: X and B are passed, raising others to 2 and live to 1, so at is 2 when C is
// reached. With A taken out and put back at 2 the order is X, B, A, C.
void Node::SetSiblingIndex(int index) {
    std::vector<std::unique_ptr<Node>>* list = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    if (!list) return;
    auto self = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
    if (self == list->end()) return;
    if (index < 0) index = 0;
    // Where the node goes among the others, counted as if it were already out of the list.
    size_t at = list->size() - 1;
    int live = 0;
    for (size_t i = 0, others = 0; i < list->size(); ++i) {
        Node* n = (*list)[i].get();
        if (n == this) continue;
        if (n->isAlive()) {
            if (live == index) {
                at = others;
                break;
            }
            // Dead entries raise others but not live, as they take a place in the list but have no
            // index.
            ++live;
        }
        ++others;
    }
    // Put back where it stands, the order is the same: nothing is marked.
    if (at == static_cast<size_t>(self - list->begin())) return;
    std::unique_ptr<Node> owned = std::move(*self);
    list->erase(self);
    // at was counted without this node, so it fits the list as shortened by the erase.
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), std::move(owned));
    // Only what the parent's canvases draw changes order; roots have no such place.
    if (parent_)
        manager().MarkStructureChanged(*parent_);
    else
        manager().MarkStructureChanged();
}

// No count of live siblings reaches INT_MAX, so the search finds no stop and the end of the list
// is used.
void Node::SetAsLastSibling() { SetSiblingIndex(INT_MAX); }

// Changes the node's own flag. Under an inactive parent the chain is off before and after, so
// RefreshChain stops at this node and no behaviour is synced.
void Node::SetActive(bool active) {
    if (isDestroyed() || activeSelf_ == active) return;
    if (parent_)
        GuardedLabel([&] { return "Transform.OnSiblingPresenceChanging on " + path(); },
                     [&] { transform_->OnSiblingPresenceChanging(); });
    activeSelf_ = active;
    RefreshActive();
}

// Sets this node's layer and not its children's.
void Node::setLayer(int layer) {
    if (layer < 0 || layer > 31) throw ArgumentOutOfRangeException("A layer is from 0 to 31");
    if (layer_ == layer) return;
    layer_ = layer;
    manager().MarkStructureChanged();
}

// ---- lookups

Node* Node::Find(std::string_view path) const {
    // The path is relative to this node, even with a leading slash, since empty parts are skipped;
    // an empty path gives the node itself. "../a//b" goes up, then to a, then to b. Each part
    // takes the first live child of that name without going back: if that one has no b, a second
    // child named a is not tried.
    const Node* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            cur = cur->parent_;
            if (!cur) return nullptr;
            continue;
        }
        const Node* next = nullptr;
        for (auto& c : cur->children_)
            if (c->isAlive() && c->name() == name) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Node*>(cur);
}

// Searches depth first and leaves out this node itself, so a match deep below the first child
// comes before a direct second child of that name.
Node* Node::FindDeep(std::string_view name) const {
    for (auto& c : children_) {
        if (!c->isAlive()) continue;
        if (c->name() == name) return c.get();
        if (Node* n = c->FindDeep(name)) return n;
    }
    return nullptr;
}

// Names from the root down to this node, such as "Canvas/Panel/Title"; the scene's name is not
// part of it.
std::string Node::path() const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->parent_) chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name();
    }
    return out;
}

// A node counts as a child of itself.
bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == &ancestor) return true;
    return false;
}

// ---- components

Component* Node::AddComponent(const TypeInfo& type) {
    if (isDestroyed()) throw InvalidOperationException("Cannot add a component to a destroyed node");
    if (!type.isComponent()) throw ArgumentException(type.name() + " is not a component");
    // A node has one transform, so adding a transform class replaces the present one.
    if (type.IsA(Transform::StaticType())) return &ReplaceTransform(type);
    if (type.isAbstract()) throw ArgumentException(type.name() + " cannot be created");
    // Swapped before the component is made, so that its OnAttached already finds the transform it
    // needs.
    if (const TypeInfo* needed = type.requiredTransform(); needed && !transform_->typeInfo().IsA(*needed))
        ReplaceTransform(*needed);
    auto obj = type.Create();
    // obj keeps ownership until the cast has succeeded, so the throw below frees the object.
    auto* c = dynamic_cast<Component*>(obj.get());
    if (!c) throw ArgumentException(type.name() + " is not a component");
    obj.release();
    return Attach(std::unique_ptr<Component>(c));
}

// Node and name are set before OnAttached runs, and the component is already in the list by then.
// Outside a scene its behaviour is not synced; that waits until the tree is added and
// RefreshActive collects it.
Component* Node::Attach(std::unique_ptr<Component> c) {
    Component* p = c.get();
    p->node_ = this;
    p->setName(name());
    components_.push_back(std::move(c));
    GuardedLabel([&] { return p->typeInfo().name() + ".OnAttached on " + path(); }, [&] { p->OnAttached(); });
    // OnAttached may have ended the component's life.
    if (scene_ && p->isAlive())
        if (auto* b = dynamic_cast<Behaviour*>(p)) BehaviourAccess::Sync(*b);
    manager().MarkStructureChanged(*this);
    return p;
}

// The first live match in list order, derived classes included.
Component* Node::GetComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (c->isAlive() && c->typeInfo().IsA(type)) return c.get();
    return nullptr;
}

// A copy of the list, so callers can run hooks while they loop over it.
std::vector<Component*> Node::components() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    for (auto& c : components_)
        if (c->isAlive()) out.push_back(c.get());
    return out;
}

size_t Node::componentCount() const {
    size_t n = 0;
    for (auto& c : components_) n += c->isAlive();
    return n;
}

Component* Node::SearchDown(bool includeInactive, bool (*match)(Component*)) const {
    // Below a node that is off in the chain everything is off too, so the whole branch is skipped.
    if (!includeInactive && !activeChain_) return nullptr;
    for (auto& c : components_)
        if (c->isAlive() && match(c.get())) return c.get();
    for (auto& ch : children_)
        if (ch->isAlive())
            if (Component* found = ch->SearchDown(includeInactive, match)) return found;
    return nullptr;
}

// The lists are walked in place: visit must not add or remove components or children of the nodes
// being walked.
void Node::CollectDown(bool includeInactive, const std::function<void(Component*)>& visit) const {
    if (!includeInactive && !activeChain_) return;
    for (auto& c : components_)
        if (c->isAlive()) visit(c.get());
    for (auto& ch : children_)
        if (ch->isAlive()) ch->CollectDown(includeInactive, visit);
}

namespace {
// A running total of the resize calls sent to behaviours; inactive ones are neither told nor
// counted.
uint64_t gRectResizedSent = 0;
}  // namespace

uint64_t Node::rectResizedSent() { return gRectResizedSent; }

// By the registered class, not the language's cast: a rectangle set while content builds or copies
// a tree asks this of every component of its node.
void Node::SendRectResized() {
    for (auto& c : components_)
        if (auto* b = CastComponent<Behaviour>(c.get()); b && b->isAlive() && b->isActiveAndEnabled()) {
            ++gRectResizedSent;
            BehaviourAccess::RectResized(*b);
        }
}

// Components carry their node's name, so a rename is passed on to each, dead ones included.
void Node::OnNameChanged() {
    for (auto& c : components_) c->setName(name());
    manager().MarkChanged();
}

// ---- destruction

void Node::DestroyObject(bool immediate) {
    // Freed only at the end of the frame, so still readable after the hooks below.
    Node* above = parent_;
    if (parent_ && isAlive())
        GuardedLabel([&] { return "Transform.OnSiblingPresenceChanging on " + path(); },
                     [&] { transform_->OnSiblingPresenceChanging(); });
    std::vector<Node*> stack;
    // The whole subtree is dead from here on, before anything is unlinked, so lookups made by
    // later hooks no longer find it.
    KillSubtree(*this, stack);
    if (!scene_) {
        // A template or a tree being built: no hooks ever ran.
        if (auto owned = DetachFromParent()) manager().KeepUntilEndOfFrame(std::move(owned));
        return;
    }
    if (immediate) {
        // Behaviours are retired at once and the tree leaves its parent now, though its memory
        // stays until the frame ends. In the other case both are left to the manager's queue.
        NodeAccess::RetireSubtree(*this);
        if (auto owned = DetachFromParent()) manager().KeepUntilEndOfFrame(std::move(owned));
    } else {
        manager().QueueDestroy(*this);
    }
    // above was saved at the start because DetachFromParent clears parent_.
    if (above && above->isAlive())
        manager().MarkStructureChanged(*above);
    else
        manager().MarkStructureChanged();
}

// Hands the component to the caller without ending its life; null if the node does not hold it.
std::unique_ptr<Object> NodeAccess::DetachComponent(Node& node, Component& c) {
    for (auto it = node.components_.begin(); it != node.components_.end(); ++it) {
        if (it->get() == &c) {
            std::unique_ptr<Object> owned(it->release());
            node.components_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void NodeAccess::RetireSubtree(Node& node) {
    // Walks the raw lists, as components() and children() would return nothing after KillSubtree
    // has ended their entries.
    for (auto& c : node.components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) BehaviourAccess::Retire(*b);
    // Hooks may add children; walk by index.
    for (size_t i = 0; i < node.children_.size(); ++i) RetireSubtree(*node.children_[i]);
}

std::unique_ptr<Object> NodeAccess::Detach(Node& node) {
    if (node.parent_ && node.parent_->isDestroyed()) return nullptr;  // freed with its parent
    return node.DetachFromParent();
}

void NodeAccess::DropDeadComponents(Node& node, std::vector<std::unique_ptr<Object>>& into) {
    for (auto it = node.components_.begin(); it != node.components_.end();) {
        // Slot 0 holds the transform and is kept even when dead. The others move into the caller's
        // list, which decides when they are freed.
        if (!(*it)->isAlive() && it != node.components_.begin()) {
            into.emplace_back(it->release());
            it = node.components_.erase(it);
        } else {
            ++it;
        }
    }
}

void NodeAccess::ActivateTree(Node& node) { node.RefreshActive(); }

Node* NodeAccess::AddClonedChild(Node& parent, std::unique_ptr<Node> child) {
    return parent.AddClonedChild(std::move(child));
}

Node* Node::AddClonedChild(std::unique_ptr<Node> child) {
    // The short way is for a detached, active parent: there is no scene to pass on, and the
    // child's chain already equals its own flag, so walking it again would change nothing. Without
    // this, each level of a clone would walk all levels below it again. Every other case takes
    // AddChild with its checks.
    if (!child || scene_ || !activeChain_ || isDestroyed() || child->scene_ || child->parent_)
        return AddChild(std::move(child));
    Node* c = child.get();
    InsertChild(std::move(child), children_.size());
    c->transform_->InvalidateWorld();
    GuardedLabel([&] { return c->transform_->typeInfo().name() + ".PlaceInNewParent on " + c->path(); },
                 [&] { c->transform_->PlaceInNewParent(false); });
    c->NotifyParentChanged(true);
    return c;
}
