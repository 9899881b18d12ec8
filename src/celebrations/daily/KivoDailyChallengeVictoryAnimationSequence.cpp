/*
 * Plays the end-of-game celebrations of a daily challenge as chains of tweens and timers: a crown
 * that flies to the calendar and on to the trophy meter, a trophy banner, and a popup for a newly
 * collected celebration. StartSequence stores a completion callback, and the sequence ends through
 * its completion handler or through CancelSequence. In the crown, one stage starts the next from a
 * tween, timer or meter callback, and a missing view or player leads straight to a later stage so
 * that the chain does not stall. Crown and trophy share the base's tween list and banner helpers.
 */
#include "celebrations/daily/KivoDailyChallengeVictoryAnimationSequence.h"

#include <algorithm>

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "celebrations/cards/KivoWinningAnimations.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoServerTimeManager.h"
#include "core/timers/KivoTimerBase.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/ui/calendar/KivoDailyChallengeDayIcon.h"
#include "daily/challenges/ui/trophies/KivoTrophyMeterView.h"
#include "daily/challenges/ui/victory/KivoDailyChallengeVictoryAnimation.h"
#include "daily/challenges/ui/victory/KivoDailyChallengesEndGameCalendarController.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/widgets/banks/KivoHotSwappers.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/KivoLocalization.h"

namespace {
using Easing = KivoITweener::TweenEasing;
using Status = KivoDailyChallengeStatus;

// Takes a pointer to member, so callers can name a hook without fetching the instance; with no
// instance the sound is skipped.
void PlaySound(KivoAudioHook KivoCoreAudioHooks::*hook) {
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&(hooks.get()->*hook));
}

// The archives belong to the manager, so callers use the pointer at once and do not store it. Null
// when there is no manager.
KivoDailyChallengesArchives* Archives() {
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    return manager ? &manager->archives() : nullptr;
}

// A rectangle's size as drawn, in world units.
Vector2 WorldSize(const Node& node) {
    const auto* rect = node.transformAs<RectTransform>();
    // Without a RectTransform the size is zero, which is why callers test a size before dividing
    // by it.
    if (!rect) return Vector2(0, 0);
    const Vector3 scale = rect->lossyScale();
    // The lossy scale includes the parents' scales: a 100 by 80 rectangle under a total scale of
    // 0.5 gives 50 by 40.
    return Vector2(rect->size().x * scale.x, rect->size().y * scale.y);
}

CrownImages CrownForStatus(Status status) {
    switch (status) {
        case Status::CompletedOnTime:
            return CrownImages::JeweledCrown;
        case Status::CompletedLatePerfect:
            return CrownImages::PerfectCrown;
        case Status::CompletedOnTimePerfect:
            return CrownImages::PerfectCrownOnTime;
        // Statuses other than the three above get the plain crown.
        default:
            return CrownImages::Crown;
    }
}

// Calls the action once the tween ends, beside its own completion.
void AlsoOnComplete(const Shared<KivoTweenerBase>& tween, Delegate<void()> action) {
    // A null tween drops the action with it, so callers that may have no tween must run the next
    // step themselves, as OnCrownAtMeter and OnMeterDone do.
    if (tween) tween->onTweenCompleted += std::move(action);
}
}  // namespace

// ---------------------------------------------------------------- the base

KivoDailyChallengeVictoryAnimationSequence::KivoDailyChallengeVictoryAnimationSequence(
    Shared<KivoDealBase> argDeal, Ref<KivoDailyChallengeVictoryAnimation> argUI)
    : completedDeal(std::move(argDeal)), victoryUI(std::move(argUI)) {}

KivoDailyChallengeVictoryAnimationSequence::~KivoDailyChallengeVictoryAnimationSequence() = default;

bool KivoDailyChallengeVictoryAnimationSequence::IsTapToSkipOn() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui && ui->IsTapToSkipWinAnimEnabled();
}

void KivoDailyChallengeVictoryAnimationSequence::AddTween(const Shared<KivoTweenerBase>& tween) {
    // PlayBannerClip can return nothing, so null is accepted here and callers need no test of
    // their own.
    if (!tween) return;
    // The tween is listed before it starts, so a callback raised from within Start already finds
    // it there.
    sequenceTweeners.push_back(tween);
    tween->Start();
}

