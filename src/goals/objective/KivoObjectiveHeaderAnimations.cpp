/*
 * Builds the two tween sequences of an objective header, the intro and the completion, and puts
 * the layout back to rest when either ends. SetElements comes first: it binds the scene objects
 * and records the rest positions on which the later moves are based. A sequence is then assembled
 * from small tweener builders, with delays that count from the start of the sequence, so one
 * step's end time is passed on as the next step's offset. Began handlers reveal hidden pieces, dim
 * the background and play sounds at their moment. Both sequences share one clean-up, which clears
 * the dimmer and resets the container, bars, gleam and banner.
 */
#include "goals/objective/KivoObjectiveHeaderAnimations.h"

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/model/KivoIEventManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/core/KivoUtil.h"

namespace {
using Easing = KivoTweenerBase::TweenEasing;
using HeaderType = KivoObjectiveHeaderElements::ObjectiveHeaderType;
// Differs from TRANSPARENT in alpha alone, so a fade between the two never shifts the label's hue.
constexpr Color OPAQUE_WHITE{1, 1, 1, 1};

Vector3 WithZ(Vector2 v, float z) { return {v.x, v.y, z}; }
}  // namespace

// Registers the tunable timings, curves and scale settings. The object references and the two
// starting positions are left out because SetElements fills them at run time.
REFLECT(KivoObjectiveHeaderAnimations) {
    using A = KivoObjectiveHeaderAnimations;
    r.Field("objectiveTransitionInDuration", &A::objectiveTransitionInDuration);
    r.Field("objectiveTransitionInDelay", &A::objectiveTransitionInDelay);
    r.Field("objectiveTransitionInCurve", &A::objectiveTransitionInCurve);
    r.Field("objectiveRiseAnimDuration", &A::objectiveRiseAnimDuration);
    r.Field("objectiveRiseAnimDelay", &A::objectiveRiseAnimDelay);
    r.Field("objectiveRiseAnimCurve", &A::objectiveRiseAnimCurve);
    r.Field("objectiveCompleteAnimDuration", &A::objectiveCompleteAnimDuration);
    r.Field("objectiveCompleteAnimDelay", &A::objectiveCompleteAnimDelay);
    r.Field("objectiveCompleteAnimCurve", &A::objectiveCompleteAnimCurve);
    r.Field("completedMessageDuration", &A::completedMessageDuration);
    r.Field("completedMessageDelay", &A::completedMessageDelay);
    r.Field("completedMessageCurve", &A::completedMessageCurve);
    r.Field("gleamAnimationDuration", &A::gleamAnimationDuration);
    r.Field("gleamAnimationDelay", &A::gleamAnimationDelay);
    r.Field("gleamAnimationCurve", &A::gleamAnimationCurve);
    r.Field("objectiveContainerScaleUpDuration", &A::objectiveContainerScaleUpDuration);
    r.Field("objectiveContainerScaleUpDelay", &A::objectiveContainerScaleUpDelay);
    r.Field("objectiveContainerScaleUpCurve", &A::objectiveContainerScaleUpCurve);
    r.Field("objectiveChallengeTextInDuration", &A::objectiveChallengeTextInDuration);
    r.Field("objectiveChallengeTextInDelay", &A::objectiveChallengeTextInDelay);
    r.Field("objectiveChallengeTextInCurve", &A::objectiveChallengeTextInCurve);
    r.Field("objectiveChallengeTextOutDuration", &A::objectiveChallengeTextOutDuration);
    r.Field("objectiveChallengeTextOutDelay", &A::objectiveChallengeTextOutDelay);
    r.Field("objectiveChallengeTextOutCurve", &A::objectiveChallengeTextOutCurve);
    r.Field("objectiveContainerScaleUp", &A::objectiveContainerScaleUp);
    r.Field("scaleUpPlayStyle", &A::scaleUpPlayStyle);
    r.Field("extraDelayAtEnd", &A::extraDelayAtEnd);
    r.Field("fastForwardTimeScale", &A::fastForwardTimeScale);
}

// ---- binding and states

