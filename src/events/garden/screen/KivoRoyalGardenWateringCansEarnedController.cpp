/*
 * Plays the popup in which earned watering cans fly to the events button on the playfield, then
 * hands control back through a dismissal callback. Configure splits the pending cans into a base
 * and an extra batch, showing the view scales it up, and the end of that transition launches the
 * flights on the displayed layout. Meanwhile a negative badge offset on the events manager holds
 * back cans that have not landed, and landings raise it towards zero. Once configured, the popup
 * ends through OnCollectedFinished, which clears the offset and starts a delay before the
 * callback. Configure must come before showing, since the counts are read from then on.
 */
#include "events/garden/screen/KivoRoyalGardenWateringCansEarnedController.h"

#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "events/garden/KivoRoyalGardenAudioHooks.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "events/garden/KivoRoyalGardenEventsTexts.h"
#include "events/garden/screen/KivoRoyalGardenScreenParameters.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "util/audio/KivoAudioManager.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoRoyalGardenWateringCansEarnedElements) {
    using E = KivoRoyalGardenWateringCansEarnedElements;
    r.Field("doubleTextCanvasGroup", &E::doubleTextCanvasGroup).Required();
    r.Field("doubleText", &E::doubleText).Required();
    r.Field("cansEarnedText", &E::cansEarnedText).Required();
    r.Field("wateringCansContainer", &E::wateringCansContainer).Required();
    // Not marked Required, unlike the fields above. With an empty list the animation code has
    // nothing to fly, and it logs an error if any cans were due.
    r.Field("wateringCanObjects", &E::wateringCanObjects);
}

REFLECT(KivoRoyalGardenWateringCansEarnedController) {
    using C = KivoRoyalGardenWateringCansEarnedController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    // The quoted name lacks the member's leading underscore, here and in the next two lines, so
    // renaming a member does not mean changing its key.
    r.Field("dimmer", &C::_dimmer);
    r.Field("onlyDimTablet", &C::_onlyDimTablet);
    r.Field("clickingDimmerDismissesView", &C::_clickingDimmerDismissesView);
}

namespace {
using Easing = KivoTweenerBase::TweenEasing;

Ref<KivoRoyalGardenEventsManager> Manager() { return KivoRoyalGardenEventsManager::instance(); }

KivoEventsPlayfieldButtonController* EventsButton() {
    // Availability is tested before the hub instance is dereferenced. Callers get null when the
    // feature is off and must check for it.
    if (!KivoEventsHubManager::IsFeatureAvailable()) return nullptr;
    return KivoEventsHubManager::instance()->eventsPlayfieldButton();
}

// The order matters: a non-null button proves that the feature is available, and only then is the
// hub instance dereferenced again.
bool EventsButtonShows() { return EventsButton() && KivoEventsHubManager::instance()->ShouldShowPlayfieldButton(); }

// The offset is added to the badge's number, so -3 makes it read three cans fewer than are held,
// and 0 shows the true count. Without a manager the call does nothing.
void SetBadgeOffset(int32_t offset) {
    if (Ref<KivoRoyalGardenEventsManager> manager = Manager()) manager->SetBadgeNumberOffset(offset);
}

const KivoRoyalGardenScreenAnimationParameters& Params() {
    // Static, because the function returns a reference and the fallback must outlive the call. The
    // other result belongs to the manager, so use it within the calling function and do not store
    // it.
    static const KivoRoyalGardenScreenAnimationParameters defaults;
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    return manager && manager->screenAnimationParams() ? *manager->screenAnimationParams() : defaults;
}

// landed is the zero-based position of the can in the whole collection and selects which hit sound
// plays. A missing hook set, hook or audio manager just means silence.
void PlayLanding(int32_t landed) {
    Shared<KivoRoyalGardenAudioHooks> hooks = KivoRoyalGardenAudioHooks::instance();
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    KivoAudioHook* hook = hooks ? hooks->GetRoyalGardenWateringCanEarnedHitAudioHook(landed) : nullptr;
    if (audio && hook) audio->PlayAudioHook(hook, nullptr, 0);
}

void SetActive(const Ref<Node>& node, bool active) {
    if (node) node->SetActive(active);
}
}  // namespace

