#include "engine/scene/Instantiate.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/scene/Event.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneInternal.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace {
void CopyRemapped(const ValueType& t, void* dst, const void* src, const CloneMap& map);

// A plain value needs no remapping: the copy read from the original is written as it stands.
bool NeedsRemap(FieldKind kind) {
    return kind == FieldKind::ObjectRef || kind == FieldKind::List || kind == FieldKind::Struct ||
           kind == FieldKind::Event;
}

// A value of a property held on the stack while it is copied, as most are small: a clone copies
// thousands of them and the heap would be asked for each.
class LocalValue {
  public:
    explicit LocalValue(const ValueType& type) : type_(type) {
        data_ = type.size <= sizeof(buffer_) ? static_cast<void*>(buffer_)
                                             : ::operator new(type.size, std::align_val_t(alignof(std::max_align_t)));
        try {
            type.construct(data_);
        } catch (...) {
            Free();
            throw;
        }
    }
    ~LocalValue() {
        type_.destroy(data_);
        Free();
    }
    LocalValue(const LocalValue&) = delete;
    LocalValue& operator=(const LocalValue&) = delete;
    void* data() { return data_; }

  private:
    void Free() {
        if (data_ != buffer_) ::operator delete(data_, std::align_val_t(alignof(std::max_align_t)));
    }
    const ValueType& type_;
    void* data_ = nullptr;
    alignas(std::max_align_t) unsigned char buffer_[96];
};

void CopyField(const FieldInfo& f, void* src, void* dst, const CloneMap& map) {
    if (f.address) {
        CopyRemapped(*f.type, f.Address(dst), f.Address(src), map);
        if (f.changed) f.changed(dst);
        return;
    }
    LocalValue in(*f.type);
    f.Read(src, in.data());
    if (!NeedsRemap(f.type->kind)) {
        f.Write(dst, in.data());
        return;
    }
    LocalValue out(*f.type);
    CopyRemapped(*f.type, out.data(), in.data(), map);
    f.Write(dst, out.data());
}

// The fields of a struct, its bases' first.
void CopyStructFields(const TypeInfo& type, void* dst, const void* src, const CloneMap& map) {
    if (const TypeInfo* base = type.base()) CopyStructFields(*base, dst, src, map);
    for (const FieldInfo& f : type.ownFields()) CopyField(f, const_cast<void*>(src), dst, map);
}

// Where a declaring class lies in an object is fixed by the object's own class, so the cast is made
// once for each pair of the two and its offset kept: a clone casts every component to each class of
// its chain, and a cast searches the class's bases. A slot another pair takes is cast again.
struct CastSlot {
    const std::type_info* of = nullptr;
    const TypeInfo* to = nullptr;
    std::ptrdiff_t offset = 0;
    bool found = false;
};
thread_local CastSlot castSlots[256];

void* CastTo(const TypeInfo& owner, const Object& obj) {
    const std::type_info& of = typeid(obj);
    const std::uint64_t hash =
        (reinterpret_cast<std::uintptr_t>(&of) ^ reinterpret_cast<std::uintptr_t>(&owner) * 0x9E3779B97F4A7C15ull) *
        0xBF58476D1CE4E5B9ull;
    CastSlot& slot = castSlots[hash >> 56];
    if (slot.of != &of || slot.to != &owner) {
        void* cast = owner.Cast(const_cast<Object*>(&obj));
        slot = {&of, &owner, cast ? static_cast<char*>(cast) - reinterpret_cast<const char*>(&obj) : 0,
                cast != nullptr};
    }
    return slot.found ? const_cast<char*>(reinterpret_cast<const char*>(&obj)) + slot.offset : nullptr;
}

// The fields that one class of the chain declares, after its bases' (the order of fields()). The
// object is cast to the declaring class once a class, not once a field.
void CopyClassFields(const TypeInfo& type, const Object& from, Object& to, const CloneMap& map) {
    if (const TypeInfo* base = type.base()) CopyClassFields(*base, from, to, map);
    const TypeInfo* owner = nullptr;
    void *src = nullptr, *dst = nullptr;
    // A clone is of the original's own class, where each class of the chain lies at the same
    // offset: the copy is cast by the original's.
    const bool sameClass = typeid(from) == typeid(to);
    for (const FieldInfo& f : type.ownFields()) {
        if (f.owner != owner) {
            owner = f.owner;
            src = CastTo(*owner, from);
            if (sameClass)
                dst = src ? reinterpret_cast<char*>(&to) +
                                (static_cast<char*>(src) - reinterpret_cast<const char*>(&from))
                          : nullptr;
            else
                dst = CastTo(*owner, to);
        }
        if (src && dst) CopyField(f, src, dst, map);
    }
}

Object* Remap(Object* o, const CloneMap& map) {
    if (!o) return nullptr;
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
}

