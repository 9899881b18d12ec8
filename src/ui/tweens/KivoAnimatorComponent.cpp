/*
 * Plays animator states by name and turns the events of the state scripts into callbacks and a
 * single pending completion. A play normally cancels the one before it, stores its completion and
 * callbacks, and then starts the state. Leaving the state, running out of time and, if configured,
 * being disabled lead to CancelAnimations, which resets parameters, drops callbacks and then runs
 * the completion. Callbacks are looked up by kind and by the hash of the state's short name. The
 * handle class at the end forwards to a component when there is one.
 */
#include "ui/tweens/KivoAnimatorComponent.h"

#include <cmath>

#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoAnimatorBehavior) {}

// The three settings are registered here; the callbacks, timer and pending completion are run-time
// state and stay out.
REFLECT(KivoAnimatorComponent) {
    r.Field("animator", &KivoAnimatorComponent::animator);
    r.Field("timeoutSecondsOnCallbacks", &KivoAnimatorComponent::timeoutSecondsOnCallbacks);
    r.Field("callCompletionOnDisable", &KivoAnimatorComponent::callCompletionOnDisable);
}

void KivoAnimatorBehavior::OnStateEnter(Animator&, const AnimatorStateInfo& state, int) {
    // The factor is fixed at 0 on entry, whatever normalized time the state was started at.
    stateEnter(state.shortNameHash, 0.0f);
}

// For a looping state the whole part of the time counts finished loops, so 2.25 is reported as
// 0.25.
void KivoAnimatorBehavior::OnStateUpdate(Animator&, const AnimatorStateInfo& state, int) {
    // A one-shot state past its end has nothing more to report.
    if (state.loop || state.normalizedTime <= 1)
        stateUpdate(state.shortNameHash, std::fmod(state.normalizedTime, 1.0f));
}

void KivoAnimatorBehavior::OnStateExit(Animator&, const AnimatorStateInfo& state, int) {
    // Reports 1 even when the state was left halfway, so listeners that blend by the factor end on
    // their final value.
    stateExit(state.shortNameHash, 1.0f);
}

void KivoAnimatorComponent::OnCreated() {
    // An animator assigned beforehand wins; the lookup on the same node is the fallback.
    if (!animator) animator = Ref<Animator>(GetComponent<Animator>());
}

// This first try does nothing if the animator is not initialized yet; OnUpdate repeats it until it
// succeeds.
void KivoAnimatorComponent::OnStart() { CheckForInitialization(); }

// A controller without clips counts as no animation, which sends plays down the immediate path in
// InternalPlayAnimation.
bool KivoAnimatorComponent::SupportsAnimation() const {
    if (!animator || !animator->isInitialized()) return false;
    auto controller = animator->controller();
    return controller && !controller->animationClips().empty();
}

// Besides saving repeated hashing, the map keeps the name, since a hash cannot be turned back into
// one. ShortNameHashToAnimName depends on these entries.
int KivoAnimatorComponent::AnimNameToShortNameHash(const std::string& stateName) {
    auto it = shortNameHashes.find(stateName);
    if (it != shortNameHashes.end()) return it->second;
    int hash = Animator::StringToHash(stateName);
    shortNameHashes.emplace(stateName, hash);
    return hash;
}

// A linear search, used for error texts. A state whose name never went through
// AnimNameToShortNameHash gives an empty string.
std::string KivoAnimatorComponent::ShortNameHashToAnimName(int hash) const {
    for (auto& [name, h] : shortNameHashes)
        if (h == hash) return name;
    return {};
}

