/*
 * Plays the end-of-game streak screen as a chain of callbacks in every layout at once. Each layout
 * runs the transition clip, then the badge clip beside a delayed tick of the calendar; when a
 * freeze is due, the gift opens and the freeze flies to the tracker before the tick. The shared
 * `done` action travels through the chain to RunDismissCallback, which the first layout to finish
 * uses up. Configure must come before ViewWillBeShown, since it stores the callback and gives each
 * layout its manager. Cancelling has to stop whichever tween or timer is running, so each one is
 * kept in a member.
 */
#include "daily/streak/ui/KivoDailyStreakEndGameController.h"

#include <algorithm>

#include "core/time/KivoDateTime.h"
#include "core/timers/KivoTimerBase.h"
#include "daily/streak/KivoDailyStreakCalendar.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "daily/streak/KivoDailyStreakUITracker.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/progression/KivoProgressionElements.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoDailyStreakEndGameElements) {
    using E = KivoDailyStreakEndGameElements;
    r.Field("dayStreakCollectedText", &E::dayStreakCollectedText);
    r.Field("dayStreakUncollectedText", &E::dayStreakUncollectedText);
    r.Field("dailyStreakEndGameRewardAnimation", &E::dailyStreakEndGameRewardAnimation);
    r.Field("dailyStreakCalendar", &E::dailyStreakCalendar);
    r.Field("previousStreakNumber", &E::previousStreakNumber);
    r.Field("newStreakNumber", &E::newStreakNumber);
    r.Field("dailyStreakMedal", &E::dailyStreakMedal);
    r.Field("freezeAward", &E::freezeAward);
    r.Field("parentDailyStreakBodyTextfield", &E::parentDailyStreakBodyTextfield);
    r.Field("dailyStreakBodyTextfield", &E::dailyStreakBodyTextfield);
    r.Field("scaleUpEnd", &E::scaleUpEnd);
    r.Field("scaleUpDelay", &E::scaleUpDelay);
    r.Field("scaleUpDuration", &E::scaleUpDuration);
    r.Field("scaleUpCurve", &E::scaleUpCurve);
    r.Field("downPosition", &E::downPosition);
    r.Field("positionDownTweenDuration", &E::positionDownTweenDuration);
    r.Field("positionDownTweenDelay", &E::positionDownTweenDelay);
    r.Field("positionDownEasing", &E::positionDownEasing);
    r.Field("positionUpTweenDuration", &E::positionUpTweenDuration);
    r.Field("positionUpTweenDelay", &E::positionUpTweenDelay);
    r.Field("positionUpEasing", &E::positionUpEasing);
    r.Field("scaleDownScale", &E::scaleDownScale);
    r.Field("scaleDownDuration", &E::scaleDownDuration);
    r.Field("scaleDownDelay", &E::scaleDownDelay);
    r.Field("fadeOutDuration", &E::fadeOutDuration);
    r.Field("fadeOutDelay", &E::fadeOutDelay);
    r.Field("useDunkingAnimation", &E::useDunkingAnimation);
    r.Field("medalToProgressBarDuration", &E::medalToProgressBarDuration);
    // Curves are written as their keys: "0,0;0.5,1;1,0".
    r.Property(
        "medalPositionCurve", [](const E& e) { return e.medalPositionCurve.ToString(); },
        [](E& e, const std::string& t) { e.medalPositionCurve = AnimationCurve::Parse(t); });
    r.Property(
        "medalPositionOffsetCurve", [](const E& e) { return e.medalPositionOffsetCurve.ToString(); },
        [](E& e, const std::string& t) { e.medalPositionOffsetCurve = AnimationCurve::Parse(t); });
    r.Property(
        "medalScaleCurve", [](const E& e) { return e.medalScaleCurve.ToString(); },
        [](E& e, const std::string& t) { e.medalScaleCurve = AnimationCurve::Parse(t); });
    r.Field("medalPositionOffsetValue", &E::medalPositionOffsetValue);
    r.Field("postDunkDelay", &E::postDunkDelay);
    r.Field("bannerAdsContainer", &E::bannerAdsContainer);
    r.Field("bannerAdsContainerText", &E::bannerAdsContainerText);
    r.Field("bannerAdsPresentIconOpen", &E::bannerAdsPresentIconOpen);
    r.Field("bannerAdsPresentIconClosed", &E::bannerAdsPresentIconClosed);
    // The check reports the gap early; at run time StartAwardToProgressionBarAnimations adds a
    // CanvasGroup if there is none.
    r.Check([](const E& e, auto& problems) {
        if (e.freezeAward && !e.freezeAward->template GetComponent<CanvasGroup>())
            problems.push_back("the freeze award fades out through a CanvasGroup, and has none");
    });
}

