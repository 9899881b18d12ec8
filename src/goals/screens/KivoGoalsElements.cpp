/*
 * Drives the widgets of one layout of the goals screen: it fills them from the goals manager and
 * runs the tweens for ticking off goals, the bonus and scrolling. Init wires the buttons and rows,
 * records the resting colours and then paints the current state without animation. Clicks travel
 * from button or row to a handler here, which triggers a signal for the owner to act on. Running
 * tweens are mostly held in members, so that the cancel methods and OnDestroyed can end them
 * early. Completion callbacks tell the caller when its next step may start.
 */
#include "goals/screens/KivoGoalsElements.h"

#include "core/timers/KivoTimerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/model/KivoGoal.h"
#include "goals/screens/KivoGoalView.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/ui/ScrollRectExtensions.h"

namespace {
using Easing = KivoTweenerBase::TweenEasing;
// Both colours are white and differ only in alpha, so a fade between them changes a glow's opacity
// and not its hue.
constexpr Color OPAQUE_WHITE{1, 1, 1, 1};
constexpr Color TRANSPARENT_WHITE{1, 1, 1, 0};

// Ends a running tween and empties the caller's handle. The handle is moved to a local first
// because Remove may run a completion callback that writes to the same member; clearing it
// afterwards would wipe what the callback stored. The local also keeps the tween alive during the
// call. A null or finished tween is just let go.
template <class T>
void EndTweener(Shared<T>& tweener, bool toEnd, bool callOnComplete) {
    Shared<T> t = std::move(tweener);
    tweener = nullptr;
    if (t && !t->tweenCompleted()) t->Remove(toEnd, callOnComplete);
}

// The tween is already running when it is returned; the caller keeps the handle only to end it
// early.
Shared<KivoScaleTweener> StartScale(Transform* target, Vector3 from, Vector3 to, float duration, float delay,
                                    Easing easing, KivoTweenerBase::OnTweenCompletedCallback onComplete = nullptr) {
    auto t = KivoScaleTweener::GetPooledTween(from, to, Ref<Transform>(target), false, duration, delay, easing,
                                              std::move(onComplete));
    t->Start();
    return t;
}

// Any index outside the set gives null instead of a read past the end: with three goals, -1 and 3
// both return null.
Shared<KivoGoal> SharedGoal(const std::vector<Shared<KivoGoal>>& set, int index) {
    return index >= 0 && index < static_cast<int>(set.size()) ? set[static_cast<size_t>(index)] : nullptr;
}
}  // namespace

// Binds names to members, so a member can be renamed freely as long as its string stays the same.
REFLECT(KivoGoalsElements) {
    using E = KivoGoalsElements;
    r.Field("textCountdownTimer", &E::textCountdownTimer);
    r.Field("bonusCompleteTimerTextAndProgressBarColor", &E::bonusCompleteTimerTextAndProgressBarColor);
    r.Field("bonusIncompleteBackground", &E::bonusIncompleteBackground);
    r.Field("goalProgressBarBackground", &E::goalProgressBarBackground);
    r.Field("goalScrollRect", &E::goalScrollRect);
    r.Field("goalIncompleteParents", &E::goalIncompleteParents);
    r.Field("goalCompleteParents", &E::goalCompleteParents);
    r.Field("goalCompleteCheckmarks", &E::goalCompleteCheckmarks);
    r.Field("goalCompleteRadialGlows", &E::goalCompleteRadialGlows);
    r.Field("goalCompleteStarGlows", &E::goalCompleteStarGlows);
    r.Field("bonusIncompleteParent", &E::bonusIncompleteParent);
    r.Field("bonusIncompleteAmountText", &E::bonusIncompleteAmountText);
    r.Field("bonusCompleteParent", &E::bonusCompleteParent);
    r.Field("bonusCompleteAmountText", &E::bonusCompleteAmountText);
    // The registered name has no underscore although the member does; the plain name is taken by
    // the accessor method.
    r.Field("bonusCoinIconTransform", &E::_bonusCoinIconTransform);
    r.Field("bonusCompleteRadialGlow", &E::bonusCompleteRadialGlow);
    r.Field("bonusCompleteStarGlow", &E::bonusCompleteStarGlow);
    r.Field("goalViews", &E::goalViews);
    // The one field marked as required. Other widgets may be absent from a layout, hence the null
    // checks throughout the code below.
    r.Field("buttonDone", &E::buttonDone).Required();
    r.Field("infoButton", &E::infoButton);
    r.Field("buttonNewGoals", &E::buttonNewGoals);
    r.Op("HandleDoneButtonClicked", &E::HandleDoneButtonClicked);
    r.Op("HandleInfoButtonClicked", &E::HandleInfoButtonClicked);
    r.Op("HandleNewGoalsButtonClicked", &E::HandleNewGoalsButtonClicked);
}

