/*
 * Animates a badge in two phases that share isTransitioning: a pop that grows it over an origin
 * rectangle, then a flight that moves and resizes it to a destination. The pop must be started
 * first, because the flight refuses to run unless a transition is already open. Each phase is a
 * tween sequence held in a member so that it can be cancelled, and the end of the flight hides the
 * badge and calls the caller back. The base class works on whatever headAnimatedObject returns;
 * the two variants supply their own node or the node of a carried league badge.
 */
#include "leagues/ui/TavoLeaguesTravelAnimationBadge.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "leagues/ui/TavoLeaguesBadge.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "util/ui/RectTransformExtensions.h"

// The two sequences and isTransitioning are left out on purpose of this list: they are state of a
// running animation, not settings.
REFLECT(TavoLeaguesTravelAnimationBadge) {
    using B = TavoLeaguesTravelAnimationBadge;
    r.Field("initialScaleModifier", &B::initialScaleModifier);
    r.Field("initialScaleAnimationTime", &B::initialScaleAnimationTime);
    r.Field("initialScaleEasing", &B::initialScaleEasing);
    r.Field("initialScaleCurve", &B::initialScaleCurve);
    r.Field("beforeTransitionDelayTime", &B::beforeTransitionDelayTime);
    r.Field("transitionTravelAnimationTime", &B::transitionTravelAnimationTime);
    r.Field("transitionTravelEasing", &B::transitionTravelEasing);
    r.Field("transitionTravelCurve", &B::transitionTravelCurve);
    r.Field("transitionScaleAnimationTime", &B::transitionScaleAnimationTime);
    r.Field("transitionScaleEasing", &B::transitionScaleEasing);
    r.Field("transitionScaleCurve", &B::transitionScaleCurve);
    r.Field("endDelayTime", &B::endDelayTime);
    r.Field("endScaleAnimationObject", &B::endScaleAnimationObject);
    r.Field("endScaleModifier", &B::endScaleModifier);
    r.Field("endScaleAnimationTime", &B::endScaleAnimationTime);
    r.Field("endScaleEasing", &B::endScaleEasing);
    r.Field("endScaleCurve", &B::endScaleCurve);
}

REFLECT(TavoLeaguesGenericTravelAnimationBadge) {}

REFLECT(TavoLeaguesTravelAnimationLeaguesBadge) { r.Field("badge", &TavoLeaguesTravelAnimationLeaguesBadge::badge); }

namespace {
RectTransform* RectOf(Node* node) { return node ? node->transformAs<RectTransform>() : nullptr; }

// Each axis is set on its own against the current anchors, so resizing doesn't change how the
// rectangle is anchored.
void SetSize(RectTransform& rect, Vector2 size) {
    rect.SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
    rect.SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
}

// Canvas rectangles run from the top left with y downwards; anchored positions run upwards.
void PlaceCentre(RectTransform& rect, Vector2 centre) { rect.setAnchoredPosition({centre.x, -centre.y}); }
}  // namespace

// Travel and scaling run side by side, so only the longer one counts. With the default values this
// is 1 + max(0.75, 0.75) = 1.75 seconds. The pause is only added up here; the flight's own tweens
// start without it.
float TavoLeaguesTravelAnimationBadge::GetTotalAnimationTimeForTransition() const {
    return beforeTransitionDelayTime + std::max(transitionTravelAnimationTime, transitionScaleAnimationTime);
}

// The end scale and the end delay both start on arrival, so again the longer one counts. An end
// scale of 0.3 and an end delay of 0.5 would add 0.5 to the 1.75 of the defaults. The time of the
// opening pop is not included.
float TavoLeaguesTravelAnimationBadge::GetTotalAnimationTimeWithoutInitialStep() const {
    return GetTotalAnimationTimeForTransition() + std::max(endScaleAnimationTime, endDelayTime);
}

// Showing also moves the badge to the front, since siblings added in the meantime could otherwise
// cover it.
void TavoLeaguesTravelAnimationBadge::SetBadgeActive(bool active) {
    node().SetActive(active);
    if (active) ForceBadgeToTop();
}

void TavoLeaguesTravelAnimationBadge::ForceBadgeToTop() { transform().SetAsLastSibling(); }