REFLECT(KivoDailyStreakEndGameController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoDailyStreakEndGameController::layoutPrefabs);
    r.Field("bgDim", &KivoDailyStreakEndGameController::bgDim);
}

namespace {
constexpr LocKey::Tavo DAY_STREAK = LocKey::TavoKey("DAILY_STREAK_DAY_STREAK");
constexpr const char* TRANSITION_IN_CLIP = "dailyStreakTransitionIn";
constexpr const char* DAY_CLIP = "ani_daily_streak_reward_day";
constexpr const char* WEEK_CLIP = "ani_daily_streak_reward_Week";
constexpr const char* MONTH_CLIP = "ani_daily_streak_reward_month";
constexpr const char* GIFT_BOX_OPEN_CLIP = "ani_daily_streak_giftBoxOpen";

// Takes a pointer to a member, so callers can name a sound without fetching the hooks; without an
// instance nothing plays.
void PlaySound(KivoAudioHook KivoCoreAudioHooks::*hook) {
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&(hooks.get()->*hook));
}

void SetText(const Ref<Label>& label, const std::string& text) {
    if (label) label->setText(text);
}

KivoProgressionController* ProgressionBar() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui ? ui->progressionBarController.get() : nullptr;
}

// Takes the timer out of the caller's member before stopping it, so the member no longer refers to
// a stopped timer. An empty member is fine, which lets callers stop first and start anew without a
// check.
void StopTimer(Shared<KivoTimerBase>& timer) {
    if (Shared<KivoTimerBase> t = std::move(timer)) t->Stop();
}

// The caller keeps the returned timer in a member: that is what lets CancelTweeners and
// OnDestroyed stop the action before it fires.
Shared<KivoTimerBase> StartCountdown(Lifetime* owner, float seconds, std::function<void()> action) {
    auto timer = MakeShared<KivoCountdownTimer>(
        seconds, KivoTimerBase::OnTimerCompleteCallback(owner, [action](KivoTimerBase&) { action(); }));
    timer->Start();
    return timer;
}

// A curve without keys yields the fallback, so a layout that sets no curves still gets a usable
// motion.
float Evaluate(const AnimationCurve& curve, float t, float fallback) {
    return curve.length() > 0 ? curve.Evaluate(t) : fallback;
}
}  // namespace

// ---------------------------------------------------------------- one layout

void KivoDailyStreakEndGameElements::Configure() {
    dailyStreakManager = KivoDailyStreakManager::instance();
    // A layout without a calendar is left as it was. The manager is stored before this test, and
    // the later steps check both again.
    if (!dailyStreakManager || !dailyStreakCalendar) return;
    KivoDailyStreakManager& manager = *dailyStreakManager;
    const std::string label = KivoLocalization::Get(DAY_STREAK);
    SetText(dayStreakCollectedText, label);
    SetText(dayStreakUncollectedText, label);
    const int32_t streak = manager.GetCurrentStreak();
    SetText(newStreakNumber, std::to_string(streak));
    // For a streak of 5 the old number is 4 and the new one 5. Both are written up front, before
    // any clip starts.
    SetText(previousStreakNumber, std::to_string(streak - 1));
    dailyStreakCalendar->Configure();
    dailyStreakCalendar->MarkPreviousCompletedStreakDays(0, false);
    // Made once and kept, so a second Configure reuses the same controller.
    if (!awardSequenceController) awardSequenceController = MakeShared<KivoTweenSequenceController>();
    // Hidden until the gift box has opened; StartOpenGiftAnimation shows it again at the cell's
    // position.
    if (freezeAward) freezeAward->SetActive(false);
    if (manager.shouldShowDailyStreakEndResultText() && parentDailyStreakBodyTextfield && dailyStreakBodyTextfield) {
        parentDailyStreakBodyTextfield->SetActive(true);
        dailyStreakBodyTextfield->setText(manager.dailyStreakEndResultText());
    }
}

