/*
 * Lays out one pooled present per reward along a fill bar and keeps locks, clips and fill in step
 * with a win count. Populate reads the archive into the win total, the two reward indices and the
 * presents; redraws and animations then work from that stored state, so Populate has to come
 * first. An animation redraws the bar as it stood before the last win, queues the fill, a present
 * clip and a cross-fade in one tween sequence, and finishes in RunEndStep. animationNumber_ ties a
 * sequence to its end report and its fill sound, so a report from an earlier one is ignored.
 */
#include "leagues/specialopponent/ui/TavoSpecialOpponentProgressionBarView.h"

#include <algorithm>
#include <cmath>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "analytics/events/TavoAnalyticsKeys.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "leagues/specialopponent/TavoSpecialOpponentAudioHooks.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"
#include "leagues/specialopponent/TavoSpecialOpponentRewardDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentProgressionBarPresentView.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/layout/KivoHorizontalFill.h"
#include "ui/widgets/popups/TavoTooltipView.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoAudioManager.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(TavoSpecialOpponentProgressionBarView) {
    using B = TavoSpecialOpponentProgressionBarView;
    r.OwnNode(false);
    r.Field("movingBar", &B::movingBar).Required();
    r.Field("presentViewPrefab", &B::presentViewPrefab).Required();
    r.Field("presentParentContainer", &B::presentParentContainer).Required();
    r.Field("presentAnticipationWiggle", &B::presentAnticipationWiggle).Required();
    r.Field("presentBurst", &B::presentBurst).Required();
    r.Field("presentHold", &B::presentHold).Required();
    r.Field("presentHoldLarge", &B::presentHoldLarge).Required();
    // This flag and animationCrossFadeDuration are not marked Required: the class gives them
    // defaults, false and 0.5.
    r.Field("usesPresentHoldLargeForNextReward", &B::usesPresentHoldLargeForNextReward);
    // Its timing belongs to each screen: no default stands in for it.
    r.Field("fillBarParameters", &B::fillBarParameters).Required();
    r.Field("animationCrossFadeDuration", &B::animationCrossFadeDuration);
    r.Field("tooltipView", &B::tooltipView).Required();
    r.Field("tooltipBounds", &B::tooltipBounds).Required();
    r.Field("sharedTooltipDimmer", &B::sharedTooltipDimmer).Required();
}

namespace {
// Bounds the restarts of the fill sound within one animation. The counter is checked before a
// restart, so the sound plays at most 101 times: the first play and 100 repeats.
constexpr int MAX_BAR_FILL_REPLAYS = 100;

TavoSpecialOpponentAudioHooks* Hooks() { return TavoSpecialOpponentManager::GetAudioHooks(); }

// Takes a pointer to member because the hooks object itself may be null: the field is picked only
// after that check, and without hooks the call stays silent.
void PlayHook(KivoAudioHook TavoSpecialOpponentAudioHooks::*hook) {
    if (TavoSpecialOpponentAudioHooks* hooks = Hooks()) (hooks->*hook).Play();
}

// A missing clip counts as zero length, so the step after it is scheduled for the same moment.
float ClipLength(const Shared<AnimationClip>& clip) { return clip ? clip->length() : 0.0f; }
}  // namespace

void TavoSpecialOpponentProgressionBarView::OnCreated() {
    if (tooltipView) tooltipView->node().SetActive(false);
}

// Shows the settled state whenever the bar is enabled. Before the first Populate there are no
// presents, so this just sets the fill to 0.
void TavoSpecialOpponentProgressionBarView::OnEnabled() { RedrawProgressBarState(false); }

void TavoSpecialOpponentProgressionBarView::OnDestroyed() {
    StopBarFillSounds();
    if (animationSequence) {
        // A destroyed bar calls nobody back: its screen is gone.
        Shared<KivoTweenSequenceController> sequence = std::move(animationSequence);
        // Marking the animation as ended before the cancel makes RunEndStep return at its first
        // check if the cancel reports back, so no redraw and no reward popups start during
        // destruction.
        endedAnimation_ = animationNumber_;
        onAnimationComplete_ = nullptr;
        sequence->CancelSequence(false, false);
    }
}

// ---- filling the bar

