#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"

class AnimationClip;
class Animator;
struct AnimatorStateInfo;

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };
ENUM_NAMES(AnimatorParameterType, Float, Int, Bool, Trigger)

struct AnimatorParameter {
    CORVANE_STRUCT(AnimatorParameter)
  public:
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    bool operator==(const AnimatorParameter&) const = default;
};

/// If/IfNot test bools and triggers; the others compare a float or int with the threshold.
enum class ConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };
ENUM_NAMES(ConditionMode, If, IfNot, Greater, Less, Equals, NotEqual)

struct AnimatorCondition {
    CORVANE_STRUCT(AnimatorCondition)
  public:
    ConditionMode mode = ConditionMode::If;
    std::string parameter;
    float threshold = 0;
    bool operator==(const AnimatorCondition&) const = default;
};

/// A way out of a state (or, in a layer's `anyStateTransitions`, out of whatever state it is in).
/// It is taken when all conditions hold and, with `hasExitTime`, once the state's normalised time
/// reaches `exitTime` (below 1 on a looping state: at that point of every loop). A transition with
/// neither conditions nor exit time is never taken. Triggers it tests are consumed.
struct AnimatorTransition {
    CORVANE_STRUCT(AnimatorTransition)
  public:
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
    bool operator==(const AnimatorTransition&) const = default;
};

/// A script attached to a state of a controller, named there by its registered class. Every
/// animator makes its own instance of each; the instance is told when its state is entered, each
/// step it runs, and when it is left.
class StateBehaviour : public Object {
    CORVANE_OBJECT(StateBehaviour, Object)
  public:
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer);
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer);
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer);
};

struct AnimatorState {
    CORVANE_STRUCT(AnimatorState)
  public:
    std::string name;
    /// May be empty: the state then lasts one second and animates nothing.
    Shared<AnimationClip> clip;
    float speed = 1;
    /// A float parameter multiplying `speed`, when named.
    std::string speedParameter;
    std::vector<AnimatorTransition> transitions;
    /// Registered classes derived from StateBehaviour.
    std::vector<std::string> behaviours;
    bool operator==(const AnimatorState&) const = default;
};

struct AnimatorLayer {
    CORVANE_STRUCT(AnimatorLayer)
  public:
    std::string name;
    float defaultWeight = 1;
    /// Added to the layers below instead of replacing them.
    bool additive = false;
    std::vector<AnimatorState> states;
    /// Empty: the first state.
    std::string defaultState;
    /// Transitions from any state of this layer, checked before the current state's own.
    std::vector<AnimatorTransition> anyStateTransitions;
    bool operator==(const AnimatorLayer&) const = default;

    int FindState(int nameHash) const;
    int FindState(std::string_view name) const;
    int defaultStateIndex() const;
    /// Problems inside the layer as sentences: transitions to missing states, unknown behaviour
    /// classes, duplicate state names, a missing default state.
    std::vector<std::string> Problems() const;
};

/// The state machine an Animator runs: parameters, layers of states with clips, transitions.
/// Shared data, read from content; many animators use one controller.
class AnimatorController : public DataAsset {
    CORVANE_OBJECT(AnimatorController, DataAsset)
  public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    /// Problems with parameters as sentences: duplicates, conditions on missing parameters or of
    /// the wrong kind, speeds from parameters that are no floats.
    std::vector<std::string> Problems() const;
    /// The layers' problems and the parameters' together.
    std::vector<std::string> AllProblems() const;
    int FindParameter(int nameHash) const;
    int FindParameter(std::string_view name) const;
    /// Clips used by the states, each once.
    std::vector<Shared<AnimationClip>> animationClips() const;
};