// Gives zero when the view, the player or the clip is missing, so a countdown built on it is due
// at once.
float KivoDailyChallengeVictoryAnimationSequence::ClipLength(const char* name) const {
    ClipPlayer* player = victoryUI ? victoryUI->victoryAnimation() : nullptr;
    ClipState* state = player ? player->state(name) : nullptr;
    return state && state->clip ? state->clip->length() : 0;
}

// Builds a tween for a banner clip but does not start it; that is left to AddTween. When the clip
// cannot be played, onComplete runs before this returns and the result is empty, so the sequence
// still moves on.
Shared<KivoTweenerBase> KivoDailyChallengeVictoryAnimationSequence::PlayBannerClip(const char* name,
                                                                                   Delegate<void()> onComplete,
                                                                                   float delay) {
    ClipPlayer* player = victoryUI ? victoryUI->victoryAnimation() : nullptr;
    ClipState* state = player ? player->state(name) : nullptr;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!state || !state->clip || !ui) {
        if (onComplete) onComplete();
        return {};
    }
    Shared<KivoTweenerBase> tween =
        ui->CreateEngineAnimationTweener(*player, state->clip, static_cast<int32_t>(Easing::Linear), [onComplete] {
            if (onComplete) onComplete();
        });
    // Set before the caller passes the tween to AddTween, which starts it.
    if (tween) tween->setDelay(delay);
    return tween;
}

void KivoDailyChallengeVictoryAnimationSequence::StartSequence(Action argOnComplete) {
    // Stored ahead of the view check, because the early return below delivers this callback too.
    onSequenceComplete = std::move(argOnComplete);
    if (!victoryUI) return OnAnimationComplete();
    if (victoryUI->iconRoot) victoryUI->iconRoot->node().SetActive(true);
    AddTween(PlayBannerClip(CLIP_FULL_ANIM, {this, &KivoDailyChallengeVictoryAnimationSequence::OnAnimationComplete}));
    victoryUI->node().SetActive(true);
    victoryUI->KeepOffTable();
}

void KivoDailyChallengeVictoryAnimationSequence::OnAnimationComplete() {
    ClearTweens();
    if (victoryUI) victoryUI->node().SetActive(false);
    // The callback is moved out and the member cleared before the call. It may therefore start
    // this sequence again with a new callback, which would be lost if the clearing came
    // afterwards.
    Action done = std::move(onSequenceComplete);
    onSequenceComplete = {};
    if (done) done();
}

// Neither flag is looked at here and the completion callback is not run; derived sequences that
// owe the callback run it themselves.
void KivoDailyChallengeVictoryAnimationSequence::CancelSequence(bool, bool) {
    // The list is taken over before any tween is removed, so a callback raised by Remove can
    // change sequenceTweeners without disturbing the loop below.
    std::vector<Shared<KivoTweenerBase>> tweens = std::move(sequenceTweeners);
    // A moved-from vector has an unspecified content, so it is emptied explicitly.
    sequenceTweeners.clear();
    for (const Shared<KivoTweenerBase>& tween : tweens)
        if (tween) tween->Remove(true, false);
    if (victoryUI) victoryUI->node().SetActive(false);
}

bool KivoDailyChallengeVictoryAnimationSequence::PerformTapToSkip() {
    // The first flag asks for the completion callback, which the crown's and the trophy's
    // CancelSequence run while tap to skip is enabled.
    CancelSequence(true, true);
    return true;
}

// Zero when the view or its clip is missing, so a caller cannot take zero for a real length.
float KivoDailyChallengeVictoryAnimationSequence::GetDuration() const {
    return victoryUI && victoryUI->victoryAnimationClip() ? victoryUI->victoryAnimationClip()->length() : 0;
}

// ---------------------------------------------------------------- the crown