// Builds a tweener that plays once and hands its progress to step. A null step is allowed and
// gives a tweener that does nothing but take up time, which the end delay of the flight relies on.
Shared<KivoGenericTweener> TavoLeaguesTravelAnimationBadge::CreateSimpleAnimation(float duration, float delay,
                                                                                  TweenEasing easing,
                                                                                  const Shared<AnimationCurve>& curve,
                                                                                  std::function<void(float)> step) {
    return MakeShared<KivoGenericTweener>(
        KivoGenericTweener::PerformTweenFunction([step = std::move(step)](float f, bool) {
            // Progress is held between 0 and 1, so an easing or curve that overshoots can't push a
            // size or position past its end value.
            if (step) step(std::clamp(f, 0.0f, 1.0f));
        }),
        duration, delay, easing, nullptr, KivoTweenerBase::PlayStyle::Once, curve);
}

// Places the head exactly over the origin, then grows it from the origin's size to that size times
// initialScaleModifier. A 100 by 80 origin with the default 1.5 ends at 150 by 120. Without an
// origin or a head nothing starts and isTransitioning keeps its value, though a transition that
// was running has been cancelled if only the head is missing.
void TavoLeaguesTravelAnimationBadge::InitiateBadgeTransitionWithOriginTransform(const RectTransform* origin) {
    if (!origin) return;
    // This has to come before the new sequence is made, because cancelling hides the badge and
    // clears the flag that are both set again below.
    if (isTransitioning) CancelTransitionAnimation();
    RectTransform* head = RectOf(headAnimatedObject());
    if (!head) return;
    const Rect r = RectTransformExtensions::GetCanvasSpaceRect(*origin);
    const Vector2 start = r.size();
    SetSize(*head, start);
    PlaceCentre(*head, r.center());
    const Vector2 end = start * initialScaleModifier;
    initialSequence = MakeShared<KivoTweenSequenceController>();
    // The step holds a Ref and tests it on each call, as the rectangle may be gone before the
    // tween ends.
    Ref<RectTransform> target(head);
    initialSequence->AddTweener(CreateSimpleAnimation(initialScaleAnimationTime, 0, initialScaleEasing,
                                                      initialScaleCurve, [target, start, end](float f) {
                                                          if (target) SetSize(*target, start + (end - start) * f);
                                                      }));
    initialSequence->StartSequence();
    SetBadgeActive(true);
    isTransitioning = true;
}

// Flies the head from where it is now to the destination. Without a destination, a head or an open
// transition it returns at once, and onComplete is then dropped without being called.
void TavoLeaguesTravelAnimationBadge::SetBadgeToTravelToDestinationTransform(const RectTransform* destination,
                                                                             Action onComplete) {
    if (!destination || !isTransitioning) return;
    RectTransform* head = RectOf(headAnimatedObject());
    if (!head) return;
    // Start and end are measured once, here. A destination that moves during the flight is not
    // followed.
    const Rect c = RectTransformExtensions::GetCanvasSpaceRect(*head);
    const Rect t = RectTransformExtensions::GetCanvasSpaceRect(*destination);
    // The moment of arrival, when both the travel and the scaling are over. The later tweens use
    // it as their delay.
    const float m = std::max(transitionScaleAnimationTime, transitionTravelAnimationTime);
    Ref<RectTransform> target(head);
    const Vector2 fromSize = c.size(), toSize = t.size(), fromCentre = c.center(), toCentre = t.center();
    const float endModifier = endScaleModifier;

    travelSequence = MakeShared<KivoTweenSequenceController>();
    travelSequence->AddTweener(CreateSimpleAnimation(transitionScaleAnimationTime, 0, transitionScaleEasing,
                                                     transitionScaleCurve, [target, fromSize, toSize](float f) {
                                                         if (target)
                                                             SetSize(*target, fromSize + (toSize - fromSize) * f);
                                                     }));
    travelSequence->AddTweener(CreateSimpleAnimation(transitionTravelAnimationTime, 0, transitionTravelEasing,
                                                     transitionTravelCurve, [target, fromCentre, toCentre](float f) {
                                                         if (target)
                                                             PlaceCentre(*target,
                                                                         fromCentre + (toCentre - fromCentre) * f);
                                                     }));
    // On arrival the size jumps to the target size times endScaleModifier and settles back to the
    // target size. For a 60 wide target and a modifier of 1.2 it goes from 72 to 60; with the
    // default of 1 the size stays put.
    travelSequence->AddTweener(CreateSimpleAnimation(endScaleAnimationTime, m, endScaleEasing, endScaleCurve,
                                                     [target, toSize, endModifier](float f) {
                                                         if (!target) return;
                                                         const Vector2 from = toSize * endModifier;
                                                         SetSize(*target, from + (toSize - from) * f);
                                                     }));
    Ref<ClipPlayer> arrival = endScaleAnimationObject;
    // This tweener moves nothing; its completion at the moment of arrival starts the clip.
    travelSequence->AddTweener(
        MakeShared<KivoGenericTweener>(m, KivoTweenerBase::OnTweenCompletedCallback{this, [arrival] {
                                                                                        if (arrival) arrival->Play();
                                                                                    }}));
    // Has no step: it only keeps the sequence from completing until endDelayTime has passed after
    // arrival.
    travelSequence->AddTweener(CreateSimpleAnimation(endDelayTime, m, TweenEasing::Linear, nullptr, nullptr));
    travelSequence->onSequenceCompleted = {this, [this, onComplete = std::move(onComplete)](bool, bool) {
                                               // The flag is cleared and the badge hidden before
                                               // the caller is told, so that onComplete may start a
                                               // new transition without this handler undoing it
                                               // afterwards.
                                               isTransitioning = false;
                                               SetBadgeActive(false);
                                               try {
                                                   if (onComplete) onComplete();
                                               } catch (const std::exception& e) {
                                                   // An exception from the caller's callback is logged
                                                   // here and does not travel on into the tween code.
                                                   KivoLogger::LogException(e);
                                               }
                                           }};
    travelSequence->StartSequence();
    SetBadgeActive(true);
}