KivoGoalsElements::KivoGoalsElements() {
    // Capacity hints, not limits. Three ordinary rows give three checkmark pulses, and two glows
    // for each row plus two for the bonus strip make 3 * 2 + 2 = 8 glow tweens.
    bonusCheckmarkScaleUpTweeners.reserve(3);
    bonusCheckmarkScaleDownTweeners.reserve(3);
    bonusGlowScaleTweeners.reserve(8);
    bonusGlowGraphicColorTweeners.reserve(8);
}

Transform* KivoGoalsElements::bonusCoinIconTransform() const { return _bonusCoinIconTransform.get(); }

// Everything is ended where it stands and without callbacks, since a callback could start a
// follow-up tween or switch on widgets that are being torn down.
void KivoGoalsElements::OnDestroyed() {
    if (bonusFadeTimer) bonusFadeTimer->Stop();
    bonusFadeTimer = nullptr;
    EndTweener(completeFadeTweener, false, false);
    EndTweener(checkmarkScaleUpTweener, false, false);
    EndTweener(checkmarkScaleDownTweener, false, false);
    EndTweener(scrollTweener, false, false);
    for (auto* list : {&bonusCheckmarkScaleUpTweeners, &bonusCheckmarkScaleDownTweeners, &bonusGlowScaleTweeners})
        for (auto& t : *list) EndTweener(t, false, false);
    for (auto& t : bonusGlowGraphicColorTweeners) EndTweener(t, false, false);
}

// ---- set-up

void KivoGoalsElements::Init() {
    // Old listeners are dropped before the new one is added, so running Init again does not make
    // one click fire twice.
    if (buttonDone) {
        buttonDone->onClick.RemoveAllListeners();
        buttonDone->onClick.AddListener({this, &KivoGoalsElements::HandleDoneButtonClicked});
    }
    if (infoButton) {
        infoButton->onClick.RemoveAllListeners();
        infoButton->onClick.AddListener({this, &KivoGoalsElements::HandleInfoButtonClicked});
    }
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    // The done and info buttons are wired before this exit, so they respond even when there are no
    // daily goals. Rows, amounts and colours are left untouched in that case.
    if (!goals || !goals->AreDailyGoalsAvailable()) return;
    if (goals->isNewGoalsButtonFeatureEnabled && buttonNewGoals) {
        buttonNewGoals->onClick.RemoveAllListeners();
        buttonNewGoals->onClick.AddListener({this, &KivoGoalsElements::HandleNewGoalsButtonClicked});
    }
    const std::string bonus = Format("{0}", goals->bonusExperience());
    if (bonusIncompleteAmountText) bonusIncompleteAmountText->setText(bonus);
    if (bonusCompleteAmountText) bonusCompleteAmountText->setText(bonus);
    // The resting colours must be read before RefreshDailyGoals below, because that may recolour
    // both widgets for an achieved bonus and the original colours would be lost.
    if (textCountdownTimer) bonusIncompleteTimerTextColor = textCountdownTimer->color();
    if (goalProgressBarBackground) goalProgressBarBackgroundColor = goalProgressBarBackground->color();
    for (const auto& row : goalViews) {
        if (!row) continue;
        row->onPlayClicked.Subscribe({this, &KivoGoalsElements::HandleGoalViewPlayClicked});
        row->onSkipClicked.Subscribe({this, &KivoGoalsElements::HandleGoalViewSkipClicked});
    }
    // The extra goal uses the last row. The handle has to be set before RefreshDailyGoals, which
    // relies on IsExtraRow to leave this row out of the progress cells and the bonus.
    if (goals->isExtraGoalEnabled() && !goalViews.empty() && goalViews.back()) {
        extraGoalView = goalViews.back();
        extraGoalView->node().SetActive(true);
        extraGoalView->SetPlayButtonVisible(true);
    }
    RefreshDailyGoals();
}