void TavoSpecialOpponentProgressionBarView::Populate(const Shared<TavoSpecialOpponentProgressArchive>& archive) {
    // Without an archive the track is empty: zero wins, both indices -1, no presents and a fill of
    // 0.
    totalWinsAchieved = archive ? archive->totalWins : 0;
    intendedToBeNextReward = archive ? archive->GetNextLockedReward(false) : nullptr;
    intendedToBeGranted = archive ? archive->GetNextLockedReward(true) : nullptr;
    bool earned = false;
    // When earned comes back true, both indices name the same present and the animation bursts it;
    // otherwise the granted index stays -1 and that present merely wiggles.
    nextRewardIndex_ = archive ? archive->GetNextLockedRewardIndex(earned) : -1;
    grantedRewardIndex_ = earned ? nextRewardIndex_ : -1;

    // The old presents go back to the pool before new ones are taken, so populating again with as
    // many rewards reuses them instead of instantiating more.
    ReturnPresents(presents);
    const TavoSpecialOpponentProgressArchive::RewardList rewards =
        archive ? archive->GetAvailableRewards() : TavoSpecialOpponentProgressArchive::RewardList{};
    PresentList taken = TakePresents(rewards.size());
    // Runs over the presents taken, not the rewards, because TakePresents can return fewer than it
    // was asked for.
    for (size_t i = 0; i < taken.size(); ++i) {
        taken[i]->SetReward(rewards[i]);
        presents.push_back(taken[i]);
    }

    auto* barRect = node().transformAs<RectTransform>();
    const float barWidth = barRect ? barRect->rect().width : 0.0f;
    const float n = static_cast<float>(presents.size());
    for (size_t i = 0; i < presents.size(); ++i) {
        auto* rect = presents[i]->node().transformAs<RectTransform>();
        // A bar without a width would make the division below meaningless, so the present keeps
        // its anchors.
        if (!rect || barWidth <= 0) continue;
        // With 4 presents the centres are 0.25, 0.5, 0.75 and 1. On a bar 400 wide, a present 40
        // wide has a half width of 0.05, so the first is anchored from 0.20 to 0.30.
        const float centre = static_cast<float>(i + 1) / n;
        const float half = rect->rect().width / 2 / barWidth;
        rect->setAnchorMin({centre - half, rect->anchorMin().y});
        rect->setAnchorMax({centre + half, rect->anchorMax().y});
        // The anchors now give the width; a size left on top would double it at each filling.
        rect->setSizeDelta({0, rect->sizeDelta().y});
    }
    RedrawProgressBarState(false);
}

// Grows the pool to the requested count, then hands out presents from its front, active and with a
// fresh click listener. The caller owns the returned list and gives it back through
// ReturnPresents.
TavoSpecialOpponentProgressionBarView::PresentList TavoSpecialOpponentProgressionBarView::TakePresents(size_t count) {
    Node* parent = presentParentContainer ? &presentParentContainer->node() : &node();
    while (presentPool.size() < count && presentViewPrefab) {
        auto* present = Instantiate<TavoSpecialOpponentProgressionBarPresentView>(presentViewPrefab, parent);
        // The pool would not grow after a failed instantiation, so without this exit the loop
        // would never end.
        if (!present) break;
        // Clips are registered once, when the present is created. PlayClip and the closing
        // cross-fade later ask for them by name.
        if (present->animationComponent)
            for (const auto& clip : {presentAnticipationWiggle, presentBurst, presentHold, presentHoldLarge})
                present->animationComponent->AddClip(clip);
        presentPool.emplace_back(present);
    }
    PresentList taken;
    const size_t n = std::min(count, presentPool.size());
    for (size_t i = 0; i < n; ++i) {
        Ref<TavoSpecialOpponentProgressionBarPresentView> present = presentPool[i];
        // An empty pool entry is skipped here but still erased below, which is one way the result
        // can be shorter than count.
        if (!present) continue;
        present->node().SetActive(true);
        if (present->button) {
            // A reused present must open its own tooltip, not the one it had before.
            present->button->onClick.RemoveAllListeners();
            TavoSpecialOpponentProgressionBarPresentView* raw = present.get();
            // The listener captures the present as a raw pointer; ReturnPresents removes it when
            // the present goes back to the pool.
            present->button->onClick.AddListener({this, [this, raw] { OnPresentButtonPressed(raw); }});
        }
        taken.push_back(present);
    }
    presentPool.erase(presentPool.begin(), presentPool.begin() + static_cast<ptrdiff_t>(n));
    return taken;
}

// Deactivates the presents and moves them to the end of the pool; empty references are dropped.
// The caller's list is cleared, so no present is both in use and in the pool.
void TavoSpecialOpponentProgressionBarView::ReturnPresents(PresentList& list) {
    for (const auto& present : list) {
        if (!present) continue;
        present->node().SetActive(false);
        if (present->button) present->button->onClick.RemoveAllListeners();
        presentPool.push_back(present);
    }
    list.clear();
}