void KivoObjectiveHeaderAnimations::SetElements(RectTransform* container, RectTransform* headerBar,
                                                RectTransform* challengeHeaderBar, RectTransform* gleamContainer,
                                                RectTransform* completedContainer, ParticleSystem* completeParticles,
                                                ParticleSystem* challengeCompleteParticles, Label* challengeTitleText) {
    // Call this while the layout is at rest: the positions read below become the home that the
    // reset restores and the tweens start from or return to.
    objectiveContainer = Ref<RectTransform>(container);
    // A null container also leaves the parent null; the geometry helpers then use a z of 0 and
    // skip the conversion to local space.
    objectiveContainerParent = Ref<Transform>(container ? container->parent() : nullptr);
    objectiveHeaderBar = Ref<RectTransform>(headerBar);
    objectiveChallengeHeaderBar = Ref<RectTransform>(challengeHeaderBar);
    objectiveGleamContainer = Ref<RectTransform>(gleamContainer);
    objectiveCompletedContainer = Ref<RectTransform>(completedContainer);
    objectiveCompleteParticles = Ref<ParticleSystem>(completeParticles);
    objectiveChallengeCompleteParticles = Ref<ParticleSystem>(challengeCompleteParticles);
    objectiveChallengeTitleTextContainer = Ref<Label>(challengeTitleText);
    // Depth is flattened both on the object and in the stored value, so a later reset cannot bring
    // an old z back.
    if (container) {
        const Vector2 p = container->anchoredPosition();
        container->setAnchoredPosition3D({p.x, p.y, 0});
        objectiveContainerStartingAnchoredPosition = {p.x, p.y, 0};
    }
    if (completedContainer) {
        // This is where the banner's slide ends. It is read before anything moves the banner off
        // to the side.
        startingPositionObjectiveCompleteContainer = completedContainer->anchoredPosition();
        completedContainer->node().SetActive(false);
    }
}

// Undoes what either sequence may have moved, scaled or shown, wherever it stopped. It relies on
// positions stored by SetElements rather than on current ones, so running it twice gives the same
// result.
void KivoObjectiveHeaderAnimations::ResetObjectiveContainerState() {
    if (objectiveContainer) {
        objectiveContainer->setAnchoredPosition3D(objectiveContainerStartingAnchoredPosition);
        objectiveContainer->setLocalScale({1, 1, 1});
    }
    if (objectiveHeaderBar) objectiveHeaderBar->setLocalScale({1, 1, 1});
    if (objectiveChallengeHeaderBar) objectiveChallengeHeaderBar->setLocalScale({1, 1, 1});
    if (objectiveCompletedContainer) {
        objectiveCompletedContainer->setAnchoredPosition(startingPositionObjectiveCompleteContainer);
        objectiveCompletedContainer->node().SetActive(false);
    }
    if (objectiveGleamContainer) {
        objectiveGleamContainer->setAnchoredPosition({0, 0});
        objectiveGleamContainer->node().SetActive(false);
    }
    if (objectiveContainer) {
        const Vector2 p = objectiveContainer->anchoredPosition();
        objectiveContainer->setAnchoredPosition3D({p.x, p.y, 0});
    }
}

// Run this before building the intro sequence, which reads the container's position as the start
// of its fly-in. Unlike the completion builder, the intro builder does not call its own
// preparation.
void KivoObjectiveHeaderAnimations::PrepareForObjectiveIntroAnimation() {
    if (objectiveContainer) {
        const Vector3 centre = GetScreenToWorldCenterPosition();
        // The offset is in the container's local space, so its world length follows the
        // container's scale; a canvas 2048 wide gives the local point (-2048, 0, 0). Only y is
        // then replaced with the centre's, which makes the fly-in horizontal on screen.
        Vector3 p = objectiveContainer->TransformPoint({-GetOffscreenPositionX(), 0, 0});
        p.y = centre.y;
        objectiveContainer->setPosition(p);
        objectiveContainer->setLocalScale({1, 1, 1});
    }
    if (objectiveCompletedContainer) {
        objectiveCompletedContainer->setAnchoredPosition(startingPositionObjectiveCompleteContainer);
        objectiveCompletedContainer->node().SetActive(false);
    }
}