// The null test matters: without an extra goal the handle is empty, and a null view would
// otherwise compare equal to it.
bool KivoGoalsElements::IsExtraRow(const KivoGoalView* view) const { return view && extraGoalView.get() == view; }

void KivoGoalsElements::RefreshDailyGoals() {
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    if (!goals) return;
    // While old goals exist they are what the rows show; today's set appears only once there are
    // none left or a row is flipped to it.
    const bool old = goals->hasOldGoals();
    bool allSeen = true;
    for (const auto& rowRef : goalViews) {
        KivoGoalView* row = rowRef.get();
        if (!row) continue;
        // The goal is looked up by the row's own index and not by its place in the loop. A row
        // without a goal keeps its present look and has no say in the bonus.
        Shared<KivoGoal> goal = SharedGoal(old ? goals->oldGoals : goals->currentGoals, row->goalIndex());
        if (!goal) continue;
        row->LoadModelImmediate(goal);
        // The extra row shows its goal but has no progress cell. With three ordinary goals seen
        // and the extra one open, the bonus still counts as achieved.
        if (IsExtraRow(row)) continue;
        // Only this state ticks the cell. A goal in any other state stays unticked here, which
        // leaves the tick to AnimateGoalCompletion.
        const bool seen = goal->currentGoalState() == KivoGoal::GoalState::AwardedAndSeen;
        SetGoalChecked(row->goalIndex(), seen, false);
        allSeen = allSeen && seen;
    }
    SetBonusAchieved(allSeen, false, nullptr);
}

// ---- progress cells and the bonus display

void KivoGoalsElements::SetGoalChecked(int goalIndex, bool achieved, bool animated) {
    KivoGoalView* row = GetGoalViewAtIndex(goalIndex);
    if (!row || IsExtraRow(row)) return;
    CanvasGroup* complete = At(goalCompleteParents, goalIndex);
    Node* incomplete = At(goalIncompleteParents, goalIndex);
    if (!complete) return;
    // The active flag of the complete half is the record of the cell's state, so asking for the
    // state it already has starts no second fade.
    if (complete->node().activeSelf() == achieved) return;
    Ref<CanvasGroup> completeRef(complete);
    Ref<Node> incompleteRef(incomplete);
    if (!animated) {
        if (incomplete) incomplete->SetActive(!achieved);
        complete->node().SetActive(achieved);
        complete->setAlpha(achieved ? 1.0f : 0.0f);
        return;
    }
    // Both halves stay active during the fade and only the complete half changes its alpha. The
    // callback then switches off the half that no longer applies.
    if (incomplete) incomplete->SetActive(true);
    complete->node().SetActive(true);
    complete->setAlpha(achieved ? 0.0f : 1.0f);
    // This tween is not kept in a member, so its callback captures references and tests them, as
    // the widgets may be gone when the fade ends.
    KivoCanvasGroupAlphaTweener::GetPooledTween(achieved ? 0.0f : 1.0f, achieved ? 1.0f : 0.0f, completeRef,
                                                CELL_FADE_DURATION, 0, Easing::IOSEaseInOut,
                                                {this,
                                                 [completeRef, incompleteRef, achieved] {
                                                     if (incompleteRef) incompleteRef->SetActive(!achieved);
                                                     if (completeRef) completeRef->node().SetActive(achieved);
                                                 }})
        ->Start();
}