// The flag keeps the handlers from being added twice; with two sets, one state event would run its
// callback twice.
void KivoAnimatorComponent::CheckForInitialization() {
    if (didInitializeStates || !SupportsAnimation()) return;
    for (auto* behaviour : animator->GetBehaviours<KivoAnimatorBehavior>()) {
        behaviour->stateEnter.Add({this, [this](int h, float v) { ExecuteState(Callback::Enter, h, v); }});
        behaviour->stateUpdate.Add({this, [this](int h, float v) { ExecuteState(Callback::Update, h, v); }});
        behaviour->stateExit.Add({this, [this](int h, float v) { ExecuteState(Callback::Exit, h, v); }});
    }
    didInitializeStates = true;
}

void KivoAnimatorComponent::ExecuteState(Callback type, int hash, float value) {
    auto byType = callbacks.find(type);
    if (byType == callbacks.end()) return;
    auto it = byType->second.find(hash);
    if (it == byType->second.end()) return;
    // The copy is needed because a response often calls CancelAnimations, which clears `callbacks`
    // and would destroy the stored delegate while it runs.
    StateResponse response = it->second;
    DelegateExtensions::InvokeNullCheck(response, value);
}

// Overwrites the slot without calling what was in it, so the play methods cancel first. Resetting
// the timer gives the new completion its full time-out.
void KivoAnimatorComponent::SetAnimationCompletion(Completion completion) {
    _cachedAnimationCompletion = std::move(completion);
    timeSinceCallbackStart = 0;
}

void KivoAnimatorComponent::WriteParameters(const BoolParameters& parameters) {
    if (!SupportsAnimation()) return;
    for (auto& [name, value] : parameters) animator->SetBool(name, value);
}

// The defaults are a blanket reset, and a view may list among them names its controller holds as
// numbers: those are left as they are, while a name the controller lacks still warns.
void KivoAnimatorComponent::ClearParameters() {
    if (!SupportsAnimation()) return;
    Shared<AnimatorController> controller = animator->controller();
    for (auto& [name, value] : defaultParameters) {
        int i = controller->FindParameter(name);
        // A negative index means the name was not found; testing that first also keeps it from
        // being cast to a huge unsigned index. Such a name goes on to SetBool.
        if (i >= 0 && controller->parameters[static_cast<size_t>(i)].type != AnimatorParameterType::Bool) continue;
        animator->SetBool(name, value);
    }
}

// Without a working animator the Exit callback runs inside this very call, with 0 as its value.
// Callbacks and the completion must therefore be in place before it, and a caller's completion may
// have run by the time a play method returns.
void KivoAnimatorComponent::InternalPlayAnimation(const std::string& stateName, int layer, float normalizedTime) {
    int hash = AnimNameToShortNameHash(stateName);
    if (SupportsAnimation()) {
        animator->Play(hash, layer, normalizedTime);
    } else {
        ExecuteState(Callback::Exit, hash, 0.0f);
    }
}

void KivoAnimatorComponent::Play(const std::string& stateName, int layer, float normalizedTime) {
    // Passing false runs the completion of an interrupted play before the new state starts.
    CancelAnimations(false);
    InternalPlayAnimation(stateName, layer, normalizedTime);
}

void KivoAnimatorComponent::PlayWithExit(const std::string& stateName, Completion onCompletion, int layer,
                                         float normalizedTime) {
    CancelAnimations(false);
    SetAnimationCompletion(std::move(onCompletion));
    // Leaving the state cancels, and the cancel is what runs the completion. The same callback
    // serves the path without an animator.
    AddCallback(stateName, Callback::Exit, {this, [this](float) { CancelAnimations(false); }});
    InternalPlayAnimation(stateName, layer, normalizedTime);
}

void KivoAnimatorComponent::PlayWithBoolParameters(const std::string& stateName, const BoolParameters& setParams,
                                                   Completion onCompletion, int layer, float normalizedTime) {
    CancelAnimations(false);
    // Has to follow the cancel, which writes the defaults. With a default of false and a requested
    // true, the reverse order would leave false. The values hold until the next cancel restores
    // the defaults.
    WriteParameters(setParams);
    SetAnimationCompletion(std::move(onCompletion));
    AddCallback(stateName, Callback::Exit, {this, [this](float) { CancelAnimations(false); }});
    InternalPlayAnimation(stateName, layer, normalizedTime);
}