// Starts one layout's chain. The tracker found here is the target of both flights, the freeze's
// and the medal's; if none is found, the freeze stops at its lower point and the medal stays where
// it is.
void KivoDailyStreakEndGameElements::StartAnimations(Action done) {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowProgressionUI(false);
    if (KivoProgressionController* bar = ProgressionBar())
        if (KivoProgressionElements* layout = bar->currentElement(); layout && layout->dailyStreakContainer)
            uiTracker = Ref<KivoDailyStreakUITracker>(
                layout->dailyStreakContainer->node().GetComponentInChildren<KivoDailyStreakUITracker>(true));
    // Every layout plays the screen; the one on screen is heard.
    if (node().activeInHierarchy()) PlayDailyStreakAudio();
    PlayDailyStreakRewardAnimations(dailyStreakEndGameRewardAnimation, TRANSITION_IN_CLIP,
                                    {this, [this, done] { OnTransitionEnded(done); }});
    // Recorded once the first clip has been started, not at the end, so a screen that is cancelled
    // halfway still counts as seen.
    if (dailyStreakManager) dailyStreakManager->SetLastSeenWinAnimationsDay();
}

// Starts two strands, the delayed tick and the badge clip, of which exactly one carries `done`.
// Without an award the end of the badge clip finishes the step; with one, the gift strand does,
// and the badge clip's end does nothing.
void KivoDailyStreakEndGameElements::OnTransitionEnded(Action done) {
    // Decided once and captured by both strands. Asking again later could give another answer,
    // because pendingFreezeAward is cleared along the way, and then both strands or neither would
    // finish the step.
    const bool award = ShouldPlayCalendarAwardAnimations();
    StopTimer(markCurrentCheckmarkTimer);
    markCurrentCheckmarkTimer = StartCountdown(this, CHECKMARK_DELAY, [this, award, done] {
        markCurrentCheckmarkTimer.reset();
        if (!award) {
            // The tick passes no `done` here, since the badge clip's completion already ends the
            // step.
            if (dailyStreakCalendar) dailyStreakCalendar->MarkCurrentCompletedStreakDay(false);
            return;
        }
        StartOpenGiftAnimation({this, [this, done] {
                                    // After midnight no cell is today's: the step still ends.
                                    if (!dailyStreakCalendar ||
                                        !dailyStreakCalendar->MarkCurrentCompletedStreakDay(true, done))
                                        done();
                                }});
    });
    // Starts at once, without waiting for CHECKMARK_DELAY, so the tick can appear while the badge
    // clip is playing.
    PlayDailyStreakRewardAnimations(dailyStreakEndGameRewardAnimation, GetBadgeAnimationName(),
                                    {this, [this, award, done] {
                                         if (!award) OnAwardAnimationsFinished(done);
                                     }});
}

// A milestone wins over a perfect week, in the same order as GetBadgeAnimationName, so the sound
// and the badge clip tell of the same event.
void KivoDailyStreakEndGameElements::PlayDailyStreakAudio() {
    if (dailyStreakCalendar && dailyStreakCalendar->IsMilestone())
        PlaySound(&KivoCoreAudioHooks::dailyStreakMilestoneCelebration);
    else if (dailyStreakManager && dailyStreakManager->IsPerfectWeek())
        PlaySound(&KivoCoreAudioHooks::dailyStreakPerfectWeekCelebration);
    else
        PlaySound(&KivoCoreAudioHooks::dailyStreakNormalCelebration);
}

// Plays one clip and then runs the completion. A missing player, state or clip, or a tween that
// cannot be had, runs the completion at once, so a layout without that clip moves on instead of
// holding up the screen.
void KivoDailyStreakEndGameElements::PlayDailyStreakRewardAnimations(const Ref<ClipPlayer>& animation,
                                                                     const std::string& clipName, Action completion) {
    // One member serves the transition and the badge clip, so an earlier tween is removed before
    // the next takes its place.
    if (animationTweener) animationTweener->Remove(true, false);
    animationTweener = nullptr;
    ClipState* state = animation ? animation->state(clipName) : nullptr;
    Shared<AnimationClip> clip = state ? state->clip : nullptr;
    if (!clip) {
        if (completion) completion();
        return;
    }
    auto tween = KivoEngineAnimationTweener::GetPooledTween(animation, clip, 0, Easing::Linear);
    if (!tween) {
        if (completion) completion();
        return;
    }
    tween->SetOnTweenCompleted({this, [this, completion] {
                                    // Cleared before the completion, because the completion of the
                                    // transition starts the badge clip and stores its tween here;
                                    // clearing afterwards would lose that tween, and a cancel
                                    // could not reach it.
                                    animationTweener = nullptr;
                                    if (completion) completion();
                                }});
    // Stored before Start: if the tween ended inside Start, its handler's null would stay in place
    // rather than be overwritten by a finished tween.
    animationTweener = tween;
    tween->Start();
}