// ---------------------------------------------------------------- one layout

RectTransform* KivoRoyalGardenWateringCansEarnedElements::GetEventButtonRectTransform() {
    // Each step may yield null, and a null result tells the flight code that there is no target.
    KivoEventsPlayfieldButtonController* button = EventsButton();
    KivoEventsPlayfieldButtonElements* layout = button ? button->currentlyDisplayedElement() : nullptr;
    return layout ? layout->currentButtonContainer() : nullptr;
}

void KivoRoyalGardenWateringCansEarnedElements::AnimateShowView(Action onTransitionInCompleted) {
    KivoRoyalGardenAudioHooks::Play(&KivoRoyalGardenAudioHooks::royalGardenWateringCansEarnedSequenceStart);
    // Hidden before the scale-up so that no can shows while the popup grows; the flights switch
    // them on again one at a time.
    for (const Ref<Node>& can : wateringCanObjects) SetActive(can, false);
    Ref<Transform> self = &transform();
    viewScaleUpTweener = KivoScaleTweener::GetPooledTween(Vector3{}, Vector3::one(), self, false, SHOW_VIEW_DURATION);
    viewScaleUpTweener->SetOnTweenCompleted({this, [this, onTransitionInCompleted] {
                                                 SetActive(wateringCansContainer, true);
                                                 // Cleared before the callback, which may start the
                                                 // flights, so that the finished scale-up no longer
                                                 // counts as a running animation.
                                                 viewScaleUpTweener = nullptr;
                                                 DelegateExtensions::InvokeNullCheck(onTransitionInCompleted);
                                             }});
    viewScaleUpTweener->Start();
}

void KivoRoyalGardenWateringCansEarnedElements::OnCollectDoubleCans(int32_t awardedCans, int32_t extraCans,
                                                                    Action onDone) {
    // Reset once for both batches, so the hit sounds keep climbing: with 3 awarded and 2 extra
    // cans they use 0 to 4.
    wateringCanCount = 0;
    // The extra batch starts from the first batch's completion because both use the same can
    // objects, which must be back at their starting positions first. The first call also gets
    // extraCans so that its badge offsets leave room for the cans still to come.
    StartWateringCansAnimation(awardedCans, extraCans, {this, [this, extraCans, onDone] {
                                                            Show2XTextAnimation();
                                                            StartWateringCansAnimation(extraCans, 0, onDone);
                                                        }});
}

void KivoRoyalGardenWateringCansEarnedElements::OnCollectSingleCans(int32_t awardedCans, Action onDone) {
    wateringCanCount = 0;
    StartWateringCansAnimation(awardedCans, 0, onDone);
}