// Sets lock state, notch and resting clip of the presents, then the fill. With the flag set it
// shows the track as it was one win earlier, the starting picture of the animation.
void TavoSpecialOpponentProgressionBarView::RedrawProgressBarState(bool shouldDisplayPreviousProgress) {
    int wins = totalWinsAchieved - (shouldDisplayPreviousProgress ? 1 : 0);
    // Starts as true so that the first present, when still locked, counts as the next reward.
    bool previousUnlocked = true;
    for (size_t i = 0; i < presents.size(); ++i) {
        const auto& present = presents[i];
        if (!present || !present->rewardConfig()) continue;
        const int required = present->rewardConfig()->numberRequiredWins;
        present->SetNotchVisible(i + 1 < presents.size());
        bool unlocked;
        // The reward about to be granted must still look locked, even if the total is well past
        // it. If it needs 5 wins and the total is 7, wins drops from 6 to 4, and the later
        // presents and the fill follow that lower count.
        if (shouldDisplayPreviousProgress && static_cast<int>(i) == grantedRewardIndex_) {
            unlocked = false;
            wins = required - 1;
        } else {
            unlocked = wins >= required;
        }
        present->SetPresentUnlocked(unlocked);
        // Just the first locked present after an unlocked one is the next reward and may use the
        // large hold clip.
        const bool large = !unlocked && previousUnlocked && usesPresentHoldLargeForNextReward;
        PlayClip(present, large ? presentHoldLarge : presentHold);
        previousUnlocked = unlocked;
    }
    // Uses wins as the loop left it, so the fill agrees with the locks just drawn.
    SetBarFill(GetIntendedBarFillForWins(wins));
}

// Gives each reward an equal share of the bar, whatever its win requirement, and fills linearly
// inside a share. With requirements 2, 5 and 10, 4 wins give (1 + 2/3) / 3, about 0.56, and 5 wins
// give 2/3, exactly the centre of the second present.
float TavoSpecialOpponentProgressionBarView::GetIntendedBarFillForWins(int wins) const {
    const size_t n = presents.size();
    if (n == 0) return 0;
    auto required = [this](size_t i) {
        const auto& present = presents[i];
        return present && present->rewardConfig() ? present->rewardConfig()->numberRequiredWins : 0;
    };
    for (size_t i = 0; i < n; ++i) {
        const int r = required(i);
        if (i + 1 == n && wins >= r) return 1;
        // The comparison is strict: a requirement met exactly stays in its own segment with a
        // fraction of 1, which ends at that present.
        if (i + 1 < n && r < wins) continue;
        const int p = i == 0 ? 0 : required(i - 1);
        // Equal bounds would divide by zero, for example a first reward that needs 0 wins. The
        // clamp covers the count of -1 that a redraw of the previous state produces when there are
        // no wins.
        const float fraction =
            r == p ? 0.0f : std::clamp(static_cast<float>(wins - p) / static_cast<float>(r - p), 0.0f, 1.0f);
        return (static_cast<float>(i) + fraction) / static_cast<float>(n);
    }
    return 1;
}

void TavoSpecialOpponentProgressionBarView::SetBarFill(float amount) {
    if (movingBar) movingBar->setFillAmount(amount);
}

void TavoSpecialOpponentProgressionBarView::PlayClip(const Ref<TavoSpecialOpponentProgressionBarPresentView>& present,
                                                     const Shared<AnimationClip>& clip) {
    if (!present || !present->animationComponent || !clip) return;
    present->animationComponent->Play(clip->name());
}

// ---- the animation of the last win