std::string KivoDailyStreakEndGameElements::GetBadgeAnimationName() {
    if (dailyStreakCalendar && dailyStreakCalendar->IsMilestone()) return MONTH_CLIP;
    if (dailyStreakManager && dailyStreakManager->IsPerfectWeek()) return WEEK_CLIP;
    return DAY_CLIP;
}

// The cell of the last streak day, which need not be today's: a caller that needs today must
// compare the index with the weekday. Null for a missing manager or calendar and for an index
// outside the cells; with 7 cells, 0 to 6 are valid.
KivoDailyStreakCalendarDay* KivoDailyStreakEndGameElements::TodayCell() const {
    if (!dailyStreakManager || !dailyStreakCalendar) return nullptr;
    const int32_t index = dailyStreakManager->GetLastStreakDayIndex();
    const auto& days = dailyStreakCalendar->streakDays();
    if (index < 0 || index >= static_cast<int32_t>(days.size())) return nullptr;
    return days[static_cast<size_t>(index)].get();
}

// True only if the last streak day is today, today's activity is logged, its cell shows a reward
// and a freeze is still pending. A last index of 2 on a day whose weekday value is 3 gives false.
// Once the freeze has arrived or the screen is cancelled, the pending flag is false and the gift
// does not open again.
bool KivoDailyStreakEndGameElements::ShouldPlayCalendarAwardAnimations() {
    if (!dailyStreakManager) return false;
    const DateTime today = KivoDateTime::Today();
    KivoDailyStreakCalendarDay* cell = TodayCell();
    return cell && dailyStreakManager->GetLastStreakDayIndex() == static_cast<int32_t>(today.dayOfWeek()) &&
           dailyStreakManager->IsActivityLogged(today) && cell->currentState() == StreakDayState::Reward &&
           dailyStreakManager->pendingFreezeAward;
}

// Opens the gift box on the cell, then lifts the freeze out of it and hands it to
// StartAwardToProgressionBarAnimations. The final action passes through each stage and is run
// directly wherever a stage has nothing to play.
void KivoDailyStreakEndGameElements::StartOpenGiftAnimation(Action finalAction) {
    KivoDailyStreakCalendarDay* cell = TodayCell();
    // Every layout reaches this point, but a hidden one stops here without running the final
    // action. The layout on screen flies the freeze, clears the pending flag and ends the step.
    if (!cell || !node().activeInHierarchy()) return;
    Ref<ClipPlayer> cellAnimation(cell->node().GetComponent<ClipPlayer>());
    ClipState* state = cellAnimation ? cellAnimation->state(GIFT_BOX_OPEN_CLIP) : nullptr;
    // Without the box clip the flight is skipped, so the tracker update and the hiding of the bar
    // that would follow it are done here.
    if (!state || !state->clip) {
        RefreshProgressionTracker();
        HideProgressionBarWhenAllowed();
        if (finalAction) finalAction();
        return;
    }
    PlaySound(&KivoCoreAudioHooks::dailyStreakGiftOpen);
    Ref<KivoDailyStreakCalendarDay> cellRef(cell);
    StopTimer(confettiTimer_);
    // Counts from the start of the box clip, not from its end, so the confetti can burst while the
    // box is still opening.
    confettiTimer_ = StartCountdown(this, CONFETTI_DELAY, [this, cellRef] {
        confettiTimer_.reset();
        if (cellRef) cellRef->StartConfettiParticles();
    });
    if (cellTweener_) cellTweener_->Remove(true, false);
    cellTweener_ = KivoEngineAnimationTweener::GetPooledTween(cellAnimation, state->clip, 0, Easing::Linear);
    if (!cellTweener_) {
        if (finalAction) finalAction();
        return;
    }
    cellTweener_->SetOnTweenCompleted(
        {this, [this, cellRef, finalAction] {
             cellTweener_ = nullptr;
             // The cell may have gone while the clip was playing, and a layout may have no freeze
             // to show; either way the step goes on to its final action.
             if (!cellRef || !freezeAward) {
                 if (finalAction) finalAction();
                 return;
             }
             // Marks the freeze as being in flight. OnFreezeArrived returns it to the layout and
             // clears this; a cancel or destruction before then destroys the node, which by that
             // time may sit under the overlay.
             earnedReward = freezeAward;
             AwardPrompt prompt;
             // The prompt is built only while the freeze box has not been seen. Otherwise it stays
             // empty, and OnFreezeArrived waits for DISMISS_DELAY instead.
             if (dailyStreakManager && dailyStreakManager->pendingFreezeAward && !dailyStreakManager->seenFreezePrompt)
                 prompt = [this](Action continuation) {
                     Ref<KivoUIManager> ui = KivoUIManager::instance();
                     if (!ui) {
                         if (continuation) continuation();
                         return;
                     }
                     // The box explains the freeze on its own: the screen gives way to it, so that no
                     // words of its panel show around the box, and is back for today's tick.
                     FadeScreen(0, {});
                     // The continuation hangs on the end of the fade-in, so the next step starts
                     // on a screen that is visible again.
                     Action back{this, [this, continuation] { FadeScreen(1, continuation); }};
                     ui->ShowDailyStreakFreezePopup([back] {
                         if (back) back();
                     });
                 };
             Node& reward = *freezeAward;
             Ref<KivoUIManager> ui = KivoUIManager::instance();
             const Vector3 at = cellRef->node().transform().position();
             if (Transform* overlay = ui ? ui->GetOverlayCanvasRoot() : nullptr)
                 reward.transform().SetParent(overlay, true);
             // Set after the change of parent, so the freeze starts exactly on the cell whichever
             // parent it now has.
             reward.transform().setPosition(at);
             reward.SetActive(true);
             StartAwardToProgressionBarAnimations(*cellRef, reward, finalAction, prompt);
         }});
    cellTweener_->Start();
}

