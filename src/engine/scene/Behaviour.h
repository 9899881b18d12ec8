#pragma once
#include <cstdint>

#include <string>

#include "engine/base/Task.h"
#include "engine/scene/Component.h"

class Camera;

/// A component with an enabled flag and the scene's hooks. Each hook is called inside Guarded, so
/// a throw is logged and the frame goes on.
///
/// OnCreated runs once, when the node first becomes active in the hierarchy (inside Instantiate for
/// an active clone; for a loaded scene all of them, in file order, before any OnStart). OnEnabled
/// and OnDisabled follow "active and enabled". OnStart runs before the first OnUpdate. OnDestroyed
/// runs once, after OnDisabled, for a behaviour whose OnCreated ran.
class Behaviour : public Component {
    CORVANE_OBJECT(Behaviour, Component)
  public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    /// Enabled, and its node active in the hierarchy.
    bool isActiveAndEnabled() const { return on_; }
    bool wasCreated() const { return created_; }

    /// Runs a routine owned by this behaviour: its first step runs now. It is stopped when the
    /// behaviour is disabled, deactivated or destroyed. Refused (logged, empty handle) while the
    /// behaviour is not active and enabled.
    TaskHandle StartRoutine(Task task, std::string name = {});
    bool StopRoutine(TaskHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(TaskHandle handle) const;

  protected:
    Behaviour();
    ~Behaviour() override;

    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    /// Its node's RectTransform changed size.
    virtual void OnRectResized() {}
    /// Before `camera` draws the frame.
    virtual void OnBeforeRender(Camera& camera) {}
    /// The application went to the background (true) or came back (false).
    virtual void OnPause(bool paused) {}
    virtual void OnFocus(bool focused) {}
    virtual void OnQuit() {}

  private:
    friend class Node;
    friend class SceneManager;
    friend class BehaviourAccess;

    // Brings the hooks in line with the node's state: created, enabled or disabled as due.
    void Sync();
    void Retire();

    // The per-frame hooks that this object's class gives a body of its own; the frame calls only
    // those. Learnt from the complete object, so not before its constructor has run.
    enum FrameHook : uint8_t { kUpdateHook = 1, kLateUpdateHook = 2, kBeforeRenderHook = 4, kHooksLearnt = 0x80 };
    uint8_t frameHooks();

    bool enabled_ = true;
    bool created_ = false;
    bool on_ = false;
    bool started_ = false;
    bool destroyedHookRan_ = false;
    uint8_t frameHooks_ = 0;
    int32_t listIndex_ = -1;  // slot in the scene manager's list of behaviours that are on
    // Slots in its lists of those with a hook of their own (-1 while in none).
    int32_t updateIndex_ = -1;
    int32_t lateUpdateIndex_ = -1;
    int32_t beforeRenderIndex_ = -1;
};