// Stops the pop, the arrival clip and the flight, in that order. The badge is hidden even when no
// transition was open, so this also serves as a plain reset.
void TavoLeaguesTravelAnimationBadge::CancelTransitionAnimation() {
    if (isTransitioning) {
        // The sequence is moved out of its member first; the local keeps it alive until the cancel
        // returns.
        if (Shared<KivoTweenSequenceController> pop = std::move(initialSequence)) pop->CancelSequence(false, false);
        if (endScaleAnimationObject) endScaleAnimationObject->Stop();
        if (Shared<KivoTweenSequenceController> flight = std::move(travelSequence)) flight->CancelSequence(false, true);
    }
    SetBadgeActive(false);
    isTransitioning = false;
}

void TavoLeaguesTravelAnimationBadge::OnDestroyed() {
    if (initialSequence) initialSequence->CancelSequence(false, false);
    if (travelSequence) {
        // The completion handler uses this badge and the caller's callback, so it is removed
        // before the cancel and can't run while the badge is being destroyed.
        travelSequence->onSequenceCompleted = nullptr;
        travelSequence->CancelSequence(false, false);
    }
    Behaviour::OnDestroyed();
}

// The cast is needed because node() is not const; nothing is changed through it.
Node* TavoLeaguesGenericTravelAnimationBadge::headAnimatedObject() const {
    return &const_cast<TavoLeaguesGenericTravelAnimationBadge*>(this)->node();
}

void TavoLeaguesGenericTravelAnimationBadge::InitiateBadgeTransition() {
    // The badge is its own origin here, so it pops up where it already stands.
    InitiateBadgeTransitionWithOriginTransform(node().transformAs<RectTransform>());
}

void TavoLeaguesGenericTravelAnimationBadge::SetBadgeToTravelToDestination(const RectTransform* destination,
                                                                           Action onComplete) {
    if (destination) SetBadgeToTravelToDestinationTransform(destination, std::move(onComplete));
}

// With no carried badge there is no head, and both the pop and the flight then do nothing.
Node* TavoLeaguesTravelAnimationLeaguesBadge::headAnimatedObject() const { return badge ? &badge->node() : nullptr; }

void TavoLeaguesTravelAnimationLeaguesBadge::InitiateBadgeTransitionWithOriginBadge(
    const TavoLeaguesBadge* originBadge, const TavoLeaguesSeasonsMonthArchive& month) {
    if (!originBadge) return;
    // The month's look is drawn before the pop begins, so the copy never appears with the previous
    // month's badge.
    if (badge) badge->SetUpLeagueBadgeIconForMonth(&month);
    InitiateBadgeTransitionWithOriginTransform(
        const_cast<TavoLeaguesBadge*>(originBadge)->node().transformAs<RectTransform>());
}

void TavoLeaguesTravelAnimationLeaguesBadge::SetBadgeToTravelToDestinationBadge(const TavoLeaguesBadge* destination,
                                                                                Action onComplete) {
    // Returns before the sound is played, and onComplete is not called.
    if (!destination) return;
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        if (TavoLeaguesAudioHooks* hooks = leagues->GetAudioHooks()) hooks->seasonsAnimationTravelStarts.Play();
    auto* target = const_cast<TavoLeaguesBadge*>(destination)->node().transformAs<RectTransform>();
    SetBadgeToTravelToDestinationTransform(target, std::move(onComplete));
}