// Builds the freeze's flight from five tweens: grow, drop, rise to the tracker, shrink and fade.
// The end of the rise triggers the sound and the tracker's particles, while the end of the fade
// moves the chain on.
void KivoDailyStreakEndGameElements::StartAwardToProgressionBarAnimations(KivoDailyStreakCalendarDay& cell,
                                                                          Node& target, Action finalAction,
                                                                          AwardPrompt awardPrompt) {
    Ref<Transform> transform(&target.transform());
    const Vector3 from = cell.node().transform().position();
    // downPosition is an offset in the layout's own space; turning it into world space makes the
    // drop follow the layout's scale.
    const Vector3 down = from + node().transform().TransformVector(downPosition);
    const Vector3 to = uiTracker ? uiTracker->node().transform().position() : down;
    CanvasGroup* group = target.GetComponent<CanvasGroup>();
    if (!group) group = target.AddComponent<CanvasGroup>();
    // An earlier flight leaves the group at 0, and the freeze would otherwise start out invisible.
    group->setAlpha(1);

    auto scaleUp =
        KivoScaleTweener::GetPooledTween(Vector3(1, 1, 1), scaleUpEnd, transform, false, scaleUpDuration, scaleUpDelay,
                                         Easing::Linear, nullptr, KivoITweener::PlayStyle::Once, scaleUpCurve);
    auto moveDown = KivoPositionTweener::GetPooledTween(from, down, transform, true, positionDownTweenDuration,
                                                        positionDownTweenDelay, positionDownEasing);
    // Begins where the drop ends, just as the shrink begins at scaleUpEnd, so the freeze does not
    // jump between the parts.
    auto moveUp = KivoPositionTweener::GetPooledTween(down, to, transform, true, positionUpTweenDuration,
                                                      positionUpTweenDelay, positionUpEasing);
    moveUp->SetOnTweenCompleted({this, [this] {
                                     PlaySound(&KivoCoreAudioHooks::dailyStreakRewardEarn);
                                     if (uiTracker) uiTracker->PlayAwardParticles();
                                 }});
    auto scaleDown = KivoScaleTweener::GetPooledTween(scaleUpEnd, scaleDownScale, transform, false, scaleDownDuration,
                                                      scaleDownDelay);
    auto fade =
        KivoCanvasGroupAlphaTweener::GetPooledTween(1, 0, Ref<CanvasGroup>(group), fadeOutDuration, fadeOutDelay);
    fade->SetOnTweenCompleted({this, [this, finalAction, awardPrompt] { OnFreezeArrived(finalAction, awardPrompt); }});
    if (!awardSequenceController) awardSequenceController = MakeShared<KivoTweenSequenceController>();
    awardSequenceController->AddTweeners({scaleUp, moveDown, moveUp, scaleDown, fade});
    awardSequenceController->StartSequence();
}

