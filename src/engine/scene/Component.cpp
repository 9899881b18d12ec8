/*
 * Carries components through destruction and behaviours through their enabled, disabled and
 * destroyed states. Sync compares the wanted state with on_ and runs the hooks that are due, while
 * Retire is the final switch-off used on immediate destruction. Both set their flags before
 * calling a hook, because a hook may call back into the same object. The table helpers find out
 * which per-frame hooks a class overrides, and frameHooks caches the answer per object.
 */
#include "engine/scene/Component.h"

#include <cstdint>
#include <cstring>

#include "engine/base/Task.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneInternal.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

REFLECT(Component) {}

REFLECT(Behaviour) { r.Property("enabled", &Behaviour::enabled, &Behaviour::setEnabled); }

Transform& Component::transform() const { return node_->transform(); }

// A component's new name is passed on to its node. The comparison ends the exchange once both
// names agree.
void Component::OnNameChanged() {
    if (node_ && node_->name() != name()) node_->setName(name());
}

void Component::DestroyObject(bool immediate) {
    if (node_ && this == static_cast<Component*>(&node_->transform())) {
        Log::Error("A Transform cannot be destroyed; destroy its node instead (" + node_->path() + ")");
        return;
    }
    ObjectAccess::EndLife(*this);
    auto* b = dynamic_cast<Behaviour*>(this);
    // Held in a local so that the structure mark at the end doesn't depend on node_ after the
    // detach.
    Node* where = node_;
    if (immediate) {
        // Runs before the detach, so OnDisabled and OnDestroyed can still reach the node.
        if (b) BehaviourAccess::Retire(*b);
        // Ownership goes to the scene manager instead of ending here, since this method is still
        // running on the object.
        if (node_) SceneManager::instance().KeepUntilEndOfFrame(NodeAccess::DetachComponent(*node_, *this));
    } else {
        SceneManager::instance().QueueDestroy(*this);
    }
    if (where)
        SceneManager::instance().MarkStructureChanged(*where);
    else
        SceneManager::instance().MarkStructureChanged();
}

// ---- Behaviour

std::string BehaviourAccess::Where(const Behaviour& b, const char* hook) {
    std::string s = b.typeInfo().name();
    s += '.';
    s += hook;
    if (b.node_) {
        s += " on ";
        s += b.node().path();
    }
    return s;
}

namespace {
using Table = const void* const*;

// Reads the first pointer-sized bytes of the object, so it relies on the compiler keeping the
// virtual table pointer there.
Table TableOf(const Behaviour& b) {
    Table table;
    std::memcpy(&table, static_cast<const void*>(&b), sizeof table);
    return table;
}

// The table of a Behaviour while its constructor runs: Behaviour's own, with the empty hooks.
Table behaviourTable = nullptr;

// The slot of a virtual function in the table, from a pointer to it; -1 where that cannot be read,
// and then every hook counts as given.
template <class M>
std::ptrdiff_t SlotOf(M hook) {
#if defined(__GXX_ABI_VERSION) && (defined(__x86_64__) || defined(__i386__) || defined(__aarch64__))
    // Layout of a pointer to member function in the Itanium C++ ABI: a function address or encoded
    // table offset, then an adjustment to the object pointer.
    struct Rep {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    };
    static_assert(sizeof(M) == sizeof(Rep));
    Rep rep;
    std::memcpy(&rep, &hook, sizeof rep);
#if defined(__aarch64__)
    // ARM marks a virtual function in the adjustment and keeps the plain offset.
    if (!(rep.adj & 1)) return -1;
    // With 8-byte pointers, an offset of 24 is slot 3.
    return static_cast<std::ptrdiff_t>(rep.ptr / sizeof(void*));
#else
    // One more than the slot's byte offset.
    if (!(rep.ptr & 1)) return -1;
    // With 8-byte pointers, a stored 25 is offset 24, slot 3.
    return static_cast<std::ptrdiff_t>((rep.ptr - 1) / sizeof(void*));
#endif
#else
    (void)hook;
    return -1;
#endif
}
}  // namespace

// Derived constructors haven't run yet, so the object still points at Behaviour's own table. Taken
// later, the baseline could hold a derived class's hooks and comparisons against it would be
// wrong.
Behaviour::Behaviour() {
    if (!behaviourTable) behaviourTable = TableOf(*this);
}