// Flies the first count cans to the events button. extraAfter is the number of cans that a later
// batch will bring, and the badge stays that far below the true count when this batch ends.
void KivoRoyalGardenWateringCansEarnedElements::StartWateringCansAnimation(int32_t count, int32_t extraAfter,
                                                                           Action onDone) {
    // Only logged: the flights go ahead with the objects there are, and the sequence's cleanup
    // makes up the difference on the badge.
    if (int32_t(wateringCanObjects.size()) < count)
        KivoLogger::LogError("[RoyalGardenWateringCansEarnedElement] - too many watering cans to display");
    const KivoRoyalGardenScreenAnimationParameters& p = Params();
    auto sequence = MakeShared<KivoTweenSequenceController>();
    wateringCansToButtonSequenceController = sequence;
    RectTransform* targetRect = GetEventButtonRectTransform();
    Ref<Transform> target = targetRect ? static_cast<Transform*>(targetRect) : nullptr;
    KivoRoyalGardenAudioHooks::Play(&KivoRoyalGardenAudioHooks::royalGardenWateringCansEarnedAppear);
    // Time at which the current can appears. If cans were 0.1 apart, waited 0.5 and flew for 0.4,
    // the third would appear at 0.2, set off at 0.7 and land at 1.1.
    float t = 0;
    for (size_t i = 0; i < wateringCanObjects.size(); ++i) {
        Ref<Node> can = wateringCanObjects[i];
        // An empty slot takes no time in the schedule, but its index is still used up, so the
        // badge rises by two at the next landing.
        if (!can) continue;
        if (int32_t(i) >= count) {
            can->SetActive(false);
            continue;
        }
        sequence->AddTweener(
            MakeShared<KivoGenericTweener>(t, KivoITweener::OnTweenCompletedCallback{this, [can] {
                                                                                         if (can) can->SetActive(true);
                                                                                     }}));
        // Read while the can is at rest and kept for the cleanup, which puts the can back here for
        // the next batch.
        const Vector3 start = can->transform().position();
        // Without a target the can stays where it is, yet its tween still runs, so landings, badge
        // steps and completion happen as usual.
        const Vector3 end = target ? target->position() : start;
        Ref<Transform> canTransform = &can->transform();
        auto fly = KivoPositionTweener::GetPooledTween(start, end, canTransform, true, p.awardedCanToBadgeDuration(),
                                                       t + p.delayToMoveAwardedCan(), p.awardedCanToBadgeTweening());
        // Badge offset once this can has landed. With count 3 and extraAfter 2 the cans give -4,
        // -3 and -2; the extra batch, count 2 and extraAfter 0, then gives -1 and 0.
        const int32_t landedOffset = int32_t(i) - extraAfter - count + 1;
        // Added with += so that any cleanup handler already on the pooled tween is kept. The
        // stopped_ test comes first because cancelling also leads to cleanup, and a cancelled
        // flight must not sound, count or touch the badge.
        fly->onTweenCleanup +=
            KivoTweenerBase::OnTweenCleanupCallback{this, [this, can, start, landedOffset](KivoTweenerBase&) {
                                                        if (stopped_) return;
                                                        PlayLanding(wateringCanCount);
                                                        ++wateringCanCount;
                                                        if (can) {
                                                            can->SetActive(false);
                                                            can->transform().setPosition(start);
                                                        }
                                                        SetBadgeOffset(landedOffset);
                                                    }};
        sequence->AddTweener(fly);
        if (target) {
            // The button swells as the can lands. The delay adds up the can's appearance, wait and
            // flight, and the duration equals the gap between two landings.
            auto pulse = KivoScaleTweener::GetPooledTween(
                Vector3::one(), Vector3::one() * 1.2f, target, false, p.delayBetweenCansToMove(),
                t + p.delayToMoveAwardedCan() + p.awardedCanToBadgeDuration(), Easing::Linear, nullptr,
                KivoITweener::PlayStyle::PingPongOnce);
            sequence->AddTweener(pulse);
        }
        t += p.delayBetweenCansToMove();
    }
    // Both flags are ignored: unless the layout was stopped, the offset settles at -extraAfter
    // however the sequence ended. This also covers cans without an object: with count 5 and 4
    // objects the last landing gives -1, and this step brings it to 0.
    sequence->onSequenceCleanup = {this, [this, extraAfter, onDone](bool, bool) {
                                       if (stopped_) return;
                                       SetBadgeOffset(-extraAfter);
                                       DelegateExtensions::InvokeNullCheck(onDone);
                                   }};
    sequence->StartSequence();
}

void KivoRoyalGardenWateringCansEarnedElements::Show2XTextAnimation() {
    SetActive(cansEarnedText, false);
    if (doubleText) doubleText->setText(KivoLocalization::Get(kivo_royal_garden_texts::CANS_DOUBLED));
    // The fade below begins only after a delay, so full opacity is set here in case an earlier run
    // left the group transparent.
    if (doubleTextCanvasGroup) doubleTextCanvasGroup->setAlpha(1);
    auto sequence = MakeShared<KivoTweenSequenceController>();
    double2XSequenceController = sequence;
    // Delay and duration are the same constant: the text stays opaque for one DOUBLE_TEXT_DURATION
    // and fades during the next. Its movement lasts one duration, so it comes to rest as the fade
    // begins.
    if (doubleTextCanvasGroup)
        sequence->AddTweener(MakeShared<KivoCanvasGroupAlphaTweener>(1.0f, 0.0f, doubleTextCanvasGroup,
                                                                     DOUBLE_TEXT_DURATION, DOUBLE_TEXT_DURATION));
    if (doubleText) {
        Ref<Transform> text = &doubleText->transform();
        sequence->AddTweener(KivoPositionTweener::GetPooledTween(Vector3{0, DOUBLE_OFFSET_FROM_POSITION, 0},
                                                                 Vector3{0, DOUBLE_OFFSET_TO_POSITION, 0}, text, false,
                                                                 DOUBLE_TEXT_DURATION));
    }
    sequence->StartSequence();
}