// The freeze goes back under the layout, hidden, so that it lives and dies with the layout again.
// Its pending flag is cleared before the prompt or the delay, so the award counts as shown even if
// the screen is closed during either.
void KivoDailyStreakEndGameElements::OnFreezeArrived(Action finalAction, AwardPrompt awardPrompt) {
    if (earnedReward) {
        earnedReward->transform().SetParent(&node().transform(), false);
        earnedReward->SetActive(false);
    }
    // Must be empty from here on: CancelTweeners destroys whatever it still holds, and the freeze
    // now belongs to the layout again.
    earnedReward.reset();
    if (KivoProgressionController* bar = ProgressionBar()) bar->AttachBadgeToUITracker();
    if (dailyStreakManager) dailyStreakManager->pendingFreezeAward = false;
    // The prompt decides when to go on, by running the action it is given; DISMISS_DELAY is used
    // only when there is no box to wait for.
    if (awardPrompt) {
        awardPrompt({this, [this, finalAction] { OnAwardAnimationsFinished(finalAction); }});
        return;
    }
    StopTimer(dismissDelayTimer);
    dismissDelayTimer = StartCountdown(this, DISMISS_DELAY, [this, finalAction] {
        dismissDelayTimer.reset();
        OnAwardAnimationsFinished(finalAction);
    });
}

// Fades the CanvasGroup of the whole screen, not just this layout's, and then runs `done`. Without
// a screen or a group `done` runs at once, so the step behind the freeze box is still reached.
void KivoDailyStreakEndGameElements::FadeScreen(float alpha, Action done) {
    if (Shared<KivoTweenerBase> tween = std::move(screenFade_)) tween->Remove(true, false);
    // The whole screen, its dimmer and every layout: a turn of the window while the box is up keeps it away.
    auto* screen = GetComponentInParent<KivoDailyStreakEndGameController>(true);
    CanvasGroup* group = screen ? screen->GetComponent<CanvasGroup>() : nullptr;
    if (!group) {
        if (done) done();
        return;
    }
    // Starts from the current alpha, so a fade that interrupts another does not jump: stopped at
    // 0.4 on the way to 0, the way back runs from 0.4 to 1.
    auto fade = KivoCanvasGroupAlphaTweener::GetPooledTween(group->alpha(), alpha, Ref<CanvasGroup>(group),
                                                            SCREEN_FADE_DURATION, 0);
    fade->SetOnTweenCompleted({this, [this, done] {
                                   screenFade_ = nullptr;
                                   if (done) done();
                               }});
    screenFade_ = fade;
    fade->Start();
}

// The common end of both strands. Without the dunk it hides the bar and finishes. With it the
// order is medal flight, tracker update, postDunkDelay, hide, finish, so the bar is updated when
// the medal has landed and stays up for the delay.
void KivoDailyStreakEndGameElements::OnAwardAnimationsFinished(Action finalAction) {
    if (!useDunkingAnimation) {
        HideProgressionBarWhenAllowed();
        if (finalAction) finalAction();
        return;
    }
    AnimateMedalToProgressBar({this, [this, finalAction] {
                                   RefreshProgressionTracker();
                                   auto delay = MakeShared<KivoGenericTweener>(
                                       postDunkDelay,
                                       KivoTweenerBase::OnTweenCompletedCallback(this, [this, finalAction] {
                                           // Cleared first, because the final action may close the
                                           // screen, and the cleanup should then find no finished
                                           // tween here.
                                           postDunkDelayTweener = nullptr;
                                           HideProgressionBarWhenAllowed();
                                           if (finalAction) finalAction();
                                       }));
                                   postDunkDelayTweener = delay;
                                   delay->Start();
                               }});
}

