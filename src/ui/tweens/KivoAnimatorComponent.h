/*
 * Connects state scripts, a component beside the animator and a light handle for views. The script
 * broadcasts state events, and the component listens to them and looks up the matching response.
 * The component has room for one pending completion, shared by its play methods, so starting a
 * normal play ends the previous one; the additive variants start without that cancel. Default
 * parameters should be set before the first play, because each cancel writes them back.
 */
#pragma once
#include <map>
#include <string>
#include <unordered_map>

#include "engine/animation/AnimatorController.h"
#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class Animator;

/// A state script that reports entering, updating and leaving its state.
class KivoAnimatorBehavior : public StateBehaviour {
    CORVANE_OBJECT(KivoAnimatorBehavior, StateBehaviour)
  public:
    using SmartResponse = Delegate<void(int stateHash, float factor)>;

    // The hash is that of the state's short name. The factor is 0 on entry, the position within
    // the current loop on update, and 1 on exit.
    Multicast<void(int stateHash, float factor)> stateEnter;
    Multicast<void(int stateHash, float factor)> stateUpdate;
    Multicast<void(int stateHash, float factor)> stateExit;

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

/// Sits next to an animator and gives views what they need of it: play a state and hear once
/// when it is left (with a time-out so a completion is never lost), bool parameters for one play,
/// and per-state callbacks. Without a working animator, plays complete at once.
class KivoAnimatorComponent : public Behaviour {
    CORVANE_OBJECT(KivoAnimatorComponent, Behaviour)
  public:
    // Also the outer key of `callbacks`, so the same state can have one response of each kind.
    enum class Callback : int32_t { Enter = 0, Update = 1, Exit = 2 };
    using StateResponse = Delegate<void(float)>;
    using Completion = Delegate<void()>;
    using BoolParameters = std::map<std::string, bool>;

    // May be left empty: OnCreated then looks for an animator on the same node.
    Ref<Animator> animator;
    // Counted from the moment a completion is stored, not from when the state is entered.
    float timeoutSecondsOnCallbacks = 10;
    // When true, disabling the object runs a pending completion and logs an error; when false, the
    // completion stays pending.
    bool callCompletionOnDisable = false;

    void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0);
    // The completion runs at most once: on exit, on time-out, or when another call cancels this
    // play. Without a working animator it runs before this returns.
    void PlayWithExit(const std::string& stateName, Completion onCompletion, int layer = 0, float normalizedTime = 0);
    void PlayWithBoolParameters(const std::string& stateName, const BoolParameters& setParams, Completion onCompletion,
                                int layer = 0, float normalizedTime = 0);
    void PlayAsAdditiveAnimation(const std::string& stateName, int layer = 0, float normalizedTime = 0);
    // Sets the parameters until the state is entered, then cancels, which restores the defaults.
    void PlayAsAdditiveAnimationWithParameters(const std::string& stateName, const BoolParameters& setParams,
                                               int layer = 0, float normalizedTime = 0);
    void PlayWithCustomCallbacks(const std::string& stateName, const std::function<void()>& configureCallbacks,
                                 const BoolParameters& setParams, Completion onCompletion, int layer = 0,
                                 float normalizedTime = 0);
    void CancelAnimations(bool ignoreCallbacks = false);
    // Register after starting a normal play or inside `configureCallbacks`, since the cancel at
    // the start of a play clears the responses. Additive plays do not clear them at the start.
    void AddCallback(const std::string& stateName, Callback callbackType, StateResponse response);
    void SetBoolParameter(const std::string& name, bool value);
    float GetFloatParameter(const std::string& name) const;
    void SetAnimatorEnabled(bool enabled);
    // Replaces the whole set and writes nothing to the animator yet.
    void SetDefaultBoolParameters(const BoolParameters& parameters) { defaultParameters = parameters; }

    // Already false while the completion itself runs, because the slot is emptied first.
    bool hasPendingCompletion() const { return _cachedAnimationCompletion.isSet(); }

  protected:
    void OnCreated() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisabled() override;

  private:
    void InternalPlayAnimation(const std::string& stateName, int layer, float normalizedTime);
    bool SupportsAnimation() const;
    void ClearParameters();
    void ClearStateCallbacks() { callbacks.clear(); }
    int AnimNameToShortNameHash(const std::string& stateName);
    std::string ShortNameHashToAnimName(int hash) const;
    void CheckForInitialization();
    void ExecuteState(Callback type, int hash, float value);
    void SetAnimationCompletion(Completion completion);
    void WriteParameters(const BoolParameters& parameters);
    void ReportPending(bool timeout);

    // Filled as names are used, and searched in reverse to put a name in error texts.
    std::unordered_map<std::string, int> shortNameHashes;
    // Kind first, then state hash. Every cancel empties it, so responses last for one play unless
    // added again.
    std::map<Callback, std::map<int, StateResponse>> callbacks;
    Completion _cachedAnimationCompletion;
    // Seconds of waiting; back to 0 whenever a completion is stored or taken out.
    float timeSinceCallbackStart = 0;
    // Set once the handlers are attached to the state scripts, and not reset afterwards.
    bool didInitializeStates = false;
    BoolParameters defaultParameters;
};

ENUM_NAMES(KivoAnimatorComponent::Callback, Enter, Update, Exit)

/// A handle on an animator component that tolerates its absence; per-view animations derive.
class KivoAnimatorAnimation {
  public:
    using BoolParameters = KivoAnimatorComponent::BoolParameters;
    using Completion = KivoAnimatorComponent::Completion;

    // Virtual because views derive their own handles, which may be deleted through this base.
    virtual ~KivoAnimatorAnimation() = default;

    // May be empty; the forwarding methods check it on each call.
    Ref<KivoAnimatorComponent> animator;

    // Overrides reach the component only through InitializeParameters. With the empty base set, a
    // cancel resets no parameters.
    virtual BoolParameters defaultBoolParameters() const { return {}; }
    void InitializeParameters();

    void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0);
    // Without a component the completion is called immediately, before this returns.
    void PlayWithExit(const std::string& stateName, Completion onCompletion, int layer = 0, float normalizedTime = 0);
    void PlayWithBoolParameters(const std::string& stateName, const BoolParameters& setParams, Completion onCompletion,
                                int layer = 0, float normalizedTime = 0);
    void PlayAsAdditiveAnimation(const std::string& stateName, int layer = 0, float normalizedTime = 0);
    void PlayAsAdditiveAnimationWithParameters(const std::string& stateName, const BoolParameters& setParams,
                                               int layer = 0, float normalizedTime = 0);
    /// Without a component this does nothing, not even the completion.
    void PlayWithCustomCallbacks(const std::string& stateName, const std::function<void()>& configureCallbacks,
                                 const BoolParameters& setParams, Completion onCompletion, int layer = 0,
                                 float normalizedTime = 0);
    void CancelAnimations(bool ignoreCallbacks = false);
    void AddCallback(const std::string& stateName, KivoAnimatorComponent::Callback callbackType,
                     KivoAnimatorComponent::StateResponse response);
    void SetBoolParameter(const std::string& name, bool value);
    // Gives 0 when the component or its animator is absent, which cannot be told from a real 0.
    float GetFloatParameter(const std::string& name) const;
    void SetAnimatorEnabled(bool enabled);
};
