/*
 * Runs a controller's state machine, one current state and at most one incoming state per layer,
 * and writes the blended pose to the node's properties. Step enters default states, advances each
 * layer through StepLayer (clocks, events, callbacks, transitions) and then lets WritePose mix the
 * clips. The per-instance data lives in rt_, built on demand by EnsureRuntime and dropped by
 * setController. Callbacks may play states, swap the controller or destroy the animator, so code
 * that goes on after one checks `self` and rt_ again. Changes made from outside set poked_, which
 * ends the cheap resting path taken through Quiet.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorController.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/scene/Node.h"

REFLECT(Animator) {
    // Goes through the setter, since a new controller must also drop the runtime built for the old
    // one.
    r.Property("controller", &Animator::controller, &Animator::setController);
    r.Field("speed", &Animator::speed);
    r.Field("updateMode", &Animator::updateMode);
    r.Field("keepStateOnDisable", &Animator::keepStateOnDisable);
}

namespace {
enum NotifyKind { kEnter, kUpdate, kExit };
enum ParamKind { kAnyParam = -1 };
}  // namespace

// Where one layer stands in its state machine. State numbers index the layer's states in the
// controller, and -1 means none.
struct Animator::LayerRuntime {
    int current = -1;
    float time = 0;  // seconds in the current state, at speed
    // The state being faded in; a value of 0 or more is what marks a running fade. While it runs,
    // `current` is still the state being left.
    int next = -1;
    float nextTime = 0;
    // Fade progress in seconds at the animator's speed. The speeds of the two states do not affect
    // it.
    float elapsed = 0;
    float duration = 0;
    float weight = 1;
    // False until a first state is entered, and again while exit callbacks run during an immediate
    // change. EnterDefaultStates fills just the layers where this is false.
    bool entered = false;
    // Entered and not stepped yet: events at the state's start time still fire.
    bool fresh = false;
    bool nextFresh = false;
    // Counts the plays and entries, so that a change of state made from exit callbacks is kept.
    unsigned plays = 0;
    // The current state's rate, kept with the rest verdict below.
    float restRate = 0;
};

// Everything one animator keeps for its controller. The first four lists run parallel to the
// controller's parameters: each parameter has a slot in all of them, and its type decides which
// one is used.
struct Animator::Runtime {
    std::vector<int> hashes;
    std::vector<float> floats;
    std::vector<int> ints;
    std::vector<bool> flags;  // bools and triggers
    std::vector<LayerRuntime> layers;
    // Instances owned by this animator, so two animators sharing a controller do not share
    // behaviour state.
    std::vector<std::vector<std::vector<std::unique_ptr<Object>>>> behaviours;  // [layer][state]
    std::unique_ptr<AnimationBinding> binding;
    std::vector<int> animated;  // every property a state of the controller animates
    // All three are indexed by the binding's property id. `sum` and `weight` are scratch space
    // that WritePose clears for each layer.
    std::vector<float> pose, sum, weight;
    bool posed = false;  // pose holds what the last step wrote
    // At rest with a pose that can stand, found by a full look. Only a poke or a new speed can end
    // that while the clocks run forward, so the resting steps read nothing else of the controller.
    bool quiet = false;
    // `speed` is a plain field that can change without setting poked_, so the verdict is tied to
    // the value it was made with.
    float quietSpeed = 0;
};

bool AnimatorStateInfo::IsName(std::string_view name) const { return Animator::StringToHash(name) == shortNameHash; }

// Defined here, where Runtime is a complete type, as destroying it through its unique_ptr
// requires.
Animator::Animator() = default;
Animator::~Animator() = default;

// Parameter values, current states and behaviour instances go with the old runtime, and no exit
// callbacks run. An inactive animator builds the new runtime when it is first needed.
void Animator::setController(Shared<AnimatorController> c) {
    poked_ = true;
    controller_ = std::move(c);
    rt_.reset();
    if (controller_ && isActiveAndEnabled()) EnsureRuntime();
}

bool Animator::isInitialized() const { return controller_ && rt_ != nullptr; }

Animator::Runtime& Animator::EnsureRuntime() {
    if (rt_) return *rt_;
    rt_ = std::make_unique<Runtime>();
    // Without a controller the runtime stays empty and has no binding. Setting a controller later
    // resets it, so this empty one is not reused.
    if (!controller_) return *rt_;
    const AnimatorController& c = *controller_;
    for (auto& p : c.parameters) {
        rt_->hashes.push_back(StringToHash(p.name));
        rt_->floats.push_back(p.defaultFloat);
        rt_->ints.push_back(p.defaultInt);
        // Triggers start unset whatever their default says.
        rt_->flags.push_back(p.type == AnimatorParameterType::Bool && p.defaultBool);
    }
    rt_->binding = std::make_unique<AnimationBinding>(node());
    rt_->layers.resize(c.layers.size());
    rt_->behaviours.resize(c.layers.size());
    for (size_t l = 0; l < c.layers.size(); ++l) {
        const AnimatorLayer& layer = c.layers[l];
        // The base layer has full weight; its defaultWeight is ignored.
        rt_->layers[l].weight = l == 0 ? 1.0f : layer.defaultWeight;
        rt_->behaviours[l].resize(layer.states.size());
        for (size_t s = 0; s < layer.states.size(); ++s) {
            const AnimatorState& state = layer.states[s];
            // Collects each property once, even when several clips animate it. Tracks with a
            // negative id are left out.
            if (state.clip)
                for (int id : rt_->binding->TracksOf(*state.clip))
                    if (id >= 0 && std::find(rt_->animated.begin(), rt_->animated.end(), id) == rt_->animated.end())
                        rt_->animated.push_back(id);
            for (auto& cls : state.behaviours) {
                const TypeInfo* type = TypeInfo::Find(cls);
                // A class that is missing, of the wrong kind or abstract is skipped with a
                // warning, and the state works with its remaining behaviours.
                if (!type || !type->IsA(StateBehaviour::StaticType()) || type->isAbstract()) {
                    Log::Warning("Animator on '" + node().name() + "': unknown state behaviour '" + cls + "'");
                    continue;
                }
                rt_->behaviours[l][s].push_back(type->Create());
            }
        }
    }
    return *rt_;
}

// Lists the instances by layer, then by state, building the runtime if needed. The runtime owns
// them, so the pointers must not be kept past a change of controller.
std::vector<StateBehaviour*> Animator::behaviours() const {
    std::vector<StateBehaviour*> out;
    if (!rt_) const_cast<Animator*>(this)->EnsureRuntime();
    for (auto& layer : rt_->behaviours)
        for (auto& state : layer)
            for (auto& b : state) out.push_back(static_cast<StateBehaviour*>(b.get()));
    return out;
}

// ---- parameters ----

int Animator::ParameterIndex(int hash, int kind, const char* what) const {
    if (!controller_) return -1;
    if (!rt_) const_cast<Animator*>(this)->EnsureRuntime();
    for (size_t i = 0; i < rt_->hashes.size(); ++i) {
        // The first parameter with this hash decides. If its type is not the one asked for, the
        // search ends and the caller gets the same warning and -1 as for an unknown hash.
        if (rt_->hashes[i] != hash) continue;
        if (kind != kAnyParam && static_cast<int>(controller_->parameters[i].type) != kind) break;
        return static_cast<int>(i);
    }
    Log::Warning(std::string("Animator on '") + node().name() + "' has no " + what + " parameter of hash " +
                 std::to_string(hash));
    return -1;
}

// Asks the controller directly, so unlike the getters it logs no warning and builds no runtime.
bool Animator::HasParameter(int hash) const {
    if (!controller_) return false;
    return controller_->FindParameter(hash) >= 0;
}

// Like the other setters, marks the animator as poked even if the value stays the same, so that
// the next step tries the transitions again instead of resting.
void Animator::SetBool(int hash, bool value) {
    poked_ = true;
    int i = ParameterIndex(hash, static_cast<int>(AnimatorParameterType::Bool), "bool");
    if (i >= 0) rt_->flags[static_cast<size_t>(i)] = value;
}
bool Animator::GetBool(int hash) const {
    int i = ParameterIndex(hash, static_cast<int>(AnimatorParameterType::Bool), "bool");
    return i >= 0 && rt_->flags[static_cast<size_t>(i)];
}
void Animator::SetInteger(int hash, int value) {
    poked_ = true;
    int i = ParameterIndex(hash, static_cast<int>(AnimatorParameterType::Int), "int");
    if (i >= 0) rt_->ints[static_cast<size_t>(i)] = value;
}
int Animator::GetInteger(int hash) const {
    int i = ParameterIndex(hash, static_cast<int>(AnimatorParameterType::Int), "int");
    return i >= 0 ? rt_->ints[static_cast<size_t>(i)] : 0;
}
void Animator::SetFloat(int hash, float value) {
    poked_ = true;
    int i = ParameterIndex(hash, static_cast<int>(AnimatorParameterType::Float), "float");
    if (i >= 0) rt_->floats[static_cast<size_t>(i)] = value;
}
float Animator::GetFloat(int hash) const {
    int i = ParameterIndex(hash, static_cast<int>(AnimatorParameterType::Float), "float");
    return i >= 0 ? rt_->floats[static_cast<size_t>(i)] : 0.0f;
}
// The flag stays set over any number of steps until a transition that has it as a condition is
// taken, or until ResetTrigger or ResetState clears it.
void Animator::SetTrigger(int hash) {
    poked_ = true;
    int i = ParameterIndex(hash, static_cast<int>(AnimatorParameterType::Trigger), "trigger");
    if (i >= 0) rt_->flags[static_cast<size_t>(i)] = true;
}
void Animator::ResetTrigger(int hash) {
    poked_ = true;
    int i = ParameterIndex(hash, static_cast<int>(AnimatorParameterType::Trigger), "trigger");
    if (i >= 0) rt_->flags[static_cast<size_t>(i)] = false;
}

// All conditions must hold, so an empty list answers true. Callers therefore check first that a
// transition without conditions has an exit time. A condition on an unknown parameter fails.
bool Animator::ConditionsHold(const std::vector<AnimatorCondition>& conditions) const {
    for (auto& c : conditions) {
        int i = controller_->FindParameter(c.parameter);
        if (i < 0) return false;
        auto type = controller_->parameters[static_cast<size_t>(i)].type;
        float v = 0;
        switch (type) {
            case AnimatorParameterType::Float:
                v = rt_->floats[static_cast<size_t>(i)];
                break;
            case AnimatorParameterType::Int:
                v = static_cast<float>(rt_->ints[static_cast<size_t>(i)]);
                break;
            default:
                // Bools and triggers become 1 or 0, so the numeric modes work on them too: a set
                // flag is Greater than a threshold of 0.5.
                v = rt_->flags[static_cast<size_t>(i)] ? 1.0f : 0.0f;
                break;
        }
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Resets just the triggers named by the transition being taken; others that are set wait for a
// transition of their own.
void Animator::ConsumeTriggers(const std::vector<AnimatorCondition>& conditions) {
    for (auto& c : conditions) {
        int i = controller_->FindParameter(c.parameter);
        if (i >= 0 && controller_->parameters[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger)
            rt_->flags[static_cast<size_t>(i)] = false;
    }
}

// ---- states ----

float Animator::StateLength(int layer, int state) const {
    const AnimatorState& s = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    float len = s.clip ? s.clip->length() : 1.0f;
    // The result is always above zero, since callers divide by it. A state without a clip counts
    // as one second long, so an exit time of 0.5 comes after half a second.
    return len > 0 ? len : 1.0f;
}

float Animator::StateSpeed(int layer, int state) const {
    const AnimatorState& s = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    // The parameter multiplies the state's own speed: speed 2 with a parameter at 0.5 plays at 1.
    // A name the controller does not know leaves the speed as it is.
    float v = s.speed;
    if (!s.speedParameter.empty()) {
        int i = controller_->FindParameter(s.speedParameter);
        if (i >= 0) v *= rt_->floats[static_cast<size_t>(i)];
    }
    return v;
}

bool Animator::StateLoops(int layer, int state) const {
    const AnimatorState& s = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    return s.clip && s.clip->isLooping();
}

// A negative state gives a default info. normalizedTime is not wrapped: 3 seconds into a clip of 2
// seconds reads 1.5, which tells a looping state's second pass from its first.
AnimatorStateInfo Animator::InfoOf(int layer, int state, float time) const {
    AnimatorStateInfo info;
    if (state < 0) return info;
    const AnimatorState& s = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    info.shortNameHash = StringToHash(s.name);
    info.layer = layer;
    info.length = StateLength(layer, state);
    info.normalizedTime = time / info.length;
    info.speed = StateSpeed(layer, state);
    info.loop = StateLoops(layer, state);
    return info;
}

void Animator::Notify(int layer, int state, int kind) {
    if (!rt_ || state < 0) return;
    auto& list = rt_->behaviours[static_cast<size_t>(layer)][static_cast<size_t>(state)];
    if (list.empty()) return;
    LayerRuntime& lr = rt_->layers[static_cast<size_t>(layer)];
    // An incoming state runs on its own clock until the fade ends.
    float time = state == lr.next ? lr.nextTime : lr.time;
    AnimatorStateInfo info = InfoOf(layer, state, time);
    // The targets are copied into references first, because a callback may destroy a behaviour or
    // replace the whole list. A reference that has become null is skipped, and the loop ends once
    // the animator or its runtime is gone.
    Ref<Animator> self(this);
    std::vector<Ref<Object>> targets;
    for (auto& b : list) targets.emplace_back(b.get());
    for (auto& t : targets) {
        if (!self || !rt_) return;
        auto* b = static_cast<StateBehaviour*>(t.get());
        if (!b) continue;
        Guarded("StateBehaviour", [&] {
            if (kind == kEnter)
                b->OnStateEnter(*this, info, layer);
            else if (kind == kUpdate)
                b->OnStateUpdate(*this, info, layer);
            else
                b->OnStateExit(*this, info, layer);
        });
    }
}

// Makes `state` the layer's only state and drops any fade. Exit callbacks are the caller's job and
// come before this. The layer is complete before the enter callback runs, so that callback can
// itself play another state; callers must not rely on the runtime afterwards without checking it.
void Animator::Enter(int layer, int state, float normalizedTime) {
    LayerRuntime& lr = rt_->layers[static_cast<size_t>(layer)];
    lr.current = state;
    // A start of 0.5 in a state 2 seconds long sets the clock to 1 second.
    lr.time = normalizedTime * StateLength(layer, state);
    lr.next = -1;
    lr.elapsed = lr.duration = 0;
    lr.entered = true;
    lr.fresh = true;
    ++lr.plays;
    Notify(layer, state, kEnter);
}

// Only tells the behaviours; the layer's fields are changed by the callers. They pass -1 when no
// state had been entered.
void Animator::Exit(int layer, int state) {
    if (state >= 0) Notify(layer, state, kExit);
}

void Animator::EnterDefaultStates() {
    for (size_t l = 0; l < rt_->layers.size(); ++l) {
        if (!rt_) return;
        LayerRuntime& lr = rt_->layers[l];
        // This runs at every full step but acts only on layers that are new or were reset.
        if (lr.entered) continue;
        int s = controller_->layers[l].defaultStateIndex();
        // A layer without a default state keeps current at -1, and StepLayer and WritePose pass
        // over it.
        if (s >= 0) Enter(static_cast<int>(l), s, 0);
    }
}

// A negative layer means the first one that has the state. A given layer is answered only if it
// exists and has the state, otherwise -1.
int Animator::FindLayerOf(int stateHash, int layer) const {
    if (!controller_) return -1;
    if (layer >= 0) {
        if (static_cast<size_t>(layer) >= controller_->layers.size()) return -1;
        return controller_->layers[static_cast<size_t>(layer)].FindState(stateHash) >= 0 ? layer : -1;
    }
    for (size_t l = 0; l < controller_->layers.size(); ++l)
        if (controller_->layers[l].FindState(stateHash) >= 0) return static_cast<int>(l);
    return -1;
}

bool Animator::HasState(int layer, int stateHash) const { return FindLayerOf(stateHash, layer) >= 0; }

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    poked_ = true;
    if (!controller_) return;
    EnsureRuntime();
    int l = FindLayerOf(stateHash, layer);
    if (l < 0) {
        Log::Warning("Animator on '" + node().name() + "' has no state of hash " + std::to_string(stateHash));
        return;
    }
    int s = controller_->layers[static_cast<size_t>(l)].FindState(stateHash);
    LayerRuntime& lr = rt_->layers[static_cast<size_t>(l)];
    // Already playing alone in this layer: the clock is moved and no exit or enter callbacks run.
    // Setting `fresh` lets events at the new time fire.
    if (lr.entered && lr.current == s && lr.next < 0) {
        lr.time = normalizedTime * StateLength(l, s);
        lr.fresh = true;
        ++lr.plays;
        return;
    }
    Ref<Animator> self(this);
    int old = lr.entered ? lr.current : -1;
    int fading = lr.next;
    // Remembered to notice a state played from the exit callbacks. If this makes it 5, a nested
    // Play raises it to 6 and its Enter to 7; the comparison below then fails and the nested state
    // stays.
    const unsigned plays = ++lr.plays;
    lr.next = -1;
    // Left before the exit callbacks run: a state they play does not leave it a second time.
    lr.entered = false;
    // Both states of a fade had their enter callback, so both are left, the incoming one first.
    if (fading >= 0) Exit(l, fading);
    if (!self || !rt_) return;
    if (old >= 0) Exit(l, old);
    if (!self || !rt_ || rt_->layers[static_cast<size_t>(l)].plays != plays) return;
    Enter(l, s, normalizedTime);
}

// Changes to `state` at once or begins a fade. Expects that no other fade is running: CrossFade
// finishes one first, and StepLayer tries no transitions during one.
void Animator::StartTransition(int layer, int state, float duration, float normalizedTime) {
    LayerRuntime& lr = rt_->layers[static_cast<size_t>(layer)];
    if (duration <= 0 || !lr.entered) {
        Ref<Animator> self(this);
        // Not raised here: Enter raises it, so a different value after the exit callbacks means
        // that one of them entered a state.
        const unsigned plays = lr.plays;
        const int old = lr.entered ? lr.current : -1;
        lr.entered = false;
        Exit(layer, old);
        if (!self || !rt_) return;
        // A state played from the exit callbacks wins over the transition.
        if (rt_->layers[static_cast<size_t>(layer)].plays != plays) return;
        Enter(layer, state, normalizedTime);
        return;
    }
    // In a real fade the new state's enter callback runs now, and the old state's exit callback
    // only when the fade is over. In the immediate change above, exit comes first.
    lr.next = state;
    lr.nextTime = normalizedTime * StateLength(layer, state);
    lr.elapsed = 0;
    lr.duration = duration;
    lr.nextFresh = true;
    Notify(layer, state, kEnter);
}

// `duration` is in seconds at the animator's speed, not a share of the state's length. A duration
// of 0 or less changes state at once.
void Animator::CrossFade(int stateHash, float duration, int layer, float normalizedTime) {
    poked_ = true;
    if (!controller_) return;
    EnsureRuntime();
    int l = FindLayerOf(stateHash, layer);
    if (l < 0) {
        Log::Warning("Animator on '" + node().name() + "' has no state of hash " + std::to_string(stateHash));
        return;
    }
    int s = controller_->layers[static_cast<size_t>(l)].FindState(stateHash);
    LayerRuntime& lr = rt_->layers[static_cast<size_t>(l)];
    if (lr.next >= 0) {
        // Finish the running fade at once, then fade from there.
        Ref<Animator> self(this);
        // During a fade from A to B, a call for C makes B the current state at its own clock, lets
        // A exit, and then fades from B to C. B's share of the pose goes to full at once.
        int old = lr.current;
        lr.current = lr.next;
        lr.time = lr.nextTime;
        lr.next = -1;
        Exit(l, old);
        if (!self || !rt_) return;
    }
    StartTransition(l, s, duration, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= controller_->layers.size()) return {};
    if (!rt_) const_cast<Animator*>(this)->EnsureRuntime();
    const LayerRuntime& lr = rt_->layers[static_cast<size_t>(layer)];
    // Before the first step the default state is reported at time 0, since that is what the step
    // will enter.
    if (!lr.entered) return InfoOf(layer, controller_->layers[static_cast<size_t>(layer)].defaultStateIndex(), 0);
    return InfoOf(layer, lr.current, lr.time);
}

// Builds no runtime, as there can be no fade without one. Outside a fade it gives a default info.
AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    if (!rt_ || layer < 0 || static_cast<size_t>(layer) >= rt_->layers.size()) return {};
    const LayerRuntime& lr = rt_->layers[static_cast<size_t>(layer)];
    return lr.next >= 0 ? InfoOf(layer, lr.next, lr.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return rt_ && layer >= 0 && static_cast<size_t>(layer) < rt_->layers.size() &&
           rt_->layers[static_cast<size_t>(layer)].next >= 0;
}

int Animator::layerCount() const { return controller_ ? static_cast<int>(controller_->layers.size()) : 0; }

int Animator::GetLayerIndex(std::string_view name) const {
    if (!controller_) return -1;
    for (size_t i = 0; i < controller_->layers.size(); ++i)
        if (controller_->layers[i].name == name) return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return 0;
    if (!rt_) const_cast<Animator*>(this)->EnsureRuntime();
    return rt_->layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    poked_ = true;
    if (!controller_ || layer < 0 || layer >= layerCount()) return;
    EnsureRuntime();
    // Layer 0 stays at 1 whatever is asked; other layers are limited to 0 to 1.
    rt_->layers[static_cast<size_t>(layer)].weight = layer == 0 ? 1.0f : Mathf::Clamp01(weight);
}

// ---- stepping ----

void Animator::StepLayer(int layer, float dt) {
    // Events and state callbacks can destroy the animator or drop its runtime. After each such
    // call that more work follows, `alive` is asked and the layer pointer is fetched again.
    Ref<Animator> self(this);
    auto alive = [&] { return self && rt_ != nullptr; };
    LayerRuntime* lr = &rt_->layers[static_cast<size_t>(layer)];
    if (lr->current < 0) return;
    const AnimatorLayer& def = controller_->layers[static_cast<size_t>(layer)];

    int cur = lr->current;
    float len = StateLength(layer, cur);
    // The time span of this step is kept in locals. Events fire over it, and the exit times
    // further down are tested against the same span, even if a callback moves the clock.
    float before = lr->time;
    lr->time += dt * StateSpeed(layer, cur);
    float after = lr->time;
    const AnimatorState& curState = def.states[static_cast<size_t>(cur)];
    if (curState.clip) {
        // Holds the clip for as long as its events run, whatever they do to the controller.
        Shared<AnimationClip> clip = curState.clip;
        clip->FireEvents(node(), before, after, lr->fresh);
        if (!alive()) return;
        lr = &rt_->layers[static_cast<size_t>(layer)];
    }
    if (lr->next >= 0) {
        int nx = lr->next;
        float nb = lr->nextTime;
        lr->nextTime += dt * StateSpeed(layer, nx);
        // Advances without the states' speeds, so a fade lasts equally long whether the states
        // play fast or slow.
        lr->elapsed += dt;
        const AnimatorState& nextState = def.states[static_cast<size_t>(nx)];
        if (nextState.clip) {
            Shared<AnimationClip> clip = nextState.clip;
            clip->FireEvents(node(), nb, lr->nextTime, lr->nextFresh);
            if (!alive()) return;
            lr = &rt_->layers[static_cast<size_t>(layer)];
        }
    }
    lr->fresh = false;
    if (lr->next >= 0) lr->nextFresh = false;
    // If an event has moved the layer to another state, the one stepped above gets no update
    // callback.
    if (lr->current == cur) Notify(layer, cur, kUpdate);
    if (!alive()) return;
    lr = &rt_->layers[static_cast<size_t>(layer)];
    if (lr->next >= 0) {
        Notify(layer, lr->next, kUpdate);
        if (!alive()) return;
        lr = &rt_->layers[static_cast<size_t>(layer)];
    }

    if (lr->next >= 0) {
        if (lr->elapsed >= lr->duration) {
            // The incoming state becomes current with the clock it already has, so it goes on
            // without a jump. The fields change before the exit callback, which therefore sees the
            // new state as current.
            int old = lr->current;
            lr->current = lr->next;
            lr->time = lr->nextTime;
            lr->next = -1;
            lr->elapsed = lr->duration = 0;
            // A trigger set during the fade is tried at the next step, even if the state rests.
            poked_ = true;
            Exit(layer, old);
        }
        return;  // no new transition while one runs
    }

    // Transitions: any state first, then the state's own, first match wins.
    float n0 = before / len, n1 = after / len;
    bool loops = StateLoops(layer, cur);
    // Tells whether this step's span satisfies the transition's exit time; one without an exit
    // time depends on its conditions alone.
    auto exitReached = [&](const AnimatorTransition& t) {
        if (!t.hasExitTime) return true;
        if (loops && t.exitTime < 1) {
            // Once per loop, when the fraction passes exitTime.
            float k0 = std::floor(n0 - t.exitTime), k1 = std::floor(n1 - t.exitTime);
            // With exitTime 0.75, a step from 1.7 to 1.8 gives floor(0.95) = 0 and floor(1.05) =
            // 1, so it passes; from 1.8 to 1.9 both are 1. The last test is for exitTime 0 at the
            // very start, where both floors are 0.
            return k1 > k0 || (n0 == 0 && t.exitTime == 0);
        }
        // For states that do not loop, and for exit times of 1 or more, this stays true once
        // reached, so conditions may come true later. An exitTime of 2.5 on a loop waits for two
        // and a half passes.
        return n1 >= t.exitTime;
    };
    const AnimatorTransition* taken = nullptr;
    for (auto& t : def.anyStateTransitions) {
        // With neither conditions nor an exit time a transition would fire at once, so it is never
        // taken.
        if (t.conditions.empty() && !t.hasExitTime) continue;
        int to = def.FindState(t.to);
        // Without the self test, an any-state transition whose condition stays true would restart
        // its own target over and over.
        if (to < 0 || (to == cur && !t.canTransitionToSelf)) continue;
        if (exitReached(t) && ConditionsHold(t.conditions)) {
            taken = &t;
            break;
        }
    }
    if (!taken) {
        for (auto& t : curState.transitions) {
            if (t.conditions.empty() && !t.hasExitTime) continue;
            if (def.FindState(t.to) < 0) continue;
            if (exitReached(t) && ConditionsHold(t.conditions)) {
                taken = &t;
                break;
            }
        }
    }
    if (!taken) return;
    // Done before the change starts, so that a trigger set again by the exit or enter callbacks is
    // kept for a later transition.
    ConsumeTriggers(taken->conditions);
    int to = def.FindState(taken->to);
    // A relative duration is a share of the state being left: 0.25 of a state 2 seconds long fades
    // for 0.5 seconds.
    float duration = taken->fixedDuration ? taken->duration : taken->duration * len;
    StartTransition(layer, to, duration, taken->offset);
}

// Builds the pose layer by layer in rt.pose, then writes it in one go. Within a layer, the current
// and incoming clips add up in `sum` and `weight`, and the result is laid over the layers below by
// the layer's weight.
void Animator::WritePose() {
    Runtime& rt = *rt_;
    AnimationBinding& b = *rt.binding;
    size_t n = static_cast<size_t>(b.propertyCount());
    rt.pose.assign(n, 0.0f);
    rt.sum.resize(n);
    rt.weight.resize(n);
    // Every animated property starts from its default, so one that no playing clip touches goes
    // back to it instead of keeping an old value.
    for (int id : rt.animated) rt.pose[static_cast<size_t>(id)] = b.DefaultValue(id);
    for (size_t l = 0; l < rt.layers.size(); ++l) {
        const LayerRuntime& lr = rt.layers[l];
        if (lr.current < 0) continue;
        const AnimatorLayer& def = controller_->layers[l];
        std::fill(rt.sum.begin(), rt.sum.end(), 0.0f);
        std::fill(rt.weight.begin(), rt.weight.end(), 0.0f);
        // The incoming state's share: 0.1 seconds into a fade of 0.4 gives 0.25, leaving 0.75 for
        // the current state.
        float t = lr.next >= 0 && lr.duration > 0 ? Mathf::Clamp01(lr.elapsed / lr.duration) : 0.0f;
        auto add = [&](int state, float time, float w) {
            const AnimatorState& s = def.states[static_cast<size_t>(state)];
            if (!s.clip || w <= 0) return;
            const AnimationClip& clip = *s.clip;
            float ct = AnimationClip::WrapTime(time, clip.length(), clip.wrapMode);
            const auto& ids = b.TracksOf(clip);
            // The ids run parallel to clip.tracks; a negative one marks a track with no property
            // to write.
            for (size_t i = 0; i < ids.size(); ++i) {
                if (ids[i] < 0) continue;
                auto p = static_cast<size_t>(ids[i]);
                if (p >= rt.sum.size()) continue;
                rt.sum[p] += w * clip.tracks[i].curve.Evaluate(ct);
                rt.weight[p] += w;
            }
            // Texts cannot be mixed, so the state with at least half the weight writes them. At
            // exactly 0.5 both do, and the incoming state, added second, has the last word.
            if (w >= 0.5f) {
                const auto& refs = b.ReferenceTracksOf(clip);
                for (size_t i = 0; i < refs.size(); ++i) {
                    if (refs[i] < 0) continue;
                    // Picks the last key at or before the clip time, or the first key if the time
                    // is before all of them. This relies on the keys being in time order.
                    const AnimationReferenceKey* key = nullptr;
                    for (const auto& k : clip.referenceTracks[i].keys)
                        if (k.time <= ct || !key) key = &k;
                    if (key) b.WriteText(refs[i], key->value);
                }
            }
        };
        add(lr.current, lr.time, 1 - t);
        if (lr.next >= 0) add(lr.next, lr.nextTime, t);
        float lw = l == 0 ? 1.0f : lr.weight;
        for (size_t p = 0; p < n; ++p) {
            float w = rt.weight[p];
            if (w <= 0) continue;
            // Fills the share that no clip covers. With default 10 and a fade at 0.25 where just
            // the current clip animates the property, at 2, the sum is 1.5 and the result 1.5 +
            // 0.25 * 10 = 4. Upper layers fill it with the pose so far.
            float base = l == 0 ? b.DefaultValue(static_cast<int>(p)) : rt.pose[p];
            float v = rt.sum[p] + (1 - std::min(w, 1.0f)) * base;
            // An additive layer adds its distance from the default: with default 1, value 1.5 and
            // layer weight 0.5 it adds 0.25. Other layers pull the pose towards their value by
            // their weight.
            if (def.additive && l > 0)
                rt.pose[p] += (v - b.DefaultValue(static_cast<int>(p))) * lw;
            else
                rt.pose[p] = rt.pose[p] + (v - rt.pose[p]) * lw;
        }
    }
    for (int id : rt.animated) b.Write(id, rt.pose[static_cast<size_t>(id)]);
    rt.posed = true;
}

// Tells whether the pose written last stays right while only the clocks move. isAtRest alone is
// not enough, as it says nothing of a pose written or of texts.
bool Animator::PoseCanStand() const {
    const Runtime& rt = *rt_;
    if (!rt.posed || speed < 0) return false;
    for (size_t l = 0; l < rt.layers.size(); ++l) {
        const LayerRuntime& lr = rt.layers[l];
        if (lr.current < 0) continue;
        const AnimatorState& s = controller_->layers[l].states[static_cast<size_t>(lr.current)];
        // Texts are written anew each step, and a state played backwards leaves its end.
        if (s.clip && !s.clip->referenceTracks.empty()) return false;
        if (StateSpeed(static_cast<int>(l), lr.current) < 0) return false;
    }
    return true;
}

bool Animator::Quiet() {
    Runtime& rt = *rt_;
    // The cheap answer for a resting animator: three comparisons in place of a walk over layers,
    // clips and transitions.
    if (rt.quiet && !poked_ && speed == rt.quietSpeed) return true;
    // Cleared first, so that a look that fails leaves no old verdict behind.
    rt.quiet = false;
    if (!isAtRest() || !PoseCanStand()) return false;
    for (size_t l = 0; l < rt.layers.size(); ++l) {
        LayerRuntime& lr = rt.layers[l];
        // Kept here so that resting steps can advance the clocks without looking up speed
        // parameters in the controller.
        lr.restRate = lr.current >= 0 ? StateSpeed(static_cast<int>(l), lr.current) : 0;
    }
    rt.quiet = true;
    rt.quietSpeed = speed;
    return true;
}

void Animator::Step(float deltaSeconds) {
    if (!controller_) return;
    EnsureRuntime();
    // At rest, with every property still at the pose written last, a step would write the same
    // values and fire nothing: only the states' clocks move. Anything else that wrote an animated
    // property since is overwritten by a full step.
    if (deltaSeconds >= 0 && Quiet() && rt_->binding->Holds(rt_->animated, rt_->pose)) {
        // The clocks go on so that the state infos still report the right time, and a later full
        // step starts from there.
        float dt = deltaSeconds * speed;
        for (LayerRuntime& lr : rt_->layers)
            if (lr.current >= 0) lr.time += dt * lr.restRate;
        return;
    }
    rt_->quiet = false;
    Ref<Animator> self(this);
    // Cleared first: whatever this step leaves untried (a parameter set by its callbacks, the
    // transitions of a state a fade has just reached) sets it again.
    poked_ = false;
    EnterDefaultStates();
    float dt = deltaSeconds * speed;
    // The conditions are tested before every layer, since a callback in one layer can end the
    // animator or its runtime. The pose is written after all layers have moved, so it shows one
    // moment for all of them.
    for (size_t l = 0; self && rt_ && l < rt_->layers.size(); ++l) StepLayer(static_cast<int>(l), dt);
    if (self && rt_) WritePose();
}

namespace {
// Samples the same pose at every time and runs nothing.
bool HoldsStill(const AnimationClip& clip) {
    if (!clip.events.empty() || !clip.referenceTracks.empty()) return false;
    for (const auto& t : clip.tracks) {
        const auto& keys = t.curve.keys();
        // Equal values alone are not enough: a tangent other than zero would make the curve swing
        // between two equal keys.
        for (const auto& k : keys)
            if (k.value != keys.front().value || k.inTangent != 0 || k.outTangent != 0) return false;
    }
    return true;
}
}  // namespace

// Answers whether a step would change anything. It errs towards false, which costs just a needless
// step, while a wrong true would leave a change unseen.
bool Animator::isAtRest() const {
    if (!controller_) return true;
    // Without a runtime the default states are still to be entered, and a poke may have made a
    // transition possible.
    if (!rt_ || poked_) return false;
    if (speed == 0 || (rt_->quiet && speed == rt_->quietSpeed)) return true;
    for (size_t l = 0; l < rt_->layers.size(); ++l) {
        const LayerRuntime& lr = rt_->layers[l];
        if (lr.current < 0) continue;
        if (lr.next >= 0 || lr.fresh) return false;
        const int layer = static_cast<int>(l), cur = lr.current;
        // A state's behaviours hear of every step.
        if (!rt_->behaviours[l][static_cast<size_t>(cur)].empty()) return false;
        const AnimatorLayer& def = controller_->layers[l];
        const AnimatorState& state = def.states[static_cast<size_t>(cur)];
        const float rate = StateSpeed(layer, cur);
        // The clock stands still, so no exit time can be reached; a changed parameter would have
        // poked the animator.
        if (rate == 0) continue;
        const float n = lr.time / StateLength(layer, cur);
        // Still playing, unless every moment of it looks the same.
        if ((StateLoops(layer, cur) || n < 1) && state.clip && !HoldsStill(*state.clip)) return false;
        // A transition still to reach its exit time; one whose conditions hold would have been taken.
        auto pending = [&](const AnimatorTransition& t) {
            // The transition's conditions are not looked at. In a loop the exit time keeps coming
            // round, so such a state never rests; otherwise a state at 1.2 with an exit time of
            // 1.5 still waits.
            return t.hasExitTime && (StateLoops(layer, cur) || n < t.exitTime);
        };
        for (const auto& t : def.anyStateTransitions)
            if (pending(t)) return false;
        for (const auto& t : state.transitions)
            if (pending(t)) return false;
    }
    return true;
}

// Puts parameters, layers and weights back to the controller's defaults. No exit callbacks run and
// the behaviour instances are kept; the default states are entered again at the next step.
void Animator::ResetState() {
    poked_ = true;
    if (!rt_ || !controller_) return;
    // The binding stays, so the defaults remain the values from before any animation.
    const AnimatorController& c = *controller_;
    for (size_t i = 0; i < c.parameters.size() && i < rt_->floats.size(); ++i) {
        const AnimatorParameter& p = c.parameters[i];
        rt_->floats[i] = p.defaultFloat;
        rt_->ints[i] = p.defaultInt;
        rt_->flags[i] = p.type == AnimatorParameterType::Bool && p.defaultBool;
    }
    for (size_t l = 0; l < rt_->layers.size(); ++l) {
        // A fresh LayerRuntime has `entered` false, which is what makes EnterDefaultStates pick
        // the layer up.
        rt_->layers[l] = LayerRuntime{};
        rt_->layers[l].weight = l == 0 ? 1.0f : c.layers[l].defaultWeight;
    }
}

void Animator::Rebind() {
    poked_ = true;
    if (!rt_) return;
    // Keep the machine's state; resolve the fields again.
    rt_->binding = std::make_unique<AnimationBinding>(node());
    // Ids belong to the binding that gave them, so the list is built again from the new one. The
    // pose still follows the old ids, but the poke above forces a full step before it is compared.
    rt_->animated.clear();
    for (auto& layer : controller_->layers)
        for (auto& s : layer.states)
            if (s.clip)
                for (int id : rt_->binding->TracksOf(*s.clip))
                    if (id >= 0 && std::find(rt_->animated.begin(), rt_->animated.end(), id) == rt_->animated.end())
                        rt_->animated.push_back(id);
}

// Building the runtime here creates the binding before the first step, and so before this animator
// writes anything through it.
void Animator::OnEnabled() {
    AnimationSystem::Register(this);
    if (controller_) EnsureRuntime();
}

void Animator::OnDisabled() {
    AnimationSystem::Unregister(this);
    // With keepStateOnDisable set, states, clocks and parameters stay, and the animator goes on
    // from there when it is enabled again.
    if (!keepStateOnDisable) ResetState();
}