// Moves the medal to the tracker along the layout's curves and destroys it on landing. It can
// therefore fly only once per layout; with no medal the completion runs at once.
void KivoDailyStreakEndGameElements::AnimateMedalToProgressBar(Action completion) {
    if (!dailyStreakMedal) {
        if (completion) completion();
        return;
    }
    Ref<Node> medal = dailyStreakMedal;
    const Vector3 start = medal->transform().position();
    const Vector3 end = uiTracker ? uiTracker->node().transform().position() : start;
    Transform* parent = medal->transform().parent();
    // The sideways offset is given in the space of the medal's parent and converted once, before
    // the flight.
    const Vector3 offset = parent ? parent->TransformVector(Vector3(medalPositionOffsetValue, 0, 0))
                                  : Vector3(medalPositionOffsetValue, 0, 0);
    auto tween = MakeShared<KivoGenericTweener>(
        [this, medal, start, end, offset](float f, bool) {
            if (!medal) return;
            // Progress is held to 0..1, so a curve value of 1.2 stops at the target. The offset
            // below is not held. Along x, from 0 to 100 with b = 0.5, an offset of 20 and c = 1
            // gives 0 + 50 + 20 = 70. With empty curves the path is straight and the size stays at
            // 1.
            const float b = std::clamp(Evaluate(medalPositionCurve, f, f), 0.0f, 1.0f);
            const float c = Evaluate(medalPositionOffsetCurve, f, 0);
            medal->transform().setPosition(start + (end - start) * b + offset * c);
            const float s = Evaluate(medalScaleCurve, f, 1);
            medal->transform().setLocalScale(Vector3(s, s, 1));
        },
        medalToProgressBarDuration, 0.0f, Easing::Linear,
        KivoTweenerBase::OnTweenCompletedCallback(this, [this, medal, completion] {
            medalTweener = nullptr;
            if (medal) Destroy(medal.get());
            if (completion) completion();
        }));
    // The caption goes when the flight begins, not earlier, so it does not vanish before the medal
    // leaves.
    tween->onTweenBegan += {this, [this] {
                                if (dayStreakCollectedText) dayStreakCollectedText->node().SetActive(false);
                            }};
    medalTweener = tween;
    tween->Start();
}

// The UI manager has the last word, since another winning sequence may still need the bar.
void KivoDailyStreakEndGameElements::HideProgressionBarWhenAllowed() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && ui->CanHideProgressionUIBetweenWinningSequences()) ui->HideProgressionUI();
}

void KivoDailyStreakEndGameElements::RefreshProgressionTracker() {
    if (KivoProgressionController* bar = ProgressionBar()) bar->UpdateDailyStreakUITracker();
}

// Stops whatever part of the chain is under way. Each tween is taken out of its member before it
// is removed, so a callback that runs during the removal finds the member already emptied.
void KivoDailyStreakEndGameElements::CancelTweeners(bool screenSizeChanged) {
    if (Shared<KivoTweenerBase> tween = std::move(animationTweener)) tween->Remove(true, false);
    if (Shared<KivoTweenerBase> tween = std::move(cellTweener_)) tween->Remove(true, false);
    if (awardSequenceController && awardSequenceController->isPlaying()) awardSequenceController->CancelSequence();
    if (uiTracker) uiTracker->StopAwardParticles();
    StopTimer(markCurrentCheckmarkTimer);
    StopTimer(dismissDelayTimer);
    // The gift's confetti would otherwise start on a cell that is gone.
    StopTimer(confettiTimer_);
    if (dailyStreakCalendar) dailyStreakCalendar->CancelTweeners();
    // Still set only if the freeze has not arrived, so a freeze already back under the layout is
    // not touched.
    if (Ref<Node> reward = std::move(earnedReward)) Destroy(reward.get());
    if (Shared<KivoTweenerBase> tween = std::move(medalTweener)) tween->Remove(true, true);
    if (Shared<KivoTweenerBase> tween = std::move(postDunkDelayTweener)) tween->Remove(true, true);
    if (Shared<KivoTweenerBase> tween = std::move(screenFade_)) tween->Remove(true, false);
    // The flight that would have led to this update may have been cut short, so the tracker is
    // brought up to date here.
    RefreshProgressionTracker();
    // After a change of screen size the bar is left up.
    if (!screenSizeChanged) HideProgressionBarWhenAllowed();
}

void KivoDailyStreakEndGameElements::SetBannerAdsContainerText(const std::string& text) {
    if (bannerAdsContainerText) bannerAdsContainerText->setText(text);
}

void KivoDailyStreakEndGameElements::SetBannerAdsPresentIconState(bool open) {
    if (bannerAdsPresentIconOpen) bannerAdsPresentIconOpen->SetActive(open);
    if (bannerAdsPresentIconClosed) bannerAdsPresentIconClosed->SetActive(!open);
}

void KivoDailyStreakEndGameElements::SetBannerAdsContainerVisibility(bool visible) {
    if (bannerAdsContainer) bannerAdsContainer->SetActive(visible);
}