void KivoGoalsElements::SetBonusAchieved(bool achieved, bool animated, Action onComplete) {
    const bool completeShown = bonusCompleteParent && bonusCompleteParent->node().activeSelf();
    const bool incompleteShown = bonusIncompleteParent && bonusIncompleteParent->activeSelf();
    // Both halves must agree before the call is taken as already done. In the middle of a fade
    // both are active, so neither state matches and the request goes ahead.
    if (completeShown == achieved && incompleteShown == !achieved) return;
    // The countdown text and the bar share one colour for the achieved state, but each returns to
    // its own resting colour recorded in Init.
    const Color textTo = achieved ? bonusCompleteTimerTextAndProgressBarColor : bonusIncompleteTimerTextColor;
    const Color barTo = achieved ? bonusCompleteTimerTextAndProgressBarColor : goalProgressBarBackgroundColor;
    const Color textFrom = achieved ? bonusIncompleteTimerTextColor : bonusCompleteTimerTextAndProgressBarColor;
    const Color barFrom = achieved ? goalProgressBarBackgroundColor : bonusCompleteTimerTextAndProgressBarColor;
    if (!animated) {
        if (bonusIncompleteParent) bonusIncompleteParent->SetActive(!achieved);
        if (bonusCompleteParent) {
            bonusCompleteParent->node().SetActive(achieved);
            bonusCompleteParent->setAlpha(achieved ? 1.0f : 0.0f);
        }
        if (bonusIncompleteBackground) bonusIncompleteBackground->setAlpha(achieved ? 0.0f : 1.0f);
        if (textCountdownTimer) textCountdownTimer->setColor(textTo);
        if (goalProgressBarBackground) goalProgressBarBackground->setColor(barTo);
        if (onComplete.isSet()) onComplete();
        return;
    }
    // Both parents are active while they cross over; the callback of the alpha fade hides the
    // losing one.
    if (bonusIncompleteParent) bonusIncompleteParent->SetActive(true);
    if (bonusCompleteParent) {
        bonusCompleteParent->node().SetActive(true);
        Ref<CanvasGroup> complete = bonusCompleteParent;
        Ref<Node> incomplete = bonusIncompleteParent;
        KivoCanvasGroupAlphaTweener::GetPooledTween(achieved ? 0.0f : 1.0f, achieved ? 1.0f : 0.0f, complete,
                                                    BONUS_FADE_DURATION, 0, Easing::IOSEaseInOut,
                                                    {this,
                                                     [complete, incomplete, achieved] {
                                                         if (complete) complete->node().SetActive(achieved);
                                                         if (incomplete) incomplete->SetActive(!achieved);
                                                     }})
            ->Start();
    }
    if (bonusIncompleteBackground)
        KivoCanvasGroupAlphaTweener::GetPooledTween(achieved ? 1.0f : 0.0f, achieved ? 0.0f : 1.0f,
                                                    bonusIncompleteBackground, BONUS_FADE_DURATION, 0,
                                                    Easing::IOSEaseInOut)
            ->Start();
    if (textCountdownTimer)
        KivoUIGraphicColorTweener::GetPooledTween(textFrom, textTo, Ref<Graphic>(textCountdownTimer.get()),
                                                  BONUS_FADE_DURATION, 0, Easing::IOSEaseInOut)
            ->Start();
    // The four tweens start together and last equally long, so the bar's tween stands for all of
    // them and carries onComplete.
    if (goalProgressBarBackground) {
        KivoUIGraphicColorTweener::GetPooledTween(barFrom, barTo, Ref<Graphic>(goalProgressBarBackground.get()),
                                                  BONUS_FADE_DURATION, 0, Easing::IOSEaseInOut,
                                                  {this,
                                                   [onComplete] {
                                                       if (onComplete.isSet()) onComplete();
                                                   }})
            ->Start();
    } else if (onComplete.isSet()) {
        // With no bar there is no tween to hang the callback on, so it runs at once, while the
        // other fades may still be in progress.
        onComplete();
    }
}

// ---- completion of one goal

