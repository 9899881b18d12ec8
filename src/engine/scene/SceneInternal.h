#pragma once
// Access between the scene's own classes; not for use outside src/engine/scene.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

/// As Guarded, but the label for the log is made only when fn throws.
template <class L, class F>
void GuardedLabel(L&& label, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(e, label());
    } catch (...) {
        Log::CurrentException(label());
    }
}

class ObjectAccess {
  public:
    static void EndLife(Object& o) { o.EndLife(); }
    static void DestroyObject(Object& o, bool immediate) { o.DestroyObject(immediate); }
};

class BehaviourAccess {
  public:
    static void Sync(Behaviour& b) { b.Sync(); }
    static void Retire(Behaviour& b) { b.Retire(); }
    static bool started(const Behaviour& b) { return b.started_; }
    static void setStarted(Behaviour& b) { b.started_ = true; }
    static int32_t& listIndex(Behaviour& b) { return b.listIndex_; }
    static void Start(Behaviour& b) {
        Call(b, "OnStart", [&] { b.OnStart(); });
    }
    static void Update(Behaviour& b) {
        Call(b, "OnUpdate", [&] { b.OnUpdate(); });
    }
    static void LateUpdate(Behaviour& b) {
        Call(b, "OnLateUpdate", [&] { b.OnLateUpdate(); });
    }
    static void Pause(Behaviour& b, bool p) {
        Call(b, "OnPause", [&] { b.OnPause(p); });
    }
    static void Focus(Behaviour& b, bool f) {
        Call(b, "OnFocus", [&] { b.OnFocus(f); });
    }
    static void Quit(Behaviour& b) {
        Call(b, "OnQuit", [&] { b.OnQuit(); });
    }
    static void BeforeRender(Behaviour& b, Camera& c) {
        Call(b, "OnBeforeRender", [&] { b.OnBeforeRender(c); });
    }
    static void RectResized(Behaviour& b) {
        Call(b, "OnRectResized", [&] { b.OnRectResized(); });
    }
    /// Runs a hook as Guarded does, naming the behaviour and hook only when it throws (every
    /// frame calls thousands of hooks; the label is built for the rare failure).
    template <class F>
    static void Call(const Behaviour& b, const char* hook, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Exception(e, Where(b, hook));
        } catch (...) {
            Log::CurrentException(Where(b, hook));
        }
    }
    /// "Class.Hook on node", for the log.
    static std::string Where(const Behaviour& b, const char* hook);
};

#include <memory>

class Node;
class Component;

struct NodeAccess {
    static std::unique_ptr<Object> DetachComponent(Node& node, Component& c);
    /// Runs the disable and destroy hooks of every behaviour in the subtree (children first).
    static void RetireSubtree(Node& node);
    /// Takes a node out of its parent or scene, into the caller's hands.
    static std::unique_ptr<Object> Detach(Node& node);
    /// Frees a node's destroyed components (end of frame).
    static void DropDeadComponents(Node& node, std::vector<std::unique_ptr<Object>>& into);
    static void ActivateTree(Node& node);
    /// AddChild for a clone being built: both trees are outside every scene and the parent is
    /// still active, so the child's active chain already stands and no behaviour can be on; the
    /// walk over its subtree is left out. Anything else goes through AddChild.
    static Node* AddClonedChild(Node& parent, std::unique_ptr<Node> child);
};