void KivoCrownVictoryAnimationSequence::StartSequence(Action argOnComplete) {
    onSequenceComplete = std::move(argOnComplete);
    // A skip leaves this set, and OnMeterDone would then drop the end of the next run.
    cancelled = false;
    PlaySound(&KivoCoreAudioHooks::crownAppear);
    KivoDailyChallengeVictoryAnimation* view = victoryUI.get();
    KivoDailyChallengesArchives* archives = Archives();
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    if (!view || !view->calendarController || !completedDeal || !archives || !time) {
        // The base handler is named on purpose: this class's own OnAnimationComplete would go on
        // to present the calendar, which cannot be filled without these objects. The base one
        // hides the banner and reports completion.
        KivoDailyChallengeVictoryAnimationSequence::OnAnimationComplete();
        return;
    }
    const DateTime day = completedDeal->date.date();
    KivoDailyChallengesEndGameCalendarController& calendar = *view->calendarController;
    // Hidden while its contents are prepared; OnAnimationComplete shows it after the first half of
    // the banner.
    calendar.node().SetActive(false);
    if (KivoDailyChallengesEndGameCalendarElements* layout = calendar.currentlyDisplayedElement()) {
        layout->Init(*time, *archives);
        layout->SelectDay(day);
        if (KivoTrophyMeterView* meter = layout->trophyMeter()) {
            meter->Init(*archives);
            // Puts the meter in its starting state without animation. OnCrownFlightDone later
            // animates it for the same deal, with 0 in place of the -1.
            meter->SetStateImmediate(day, -1);
        }
    }
    view->SetHeaderText("", KivoVictoryAnimation::VictoryColor::Golden, 1, 1);
    view->SetSubheaderText("", KivoVictoryAnimation::VictoryColor::Golden, 1, 1);
    view->SetCrownView(CrownForStatus(archives->GetStatusForDay(day)));
    // The flights move and shrink the icon and the dismissal hides it, so a repeated run has to
    // reset all three or the crown would start at the meter.
    if (view->iconRoot) {
        view->iconRoot->node().SetActive(true);
        view->iconRoot->setLocalScale(Vector3(1, 1, 1));
        view->iconRoot->setLocalPosition(Vector3(0, 0, 0));
    }
    if (view->iconParticles) {
        Transform& particles = view->iconParticles->node().transform();
        // Only x and y return to the origin; z is kept so that the particles stay at their own
        // depth.
        const Vector3 p = particles.localPosition();
        particles.setLocalPosition(Vector3(0, 0, p.z));
    }
    // Undoes the fade in OnCrownAtMeter, which leaves the crown image fully transparent.
    if (view->iconView)
        if (Image* image = view->iconView->targetImage()) image->setColor(Color(1, 1, 1, 1));
    if (view->ghostCrown) view->ghostCrown->node().SetActive(false);

    // The banner tween gets no callback because the timer below leads to the next stage; with
    // both, OnAnimationComplete would run twice.
    AddTween(PlayBannerClip(CLIP_HALF_A_ANIM, {}));
    // A timer left over from an earlier start could otherwise fire in the middle of this run.
    if (animationCompleteTimer) animationCompleteTimer->Stop();
    animationCompleteTimer = MakeShared<KivoCountdownTimer>(
        ClipLength(CLIP_HALF_A_ANIM),
        KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) { OnAnimationComplete(); }});
    animationCompleteTimer->Start();
    view->node().SetActive(true);
    view->KeepOffTable();
    if (IsTapToSkipOn())
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
            ui->ShowHUD(false);
            ui->SetTapToSkipVisibility(true, true);
        }
}

// Brings the calendar in and leads on to OnCalendarShown. Without the view, the calendar or the UI
// manager it goes to OnCalendarDismissed, which still runs the completion callback.
void KivoCrownVictoryAnimationSequence::OnAnimationComplete() {
    ClearTweens();
    KivoDailyChallengeVictoryAnimation* view = victoryUI.get();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!view || !view->calendarController || !ui) return OnCalendarDismissed();
    KivoDailyChallengesEndGameCalendarController& calendar = *view->calendarController;
    calendar.node().SetActive(true);
    KivoPresentationParams* params = calendar.GetPresentationParams();
    Transform* target = calendar.GetPresentationTarget();
    Shared<KivoTweenerBase> present;
    // This callback is a plain lambda, not a delegate bound to the object. It carries the life
    // token so that it can tell whether the sequence still exists before touching it.
    if (params && target)
        present = ui->CreateTweener(*target, params->presentParameters, false, [this, life = lifeToken()] {
            if (life->alive) OnCalendarShown();
        });
    if (KivoDailyChallengesEndGameCalendarElements* layout = calendar.currentlyDisplayedElement()) {
        // Kept in a member because OnCalendarShown needs the icon's position and crown size as the
        // target of the flight; if it is null, the flight is left out.
        dayIcon = Ref<KivoDailyChallengeDayIcon>(layout->GetDayIconForDate(completedDeal->date));
        // The day is displayed as merely viewed while its crown is still on the way; the layout is
        // refreshed once the crown has arrived.
        if (dayIcon) dayIcon->SetData(dayIcon->date, Status::Viewed);
    }
    if (IsTapToSkipOn() && KivoUIManagerBase::isLandscape()) ui->SetTapToSkipVisibility(false);
    // Comes last because OnCalendarShown reads dayIcon, and the direct call runs it at once.
    if (present)
        AddTween(present);
    else
        OnCalendarShown();
}