void KivoGoalsElements::AnimateGoalCompletion(int goalIndex, Action onComplete) {
    KivoGoalView* row = GetGoalViewAtIndex(goalIndex);
    // A missing row still reports completion, so a sequence waiting on this step moves on.
    if (!row) {
        if (onComplete.isSet()) onComplete();
        return;
    }
    if (!IsExtraRow(row)) {
        CanvasGroup* complete = At(goalCompleteParents, goalIndex);
        Ref<Node> incomplete(At(goalIncompleteParents, goalIndex));
        if (complete) {
            // One handle serves all slots. An earlier fade is ended with its callback because that
            // callback hides the earlier slot's incomplete half; dropping it would leave both
            // halves showing.
            EndTweener(completeFadeTweener, true, true);
            // Alpha goes to zero before the node is switched on, so the cell never appears at full
            // opacity ahead of its fade.
            complete->setAlpha(0);
            complete->node().SetActive(true);
            completeFadeTweener =
                KivoCanvasGroupAlphaTweener::GetPooledTween(0, 1, Ref<CanvasGroup>(complete), COMPLETE_FADE_DURATION, 0,
                                                            Easing::Linear, {this, [this, incomplete] {
                                                                                 completeFadeTweener = nullptr;
                                                                                 if (incomplete)
                                                                                     incomplete->SetActive(false);
                                                                             }});
            completeFadeTweener->Start();
        }
        if (Transform* check = At(goalCompleteCheckmarks, goalIndex)) {
            EndTweener(checkmarkScaleUpTweener, true, false);
            EndTweener(checkmarkScaleDownTweener, true, false);
            Ref<Transform> checkRef(check);
            // The pulse has two parts: the checkmark grows from 1 to 1.5, and the callback then
            // starts a second tween back to 1. The reference is tested in between because the
            // checkmark may have been destroyed.
            checkmarkScaleUpTweener = StartScale(
                check, {1, 1, 1}, {1.5f, 1.5f, 1}, CHECKMARK_SCALE_DURATION, CHECKMARK_SCALE_UP_DELAY, Easing::Linear,
                {this, [this, checkRef] {
                     checkmarkScaleUpTweener = nullptr;
                     if (!checkRef) return;
                     checkmarkScaleDownTweener =
                         StartScale(checkRef.get(), {1.5f, 1.5f, 1}, {1, 1, 1}, CHECKMARK_SCALE_DURATION, 0,
                                    Easing::Linear, {this, [this] { checkmarkScaleDownTweener = nullptr; }});
                 }});
        }
    }
    // Only the row's own animation decides when onComplete runs; the cell's fade and pulse are not
    // waited for.
    row->AnimateGoalCompletion({this, [onComplete] {
                                    if (onComplete.isSet()) onComplete();
                                }});
}

void KivoGoalsElements::CancelAnimateGoalCompletion(int goalIndex, bool performCallback) {
    // The fade's callback runs whatever performCallback says, since it hides the incomplete half.
    // The flag governs only the row's callback, further down.
    EndTweener(completeFadeTweener, true, true);
    if (checkmarkScaleUpTweener) {
        EndTweener(checkmarkScaleUpTweener, true, false);
        // Jumping the scale-up to its end leaves the checkmark at 1.5, and with its callback
        // suppressed no scale-down follows, so the scale is put back by hand.
        if (Transform* check = At(goalCompleteCheckmarks, goalIndex)) check->setLocalScale({1, 1, 1});
    }
    // No reset is needed here, as the end value of this tween is already 1.
    EndTweener(checkmarkScaleDownTweener, true, false);
    if (KivoGoalView* row = GetGoalViewAtIndex(goalIndex)) row->CancelAnimateGoalCompletion(performCallback);
}

// ---- the bonus

void KivoGoalsElements::AnimateBonusAchieved(Action onComplete) {
    bonusCheckmarkScaleUpTweeners.clear();
    bonusCheckmarkScaleDownTweeners.clear();
    // Each ordinary row starts one stagger later than the one before: 0, then one stagger, then
    // two. Skipped rows do not advance the delay, so they leave no gap in the wave.
    float delay = 0;
    for (const auto& rowRef : goalViews) {
        KivoGoalView* row = rowRef.get();
        if (!row || IsExtraRow(row)) continue;
        const int slot = row->goalIndex();
        AnimateGlowFX(At(goalCompleteRadialGlows, slot), At(goalCompleteStarGlows, slot), SLOT_GLOW_LENGTH, delay);
        if (Transform* check = At(goalCompleteCheckmarks, slot)) {
            Ref<Transform> checkRef(check);
            bonusCheckmarkScaleUpTweeners.push_back(StartScale(
                check, {1, 1, 1}, {1.5f, 1.5f, 1}, CHECKMARK_SCALE_DURATION, delay + BONUS_CHECKMARK_DELAY,
                Easing::Linear,
                {this, [this, checkRef] {
                     if (!checkRef) return;
                     // The list grows later, from inside callbacks, so CancelAnimateBonusAchieved
                     // has to allow for entries that appear while it works.
                     bonusCheckmarkScaleDownTweeners.push_back(StartScale(checkRef.get(), {1.5f, 1.5f, 1}, {1, 1, 1},
                                                                          CHECKMARK_SCALE_DURATION, 0, Easing::Linear));
                 }}));
        }
        delay += BONUS_CHECKMARK_STAGGER;
    }
    AnimateGlowFX(bonusCompleteRadialGlow.get(), bonusCompleteStarGlow.get(), BONUS_GLOW_LENGTH, BONUS_GLOW_DELAY);
    // A crossfade still pending from an earlier call is stopped, so that only one can fire.
    if (bonusFadeTimer) bonusFadeTimer->Stop();
    // The crossfade is started by this timer and not by the glows or checkmarks. Its callback
    // hands onComplete on to SetBonusAchieved, so the caller is told after the crossfade and not
    // when the timer ends.
    bonusFadeTimer = KivoTimerManager::instance()->StartCountdownTimer(BONUS_CROSSFADE_DELAY,
                                                                       {this, [this, onComplete](KivoTimerBase&) {
                                                                            bonusFadeTimer = nullptr;
                                                                            SetBonusAchieved(true, true, onComplete);
                                                                        }});
    // An inactive layout stays silent, so the sound is not played once more for a layout that is
    // not on show.
    if (node().activeInHierarchy())
        if (Ref<KivoAudioManager> audio = KivoAudioManager::instance(); audio && audio->coreAudioHooks())
            KivoAudioHookExtensions::PlayNullCheck(&audio->coreAudioHooks()->goalBonus);
}