// Parks the hidden banner one canvas width to the left at its own rest height. The slide built by
// ShowCompletedMessage starts from the same point and reveals it when it begins.
void KivoObjectiveHeaderAnimations::PrepareForObjectiveCompleteAnimation() {
    if (!objectiveCompletedContainer) return;
    objectiveCompletedContainer->setAnchoredPosition(
        {-GetOffscreenPositionX(), startingPositionObjectiveCompleteContainer.y});
    objectiveCompletedContainer->node().SetActive(false);
}

// ---- geometry

Vector3 KivoObjectiveHeaderAnimations::GetScreenToWorldCenterPosition() const {
    // Centres on the safe area rather than the full screen. A safe area at x 100, y 0, 1800 wide
    // and 1000 high gives (1000, 500).
    const Rect safe = KivoUtil::GetSafeAreaRect();
    const Vector2 centre{safe.x + safe.width * 0.5f, safe.y + safe.height * 0.5f};
    // The target takes the parent's depth on each return path, so the container is not pulled out
    // of its parent's plane.
    const float z = objectiveContainerParent ? objectiveContainerParent->position().z : 0;
    // An overlay canvas lays itself out in screen pixels: there a screen point is already a world
    // point, and going through the UI camera would land on the screen's corner.
    Canvas* canvas = objectiveContainer ? objectiveContainer->canvas() : nullptr;
    Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    if (root && root->renderMode() == CanvasRenderMode::ScreenSpaceOverlay) return {centre.x, centre.y, z};
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Camera* camera = ui ? ui->GetUICamera() : nullptr;
    // Without a UI camera no conversion is possible, so the pixel position is returned as it is.
    if (!camera) return {centre.x, centre.y, z};
    Vector3 world = camera->ScreenToWorldPoint({centre.x, centre.y, 0});
    world.z = z;
    return world;
}

// A full canvas width is enough to hide a centred element no wider than the canvas: at width 1000
// it spans -500 to 500, and shifted by -1000 it spans -1500 to -500. The fixed width stands in
// when there is no UI manager.
float KivoObjectiveHeaderAnimations::GetOffscreenPositionX() const {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui ? ui->GetCanvasSize().x : 2048;
}

// The rise and the drop tween anchored positions, so the world-space centre has to be brought into
// the parent's space first. Without a parent the world values are passed through.
Vector2 KivoObjectiveHeaderAnimations::CentreInParentSpace() const {
    const Vector3 centre = GetScreenToWorldCenterPosition();
    if (!objectiveContainerParent) return {centre.x, centre.y};
    const Vector3 local = objectiveContainerParent->InverseTransformPoint(centre);
    return {local.x, local.y};
}

// ---- pieces of the sequences

Shared<KivoTweenerBase> KivoObjectiveHeaderAnimations::Wait(float seconds, float delay, Delegate<void()> onComplete) {
    // The update callback is empty, but duration and delay still count. Builders return this in
    // place of a missing element so that the sequence keeps its length and later steps their
    // timing.
    auto t = MakeShared<KivoGenericTweener>([](float, bool) {}, seconds, delay, Easing::Linear, std::move(onComplete));
    return t;
}

// Sweeps the gleam from one canvas width left to one canvas width right. The offset is added to
// the gleam's own delay: with the default 0.1 delay and 0.5 duration, an offset of 1.55 makes it
// run from 1.65 to 2.15 seconds.
Shared<KivoTweenerBase> KivoObjectiveHeaderAnimations::GetGleamPositionTweener(float delayOffset) {
    if (!objectiveGleamContainer) return Wait(gleamAnimationDuration, gleamAnimationDelay + delayOffset);
    // Hidden and recentred at build time, so the gleam stays out of sight until its began handler
    // shows it.
    objectiveGleamContainer->setAnchoredPosition({0, 0});
    objectiveGleamContainer->node().SetActive(false);
    const float w = GetOffscreenPositionX();
    // The handler keeps its own reference and tests it again when it fires, because the tween
    // begins some time after it is built.
    Ref<RectTransform> gleam = objectiveGleamContainer;
    auto t = KivoAnchoredPositionTweener::GetPooledTween({-w, 0}, {w, 0}, gleam, gleamAnimationDuration,
                                                         gleamAnimationDelay + delayOffset, Easing::Linear, nullptr,
                                                         KivoTweenerBase::PlayStyle::Once, gleamAnimationCurve);
    t->onTweenBegan.Add({this, [gleam] {
                             if (gleam) gleam->node().SetActive(true);
                         }});
    return t;
}

