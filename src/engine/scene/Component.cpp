#include "engine/scene/Component.h"

#include "engine/base/Task.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneInternal.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

REFLECT(Component) {}

REFLECT(Behaviour) { r.Property("enabled", &Behaviour::enabled, &Behaviour::setEnabled); }

Transform& Component::transform() const { return node_->transform(); }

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
    Node* where = node_;
    if (immediate) {
        if (b) BehaviourAccess::Retire(*b);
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

Behaviour::~Behaviour() {
    if (listIndex_ >= 0) SceneManager::instance().Unregister(*this);
}

void Behaviour::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (isAlive() && node_) {
        Sync();
        SceneManager::instance().MarkStructureChanged(*node_);
    }
}

void Behaviour::Sync() {
    if (!isAlive() || !node_) return;
    Node& n = *node_;
    if (n.activeInHierarchy() && !created_) {
        created_ = true;
        BehaviourAccess::Call(*this, "OnCreated", [&] { OnCreated(); });
        if (!isAlive()) return;
    }
    bool should = enabled_ && n.activeInHierarchy();
    if (should && !on_) {
        on_ = true;
        SceneManager::instance().Register(*this);
        BehaviourAccess::Call(*this, "OnEnabled", [&] { OnEnabled(); });
    } else if (!should && on_) {
        on_ = false;
        SceneManager::instance().Unregister(*this);
        SceneManager::instance().scheduler().StopOwner(this);
        BehaviourAccess::Call(*this, "OnDisabled", [&] { OnDisabled(); });
    }
}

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