void KivoCrownVictoryAnimationSequence::OnCalendarShown() {
    PlaySound(&KivoCoreAudioHooks::crownDrop);
    ClearTweens();
    KivoDailyChallengeVictoryAnimation* view = victoryUI.get();
    // Without a crown to move or a day to move it to, the sequence goes on as if the crown had
    // landed.
    if (!view || !view->iconRoot || !dayIcon) return OnCrownInCalendar();
    Transform& icon = *view->iconRoot;
    const float crownHeight = view->iconView ? WorldSize(view->iconView->node()).y : 0;
    const float dayHeight = dayIcon->crownImage ? WorldSize(dayIcon->crownImage->node()).y : 0;
    // Scales the crown to the height of the day's own crown: 200 high against 50 gives 0.25. The
    // same ratio goes to x and y, so the crown keeps its proportions. An unknown crown height
    // gives 1, which leaves the size alone.
    const float r = crownHeight > 0 ? dayHeight / crownHeight : 1;
    AddTween(KivoPositionTweener::GetPooledTween(icon.position(), dayIcon->transform().position(),
                                                 Ref<Transform>(&icon), true, CROWN_TO_CALENDAR_ANIMATION_DURATION, 0,
                                                 Easing::Linear));
    // Both tweens have the same duration and no delay, so the next stage hangs on this one alone
    // and is started once.
    AddTween(KivoScaleTweener::GetPooledTween(Vector3(1, 1, 1), Vector3(r, r, 1), Ref<Transform>(&icon), false,
                                              CROWN_TO_CALENDAR_ANIMATION_DURATION, 0, Easing::Linear,
                                              {this, &KivoCrownVictoryAnimationSequence::OnCrownInCalendar}));
}

void KivoCrownVictoryAnimationSequence::OnCrownInCalendar() {
    ClearTweens();
    KivoDailyChallengeVictoryAnimation* view = victoryUI.get();
    if (view && view->calendarController)
        if (KivoDailyChallengesEndGameCalendarElements* layout = view->calendarController->currentlyDisplayedElement())
            layout->Refresh();
    ClipPlayer* iconPlayer = view ? view->iconAnimation() : nullptr;
    ClipState* pulse = iconPlayer ? iconPlayer->state(CROWN_PULSE_ANIM) : nullptr;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Played ahead of the early return below, so the particles appear even when there is no pulse
    // clip. They are stopped when the ghost crown starts to fade.
    if (view && view->iconParticles) view->iconParticles->Play();
    if (!pulse || !pulse->clip || !ui) return OnPulseDone();
    AddTween(ui->CreateEngineAnimationTweener(*iconPlayer, pulse->clip, static_cast<int32_t>(Easing::Linear),
                                              [this, life = lifeToken()] {
                                                  if (life->alive) OnPulseDone();
                                              }));
}

// Sends the crown from the calendar day to the trophy meter. If a needed part is missing the
// flight is skipped, and OnCrownAtMeter copes with what is there.
void KivoCrownVictoryAnimationSequence::OnPulseDone() {
    KivoDailyChallengeVictoryAnimation* view = victoryUI.get();
    KivoDailyChallengesEndGameCalendarElements* layout =
        view && view->calendarController ? view->calendarController->currentlyDisplayedElement() : nullptr;
    KivoTrophyMeterView* meter = layout ? layout->trophyMeter() : nullptr;
    if (!view || !view->iconRoot || !meter || !meter->crownIcon || !view->iconView) return OnCrownAtMeter();
    Transform& icon = *view->iconRoot;
    const Vector3 scale = icon.localScale();
    const Vector2 shown = WorldSize(view->iconView->node());
    // The crown's size at a scale of one, so that the target scale lands it on the meter's crown.
    const Vector2 unit(scale.x != 0 ? shown.x / scale.x : 0, scale.y != 0 ? shown.y / scale.y : 0);
    const Vector2 target = WorldSize(meter->crownIcon->node());
    // Each axis is worked out alone, since the two crowns may differ in proportion. A crown shown
    // 50 wide at scale 0.25 is 200 wide at scale one, so a meter crown 80 wide needs 80 / 200 =
    // 0.4. Where the size at scale one is unknown, the present scale is kept.
    const Vector3 to(unit.x > 0 ? target.x / unit.x : scale.x, unit.y > 0 ? target.y / unit.y : scale.y, 1);
    AddTween(KivoPositionTweener::GetPooledTween(icon.position(), meter->crownIcon->transform().position(),
                                                 Ref<Transform>(&icon), true, CROWN_TO_TROPHY_METER_ANIMATION_DURATION,
                                                 CROWN_TO_TROPHY_METER_ANIMATION_DELAY, Easing::SineIn));
    AddTween(KivoScaleTweener::GetPooledTween(scale, to, Ref<Transform>(&icon), false,
                                              CROWN_TO_TROPHY_METER_ANIMATION_DURATION,
                                              CROWN_TO_TROPHY_METER_ANIMATION_DELAY, Easing::SineIn,
                                              {this, &KivoCrownVictoryAnimationSequence::OnCrownAtMeter}));
}