void CopyRemapped(const ValueType& t, void* dst, const void* src, const CloneMap& map) {
    switch (t.kind) {
        case FieldKind::ObjectRef:
            t.setRef(dst, Remap(t.getRef(src), map));
            break;
        case FieldKind::List: {
            size_t n = t.listSize(src);
            t.listResize(dst, n);
            const ValueType& e = *t.element();
            for (size_t i = 0; i < n; ++i) CopyRemapped(e, t.listAt(dst, i), t.listAt(const_cast<void*>(src), i), map);
            break;
        }
        case FieldKind::Struct:
            CopyStructFields(t.structType(), dst, src, map);
            break;
        case FieldKind::Event: {
            EventBase* d = t.asEvent(dst);
            const EventBase* s = t.asEvent(const_cast<void*>(src));
            d->bindings() = s->bindings();
            for (auto& b : d->bindings()) b.target = Ref<Object>(Remap(b.target.get(), map));
            break;
        }
        default:
            t.copy(dst, src);
            break;
    }
}

// The original is only read while its clone is made, so its lists are walked in place.
std::unique_ptr<Node> CloneShallow(const Node& src, CloneMap& map) {
    auto n = Node::CreateDetached(src.name(), &src.transform().typeInfo());
    map[&src] = n.get();
    map[&src.transform()] = &n->transform();
    src.ForEachComponent([&](Component& c) {
        if (&c != &src.transform()) map[&c] = n->AddComponent(c.typeInfo());
    });
    // Its own activation is set after its children, so each joins a parent still active.
    src.ForEachChild([&](Node& child) { NodeAccess::AddClonedChild(*n, CloneShallow(child, map)); });
    n->setLayer(src.layer());
    n->setTag(src.tag());
    n->SetActive(src.activeSelf());
    return n;
}

void CopyTree(const Node& src, const CloneMap& map) {
    src.ForEachComponent([&](Component& c) { CopyFields(c, *map.at(&c), map); });
    src.ForEachChild([&](Node& child) { CopyTree(child, map); });
}
}  // namespace

void CopyFields(const Object& from, Object& to, const CloneMap& map) {
    CopyClassFields(from.typeInfo(), from, to, map);
}

std::unique_ptr<Node> CloneDetached(const Node& original, CloneMap* mapOut) {
    CloneMap local;
    CloneMap& map = mapOut ? *mapOut : local;
    auto root = CloneShallow(original, map);
    CopyTree(original, map);
    return root;
}

namespace {
// Places a detached clone so that, once under `parent`, it has the given world values.
void PlaceInWorld(Node& clone, Node* parent, Vector3 position, Quaternion rotation, Vector3 scale) {
    Transform& t = clone.transform();
    if (parent) {
        Transform& p = parent->transform();
        t.setLocalPosition(p.InverseTransformPoint(position));
        t.setLocalRotation((Quaternion::Inverse(p.rotation()) * rotation).normalized());
        Vector3 ps = p.lossyScale();
        auto div = [](float w, float s) { return s != 0 ? w / s : w; };
        t.setLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    } else {
        t.setLocalPosition(position);
        t.setLocalRotation(rotation);
        t.setLocalScale(scale);
    }
}

Node* Adopt(std::unique_ptr<Node> clone, Node* parent, bool keepLocalPosition) {
    if (parent) return parent->AddChild(std::move(clone), keepLocalPosition);
    return SceneManager::instance().activeScene().AddRoot(std::move(clone));
}
}  // namespace

Node* InstantiateMapped(const Node& original, Node* parent, bool worldPositionStays, CloneMap& map) {
    if (original.isDestroyed()) throw ArgumentException("Cannot instantiate a destroyed node");
    if (parent && parent->isDestroyed()) throw ArgumentException("Cannot instantiate under a destroyed node");
    auto clone = CloneDetached(original, &map);
    clone->setName(original.name() + "(Clone)");
    // A live subtree keeps its place in the world unless asked to keep its local values.
    bool keepWorld = !original.isDetached() && (worldPositionStays || !parent);
    if (keepWorld) {
        const Transform& o = original.transform();
        PlaceInWorld(*clone, parent, o.position(), o.rotation(), o.lossyScale());
    }
    return Adopt(std::move(clone), parent, keepWorld);
}

Node* Instantiate(const Node& original, Node* parent, bool worldPositionStays) {
    CloneMap map;
    return InstantiateMapped(original, parent, worldPositionStays, map);
}

Node* Instantiate(const Node& original, Vector3 position, Quaternion rotation, Node* parent) {
    if (original.isDestroyed()) throw ArgumentException("Cannot instantiate a destroyed node");
    auto clone = CloneDetached(original);
    clone->setName(original.name() + "(Clone)");
    PlaceInWorld(*clone, parent, position, rotation, clone->transform().localScale());
    return Adopt(std::move(clone), parent, true);
}

Node* Instantiate(const Template& original, Node* parent, bool worldPositionStays) {
    if (original.empty()) {
        Log::Error("Cannot instantiate the empty template " + original.path());
        return nullptr;
    }
    return Instantiate(original.root(), parent, worldPositionStays);
}

Node* Instantiate(const Shared<Template>& original, Node* parent, bool worldPositionStays) {
    if (!original) {
        Log::Error("Cannot instantiate a missing template");
        return nullptr;
    }
    return Instantiate(*original, parent, worldPositionStays);
}