void KivoRoyalGardenWateringCansEarnedElements::CancelAnimationTweeners() {
    // Moved into a local first, which keeps the tweener alive while it is being ended even though
    // its completion callback clears the member.
    if (Shared<KivoScaleTweener> show = std::move(viewScaleUpTweener)) {
        viewScaleUpTweener = nullptr;
        show->EndTween(true, true);
    }
    // Cancelled flights no longer move the badges.
    stopped_ = true;
    // Must come after stopped_ is set, or cleanup of the cancelled flights would play sounds,
    // change the badge and call onDone, which can launch the extra batch.
    if (auto s = std::move(wateringCansToButtonSequenceController)) s->CancelSequence(false, false, false);
    if (auto s = std::move(double2XSequenceController)) s->CancelSequence(false, false, false);
}

// The scale-up and the doubled text count as well as the flights, so this can still be true after
// the last can has landed.
bool KivoRoyalGardenWateringCansEarnedElements::IsCollectionAnimationPlaying() const {
    return (viewScaleUpTweener && viewScaleUpTweener->tweenRunning()) ||
           (wateringCansToButtonSequenceController && wateringCansToButtonSequenceController->isPlaying()) ||
           (double2XSequenceController && double2XSequenceController->isPlaying());
}

// ---------------------------------------------------------------- the popup

void KivoRoyalGardenWateringCansEarnedController::Configure(std::function<void()> onDismiss) {
    // Without an active event there is nothing to present, so the callback runs at once and is not
    // stored.
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    if (!manager || !manager->activeEvent()) {
        DelegateExtensions::InvokeNullCheck(onDismiss);
        return;
    }
    viewDismissCallback = std::move(onDismiss);
    extraWateringCans = manager->GetNumExtraWateringCansToAward();
    // The pending number includes the extra cans, so they are taken out to avoid flying them
    // twice: 6 pending with 2 extra gives a first batch of 4.
    numberOfAwardedWateringCans = manager->NumberOfAwardedWateringCansPending() - extraWateringCans;
    if (!manager->IsAwardedWateringCansPending()) OnCollectedFinished();
}

void KivoRoyalGardenWateringCansEarnedController::ViewWillBeShown() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
        ui->ShowHUD(true);
        ui->BringBackgroundCameraToFront();
        ui->DismissWinAnimationCollectionPopup();
    }
    // Set before the transition starts, because without a displayed layout OnShowTransitionEnded
    // runs straight away and clears it.
    isTransitioning = true;
    if (auto* e = currentlyDisplayedElement())
        e->AnimateShowView({this, &KivoRoyalGardenWateringCansEarnedController::OnShowTransitionEnded});
    else
        OnShowTransitionEnded();
}

void KivoRoyalGardenWateringCansEarnedController::OnShowTransitionEnded() {
    isTransitioning = false;
    // A dismissed popup, or one with nothing to fly, starts no batch.
    if (dismissed_ || numberOfAwardedWateringCans + extraWateringCans <= 0) {
        // Ending a scale-up early can lead here after dismissal, which is why dismissed_ is tested
        // before anything is launched.
        OnCollectedFinished();
        return;
    }
    if (EventsButtonShows()) {
        // Made visible first, since the cans are about to fly to this button and make it pulse.
        EventsButton()->SetButtonVisible(true);
        HandleCansCollected(numberOfAwardedWateringCans, extraWateringCans, true);
    } else {
        OnCollectedFinished();
    }
}

