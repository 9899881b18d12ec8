/*
 * Registers the state machine's data types for reflection, finds states and parameters by hash or
 * by name, and describes broken references as sentences. States, transitions and conditions refer
 * to each other by name, so the lookups turn a name or its hash into an index into `states` or
 * `parameters`, with -1 for no match. Checking is split by scope: a layer judges its own states
 * and transitions, while conditions and speed parameters need the controller's parameter list. The
 * checks only collect text and leave the data as it is.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"

REFLECT_STRUCT(AnimatorParameter) {
    r.Field("name", &AnimatorParameter::name);
    r.Field("type", &AnimatorParameter::type);
    r.Field("defaultFloat", &AnimatorParameter::defaultFloat);
    r.Field("defaultInt", &AnimatorParameter::defaultInt);
    r.Field("defaultBool", &AnimatorParameter::defaultBool);
}

REFLECT_STRUCT(AnimatorCondition) {
    r.Field("mode", &AnimatorCondition::mode);
    r.Field("parameter", &AnimatorCondition::parameter);
    r.Field("threshold", &AnimatorCondition::threshold);
}

REFLECT_STRUCT(AnimatorTransition) {
    r.Field("to", &AnimatorTransition::to);
    r.Field("hasExitTime", &AnimatorTransition::hasExitTime);
    r.Field("exitTime", &AnimatorTransition::exitTime);
    r.Field("duration", &AnimatorTransition::duration);
    r.Field("fixedDuration", &AnimatorTransition::fixedDuration);
    r.Field("offset", &AnimatorTransition::offset);
    r.Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
    r.Field("conditions", &AnimatorTransition::conditions);
}

REFLECT_STRUCT(AnimatorState) {
    r.Field("name", &AnimatorState::name);
    r.Field("clip", &AnimatorState::clip);
    r.Field("speed", &AnimatorState::speed);
    r.Field("speedParameter", &AnimatorState::speedParameter);
    r.Field("transitions", &AnimatorState::transitions);
    r.Field("behaviours", &AnimatorState::behaviours);
}

REFLECT_STRUCT(AnimatorLayer) {
    r.Field("name", &AnimatorLayer::name);
    r.Field("defaultWeight", &AnimatorLayer::defaultWeight);
    r.Field("additive", &AnimatorLayer::additive);
    r.Field("states", &AnimatorLayer::states);
    r.Field("defaultState", &AnimatorLayer::defaultState);
    r.Field("anyStateTransitions", &AnimatorLayer::anyStateTransitions);
    r.Check([](const AnimatorLayer& self, std::vector<std::string>& problems) {
        for (auto& p : self.Problems()) problems.push_back(p);
    });
}

REFLECT(StateBehaviour) {}

REFLECT(AnimatorController) {
    r.Field("parameters", &AnimatorController::parameters);
    r.Field("layers", &AnimatorController::layers);
    // Adds the parameter problems alone. AnimatorLayer registers its own check, so using
    // AllProblems here would give a layer's problems two sources.
    r.Check([](const AnimatorController& self, std::vector<std::string>& problems) {
        for (auto& p : self.Problems()) problems.push_back(p);
    });
}

// Empty bodies instead of pure virtuals let a behaviour override just the events it cares about.
void StateBehaviour::OnStateEnter(Animator&, const AnimatorStateInfo&, int) {}
void StateBehaviour::OnStateUpdate(Animator&, const AnimatorStateInfo&, int) {}
void StateBehaviour::OnStateExit(Animator&, const AnimatorStateInfo&, int) {}

// Hashes the state names anew on each call, so it follows edits to `states` without a cache to
// refresh. The first match wins: a later state with the same name or a colliding hash can't be
// reached this way.
int AnimatorLayer::FindState(int nameHash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (Animator::StringToHash(states[i].name) == nameHash) return static_cast<int>(i);
    return -1;
}

// Compares the text itself, so colliding hashes can't hide a missing state from the checks below.
int AnimatorLayer::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Gives -1 only for a layer without states; otherwise the result is a valid index. With states
// Idle and Run, "Run" gives 1, while an empty or unknown name gives 0.
int AnimatorLayer::defaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    int i = FindState(defaultState);
    return i >= 0 ? i : 0;
}

int AnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (Animator::StringToHash(parameters[i].name) == nameHash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Keeps the order of first use across layers: states using clips A, B, none, A give A, B.
std::vector<Shared<AnimationClip>> AnimatorController::animationClips() const {
    std::vector<Shared<AnimationClip>> out;
    for (auto& l : layers)
        for (auto& s : l.states)
            if (s.clip && std::find(out.begin(), out.end(), s.clip) == out.end()) out.push_back(s.clip);
    return out;
}

std::vector<std::string> AnimatorLayer::Problems() const {
    std::vector<std::string> out;
    // `from` only serves the message, which lets any-state transitions pass a label instead of a
    // state name.
    auto checkTransition = [&](const std::string& from, const AnimatorTransition& t) {
        if (FindState(t.to) < 0) out.push_back("Transition from '" + from + "' leads to missing state '" + t.to + "'");
    };
    for (size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        // Looking only at earlier states reports each equal pair once; three states of one name
        // give 0 + 1 + 2 = 3 messages.
        for (size_t j = 0; j < i; ++j)
            if (states[j].name == s.name) out.push_back("State '" + s.name + "' appears twice in layer '" + name + "'");
        for (auto& t : s.transitions) checkTransition(s.name, t);
        for (auto& b : s.behaviours) {
            const TypeInfo* type = TypeInfo::Find(b);
            // The class must be concrete as well as derived from StateBehaviour, because animators
            // create instances from this name. The null test has to come first.
            if (!type || !type->IsA(StateBehaviour::StaticType()) || type->isAbstract())
                out.push_back("State '" + s.name + "' names unknown state behaviour '" + b + "'");
        }
    }
    for (auto& t : anyStateTransitions) checkTransition("any state", t);
    // An empty name is valid and means the first state, so only a name that finds nothing is
    // reported.
    if (!defaultState.empty() && FindState(defaultState) < 0)
        out.push_back("Layer '" + name + "' starts in missing state '" + defaultState + "'");
    return out;
}

std::vector<std::string> AnimatorController::Problems() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < parameters.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (parameters[i].name == parameters[j].name)
                out.push_back("Animator parameter '" + parameters[i].name + "' is declared twice");
    auto checkConditions = [&](const std::string& from, const AnimatorTransition& t) {
        for (auto& c : t.conditions) {
            int p = FindParameter(c.parameter);
            if (p < 0) {
                out.push_back("Transition from '" + from + "' tests missing parameter '" + c.parameter + "'");
                // Without a parameter there is no type to compare, and -1 cast to size_t would
                // index far outside `parameters`.
                continue;
            }
            auto type = parameters[static_cast<size_t>(p)].type;
            bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            bool flagMode = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
            // Both sides must agree on being a flag: Trigger with If passes (true, true), Int with
            // Equals passes (false, false), and Float with If is reported (false, true).
            if (flag != flagMode)
                out.push_back("Transition from '" + from + "' tests parameter '" + c.parameter + "' with " +
                              EnumName(c.mode));
        }
    };
    for (auto& layer : layers) {
        for (auto& s : layer.states) {
            for (auto& t : s.transitions) checkConditions(s.name, t);
            if (!s.speedParameter.empty()) {
                int p = FindParameter(s.speedParameter);
                // `p < 0` is tested first so that a missing parameter never reaches the index. An
                // Int parameter is refused too.
                if (p < 0 || parameters[static_cast<size_t>(p)].type != AnimatorParameterType::Float)
                    out.push_back("State '" + s.name + "' takes its speed from '" + s.speedParameter +
                                  "', which is no float parameter");
            }
        }
        for (auto& t : layer.anyStateTransitions) checkConditions("any state", t);
    }
    return out;
}

// Lists the layers' problems in layer order, then the parameters'. An empty result means neither
// check found anything.
std::vector<std::string> AnimatorController::AllProblems() const {
    std::vector<std::string> out;
    for (auto& layer : layers)
        for (auto& p : layer.Problems()) out.push_back(p);
    for (auto& p : Problems()) out.push_back(p);
    return out;
}