// Stops the same tweens and timers as CancelTweeners but leaves the tracker, the calendar and the
// progression bar alone, since this is no moment to change other parts of the UI.
void KivoDailyStreakEndGameElements::OnDestroyed() {
    StopTimer(markCurrentCheckmarkTimer);
    StopTimer(dismissDelayTimer);
    StopTimer(confettiTimer_);
    if (Shared<KivoTweenerBase> tween = std::move(animationTweener)) tween->Remove(true, false);
    if (Shared<KivoTweenerBase> tween = std::move(cellTweener_)) tween->Remove(true, false);
    if (awardSequenceController && awardSequenceController->isPlaying()) awardSequenceController->CancelSequence();
    if (Shared<KivoTweenerBase> tween = std::move(medalTweener)) tween->Remove(true, false);
    if (Shared<KivoTweenerBase> tween = std::move(postDunkDelayTweener)) tween->Remove(true, false);
    if (Shared<KivoTweenerBase> tween = std::move(screenFade_)) tween->Remove(true, false);
    // A freeze in flight sits under the overlay, outside this layout: it goes with it.
    if (Ref<Node> reward = std::move(earnedReward)) Destroy(reward.get());
}

// ---------------------------------------------------------------- the screen

void KivoDailyStreakEndGameController::Configure(Action dismissCallback) {
    viewDismissCallback = std::move(dismissCallback);
    if (!KivoDailyStreakManager::instance()) {
        // With no manager there is nothing to play, so the caller is told at once rather than left
        // waiting for an end.
        RunDismissCallback();
        return;
    }
    ForEachLayout([](KivoDailyStreakEndGameElements& e) { e.Configure(); });
}

void KivoDailyStreakEndGameController::RunDismissCallback() {
    // Every layout plays the screen; the first to finish ends it.
    Action callback = std::move(viewDismissCallback);
    // Cleared before the call, so the second layout to finish, or a callback that leads back here,
    // finds nothing to run.
    viewDismissCallback = nullptr;
    if (callback) callback();
}

void KivoDailyStreakEndGameController::ViewWillBeShown() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui) {
        ui->ShowHUD(true);
        ui->DismissWinAnimationCollectionPopup();
    }
    Action done{this, [this] { RunDismissCallback(); }};
    // Every layout gets the same action, hidden ones too.
    ForEachLayout([&done](KivoDailyStreakEndGameElements& e) { e.StartAnimations(done); });
    node().transform().SetAsLastSibling();
}

void KivoDailyStreakEndGameController::CancelAnimationTweeners(bool screenSizeChanged) {
    ForEachLayout([screenSizeChanged](KivoDailyStreakEndGameElements& e) { e.CancelTweeners(screenSizeChanged); });
    // Cleared after the layouts have stopped, so an award that was cut off is not played again
    // later.
    if (Ref<KivoDailyStreakManager> manager = KivoDailyStreakManager::instance()) manager->pendingFreezeAward = false;
}

void KivoDailyStreakEndGameController::ViewWillBeDismissed() { CancelAnimationTweeners(false); }

void KivoDailyStreakEndGameController::ViewWasDismissed() { Destroy(&node()); }

// The base class handles the new layout first; then the running animations are cancelled and the
// screen ends early instead of starting over in the new layout. While the reward box is displayed
// the dismiss callback is kept, so the screen does not end behind the box.
void KivoDailyStreakEndGameController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI<KivoDailyStreakEndGameElements>::HandleScreenSizeChanged(currentLayout);
    CancelAnimationTweeners(true);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const bool rewardBoxShowing =
        ui && ui->rewardPromptMessageBox && ui->IsViewDisplayed(ui->rewardPromptMessageBox.get());
    if (!rewardBoxShowing) RunDismissCallback();
}

KivoPresentationParams* KivoDailyStreakEndGameController::GetPresentationParams() {
    // Null while no layout is displayed, and the caller then gets null too.
    auto* element = currentlyDisplayedElement();
    return element ? element->GetPresentationParams() : nullptr;
}

Transform* KivoDailyStreakEndGameController::GetPresentationTarget() {
    auto* element = currentlyDisplayedElement();
    return element ? element->GetPresentationTarget() : nullptr;
}

// Written to every layout, as are the icon state and the visibility below, so a change of layout
// shows the same banner state.
void KivoDailyStreakEndGameController::SetBannerAdsContainerText(const std::string& text) {
    ForEachLayout([&text](KivoDailyStreakEndGameElements& e) { e.SetBannerAdsContainerText(text); });
}

void KivoDailyStreakEndGameController::SetBannerAdsPresentIconState(bool open) {
    ForEachLayout([open](KivoDailyStreakEndGameElements& e) { e.SetBannerAdsPresentIconState(open); });
}

void KivoDailyStreakEndGameController::SetBannerAdsContainerVisibility(bool visible) {
    ForEachLayout([visible](KivoDailyStreakEndGameElements& e) { e.SetBannerAdsContainerVisibility(visible); });
}