void KivoGoalsElements::CancelAnimateBonusAchieved(bool useOnCompleteCallback) {
    for (auto* list : {&bonusCheckmarkScaleUpTweeners, &bonusCheckmarkScaleDownTweeners, &bonusGlowScaleTweeners}) {
        // Ending a scale-up may start its scale-down: walk a copy, and end those too.
        std::vector<Shared<KivoScaleTweener>> copy = *list;
        list->clear();
        for (auto& t : copy) EndTweener(t, true, false);
    }
    for (auto& t : bonusCheckmarkScaleDownTweeners) EndTweener(t, true, false);
    bonusCheckmarkScaleDownTweeners.clear();
    std::vector<Shared<KivoUIGraphicColorTweener>> fades = bonusGlowGraphicColorTweeners;
    bonusGlowGraphicColorTweeners.clear();
    // The fades do run their callbacks, unlike the scales above, because the callback is what
    // switches the glow image off.
    for (auto& t : fades) EndTweener(t, true, true);
    // Scale-ups that were cut short have jumped to 1.5 with no scale-down to follow, so every
    // checkmark is returned to its normal size.
    for (const auto& check : goalCompleteCheckmarks)
        if (check) check->setLocalScale({1, 1, 1});
    // The timer is taken out of the member first, because completing it runs the callback, which
    // clears that member. The local keeps the timer alive until the call returns.
    Shared<KivoCountdownTimer> timer = std::move(bonusFadeTimer);
    bonusFadeTimer = nullptr;
    if (!timer) return;
    // With the flag set, the callback still starts the animated crossfade, and onComplete follows
    // from there. Without it the bonus display is left as it is and the timer's callback is
    // dropped.
    if (useOnCompleteCallback)
        timer->StopAndCallCompleteDelegate();
    else
        timer->Stop();
}

void KivoGoalsElements::AnimateGlowFX(Image* radialGlow, Image* starGlow, float animLength, float delay) {
    // One glow is a scale tween plus a fade that overlaps its later part. Scale and fade get
    // separate delays because the fade has to begin while the image is still growing.
    auto glow = [this, delay](Image* image, Vector3 startScale, Vector3 endScale, float scaleLength, float fadeLength,
                              float fadeDelay) {
        if (!image) return;
        Ref<Image> ref(image);
        auto scale = KivoScaleTweener::GetPooledTween(startScale, endScale, Ref<Transform>(&image->node().transform()),
                                                      false, scaleLength, delay, Easing::IOSEaseInOut);
        // The image is reset and shown when the scale begins and not at this point, so a glow with
        // a later turn is not visible while it waits.
        scale->onTweenBegan.Add({this, [ref, startScale] {
                                     if (!ref) return;
                                     ref->node().transform().setLocalScale(startScale);
                                     ref->setColor(OPAQUE_WHITE);
                                     ref->node().SetActive(true);
                                 }});
        scale->Start();
        // Both tweens are remembered so that cancelling the bonus or destroying the layout can end
        // them.
        bonusGlowScaleTweeners.push_back(scale);
        auto fade = KivoUIGraphicColorTweener::GetPooledTween(OPAQUE_WHITE, TRANSPARENT_WHITE, Ref<Graphic>(image),
                                                              fadeLength, fadeDelay, Easing::IOSEaseInOut,
                                                              {this, [ref] {
                                                                   if (ref) ref->node().SetActive(false);
                                                               }});
        fade->Start();
        bonusGlowGraphicColorTweeners.push_back(fade);
    };
    // With a length of 1 and no delay, the radial glow grows until 0.66 and fades from 0.32 to
    // 0.64. The star below grows until 1 and fades from 0.32 to 0.98. Each is thus hidden just
    // before its growth stops.
    glow(radialGlow, {1, 1, 1}, {6, 6, 1}, 0.66f * animLength, 0.32f * animLength, delay + 0.32f * animLength);
    glow(starGlow, {0, 0, 1}, {4, 4, 1}, animLength, 0.66f * animLength, delay + 0.32f * animLength);
}