void TavoSpecialOpponentProgressionBarView::AnimateLastWinProgress(Action onComplete) {
    // A call during a running animation leaves that one alone and answers its own callback at
    // once.
    if (animationSequence || totalWinsAchieved <= 0) {
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    DismissTooltip();
    // No sequence is running at this point, so this serves as a reset: it stops leftover sounds
    // and sets totalDelay back to 0.
    CancelAnimations();
    const int animation = ++animationNumber_;
    onAnimationComplete_ = std::move(onComplete);
    animationSequence = MakeShared<KivoTweenSequenceController>();
    // The callback carries its animation's number, by which RunEndStep recognises a late report
    // from an earlier sequence.
    animationSequence->onSequenceCompleted =
        KivoTweenSequenceController::SequenceCallback(this, [this, animation](bool, bool) { RunEndStep(animation); });

    // Has to come before the start value is read below, because start is taken from the bar
    // itself.
    RedrawProgressBarState(true);
    const int presentIndex =
        nextRewardIndex_ >= 0 && nextRewardIndex_ < static_cast<int>(presents.size()) ? nextRewardIndex_ : -1;
    const bool granted = grantedRewardIndex_ >= 0 && grantedRewardIndex_ < static_cast<int>(presents.size());
    const float start = movingBar ? movingBar->FillAmount() : 0.0f;
    const float end = GetIntendedBarFillForWins(totalWinsAchieved);
    // With no reward left and no visible movement there is nothing to play. If the last reward
    // needs 10 wins and the total is 12, both fills are 1, and the end step runs without starting
    // the sequence.
    if (presentIndex < 0 && std::fabs(end - start) <= 0.01f) {
        RunEndStep(animation);
        return;
    }

    auto fill = MakeShared<KivoGenericTweener>(
        KivoGenericTweener::PerformTweenFunction(
            [this, start, end](float t, bool) { SetBarFill(start + std::clamp(t, 0.0f, 1.0f) * (end - start)); }),
        fillBarParameters.duration, fillBarParameters.delay + totalDelay, fillBarParameters.easing);
    fill->onTweenBegan.Add({this, [this] { StartBarFillSoundLoop(); }});
    fill->onTweenCompleted.Add(
        {this, [this] {
             StopBarFillSounds();
             PlayHook(&TavoSpecialOpponentAudioHooks::gameResultsWonAgainstSpecialOpponentAnimationsBarStop);
         }});
    animationSequence->AddTweener(fill);
    // totalDelay is the start time handed to the next step. With a delay of 0.5 and a duration of
    // 1 the present clip starts at 1.5; if that clip lasts 0.8, the cross-fade starts at 2.3.
    totalDelay += fillBarParameters.delay + fillBarParameters.duration;

    Ref<TavoSpecialOpponentProgressionBarPresentView> present =
        presentIndex >= 0 ? presents[static_cast<size_t>(presentIndex)]
                          : Ref<TavoSpecialOpponentProgressionBarPresentView>{};
    if (presentIndex >= 0) {
        Shared<AnimationClip> restClip;
        // A granted present bursts and settles into the normal hold; one still locked wiggles and
        // returns to the hold clip that RedrawProgressBarState gives the next reward.
        if (granted) {
            animationSequence->AddTweener(MakeShared<KivoGenericTweener>(
                totalDelay, Delegate<void()>(this, [this, present] {
                    PlayHook(&TavoSpecialOpponentAudioHooks::gameResultsWonAgainstSpecialOpponentAnimationsOpenPresent);
                    PlayClip(present, presentBurst);
                })));
            totalDelay += ClipLength(presentBurst);
            restClip = presentHold;
        } else {
            animationSequence->AddTweener(MakeShared<KivoGenericTweener>(
                totalDelay, Delegate<void()>(this, [this, present] { PlayClip(present, presentAnticipationWiggle); })));
            totalDelay += ClipLength(presentAnticipationWiggle);
            restClip = usesPresentHoldLargeForNextReward ? presentHoldLarge : presentHold;
        }
        animationSequence->AddTweener(MakeShared<KivoGenericTweener>(
            totalDelay, Delegate<void()>(this, [this, present, restClip] {
                // Checked when the step fires, not when it is queued, since the present may have
                // gone by then.
                if (!present || !present->animationComponent || !restClip) return;
                present->animationComponent->CrossFade(restClip->name(), animationCrossFadeDuration);
            })));
    }
    animationSequence->StartSequence();
}

// Ends one animation: settles the bar, releases the sequence, then offers the callback to the
// reward popups or runs it directly.
void TavoSpecialOpponentProgressionBarView::RunEndStep(int animation) {
    // The sequence reports its end once when its steps finish and again when cancelled.
    if (animation != animationNumber_ || endedAnimation_ == animation) return;
    endedAnimation_ = animation;
    if (isAlive()) {
        RedrawProgressBarState(false);
        animationSequence = nullptr;
    }
    // The callback is moved out and the field cleared before other code runs, so it cannot be
    // started a second time from the field.
    Action onComplete = std::move(onAnimationComplete_);
    onAnimationComplete_ = nullptr;
    TavoSpecialOpponentManager* manager = TavoSpecialOpponentManager::Current();
    // When the manager accepts, the callback has gone with the popups; running it here as well
    // would call it twice.
    if (manager && manager->AttemptToShowSpecialOpponentRewardsEarned(true, onComplete)) return;
    DelegateExtensions::InvokeNullCheck(onComplete);
}

void TavoSpecialOpponentProgressionBarView::CancelAnimations() {
    if (animationSequence) {
        // The local reference keeps the sequence alive through the cancel, since RunEndStep may
        // drop the member in the middle of it.
        Shared<KivoTweenSequenceController> sequence = animationSequence;
        sequence->CancelSequence(false, true);
        // Whatever the sequence reported, the animation is over.
        RunEndStep(animationNumber_);
        animationSequence = nullptr;
    }
    RedrawProgressBarState(false);
    StopBarFillSounds();
    if (tooltipView) tooltipView->ResetDimmerUI();
    // Without this reset the next animation would add its delays to those of the last one and
    // start late.
    totalDelay = 0;
}

// ---- sounds

void TavoSpecialOpponentProgressionBarView::StartBarFillSoundLoop() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoUserSettings* settings = game ? game->baseSettings() : nullptr;
    // With audio switched off the loop is not started at all, so no replay callbacks are queued.
    if (!settings || !settings->isAudioEnabled) return;
    barFillReplays_ = 0;
    PlayBarFillSound(animationNumber_);
}