// Swells the bar that belongs to the header type. The start scale is read here, at build time, so
// the bar must be at its rest scale when the sequence is put together.
Shared<KivoTweenerBase> KivoObjectiveHeaderAnimations::PlayScaleUpAnimation(float delay, HeaderType headerType) {
    RectTransform* bar =
        headerType == HeaderType::Challenge ? objectiveChallengeHeaderBar.get() : objectiveHeaderBar.get();
    if (!bar) return Wait(objectiveContainerScaleUpDuration, objectiveContainerScaleUpDelay + delay);
    return KivoScaleTweener::GetPooledTween(bar->localScale(), WithZ(objectiveContainerScaleUp, 0), Ref<Transform>(bar),
                                            false, objectiveContainerScaleUpDuration,
                                            objectiveContainerScaleUpDelay + delay, Easing::Linear, nullptr,
                                            scaleUpPlayStyle, objectiveContainerScaleUpCurve);
}

// Slides the banner from off the left side to its recorded rest position. The end is the stored
// value, not the current one, because the preparation step has already moved the banner away.
Shared<KivoTweenerBase> KivoObjectiveHeaderAnimations::ShowCompletedMessage(float offset) {
    if (!objectiveCompletedContainer) return Wait(completedMessageDuration, completedMessageDelay + offset);
    Ref<RectTransform> banner = objectiveCompletedContainer;
    auto t = KivoAnchoredPositionTweener::GetPooledTween(
        {-GetOffscreenPositionX(), startingPositionObjectiveCompleteContainer.y},
        startingPositionObjectiveCompleteContainer, banner, completedMessageDuration, completedMessageDelay + offset,
        Easing::Linear, nullptr, KivoTweenerBase::PlayStyle::Once, completedMessageCurve);
    t->onTweenBegan.Add({this, [banner] {
                             if (banner) banner->node().SetActive(true);
                         }});
    return t;
}

Shared<KivoTweenerBase> KivoObjectiveHeaderAnimations::PlayCompletedParticles(float offset, HeaderType headerType) {
    Ref<ParticleSystem> particles =
        headerType == HeaderType::Challenge ? objectiveChallengeCompleteParticles : objectiveCompleteParticles;
    // A zero-length wait turns the burst into a step of the sequence. The offset is the whole
    // delay here, as particles have no delay setting of their own.
    auto t = Wait(0, offset);
    t->onTweenBegan.Add({this, [particles] {
                             if (particles) particles->Play();
                         }});
    return t;
}

namespace {

// Gives null as soon as one link of the chain is missing, so callers need a single test.
Shared<KivoDealBase> CurrentDeal() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    return logic ? logic->currDealBase() : nullptr;
}

/// With the events hub, the enabled objective event manager of the current deal, which plays the
/// header's sounds itself; none is logged as such.
KivoIObjectiveEventManager* ObjectiveEventManagerOfCurrentDeal() {
    KivoIEventManager* owner = KivoEventsHubManager::instance()->GetEventManagerForDeal(CurrentDeal());
    // Casting a null owner gives null, and the test below looks at the cast result first, so the
    // owner is not dereferenced when no manager was found.
    auto* objective = dynamic_cast<KivoIObjectiveEventManager*>(owner);
    if (objective && owner->IsFeatureEnabled()) return objective;
    KivoLogger::LogError("Objective event manager not found for current deal");
    return nullptr;
}

}  // namespace

// When the hub is available its event manager alone decides the sound. If none is found, the error
// is logged and nothing plays; the weekly hook below is not used as a fallback, which keeps the
// two sound sets apart.
void KivoObjectiveHeaderAnimations::PlayObjectiveHeaderIntroInAudio() {
    if (KivoEventsHubManager::IsFeatureAvailable()) {
        if (KivoIObjectiveEventManager* objective = ObjectiveEventManagerOfCurrentDeal())
            objective->PlayObjectiveHeaderIntroInAudio();
        return;
    }
    if (Ref<KivoAudioManager> audio = KivoAudioManager::instance(); audio && audio->coreAudioHooks())
        KivoAudioHookExtensions::PlayNullCheck(&audio->coreAudioHooks()->weeklyEventObjectiveHeaderIntroIn);
}