// Hands the crown over to its ghost: the crown fades where it stands, the ghost and the particles
// travel to the meter's target point, and the ghost then fades too. These tweens are started
// together, with delays putting them in order, and the one that ends last leads to
// OnCrownFlightDone.
void KivoCrownVictoryAnimationSequence::OnCrownAtMeter() {
    ClearTweens();
    KivoDailyChallengeVictoryAnimation* view = victoryUI.get();
    KivoDailyChallengesEndGameCalendarElements* layout =
        view && view->calendarController ? view->calendarController->currentlyDisplayedElement() : nullptr;
    KivoTrophyMeterView* meter = layout ? layout->trophyMeter() : nullptr;
    if (!view || !meter) return OnCrownFlightDone();
    meter->UpdateCounterLabel(completedDeal->date, 0);
    PlaySound(&KivoCoreAudioHooks::dcNumberIncrease);
    if (ClipPlayer* iconPlayer = view->iconAnimation()) iconPlayer->Play(CROWN_TROPHY_BAR_ANIM);

    Image* crown = view->iconView ? view->iconView->targetImage() : nullptr;
    if (crown)
        AddTween(KivoUIGraphicColorTweener::GetPooledTween(Color(1, 1, 1, 1), Color(1, 1, 1, 0), Ref<Graphic>(crown),
                                                           CROWN_FADE_OUT_ANIMATION_DURATION, 0, Easing::Linear));
    const Vector3 from = view->iconRoot ? view->iconRoot->position() : Vector3();
    const Vector3 to = meter->GetParticleEffectTargetPosition();
    if (view->ghostCrown && view->ghostCrownCanvasGroup) {
        Ref<Transform> ghost(&view->ghostCrown->transform());
        Shared<KivoTweenerBase> flight =
            KivoPositionTweener::GetPooledTween(from, to, ghost, true, GHOST_CROWN_POSITION_ANIMATION_DURATION,
                                                GHOST_CROWN_POSITION_ANIMATION_DELAY, Easing::QuadIn);
        // The ghost is prepared when its flight begins, not now, so it stays hidden during the
        // delay. The handler is attached before AddTween starts the tween, so the beginning cannot
        // be missed.
        flight->onTweenBegan +=
            Delegate<void()>{this, [this, from, meter = Ref<KivoTrophyMeterView>(meter)] {
                                 // Time has passed since the tween was built, so the view and its
                                 // parts are looked up and tested again.
                                 KivoDailyChallengeVictoryAnimation* v = victoryUI.get();
                                 if (!v || !v->ghostCrown) return;
                                 Node& g = v->ghostCrown->node();
                                 g.SetActive(true);
                                 g.transform().setPosition(from);
                                 // The ghost takes the size of the meter's crown, which is the
                                 // size the flying crown was scaled to.
                                 if (meter && meter->crownIcon)
                                     if (auto* rect = g.transformAs<RectTransform>())
                                         if (auto* source = meter->crownIcon->node().transformAs<RectTransform>())
                                             rect->setSizeDelta(source->size());
                                 // An earlier run ends with the ghost faded to zero, so it has to
                                 // be made opaque again.
                                 if (v->ghostCrownCanvasGroup) v->ghostCrownCanvasGroup->setAlpha(1);
                                 PlaySound(&KivoCoreAudioHooks::crownMoveOnMeter);
                             }};
        AddTween(flight);
    }
    if (view->iconParticles) {
        Transform& particles = view->iconParticles->node().transform();
        // The particles follow the ghost in x and y but keep their own z, so their depth does not
        // change on the way.
        const Vector3 start = particles.position();
        AddTween(KivoPositionTweener::GetPooledTween(start, Vector3(to.x, to.y, start.z), Ref<Transform>(&particles),
                                                     true, GHOST_CROWN_POSITION_ANIMATION_DURATION,
                                                     GHOST_CROWN_POSITION_ANIMATION_DELAY, Easing::QuadIn));
    }
    // The ghost's fade waits out the flight's delay, the flight itself and a short pause. Were
    // these 0.5, 1 and 0.25, the fade would begin at 1.75.
    const float sparkleEnd =
        GHOST_CROWN_POSITION_ANIMATION_DELAY + GHOST_CROWN_POSITION_ANIMATION_DURATION + SPARKLE_END_DELAY;
    if (view->ghostCrownCanvasGroup) {
        Shared<KivoTweenerBase> fade = KivoCanvasGroupAlphaTweener::GetPooledTween(
            1, 0, view->ghostCrownCanvasGroup, GHOST_CROWN_FADE_OUT_ANIMATION_DURATION, sparkleEnd, Easing::Linear);
        // Tied to the beginning of the fade, so the particles run through the whole flight and
        // stop as the ghost starts to vanish.
        fade->onTweenBegan += Delegate<void()>{this, [this] {
                                                   if (victoryUI && victoryUI->iconParticles)
                                                       victoryUI->iconParticles->Stop();
                                               }};
        AddTween(fade);
    }
    // Hooking the longest tween alone starts the next stage once, after the others have run their
    // time.
    AlsoOnComplete(LongestTween(), {this, &KivoCrownVictoryAnimationSequence::OnCrownFlightDone});
    // With no tween there is nothing to hook the next stage on, so it is called directly.
    if (sequenceTweeners.empty()) OnCrownFlightDone();
}