// Skips the cancel, so the current play keeps its parameters, callbacks and pending completion.
void KivoAnimatorComponent::PlayAsAdditiveAnimation(const std::string& stateName, int layer, float normalizedTime) {
    InternalPlayAnimation(stateName, layer, normalizedTime);
}

void KivoAnimatorComponent::PlayAsAdditiveAnimationWithParameters(const std::string& stateName,
                                                                  const BoolParameters& setParams, int layer,
                                                                  float normalizedTime) {
    WriteParameters(setParams);
    // The parameters are needed just long enough to reach the state: once it is entered, the
    // cancel restores the defaults. That cancel also drops the other callbacks and runs any
    // completion still pending from an earlier play.
    AddCallback(stateName, Callback::Enter, {this, [this](float) { CancelAnimations(false); }});
    InternalPlayAnimation(stateName, layer, normalizedTime);
}

void KivoAnimatorComponent::PlayWithCustomCallbacks(const std::string& stateName,
                                                    const std::function<void()>& configureCallbacks,
                                                    const BoolParameters& setParams, Completion onCompletion, int layer,
                                                    float normalizedTime) {
    CancelAnimations(false);
    SetAnimationCompletion(std::move(onCompletion));
    WriteParameters(setParams);
    // Runs after the cancel, which would otherwise wipe the callbacks it registers. No Exit
    // callback is added here, so to complete when the state ends, the configured callbacks must
    // call CancelAnimations; failing that, the completion waits for the next cancel or the
    // time-out.
    if (configureCallbacks) configureCallbacks();
    InternalPlayAnimation(stateName, layer, normalizedTime);
}

// Parameters and callbacks are reset in either case; `ignoreCallbacks` decides only whether the
// pending completion is run or discarded.
void KivoAnimatorComponent::CancelAnimations(bool ignoreCallbacks) {
    ClearParameters();
    ClearStateCallbacks();
    if (!_cachedAnimationCompletion.isSet()) return;
    // The slot is emptied before the call, so a completion may start another play and store its
    // own completion without having it erased here. It also prevents a second run if the
    // completion cancels again.
    Completion completion = std::move(_cachedAnimationCompletion);
    _cachedAnimationCompletion = nullptr;
    timeSinceCallbackStart = 0;
    if (!ignoreCallbacks) completion();
}

void KivoAnimatorComponent::AddCallback(const std::string& stateName, Callback callbackType, StateResponse response) {
    // One response is kept per kind and state, and a later one replaces it. Adding an Exit
    // callback for a state started by PlayWithExit thus displaces the one that runs its
    // completion.
    callbacks[callbackType][AnimNameToShortNameHash(stateName)] = std::move(response);
}

void KivoAnimatorComponent::SetBoolParameter(const std::string& name, bool value) {
    // A value set here is undone by the next cancel if its name is among the default parameters;
    // otherwise it stays.
    if (animator) animator->SetBool(name, value);
}

float KivoAnimatorComponent::GetFloatParameter(const std::string& name) const {
    return animator ? animator->GetFloat(name) : 0.0f;
}

void KivoAnimatorComponent::SetAnimatorEnabled(bool enabled) {
    if (animator) animator->setEnabled(enabled);
}

// Names the current state of layer 0, even if the pending play was on another layer. The brackets
// are empty when that state was never named to this component.
void KivoAnimatorComponent::ReportPending(bool timeout) {
    std::string text = std::string(timeout ? "Animator Error: caught timeout on object "
                                           : "Animator Error: caught disable on object ") +
                       node().name();
    if (animator) text += " (" + ShortNameHashToAnimName(animator->GetCurrentStateInfo(0).shortNameHash) + ")";
    // The text is passed as an argument, so braces in a node's name are not read as placeholders.
    KivoLogger::LogErrorFormatAsException("{0}", text);
}