// Makes the same choice as the fly-in sound, for the moment the objective starts back up to the
// header.
void KivoObjectiveHeaderAnimations::PlayObjectiveHeaderIntroUpAudio() {
    if (KivoEventsHubManager::IsFeatureAvailable()) {
        if (KivoIObjectiveEventManager* objective = ObjectiveEventManagerOfCurrentDeal())
            objective->PlayObjectiveHeaderIntroUpAudio();
        return;
    }
    if (Ref<KivoAudioManager> audio = KivoAudioManager::instance(); audio && audio->coreAudioHooks())
        KivoAudioHookExtensions::PlayNullCheck(&audio->coreAudioHooks()->weeklyEventObjectiveHeaderIntroUp);
}

// ---- the two sequences

Shared<KivoTweenSequenceController> KivoObjectiveHeaderAnimations::GetIntroTweenSequenceController(
    KivoBackgroundDimmer* dimmer, float reduction, HeaderType headerType) {
    float f = reduction;
    // Written as a negated range test so that NaN, which fails both comparisons, is caught too. A
    // value of 0.5 halves the scaled times, while 0, 1.5 or NaN falls back to 1.
    if (!(f > 0 && f <= 1)) {
        KivoLogger::LogErrorFormat(
            "Error: Attempting to reduce animation speed by out of bounds value: {0}! Value must be greater than 0 and "
            "less then or equal to 1. Defaulting value to original speed of 1",
            reduction);
        f = 1;
    }
    auto sequence = MakeShared<KivoTweenSequenceController>();
    Ref<KivoBackgroundDimmer> dim(dimmer);

    // The intro is its deal's. A deal taken while the last one still deals finishes that one first,
    // which starts its intro just before the new deal replaces it: the next step of an intro whose
    // deal is gone ends it quietly, without that deal's sounds.
    const Shared<KivoDealBase> introDeal = CurrentDeal();
    // Kept apart from the weak reference, which is empty both when there was no deal and when the
    // deal has died. An intro built without a deal is not tied to one and is not stopped by this
    // check.
    const bool hadDeal = introDeal != nullptr;
    WeakShared<KivoDealBase> weakDeal(introDeal);
    // The sequence holds its tweeners and they hold these handlers, so a strong reference here
    // would form a cycle that keeps the sequence alive.
    WeakShared<KivoTweenSequenceController> weakSequence(sequence);
    auto stoppedForNewDeal = [hadDeal, weakDeal, weakSequence] {
        if (!hadDeal) return false;
        // Still running is fine only if the deal is alive and is the current one. Otherwise the
        // sequence is cancelled and true is returned, which tells the sound handlers to stay
        // silent.
        if (Shared<KivoDealBase> deal = weakDeal.lock(); deal && CurrentDeal() == deal) return false;
        if (Shared<KivoTweenSequenceController> s = weakSequence.lock()) s->CancelSequence();
        return true;
    };
    // Added after a step's own began handler, so the clean-up hides what that handler showed.
    auto stopStepIfDealGone = [this, stoppedForNewDeal](const Shared<KivoTweenerBase>& step) {
        step->onTweenBegan.Add({this, [stoppedForNewDeal] { stoppedForNewDeal(); }});
    };

    // With the defaults and no reduction, the fly-in runs from 0.05 to 1.55 seconds; at 0.5 it
    // runs from 0.025 to 0.775.
    const float flyDelay = f * objectiveTransitionInDelay, flyDuration = f * objectiveTransitionInDuration;
    Shared<KivoTweenerBase> flyIn;
    if (objectiveContainer) {
        // The start is wherever the container stands now, which is why it must already be parked
        // off-screen.
        flyIn = KivoPositionTweener::GetPooledTween(objectiveContainer->position(), GetScreenToWorldCenterPosition(),
                                                    Ref<Transform>(objectiveContainer.get()), true, flyDuration,
                                                    flyDelay, Easing::Linear, nullptr, KivoTweenerBase::PlayStyle::Once,
                                                    objectiveTransitionInCurve);
    } else {
        flyIn = Wait(flyDuration, flyDelay);
    }
    // The deal check comes before the sound in one handler, so an intro that is being cancelled
    // does not announce itself.
    flyIn->onTweenBegan.Add({this, [this, stoppedForNewDeal] {
                                 if (!stoppedForNewDeal()) PlayObjectiveHeaderIntroInAudio();
                             }});

    // Stays empty for other header types or when no title label is bound; the sequence then gets
    // no fade steps.
    std::vector<Shared<KivoTweenerBase>> fades;
    if (headerType == HeaderType::Challenge && objectiveChallengeTitleTextContainer) {
        Ref<Label> title = objectiveChallengeTitleTextContainer;
        auto in = KivoUIGraphicColorTweener::GetPooledTween(
            TRANSPARENT, OPAQUE_WHITE, Ref<Graphic>(title.get()), f * objectiveChallengeTextInDuration,
            f * objectiveChallengeTextInDelay, Easing::Linear, nullptr, KivoTweenerBase::PlayStyle::Once,
            objectiveChallengeTextInCurve);
        in->onTweenBegan.Add({this, [title] {
                                  if (title) title->node().SetActive(true);
                              }});
        // This delay also counts from the start of the sequence and is not added to the end of the
        // fade-in, so the configured value itself has to leave time for the title to be read.
        auto out = KivoUIGraphicColorTweener::GetPooledTween(
            OPAQUE_WHITE, TRANSPARENT, Ref<Graphic>(title.get()), f * objectiveChallengeTextOutDuration,
            f * objectiveChallengeTextOutDelay, Easing::Linear,
            {this,
             [title] {
                 // Switches the label off once it has faded, matching the activation at the start
                 // of the fade-in.
                 if (title) title->node().SetActive(false);
             }},
            KivoTweenerBase::PlayStyle::Once, objectiveChallengeTextOutCurve);
        stopStepIfDealGone(in);
        fades = {in, out};
    }

    // Passes over the objective once it has arrived in the middle. Gleam timings are not scaled by
    // the reduction; only the offset is.
    Shared<KivoTweenerBase> firstGleam = GetGleamPositionTweener(flyDelay + flyDuration);

    // The rise delay is measured from the start, not from the end of the fly-in. With the defaults
    // the objective lands at 1.55 and leaves at 2.5, so it rests in the middle for 0.95 seconds;
    // changing the fly-in times changes that pause.
    const float riseDelay = f * objectiveRiseAnimDelay, riseDuration = f * objectiveRiseAnimDuration;
    Shared<KivoTweenerBase> rise;
    if (objectiveContainer) {
        // The centre is computed rather than read from the container, which at build time has not
        // flown in yet.
        rise = KivoAnchoredPositionTweener::GetPooledTween(
            CentreInParentSpace(),
            {objectiveContainerStartingAnchoredPosition.x, objectiveContainerStartingAnchoredPosition.y},
            Ref<RectTransform>(objectiveContainer.get()), riseDuration, riseDelay, Easing::Linear, nullptr,
            KivoTweenerBase::PlayStyle::Once, objectiveRiseAnimCurve);
    } else {
        rise = Wait(riseDuration, riseDelay);
    }
    rise->onTweenBegan.Add({this, [this, stoppedForNewDeal] {
                                if (!stoppedForNewDeal()) PlayObjectiveHeaderIntroUpAudio();
                            }});
    const float riseEnd = riseDelay + riseDuration;

    // The dimmer is cleared half a second after the rise ends, an interval the reduction does not
    // shorten. With the defaults that is 3.5 + 0.5 = 4 seconds.
    auto undim = Wait(0, riseEnd + 0.5f, {this, [dim] {
                                              if (dim) dim->Clear(false);
                                          }});
    // Uses the same gleam object as the first pass, so the two must not overlap in time. With the
    // defaults and no reduction they run from 1.65 to 2.15 and from 3.6 to 4.1.
    Shared<KivoTweenerBase> secondGleam = GetGleamPositionTweener(riseEnd);
    // Offset to the end of the second gleam, 3.5 + 0.1 + 0.5 = 4.1 seconds with the defaults; the
    // swell's own delay comes on top.
    Shared<KivoTweenerBase> swell =
        PlayScaleUpAnimation(riseEnd + gleamAnimationDelay + gleamAnimationDuration, headerType);

    // The fly-in and the rise are not listed because their sound handlers already make this check.
    for (const Shared<KivoTweenerBase>& step : {firstGleam, secondGleam, swell}) stopStepIfDealGone(step);

    sequence->AddTweener(flyIn);
    sequence->AddTweeners(fades);
    sequence->AddTweener(firstGleam);
    sequence->AddTweener(rise);
    sequence->AddTweener(undim);
    sequence->AddTweener(secondGleam);
    sequence->AddTweener(swell);
    // Dims as the sequence starts, before the fly-in delay has passed.
    sequence->onSequenceStarted.Add({this, [dim] {
                                         if (dim) dim->Dim(false);
                                     }});
    // Ignores both flags, so the layout comes back to rest whichever way the sequence ended.
    // Cancelling for a new deal depends on this to hide a half-shown intro.
    sequence->onSequenceCleanup = {this, [this, dim](bool, bool) {
                                       if (dim) dim->Clear(true);
                                       ResetObjectiveContainerState();
                                   }};
    return sequence;
}

