/*
 * Turns the raw callbacks of a skeleton track entry into one start call, one completion call and
 * events looked up by name. The wrapper subscribes in its constructor and lets go in CleanUp,
 * which runs on completion, on disposal of the entry or on destruction, whichever comes first. The
 * alpha tweener drives a controller through its interface, and the canvas skeleton is set up again
 * whenever data is assigned.
 */
#include "ui/widgets/skeleton/TavoSkeletonControllers.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(TavoSkeletonGraphicController) {
    r.OwnNode(false);
    r.Field("skeletonComponent", &TavoSkeletonGraphicController::skeletonComponent);
}
REFLECT(TavoSkeletonAnimationController) {
    r.OwnNode(false);
    r.Field("skeletonComponent", &TavoSkeletonAnimationController::skeletonComponent);
}
REFLECT(TavoSkeletonDataAsset) {}
REFLECT(TavoSkeletonGraphic) {}

// A null entry is allowed: nothing is subscribed, and the queries answer false, empty or zero.
TavoSkeletonTrackEntry::TavoSkeletonTrackEntry(Shared<TrackEntry> entry) : trackEntry(std::move(entry)) {
    if (!trackEntry) return;
    trackEntry->onStart.Add({this, &TavoSkeletonTrackEntry::HandleStart});
    trackEntry->onInterrupt.Add({this, &TavoSkeletonTrackEntry::HandleInterrupt});
    trackEntry->onComplete.Add({this, &TavoSkeletonTrackEntry::HandleComplete});
    trackEntry->onEvent.Add({this, &TavoSkeletonTrackEntry::HandleEvent});
    trackEntry->onDispose.Add({this, &TavoSkeletonTrackEntry::HandleDispose});
    subscribed_ = true;
}

TavoSkeletonTrackEntry::~TavoSkeletonTrackEntry() { CleanUp(); }

std::string TavoSkeletonTrackEntry::AnimationName() const {
    return trackEntry && trackEntry->animation ? trackEntry->animation->name : std::string();
}

float TavoSkeletonTrackEntry::AnimationDuration() const {
    return trackEntry && trackEntry->animation ? trackEntry->animation->duration : 0.0f;
}

// Creates the event on first request, so listeners can be added before it fires. The returned
// reference holds until CleanUp empties the map.
KivoEvent<>& TavoSkeletonTrackEntry::GetEventForTrigger(const std::string& name) {
    auto& slot = events[name];
    if (!slot) slot = std::make_unique<KivoEvent<>>();
    return *slot;
}

void TavoSkeletonTrackEntry::HandleStart(TrackEntry&) { DelegateExtensions::InvokeNullCheck(onStarted); }

// An entry that has already reported its end isn't reported again as interrupted.
void TavoSkeletonTrackEntry::HandleInterrupt(TrackEntry&) {
    if (!hasTriggeredCompletion) TriggerCompletion(true);
}

// A looping entry completes only by being interrupted.
void TavoSkeletonTrackEntry::HandleComplete(TrackEntry& e) {
    if (!e.loop && !hasTriggeredCompletion) TriggerCompletion(false);
}

void TavoSkeletonTrackEntry::HandleEvent(TrackEntry&, const SkeletonEvent& e) {
    if (!e.data) return;
    // Uses find rather than the index operator, so events nobody asked for don't add empty slots.
    auto it = events.find(e.data->name);
    if (it != events.end() && it->second) it->second->Trigger();
}

void TavoSkeletonTrackEntry::HandleDispose(TrackEntry&) { CleanUp(); }

void TavoSkeletonTrackEntry::TriggerCompletion(bool wasInterrupted) {
    // Set first: a callback that plays on the same track interrupts this entry again.
    hasTriggeredCompletion = true;
    // Runs from a copy, so the callback may replace onCompleted while it is being called. CleanUp
    // comes after it, which leaves the named events in place during the call.
    OnTrackEntryCompleted callback = onCompleted;
    DelegateExtensions::InvokeNullCheck(callback, wasInterrupted);
    CleanUp();
}

// May run more than once: the flag and the emptied map leave a second call nothing to do.
void TavoSkeletonTrackEntry::CleanUp() {
    if (subscribed_ && trackEntry) {
        trackEntry->onStart.RemoveOwner(this);
        trackEntry->onInterrupt.RemoveOwner(this);
        trackEntry->onComplete.RemoveOwner(this);
        trackEntry->onEvent.RemoveOwner(this);
        trackEntry->onDispose.RemoveOwner(this);
    }
    subscribed_ = false;
    for (auto& [name, ev] : events)
        if (ev) ev->ClearAll();
    events.clear();
}

TavoSkeletonAlphaTweener::TavoSkeletonAlphaTweener(TavoISkeletonController* t, float from, float to, float duration,
                                                   float delay, TweenEasing easing, OnTweenCompletedCallback onComplete,
                                                   PlayStyle style, Shared<AnimationCurve> curve, float runtime)
    : target(t), from_(from), to_(to) {
    Init(duration, delay, easing, std::move(onComplete), style, std::move(curve), runtime);
}

void TavoSkeletonAlphaTweener::PerformTween(float factor, bool) {
    // Clamping holds the alpha between the two ends even if the factor overshoots: from 0.2 to
    // 0.8, a factor of 0.5 gives 0.5 and a factor of 1.2 gives 0.8.
    if (target) target->SetAlpha(from_ + (to_ - from_) * std::clamp(factor, 0.0f, 1.0f));
}

void TavoSkeletonGraphic::AssignSkeleton(Shared<SkeletonDataAsset> asset, std::string_view startingAnimationName) {
    skeletonDataAsset = std::move(asset);
    initialSkinName = "default";
    startingAnimation = std::string(startingAnimationName);
    // Comes last, once data, skin and starting animation are all in place.
    Initialize(true);
}

void TavoSkeletonGraphic::PlayAnimation(std::string_view name) {
    // Plays once on track 0; without an animation state the call is dropped.
    if (AnimationState* s = animationState()) s->SetAnimation(0, name, false);
}