void KivoAnimatorComponent::OnUpdate() {
    CheckForInitialization();
    if (!_cachedAnimationCompletion.isSet()) return;
    auto game = KivoGameManagerBase::instance();
    // Time comes from the game's own update when a game manager exists, and from the engine
    // otherwise.
    timeSinceCallbackStart += game ? game->lastDoUpdateTimeVals.deltaGameTime() : Time::deltaTime();
    // With the default of 10, a state lasting 12 seconds is reported and its completion runs
    // early, so long states need a higher limit. The animator itself is not stopped.
    if (timeSinceCallbackStart > timeoutSecondsOnCallbacks) {
        ReportPending(true);
        CancelAnimations(false);
    }
}

void KivoAnimatorComponent::OnDisabled() {
    // With the flag off, disabling leaves the completion, callbacks and parameters as they are.
    if (!callCompletionOnDisable) return;
    if (_cachedAnimationCompletion.isSet()) ReportPending(false);
    // Runs even with no completion pending, to restore the defaults and drop the callbacks.
    CancelAnimations(false);
}

void KivoAnimatorAnimation::InitializeParameters() {
    // Hands the defaults to the component without touching the animator; they are first written at
    // the next cancel.
    if (animator) animator->SetDefaultBoolParameters(defaultBoolParameters());
}

void KivoAnimatorAnimation::Play(const std::string& s, int layer, float t) {
    if (animator) animator->Play(s, layer, t);
}

// Completing at once without a component lets a sequence that waits for this animation go on.
void KivoAnimatorAnimation::PlayWithExit(const std::string& s, Completion onCompletion, int layer, float t) {
    if (animator)
        animator->PlayWithExit(s, std::move(onCompletion), layer, t);
    else
        onCompletion();
}

void KivoAnimatorAnimation::PlayWithBoolParameters(const std::string& s, const BoolParameters& p,
                                                   Completion onCompletion, int layer, float t) {
    if (animator)
        animator->PlayWithBoolParameters(s, p, std::move(onCompletion), layer, t);
    else
        onCompletion();
}

void KivoAnimatorAnimation::PlayAsAdditiveAnimation(const std::string& s, int layer, float t) {
    if (animator) animator->PlayAsAdditiveAnimation(s, layer, t);
}

void KivoAnimatorAnimation::PlayAsAdditiveAnimationWithParameters(const std::string& s, const BoolParameters& p,
                                                                  int layer, float t) {
    if (animator) animator->PlayAsAdditiveAnimationWithParameters(s, p, layer, t);
}

void KivoAnimatorAnimation::PlayWithCustomCallbacks(const std::string& s, const std::function<void()>& configure,
                                                    const BoolParameters& p, Completion onCompletion, int layer,
                                                    float t) {
    if (animator) animator->PlayWithCustomCallbacks(s, configure, p, std::move(onCompletion), layer, t);
}

void KivoAnimatorAnimation::CancelAnimations(bool ignoreCallbacks) {
    if (animator) animator->CancelAnimations(ignoreCallbacks);
}

void KivoAnimatorAnimation::AddCallback(const std::string& s, KivoAnimatorComponent::Callback type,
                                        KivoAnimatorComponent::StateResponse response) {
    // Without a component the response is dropped, not kept for later.
    if (animator) animator->AddCallback(s, type, std::move(response));
}

void KivoAnimatorAnimation::SetBoolParameter(const std::string& name, bool value) {
    if (animator) animator->SetBoolParameter(name, value);
}

float KivoAnimatorAnimation::GetFloatParameter(const std::string& name) const {
    return animator ? animator->GetFloatParameter(name) : 0.0f;
}

void KivoAnimatorAnimation::SetAnimatorEnabled(bool enabled) {
    if (animator) animator->SetAnimatorEnabled(enabled);
}