Shared<KivoTweenerBase> KivoCrownVictoryAnimationSequence::LongestTween() const {
    Shared<KivoTweenerBase> longest;
    // Starts below zero so that a tween of zero length still counts as a candidate; the result is
    // null only for a list without tweens.
    float best = -1;
    for (const Shared<KivoTweenerBase>& tween : sequenceTweeners) {
        if (!tween) continue;
        // The delay counts as well: a tween of 1 after a delay of 2 ends at 3 and beats one of 2.5
        // without delay. On a tie the tween added first stays.
        const float length = tween->duration() + tween->delay();
        if (length > best) {
            best = length;
            longest = tween;
        }
    }
    return longest;
}

void KivoCrownVictoryAnimationSequence::OnCrownFlightDone() {
    KivoDailyChallengeVictoryAnimation* view = victoryUI.get();
    KivoDailyChallengesEndGameCalendarElements* layout =
        view && view->calendarController ? view->calendarController->currentlyDisplayedElement() : nullptr;
    KivoTrophyMeterView* meter = layout ? layout->trophyMeter() : nullptr;
    if (!meter || !completedDeal) return OnMeterDone();
    // The fill runs in the meter and is not in sequenceTweeners, so CancelSequence does not remove
    // it and OnMeterDone can still be called after a skip.
    meter->AnimateState(completedDeal->date, 0, {this, &KivoCrownVictoryAnimationSequence::OnMeterDone});
}

void KivoCrownVictoryAnimationSequence::OnMeterDone() {
    // A skip during the fill ended the crown; its dismissal would hide the banner of what follows.
    if (cancelled) return;
    ClearTweens();
    KivoDailyChallengeVictoryAnimation* view = victoryUI.get();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!view || !view->calendarController || !ui) return OnCalendarDismissed();
    KivoDailyChallengesEndGameCalendarController& calendar = *view->calendarController;
    KivoPresentationParams* params = calendar.GetPresentationParams();
    Transform* target = calendar.GetPresentationTarget();
    if (params && target)
        if (Shared<KivoTweenerBase> dismiss = ui->CreateTweener(*target, params->dismissParameters, false, {})) {
            // The second half of the banner gets the same delay below, so both begin together
            // after a pause on the filled meter.
            dismiss->setDelay(DISMISS_PAUSE_DURATION);
            // The icon is hidden as the calendar starts to leave, not at the start of the pause.
            dismiss->onTweenBegan += Delegate<void()>{this, [this] {
                                                          if (victoryUI && victoryUI->iconRoot)
                                                              victoryUI->iconRoot->node().SetActive(false);
                                                      }};
            AddTween(dismiss);
        }
    AddTween(PlayBannerClip(CLIP_HALF_B_ANIM, {}, DISMISS_PAUSE_DURATION));
    // With neither a dismissal nor a banner clip to wait for, the sequence ends at once.
    if (sequenceTweeners.empty()) return OnCalendarDismissed();
    AlsoOnComplete(LongestTween(), {this, &KivoCrownVictoryAnimationSequence::OnCalendarDismissed});
}