// ---- scrolling

void KivoGoalsElements::ScrollToGoalAtIndex(int goalIndex, bool animated, Action onCompleted, bool alwaysDelay) {
    KivoGoalView* row = GetGoalViewAtIndex(goalIndex);
    RectTransform* content = goalScrollRect ? goalScrollRect->contentRect() : nullptr;
    // Without a scroll area, content or row there is nowhere to scroll to, but the callback still
    // runs so that a waiting sequence goes on.
    if (!goalScrollRect || !content || !row) {
        if (onCompleted.isSet()) onCompleted();
        return;
    }
    // Read before AutoPositionToItem, which may move the content while working out the target; the
    // tween has to start from where the user last saw the list.
    const Vector2 start = content->anchoredPosition();
    auto* rowRect = row->node().transformAs<RectTransform>();
    const Vector2 target = rowRect ? ScrollRectExtensions::AutoPositionToItem(*goalScrollRect, *rowRect, {0, 0}, true)
                                   : content->anchoredPosition();
    const Vector2 d = target - start;
    // Compares the squared distance, which avoids a square root: a move of 0.5 gives 0.25 and is
    // not worth a tween, a move of 3 gives 9 and is. With alwaysDelay even a zero distance is
    // tweened, so the callback comes after the full scroll time.
    if (alwaysDelay || (animated && d.x * d.x + d.y * d.y >= 1)) {
        content->setAnchoredPosition(start);
        // The earlier scroll stops where it is and its callback does not run; the new scroll takes
        // over the handle.
        EndTweener(scrollTweener, false, false);
        auto tweener = KivoAnchoredPositionTweener::GetPooledTween(start, target, Ref<RectTransform>(content),
                                                                   SCROLL_DURATION, 0, Easing::IOSEaseInOut);
        scrollTweener = tweener;
        // Each scroll takes the next number. If scroll 4 finishes after scroll 5 has begun, its
        // callback sees 5 and leaves the newer handle alone.
        const int generation = ++scrollGeneration_;
        tweener->SetOnTweenCompleted({this, [this, generation, onCompleted] {
                                          // A later scroll may have replaced this one meanwhile.
                                          if (generation == scrollGeneration_) scrollTweener = nullptr;
                                          if (onCompleted.isSet()) onCompleted();
                                      }});
        // Started last, after the handle and callback are in place, so a completion during Start
        // would find both.
        tweener->Start();
        return;
    }
    // No tween was needed or wanted, so nothing here moves the content any further and the caller
    // is told at once.
    if (onCompleted.isSet()) onCompleted();
}

// The index is ignored because one scroll at most is tracked. The content jumps to its target, and
// performCallback decides whether the scroll's own callback runs.
void KivoGoalsElements::CancelScrollToGoalAtIndex(int, bool performCallback) {
    EndTweener(scrollTweener, true, performCallback);
}

// The handle is empty while idle. The second test covers a tween that has finished but whose
// handle is still held.
bool KivoGoalsElements::IsScrolling() const { return scrollTweener && !scrollTweener->tweenCompleted(); }

// ---- rows

void KivoGoalsElements::AnimateFlipToGoal(int goalIndex, const Shared<KivoGoal>& newGoal, Action onComplete) {
    // A missing row reports completion immediately, so a caller that waits for every slot is not
    // left waiting for this one.
    if (KivoGoalView* row = GetGoalViewAtIndex(goalIndex))
        row->AnimateModelToNew(newGoal, std::move(onComplete));
    else if (onComplete.isSet())
        onComplete();
}

