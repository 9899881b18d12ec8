#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Lifetime.h"
#include "engine/base/Shared.h"

class AnimationClip;
class Animator;
struct AnimatorStateInfo;

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    int nameHash = 0;
};

/// If/IfNot test bools and triggers; the others compare a float or int with the threshold.
enum class ConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    ConditionMode mode = ConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

/// A way out of a state (or out of any state of the layer, with `from` "*"). It is taken when all
/// conditions hold and, with `hasExitTime`, once the state's normalised time reaches `exitTime`
/// (below 1 on a looping state: at that point of every loop). Triggers it tests are consumed.
struct AnimatorTransition {
    std::string from;
    std::string to;
    bool hasExitTime = false;
    float exitTime = 1;
    /// Seconds, or a fraction of the source state's length without `fixedDuration`.
    float duration = 0;
    bool fixedDuration = true;
    /// Normalised time at which the destination starts.
    float offset = 0;
    /// An any-state transition may lead to the state the layer is already in.
    bool canTransitionToSelf = false;
    std::vector<AnimatorCondition> conditions;
};

/// A script attached to a state of a controller. Every animator gets its own copy of each; the
/// copy is told when its state is entered, each frame it runs, and when it is left.
class StateBehaviour : public Lifetime {
  public:
    ~StateBehaviour() override = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer);
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer);
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer);
    /// A fresh copy for one animator.
    virtual std::unique_ptr<StateBehaviour> Clone() const = 0;
};

struct AnimatorState {
    std::string name;
    /// May be empty: the state then lasts one second and animates nothing.
    Shared<AnimationClip> clip;
    float speed = 1;
    /// A float parameter multiplying `speed`, when named.
    std::string speedParameter;
    std::vector<AnimatorTransition> transitions;
    std::vector<Shared<StateBehaviour>> behaviours;
    int nameHash = 0;
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1;
    /// Added to the layers below instead of replacing them.
    bool additive = false;
    std::vector<AnimatorState> states;
    /// Empty: the first state.
    std::string defaultState;
    /// Transitions from any state of this layer ("*"), checked before the current state's own.
    std::vector<AnimatorTransition> anyStateTransitions;

    int FindState(int nameHash) const;
    int FindState(std::string_view name) const;
    int defaultStateIndex() const;
};

/// The state machine an Animator runs: parameters, layers of states with clips, transitions.
/// Shared data, read from content; many animators use one controller.
class AnimatorController {
  public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    /// Fills the name hashes and checks the machine: every transition's states and parameters
    /// must exist. Throws ContentException naming what is missing.
    void Validate();
    int FindParameter(int nameHash) const;
    int FindParameter(std::string_view name) const;
    /// Clips used by the states, each once.
    std::vector<Shared<AnimationClip>> animationClips() const;

    /// A controller read from content; throws ContentException naming file, line and reason.
    static Shared<AnimatorController> Load(const std::string& resourcePath);
};