// The common end of the crown, reached after the dismissal or straight from a stage that lacks its
// view or UI manager.
void KivoCrownVictoryAnimationSequence::OnCalendarDismissed() {
    ClearTweens();
    if (victoryUI) {
        victoryUI->node().SetActive(false);
        if (victoryUI->calendarController) {
            victoryUI->calendarController->node().SetActive(false);
            // The dismissal tween was created without a callback, so the calendar is told here
            // that it is gone.
            victoryUI->calendarController->ViewWasDismissed();
        }
    }
    // The callback stays: a later cancel may still owe it.
    if (onSequenceComplete) {
        // A copy is called, so the function stays valid while it runs even if it replaces the
        // member.
        Action done = onSequenceComplete;
        done();
    }
}

void KivoCrownVictoryAnimationSequence::CancelSequence(bool argPerformCallback, bool argImmediate) {
    // Set before the tweens are removed, so that an OnMeterDone reached from there on returns
    // without starting the dismissal.
    cancelled = true;
    // The base hides the banner's node but knows nothing of the calendar.
    if (victoryUI && victoryUI->calendarController) victoryUI->calendarController->node().SetActive(false);
    KivoDailyChallengeVictoryAnimationSequence::CancelSequence(argPerformCallback, argImmediate);
    // A skip that leaves the timer running would show the calendar over what comes next.
    if (animationCompleteTimer) animationCompleteTimer->Stop();
    // The callback is run only when it is asked for and tap to skip is enabled. It comes after the
    // cleanup, so whatever it starts is not hidden or stopped by this cancel.
    if (IsTapToSkipOn() && argPerformCallback && onSequenceComplete) {
        Action done = onSequenceComplete;
        done();
    }
}

float KivoCrownVictoryAnimationSequence::GetDuration() const {
    float dismiss = 0;
    if (victoryUI && victoryUI->calendarController)
        if (KivoPresentationParams* params = victoryUI->calendarController->GetPresentationParams())
            dismiss = params->dismissParameters.tweenDuration;
    // The calendar's dismissal and the second banner half run side by side, so the longer one
    // counts: 1.5 for the first half, 0.5 for the dismissal and 1 for the second half give 1.5 + 2
    // + 1 = 4.5. The 2 is fixed, so changing the flight constants does not alter the result.
    return ClipLength(CLIP_HALF_A_ANIM) + 2 + std::max(dismiss, ClipLength(CLIP_HALF_B_ANIM));
}

// ---------------------------------------------------------------- the trophy