void KivoGoalsElements::StopAllGoalFlipTweeners() {
    for (const auto& row : goalViews)
        if (row) row->CancelGoalFlipTweener();
}

void KivoGoalsElements::ReloadGoalView() {
    for (const auto& row : goalViews)
        if (row) row->ReloadViewFromModel();
}

// The index is a place in goalViews, while callers such as RefreshDailyGoals pass a row's own
// goalIndex. The two must agree: the row at place 2 has to report index 2, or the wrong cell is
// ticked.
KivoGoalView* KivoGoalsElements::GetGoalViewAtIndex(int index) const { return At(goalViews, index); }

void KivoGoalsElements::SetTimeLeftSB(const std::string& builder) {
    if (textCountdownTimer) textCountdownTimer->setText(builder);
}

// ---- buttons

void KivoGoalsElements::SetAllButtonsInteractable(bool interactable) {
    SetDoneButtonInteractable(interactable);
    SetViewButtonsInteractable(interactable);
    SetInfoButtonInteractable(interactable);
    SetNewGoalsButtonInteractable(interactable);
    // User scrolling is locked along with the buttons. ScrollToGoalAtIndex still works meanwhile,
    // as it moves the content directly.
    if (goalScrollRect) goalScrollRect->vertical = interactable;
}

void KivoGoalsElements::SetDoneButtonInteractable(bool interactable) {
    if (buttonDone) buttonDone->setInteractable(interactable);
}

void KivoGoalsElements::SetInfoButtonInteractable(bool interactable) {
    if (infoButton) infoButton->setInteractable(interactable);
}

void KivoGoalsElements::SetNewGoalsButtonInteractable(bool interactable) {
    if (buttonNewGoals) buttonNewGoals->setInteractable(interactable);
}

void KivoGoalsElements::SetViewButtonsInteractable(bool interactable) {
    for (const auto& row : goalViews)
        if (row) row->SetButtonsInteractable(interactable);
}

void KivoGoalsElements::SetViewPlayButtonsInteractable(bool interactable) {
    for (const auto& row : goalViews)
        if (row) row->SetPlayButtonInteractable(interactable);
}

void KivoGoalsElements::SetViewSkipButtonsInteractable(bool interactable) {
    for (const auto& row : goalViews)
        if (row) row->SetSkipButtonInteractable(interactable);
}

// A layout without the button answers false, the same as for a disabled one.
bool KivoGoalsElements::GetDoneButtonInteractable() const { return buttonDone && buttonDone->interactable(); }

void KivoGoalsElements::SetSkipButtonsVisible(bool visible) {
    for (const auto& row : goalViews)
        if (row) row->SetSkipButtonVisible(visible);
}

void KivoGoalsElements::SetPlayButtonsVisible(bool visible) {
    // Applies to the extra row as well, so hiding play buttons overrides the visibility that Init
    // gave it.
    for (const auto& row : goalViews)
        if (row) row->SetPlayButtonVisible(visible);
}

void KivoGoalsElements::SetNewGoalsButtonsVisible(bool visible) {
    // Switches the whole node on or off, independently of whether the button accepts clicks.
    if (buttonNewGoals) buttonNewGoals->node().SetActive(visible);
}

void KivoGoalsElements::SetTMPSpriteAssetForDescText(const Shared<SpriteSheet>& spriteAsset) {
    for (const auto& row : goalViews)
        if (row) row->SetTMPSpriteAssetForDescText(spriteAsset);
}

// The three handlers only pass the click on. What it leads to is decided by whoever listens to the
// signal, so the layout needs no knowledge of the screen's state.
void KivoGoalsElements::HandleDoneButtonClicked() { onButtonDoneClicked.Trigger(); }
void KivoGoalsElements::HandleInfoButtonClicked() { onInfoButtonClicked.Trigger(); }
void KivoGoalsElements::HandleNewGoalsButtonClicked() { onNewGoalsButtonClicked.Trigger(); }

void KivoGoalsElements::HandleGoalViewPlayClicked(KivoGoalView* view) {
    // Rows report themselves, while listeners get a slot index, which stays meaningful across
    // layouts that each have their own row objects.
    if (view) onPlayClicked.Trigger(view->goalIndex());
}

void KivoGoalsElements::HandleGoalViewSkipClicked(KivoGoalView* view) {
    if (view) onSkipClicked.Trigger(view->goalIndex());
}