// An index of 0 or more means the scene manager still lists this object, and that entry must go
// before the memory does.
Behaviour::~Behaviour() {
    if (listIndex_ >= 0 || updateIndex_ >= 0 || lateUpdateIndex_ >= 0 || beforeRenderIndex_ >= 0)
        SceneManager::instance().Unregister(*this);
}

// The learnt bit tells a class with no hooks (0x80) from one not yet examined (0). TrailRenderer
// overrides only OnLateUpdate of the three, giving 0x82 where slots can be read.
uint8_t Behaviour::frameHooks() {
    if (frameHooks_ & kHooksLearnt) return frameHooks_;
    // A class that leaves a hook alone keeps Behaviour's empty one in its slot; nothing else is there.
    const Table mine = TableOf(*this);
    auto given = [&](std::ptrdiff_t slot) { return slot < 0 || !behaviourTable || mine[slot] != behaviourTable[slot]; };
    uint8_t hooks = kHooksLearnt;
    if (given(SlotOf(&Behaviour::OnUpdate))) hooks |= kUpdateHook;
    if (given(SlotOf(&Behaviour::OnLateUpdate))) hooks |= kLateUpdateHook;
    if (given(SlotOf(&Behaviour::OnBeforeRender))) hooks |= kBeforeRenderHook;
    frameHooks_ = hooks;
    return hooks;
}

void Behaviour::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Without a node only the flag is stored; a later Sync acts on it.
    if (isAlive() && node_) {
        Sync();
        SceneManager::instance().MarkStructureChanged(*node_);
    }
}

void Behaviour::Sync() {
    if (!isAlive() || !node_) return;
    Node& n = *node_;
    // enabled_ isn't tested here, so a disabled behaviour on an active node still gets OnCreated.
    if (n.activeInHierarchy() && !created_) {
        created_ = true;
        BehaviourAccess::Call(*this, "OnCreated", [&] { OnCreated(); });
        // OnCreated may have destroyed this very object.
        if (!isAlive()) return;
    }
    // Worked out after OnCreated, which may itself have changed enabled_ or the node's active
    // state.
    bool should = enabled_ && n.activeInHierarchy();
    if (should && !on_) {
        // Set before the hook because StartRoutine refuses while on_ is false, and OnEnabled may
        // want to start one.
        on_ = true;
        SceneManager::instance().Register(*this);
        BehaviourAccess::Call(*this, "OnEnabled", [&] { OnEnabled(); });
    } else if (!should && on_) {
        // Cleared first, so OnDisabled cannot start a routine that would outlive the stop below.
        on_ = false;
        SceneManager::instance().Unregister(*this);
        SceneManager::instance().scheduler().StopOwner(this);
        BehaviourAccess::Call(*this, "OnDisabled", [&] { OnDisabled(); });
    }
}

// Ignores enabled_ and the node's state, unlike Sync. A second call runs no hook again, as on_ and
// destroyedHookRan_ guard them.
void Behaviour::Retire() {
    if (on_) {
        on_ = false;
        SceneManager::instance().Unregister(*this);
        SceneManager::instance().scheduler().StopOwner(this);
        BehaviourAccess::Call(*this, "OnDisabled", [&] { OnDisabled(); });
    }
    if (created_ && !destroyedHookRan_) {
        destroyedHookRan_ = true;
        BehaviourAccess::Call(*this, "OnDestroyed", [&] { OnDestroyed(); });
    }
    // Also reached by a behaviour that was already off, for which the branch above was skipped.
    SceneManager::instance().scheduler().StopOwner(this);
}

TaskHandle Behaviour::StartRoutine(Task task, std::string name) {
    if (!on_ || !isAlive()) {
        Log::Error("Cannot start a routine on " + BehaviourAccess::Where(*this, "StartRoutine") +
                   ": it is not active and enabled");
        return {};
    }
    if (name.empty()) name = BehaviourAccess::Where(*this, "routine");
    return SceneManager::instance().scheduler().Start(std::move(task), this, std::move(name));
}

bool Behaviour::StopRoutine(TaskHandle handle) { return SceneManager::instance().scheduler().Stop(handle); }

void Behaviour::StopAllRoutines() { SceneManager::instance().scheduler().StopOwner(this); }

bool Behaviour::IsRoutineRunning(TaskHandle handle) const {
    return SceneManager::instance().scheduler().IsRunning(handle);
}