void KivoTrophyVictoryAnimationSequence::StartSequence(Action argOnComplete) {
    onSequenceComplete = std::move(argOnComplete);
    KivoDailyChallengeVictoryAnimation* view = victoryUI.get();
    KivoDailyChallengesArchives* archives = Archives();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Without these there is no trophy to name, so the sequence completes at once and the steps
    // after the celebration can go on. A missing UI manager is no reason to stop, as the sizes
    // below have a fallback.
    if (!view || !completedDeal || !archives) return OnAnimationComplete();
    if (view->iconRoot) view->iconRoot->node().SetActive(true);
    view->node().SetActive(true);
    view->KeepOffTable();
    const KivoIntTuple sizes = ui ? ui->youWinStandardFontSize : KivoIntTuple(200, 110);
    view->SetHeaderText(KivoLocalization::Get(LocKey::KivoKey("DAILY_CHALLENGE_TROPHY_HEADLINE")),
                        KivoVictoryAnimation::VictoryColor::Golden, sizes.item1, sizes.item2);
    using T = KivoTrophyMonthView::TrophyType;
    const KivoDailyChallengeTrophyType reached = archives->GetCurrentTrophyForMonth(completedDeal->date, 0);
    // Bronze is the starting value, so a result other than silver or gold shows the bronze trophy
    // and its text.
    T trophy = T::Bronze;
    const char* subheader = "DAILY_CHALLENGE_TROPHY_BRONZE";
    if (reached == KivoDailyChallengeTrophyType::Silver) {
        trophy = T::Silver;
        subheader = "DAILY_CHALLENGE_TROPHY_SILVER";
    } else if (reached == KivoDailyChallengeTrophyType::Gold) {
        trophy = T::Gold;
        subheader = "DAILY_CHALLENGE_TROPHY_GOLD";
    }
    view->SetTrophyView(static_cast<Month>(completedDeal->date.month()), trophy);
    // Gold has a banner clip of its own; the other two trophies share the full clip. The end of
    // the clip completes the sequence.
    AddTween(PlayBannerClip(trophy == T::Gold ? CLIP_FULL_GOLD_TROPHY_ANIM : CLIP_FULL_ANIM,
                            {this, &KivoTrophyVictoryAnimationSequence::OnAnimationComplete}));
    view->SetSubheaderText(KivoLocalization::Get(LocKey::KivoKey(subheader)),
                           KivoVictoryAnimation::VictoryColor::Golden, sizes.item1, sizes.item2);
    PlaySound(&KivoCoreAudioHooks::trophyEarned);
}

void KivoTrophyVictoryAnimationSequence::CancelSequence(bool argPerformCallback, bool argImmediate) {
    // The same conditions as for the crown: tap to skip is enabled, the caller asked for the
    // callback, and one is still held.
    if (IsTapToSkipOn() && argPerformCallback && onSequenceComplete) {
        Action done = onSequenceComplete;
        done();
    }
    KivoDailyChallengeVictoryAnimationSequence::CancelSequence(argPerformCallback, argImmediate);
}

// ---------------------------------------------------------------- the collected celebration

KivoCollectWinningAnimationSequence::KivoCollectWinningAnimationSequence(std::string argNewAnimationName)
    : newAnimationName(std::move(argNewAnimationName)) {}

KivoCollectWinningAnimationSequence::~KivoCollectWinningAnimationSequence() {
    // The timer's callback uses this object, so it must not fire after the object is gone.
    if (dismissPopupTimer) dismissPopupTimer->Stop();
}

// The popup can be skipped only after the new-feature prompt has been shown. If the game logic or
// its celebrations cannot be reached, the answer is no.
bool KivoCollectWinningAnimationSequence::canBeSkipped() const {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    return logic && logic->winningAnimations &&
           logic->winningAnimations->hasShownWinningAnimationCollectionNewFeaturePrompt;
}

void KivoCollectWinningAnimationSequence::StartSequence(Action argOnComplete) {
    onComplete = std::move(argOnComplete);
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowWinAnimationCollectionPopup(newAnimationName);
    // The popup has no end of its own here: this countdown closes it after DURATION and then
    // reports completion.
    dismissPopupTimer = MakeShared<KivoCountdownTimer>(
        DURATION, KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) {
                                                             if (Ref<KivoUIManager> ui = KivoUIManager::instance())
                                                                 ui->DismissWinAnimationCollectionPopup();
                                                             // Cleared before the callback, so a cancel made from
                                                             // inside it does not try to stop the finished timer.
                                                             running = false;
                                                             // Copied to a local, so the function survives even
                                                             // if the callback replaces the stored one.
                                                             Action done = onComplete;
                                                             Guarded("collected celebration", [&] {
                                                                 if (done) done();
                                                             });
                                                         }});
    dismissPopupTimer->Start();
    running = true;
}

void KivoCollectWinningAnimationSequence::CancelSequence(bool argPerformCallback, bool) {
    // Once the countdown has run out there is no timer left to stop.
    if (running) {
        if (dismissPopupTimer) dismissPopupTimer->Stop();
        running = false;
    }
    // Unlike the crown and the trophy, this does not ask whether tap to skip is enabled; the
    // caller's flag alone decides.
    if (argPerformCallback) {
        Action done = onComplete;
        Guarded("collected celebration", [&] {
            if (done) done();
        });
    }
    // Asked for whether or not the timer was still running, so a cancel closes the popup in both
    // cases.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissWinAnimationCollectionPopup();
}