void KivoRoyalGardenWateringCansEarnedController::ViewWasShown() {
    if (Ref<KivoRoyalGardenEventsManager> manager = Manager()) manager->hasSeenEarnedCansAnimation = true;
}

void KivoRoyalGardenWateringCansEarnedController::HandleCansCollected(int32_t awarded, int32_t extra, bool isDouble) {
    // Hides the whole collection before the first flight, for example -5 for 3 awarded and 2 extra
    // cans. It is set before the checks below, and their early exits restore 0 through
    // OnCollectedFinished.
    SetBadgeOffset(-(extra + numberOfAwardedWateringCans));
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    if (!EventsButtonShows() || !manager || !manager->activeEvent()) {
        OnCollectedFinished();
        return;
    }
    auto* layout = currentlyDisplayedElement();
    if (!layout) {
        OnCollectedFinished();
        return;
    }
    const Action done{this, &KivoRoyalGardenWateringCansEarnedController::OnCollectedFinished};
    if (isDouble) {
        layout->OnCollectDoubleCans(awarded, extra, done);
    } else {
        // StartWateringCansAnimation does not reset the counter itself, because the double
        // collection lets it run on across two batches.
        layout->wateringCanCount = 0;
        layout->StartWateringCansAnimation(numberOfAwardedWateringCans, 0, done);
    }
    KivoRoyalGardenAudioHooks::Play(&KivoRoyalGardenAudioHooks::royalGardenWateringCanDunk);
}

// May be called several times, for instance after the flights and again on dismissal. Each call
// replaces the timer, and the test in OnFinishDelayEnded keeps the callback from running twice.
void KivoRoyalGardenWateringCansEarnedController::OnCollectedFinished() {
    SetBadgeOffset(0);
    finishTimer_ = MakeShared<KivoCountdownTimer>(
        FINISH_DELAY, KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) { OnFinishDelayEnded(); }});
    finishTimer_->Start();
}

void KivoRoyalGardenWateringCansEarnedController::OnFinishDelayEnded() {
    finishTimer_ = nullptr;
    // An empty callback means that an earlier delay has already handed control back, so the camera
    // is not touched again.
    if (!viewDismissCallback) return;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->SendBackgroundCameraToBack();
    std::function<void()> callback = std::move(viewDismissCallback);
    // Emptied explicitly, since a moved-from std::function has no guaranteed state, and before the
    // call, so that anything re-entering this popup finds the callback already taken.
    viewDismissCallback = nullptr;
    DelegateExtensions::InvokeNullCheck(callback);
}

// Covers a dismissal that begins while cans are still flying: the badge returns to its true count
// and the finish delay is started.
void KivoRoyalGardenWateringCansEarnedController::ViewWillBeDismissed() { OnCollectedFinished(); }

void KivoRoyalGardenWateringCansEarnedController::ViewWasDismissed() {
    dismissed_ = true;
    // Follows dismissed_, so that a scale-up ended here cannot launch a new batch. It visits every
    // layout because the running animation may belong to one that is no longer displayed.
    ForEachLayout([](KivoRoyalGardenWateringCansEarnedElements& e) { e.CancelAnimationTweeners(); });
    // Landings cut short would leave both badges below the cans in hand.
    SetBadgeOffset(0);
    Destroy(&node());
}

void KivoRoyalGardenWateringCansEarnedController::HandleScreenSizeChanged(const KivoLayout& layout) {
    // The base class goes first so that it can react to the new layout before the animations are
    // looked at.
    KivoMultiLayoutUI::HandleScreenSizeChanged(layout);
    bool playing = false;
    ForEachLayout([&playing](KivoRoyalGardenWateringCansEarnedElements& e) {
        playing = playing || e.IsCollectionAnimationPlaying();
    });
    // An interrupted collection is treated as finished, not restarted on the new layout. With
    // nothing playing, a resize leaves the finish delay alone.
    if (playing) OnCollectedFinished();
}

KivoPresentationParams* KivoRoyalGardenWateringCansEarnedController::GetPresentationParams() {
    // No layout may be on display yet, in which case both presentation getters answer null.
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* KivoRoyalGardenWateringCansEarnedController::GetPresentationTarget() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
