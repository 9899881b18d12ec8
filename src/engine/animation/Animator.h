#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class AnimatorController;
class AnimationBinding;
class StateBehaviour;
struct AnimatorLayer;
struct AnimatorCondition;

/// A layer's state as callers see it.
struct AnimatorStateInfo {
    int shortNameHash = 0;
    int layer = 0;
    /// Passes since entering: 0.5 halfway through the first, 2.25 a quarter into the third loop.
    float normalizedTime = 0;
    /// Seconds of one pass at speed 1.
    float length = 1;
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view name) const;
    bool isValid() const { return shortNameHash != 0; }
};

enum class AnimatorUpdateMode : uint8_t { Normal, UnscaledTime };
ENUM_NAMES(AnimatorUpdateMode, Normal, UnscaledTime)

/// Runs an AnimatorController on its node: each layer is in one state (or fading from one to the
/// next), states sample their clips into the node's tree, and parameters drive the transitions.
/// Steps at the engine's animation step. Deactivated, it goes back to the default states and
/// parameter values unless `keepStateOnDisable`.
class Animator : public Behaviour {
    CORVANE_OBJECT(Animator, Behaviour)
  public:
    Animator();
    ~Animator() override;

    /// The hash of a state or parameter name (FNV-1a, 32 bits), usable in constants.
    static constexpr int StringToHash(std::string_view name) {
        uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 16777619u;
        }
        return static_cast<int>(h);
    }

    Shared<AnimatorController> controller() const { return controller_; }
    void setController(Shared<AnimatorController> controller);
    /// Has a controller and has built its runtime state (once it was first enabled).
    bool isInitialized() const;
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;

    // Parameters. Unknown names log a warning and read as the default value.
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int hash, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    /// A trigger stays set until a transition consumes it or it is reset.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    bool HasParameter(int hash) const;

    /// Jumps to a state at a normalised time, without a fade. `layer` -1 means the first layer that
    /// has it. Leaving the old state and entering the new one are reported at once. Unknown
    /// states log a warning.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0) {
        Play(StringToHash(state), layer, normalizedTime);
    }
    void Play(int stateHash, int layer = -1, float normalizedTime = 0);
    /// Fades to a state over `duration` seconds.
    void CrossFade(std::string_view state, float duration, int layer = -1, float normalizedTime = 0) {
        CrossFade(StringToHash(state), duration, layer, normalizedTime);
    }
    void CrossFade(int stateHash, float duration, int layer = -1, float normalizedTime = 0);
    bool HasState(int layer, int stateHash) const;

    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    /// The state being faded to, or an invalid info.
    AnimatorStateInfo GetNextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    int layerCount() const;
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    /// This animator's copies of the state behaviours of type T, in state order.
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (StateBehaviour* b : behaviours())
            if (auto* t = dynamic_cast<T*>(b)) out.push_back(t);
        return out;
    }
    std::vector<StateBehaviour*> behaviours() const;

    /// Advances by `deltaSeconds` (times `speed`) and writes the pose. The engine calls it at the
    /// animation step for every enabled animator; tests call it directly.
    void Step(float deltaSeconds);
    /// Its next steps would change nothing: every layer rests in a state that has played out (or
    /// whose clip holds one pose), with no transition running or waiting on its exit time, no
    /// state behaviour to tell, and no parameter or state set since the last step.
    bool isAtRest() const;
    /// Back to the default states and parameter values, values of the tree untouched.
    void ResetState();
    /// Re-resolves the clips' tracks after the tree changed.
    void Rebind();

  protected:
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    struct Runtime;
    struct LayerRuntime;
    Runtime& EnsureRuntime();
    void EnterDefaultStates();
    void StepLayer(int layer, float deltaSeconds);
    void Enter(int layer, int state, float normalizedTime);
    void Exit(int layer, int state);
    void StartTransition(int layer, int state, float duration, float normalizedTime);
    bool ConditionsHold(const std::vector<AnimatorCondition>& conditions) const;
    void ConsumeTriggers(const std::vector<AnimatorCondition>& conditions);
    void Notify(int layer, int state, int kind);
    AnimatorStateInfo InfoOf(int layer, int state, float time) const;
    float StateLength(int layer, int state) const;
    float StateSpeed(int layer, int state) const;
    bool StateLoops(int layer, int state) const;
    int ParameterIndex(int hash, int kind, const char* what) const;
    int FindLayerOf(int stateHash, int layer) const;
    void WritePose();
    /// Nothing in the states' setup keeps the pose written last from standing (see Step).
    bool PoseCanStand() const;
    bool Quiet();
    std::unique_ptr<Runtime> rt_;
    Shared<AnimatorController> controller_;
    bool poked_ = true;
};