void TavoSpecialOpponentProgressionBarView::PlayBarFillSound(int animation) {
    TavoSpecialOpponentAudioHooks* hooks = Hooks();
    if (!hooks) return;
    // Repeats the sound by playing it again from its own callback. The chain ends when the bar is
    // gone or inactive, the sequence has been released, a newer animation has begun or the replay
    // limit is reached.
    hooks->gameResultsWonAgainstSpecialOpponentAnimationsBarFill.Play(Delegate<void()>(this, [this, animation] {
        if (!isAlive() || !node().activeInHierarchy() || !animationSequence || animation != animationNumber_) return;
        if (barFillReplays_ >= MAX_BAR_FILL_REPLAYS) return;
        ++barFillReplays_;
        PlayBarFillSound(animation);
    }));
}

void TavoSpecialOpponentProgressionBarView::StopBarFillSounds() {
    // The hooks are asked for only while a manager exists, since this also runs during
    // destruction.
    TavoSpecialOpponentAudioHooks* hooks = TavoSpecialOpponentManager::Current() ? Hooks() : nullptr;
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    if (hooks && audio)
        audio->StopRequestsForAudioHook(&hooks->gameResultsWonAgainstSpecialOpponentAnimationsBarFill, false);
}

// ---- the tooltip

void TavoSpecialOpponentProgressionBarView::OnPresentButtonPressed(
    TavoSpecialOpponentProgressionBarPresentView* present) {
    // Presses are ignored while the progress animates, as the present's state is then still
    // changing.
    if (isAnimatingProgress() || !present || !tooltipView || !tooltipBounds) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return;
    TavoSpecialOpponentManager* manager = TavoSpecialOpponentManager::Current();
    const auto& reward = present->rewardConfig();
    std::string text;
    if (manager && manager->specialOpponentConfigurations)
        text = manager->specialOpponentConfigurations->GetTooltipTextForReward(reward.get());
    TavoTooltipView* view = tooltipView.get();
    // One tooltip serves all presents, so a tooltip still open for another present is closed
    // before it is moved and filled again.
    if (ui->IsViewDisplayed(view)) ui->DismissViewImmediately(view);
    view->transform().setPosition(present->transform().position());
    view->Init(*tooltipBounds, sharedTooltipDimmer.get(), present->button.get(), text,
               reward ? reward->GetRewardSprite() : nullptr, true, true);
    ui->ShowView(view, {}, {}, true, false, false);
    // Logged after the view is shown, so presses rejected above are not counted.
    KivoAnalyticsManager::LogEvent(TreasureData, TavoAnalyticsKeys::EVENTS_MILESTONE_CLICK,
                                   TavoAnalyticsKeys::PARAMETER_EVENT_NAME, "Special Opponent");
    PlayHook(&TavoSpecialOpponentAudioHooks::tooltipShown);
}

void TavoSpecialOpponentProgressionBarView::DismissTooltip() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && tooltipView && ui->IsViewDisplayed(tooltipView.get())) ui->DismissViewImmediately(tooltipView.get());
}

void TavoSpecialOpponentProgressionBarView::HandleScreenSizeChanged(const KivoLayout&) {
    if (tooltipView) tooltipView->ResetDimmerUI();
    // The tooltip took its position from the present at the moment of the press and does not
    // follow it when the layout changes, so it is closed.
    DismissTooltip();
}