Shared<KivoTweenSequenceController> KivoObjectiveHeaderAnimations::GetObjectiveCompleteTweenSequenceController(
    KivoBackgroundDimmer* dimmer, HeaderType headerType) {
    // Must precede the builders below so that the banner is hidden and off to the side before its
    // slide is due.
    PrepareForObjectiveCompleteAnimation();
    auto sequence = MakeShared<KivoTweenSequenceController>();
    Ref<KivoBackgroundDimmer> dim(dimmer);

    Shared<KivoTweenerBase> drop;
    if (objectiveContainer) {
        // Mirrors the intro's rise: from the recorded header position down to the centre, without
        // reading where the container currently is.
        drop = KivoAnchoredPositionTweener::GetPooledTween(
            {objectiveContainerStartingAnchoredPosition.x, objectiveContainerStartingAnchoredPosition.y},
            CentreInParentSpace(), Ref<RectTransform>(objectiveContainer.get()), objectiveCompleteAnimDuration,
            objectiveCompleteAnimDelay, Easing::Linear, nullptr, KivoTweenerBase::PlayStyle::Once,
            objectiveCompleteAnimCurve);
    } else {
        drop = Wait(objectiveCompleteAnimDuration, objectiveCompleteAnimDelay);
    }
    // Dims when the drop begins, so the background stays bright during the drop's delay.
    drop->onTweenBegan.Add({this, [dim] {
                                if (dim) dim->Dim(false);
                            }});
    // Each end time below feeds the next offset. With the default values the drop ends at 1.55,
    // the banner at 1.55 since its times are 0, the gleam at 2.15, the swell at 2.15, and the
    // closing wait fires at 3.15. A new step in the middle has to be added to this chain or the
    // later ones will overlap it.
    const float dropEnd = objectiveCompleteAnimDelay + objectiveCompleteAnimDuration;
    Shared<KivoTweenerBase> banner = ShowCompletedMessage(dropEnd);
    const float bannerEnd = dropEnd + completedMessageDelay + completedMessageDuration;
    Shared<KivoTweenerBase> gleam = GetGleamPositionTweener(bannerEnd);
    const float gleamEnd = bannerEnd + gleamAnimationDelay + gleamAnimationDuration;
    Shared<KivoTweenerBase> swell = PlayScaleUpAnimation(gleamEnd, headerType);
    // Shares the swell's offset, but the swell adds its own delay, so the burst comes first if
    // that delay is above 0.
    Shared<KivoTweenerBase> particles = PlayCompletedParticles(gleamEnd, headerType);
    const float swellEnd = gleamEnd + objectiveContainerScaleUpDelay + objectiveContainerScaleUpDuration;
    // Moves nothing; it holds the sequence open for the extra delay, so the clean-up does not snap
    // the objective back to the header the moment the swell is over.
    auto end = Wait(0, swellEnd + extraDelayAtEnd);

    sequence->AddTweeners({drop, banner, gleam, swell, particles, end});
    // Also hides the banner and the gleam again, which leaves the layout ready for another run.
    sequence->onSequenceCleanup = {this, [this, dim](bool, bool) {
                                       if (dim) dim->Clear(true);
                                       ResetObjectiveContainerState();
                                   }};
    return sequence;
}
