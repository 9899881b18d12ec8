/*
 * Drives the achievements page: it loads the list, keeps the badge count current and turns a claim
 * into a chain of animations. A claim caches the player level, lets the manager do the claiming,
 * then plays the slider, flip and progression bar parts side by side. Once all three have
 * reported, the claimed rows move out of the list and FinishClaim wraps up with the level-up
 * sequence or the closing of the screen. claimGeneration_ is the shared guard: a new claim, a
 * reset or destruction raises it, and reports carrying an older number are ignored.
 */
#include "goals/achievements/TavoAchievementsScreenPageView.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "celebrations/banners/KivoLevelUpSequence.h"
#include "core/logging/KivoLogger.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "goals/achievements/TavoAchievement.h"
#include "goals/achievements/TavoAchievementView.h"
#include "goals/achievements/TavoAchievementsListView.h"
#include "goals/achievements/TavoAchievementsManager.h"
#include "goals/progression/KivoProgressionManager.h"
#include "goals/screens/toggle/TavoGoalsScreenController.h"
#include "goals/screens/toggle/TavoGoalsScreenElements.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"

namespace {
using State = TavoAchievement::AchievementState;
using Easing = KivoTweenerBase::TweenEasing;

// Takes a pointer to member, so the hooks object is looked up at play time; without an audio
// manager or its hooks the call does nothing.
void PlayHook(KivoAudioHook KivoCoreAudioHooks::*hook) {
    if (Ref<KivoAudioManager> audio = KivoAudioManager::instance(); audio && audio->coreAudioHooks())
        KivoAudioHookExtensions::PlayNullCheck(&((*audio->coreAudioHooks()).*hook));
}

// A missing list counts as height 0, which turns the distances computed from it into no movement.
float RowHeight(const TavoAchievementsListView* list) { return list ? list->GetAchievementHeight() : 0; }
}  // namespace

REFLECT(TavoAchievementsScreenPageView) {
    using P = TavoAchievementsScreenPageView;
    r.OwnNode(false);
    r.Field("achievementList", &P::achievementList).Required();
    // Unlike the list this field is not marked required, so StartMaxTween tests it before playing.
    r.Field("confettiParticles", &P::confettiParticles);
}

TavoAchievementsScreenPageView::TavoAchievementsScreenPageView() {
    progressionManager = KivoProgressionManager::instance();
}

void TavoAchievementsScreenPageView::OnDestroyed() {
    // Raised first, so that anything set off while the tweens are being removed already carries an
    // outdated number.
    ++claimGeneration_;
    StopAllClaimAnimationTweeners();
    // StopAllClaimAnimationTweeners leaves the scroll tween alone, so it is removed separately.
    RemoveAchievementTweener(scrollToTopOfListTween);
}

// ---- set-up and reloads

void TavoAchievementsScreenPageView::Init(TavoGoalsScreenController* screen, TavoGoalsScreenElements* layout) {
    controller = Ref<TavoGoalsScreenController>(screen);
    currentLayout = Ref<TavoGoalsScreenElements>(layout);
    // Second chance for the lookup made in the constructor, which may have run before the
    // progression manager existed.
    if (!progressionManager) progressionManager = KivoProgressionManager::instance();
    // The list gets its page before the first reload fills it.
    if (achievementList) achievementList->Init(this);
    ResortAndReload(false, {}, {});
}

// The two index lists are passed straight to the list view. Only StartRowTween has indexes to
// give, and it calls the list directly; the reloads made through here pass both empty.
void TavoAchievementsScreenPageView::ResortAndReload(bool disableClaim, const std::vector<int>& replacedDummyIndexes,
                                                     const std::vector<int>& insertDummyIndexes) {
    UpdateBadging();
    if (achievementList) achievementList->ResortAndRefreshList(disableClaim, replacedDummyIndexes, insertDummyIndexes);
}

// Needs the layout, its toggle menu and the manager; if one is missing the badge keeps its last
// value.
void TavoAchievementsScreenPageView::UpdateBadging() {
    Ref<TavoAchievementsManager> achievements = TavoAchievementsManager::instance();
    if (currentLayout && currentLayout->toggleMenuView && achievements)
        currentLayout->toggleMenuView->SetAchievementsBadge(achievements->GetNumberOfUnclaimedAchievements());
}

// Refreshes the rows through RefreshCurrentList instead of the resorting call that ResortAndReload
// uses.
void TavoAchievementsScreenPageView::ReloadCurrent() {
    UpdateBadging();
    if (achievementList) achievementList->RefreshCurrentList(false);
}

void TavoAchievementsScreenPageView::SetAllButtonsInteractable(bool interactable) {
    if (achievementList) achievementList->SetInteractable(interactable);
}

// Must run before the manager claims, since FinishClaim detects a level-up by comparing this value
// with the level at the end. Without a progression manager the old value stays, and FinishClaim
// then skips the comparison.
void TavoAchievementsScreenPageView::CachePlayerLevelBeforeClaimingAchievements() {
    if (progressionManager) playerLevelBeforeAchievementsWereClaimed = progressionManager->GetPlayerLevel();
}

// ---- claims

void TavoAchievementsScreenPageView::HandleClaimButtonClicked(TavoAchievementView* row) {
    Ref<TavoAchievementsManager> achievements = TavoAchievementsManager::instance();
    if (!row || !achievements) return;
    CachePlayerLevelBeforeClaimingAchievements();
    PlayHook(&KivoCoreAudioHooks::achievementScreenClaimButton);
    // The button also stands on rows still in progress: tapping one claims nothing, and nothing moves.
    const bool claimable = row->model() && row->model()->currentAchievementState() == State::Achieved;
    // The achieved state was read above, before claiming, because the claim itself can change it;
    // asking afterwards could make a successful claim look like a tap on an unfinished row.
    uint32_t xp = 0;
    achievements->TryClaimAchievement(row->achievementIndex(), xp);
    if (!claimable) return;
    // A single claim passes false for shouldClose, so the goals screen stays open afterwards.
    PlayClaimAnimations({Ref<TavoAchievementView>(row)}, xp, nullptr, false);
}

void TavoAchievementsScreenPageView::HandleClaimAllButtonClicked(bool shouldClose) {
    Ref<TavoAchievementsManager> achievements = TavoAchievementsManager::instance();
    if (!achievements || !achievementList) return;
    CachePlayerLevelBeforeClaimingAchievements();
    PlayHook(&KivoCoreAudioHooks::achievementScreenClaimAllButton);
    // Leaves before a claim sequence starts, so the buttons are not locked and shouldClose has no
    // effect here.
    if (achievements->GetNumberOfUnclaimedAchievements() == 0) {
        KivoLogger::LogError("Trying to ClaimAll achievements, but there are no claimable achievements");
        achievementList->RefreshCurrentList(false);
        return;
    }
    achievementList->RefreshCurrentList(true);
    // Collected before claiming, while the rows still read as Achieved. Only visible rows can be
    // animated, whereas the experience shown comes from the manager's claim and not from these
    // rows.
    Rows rows;
    for (TavoAchievementView* row : achievementList->GetVisibleAchievementViews())
        if (row->model() && row->model()->currentAchievementState() == State::Achieved) rows.emplace_back(row);
    uint32_t xp = 0;
    achievements->TryClaimAllAchievements(xp);
    PlayClaimAnimations(rows, xp, nullptr, shouldClose);
}

void TavoAchievementsScreenPageView::TryToClaimAllClaimableAchievements(bool shouldClose) {
    if (!achievementList) return;
    // A second request replaces a scroll still under way, so its completion does not lead to a
    // second claim.
    RemoveAchievementTweener(scrollToTopOfListTween);
    Ref<TavoAchievementsListView> list = achievementList;
    // The scroll percentage serves as the duration, so a list further from the top takes longer to
    // get there. The claim waits for the end of the scroll, and the completion goes through the
    // list view instead of claiming here.
    scrollToTopOfListTween = MakeShared<KivoGenericTweener>(
        [list](float t, bool) {
            if (!list) return;
            // The position is read afresh on each step, so the scroll goes on from wherever the
            // list is; at t = 1 the result is 0 whatever the position was.
            const float position = list->ScrollPosition();
            list->SetScrollPosition(position + Mathf::Clamp01(t) * (0 - position));
        },
        list->ScrollPercentage(), 0, Easing::Linear,
        Delegate<void()>{this, [this, shouldClose] {
                             scrollToTopOfListTween = nullptr;
                             if (achievementList) achievementList->TryClaimAllAchievements(shouldClose);
                         }});
    scrollToTopOfListTween->Start();
}

// ---- the claim sequence

void TavoAchievementsScreenPageView::PlayClaimAnimations(const Rows& rows, uint32_t expEarned, Action onComplete,
                                                         bool shouldClose) {
    // Each run keeps its own copy of the number. If claim 5 is still animating when claim 6
    // starts, the reports of claim 5 compare 5 with 6 and drop out.
    const int generation = ++claimGeneration_;
    claimRunning_ = true;
    // Starting points for the flying rewards: the row's coin icon, or the row itself when it has
    // none.
    std::vector<Transform*> sources;
    for (const auto& row : rows)
        if (row) sources.push_back(row->coinIconTransform() ? row->coinIconTransform() : &row->node().transform());
    // Locked for the whole sequence; FinishClaim unlocks the buttons, or ResetClaimAnimation if
    // the claim is cut short.
    if (controller) controller->SetButtonsInteractable(false);
    // The claim has already happened, so the state read here is the new one: rows that ended up
    // Maxed flip over, the rest run their slider down.
    Rows maxed, sliding;
    for (const auto& row : rows) {
        if (!row) continue;
        const bool isMaxed = row->model() && row->model()->currentAchievementState() == State::Maxed;
        (isMaxed ? maxed : sliding).push_back(row);
    }
    // One count each for the slider, the flip and the progression bar. Every path has to report
    // exactly once: a missing report would leave the sequence waiting, an extra one would start
    // the row movement too early. The counter is shared because the closure is copied into several
    // callbacks.
    auto remaining = std::make_shared<int>(3);
    auto report = [this, generation, remaining, rows, onComplete, shouldClose] {
        // The generation is tested before the decrement, so a stale report does not even touch the
        // counter. With three parts the count goes 3, 2, 1, 0, and only the report that reaches 0
        // continues.
        if (generation != claimGeneration_ || --*remaining != 0) return;
        if (Ref<TavoAchievementsManager> achievements = TavoAchievementsManager::instance())
            achievements->DequeueAllAchievementProgressionDeltas();
        StartRowTween(rows, [this, onComplete, shouldClose] { FinishClaim(onComplete, shouldClose); });
    };
    // Either call may report before it returns, when its group is empty.
    StartSlideTween(sliding, report);
    StartMaxTween(maxed, report);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Without a progression bar nothing flies and nothing would ever report its end.
    if (!ui || !ui->progressionBarController) {
        report();
        return;
    }
    // The coin icons may be gone by the time the bar is up: take their places now.
    std::vector<Ref<Transform>> kept(sources.begin(), sources.end());
    // The bar's part is a chain: show it, fly the rewards, hide it, then report. The generation is
    // checked again after each wait, because a reset or another claim may have come in between.
    ui->ShowProgressionUI(false, [this, generation, kept, expEarned, report] {
        Ref<KivoUIManager> u = KivoUIManager::instance();
        if (generation != claimGeneration_ || !u) return;
        // Icons that have disappeared since the claim began are left out, so this list can be
        // shorter than the number of claimed rows.
        std::vector<Transform*> starts;
        for (const auto& t : kept)
            if (t) starts.push_back(t.get());
        u->StartProgressionAnimation(starts, expEarned, [this, generation, report] {
            Ref<KivoUIManager> v = KivoUIManager::instance();
            if (generation != claimGeneration_ || !v) return;
            v->HideProgressionUI([report] { report(); });
        });
    });
}

// Runs after the row movement. The caller's callback comes first, then the level-up or the
// closing, and the buttons are unlocked last without waiting for a level-up sequence to end.
void TavoAchievementsScreenPageView::FinishClaim(Action onComplete, bool shouldClose) {
    claimRunning_ = false;
    DelegateExtensions::InvokeNullCheck(onComplete);
    const bool levelledUp =
        progressionManager && progressionManager->GetPlayerLevel() != playerLevelBeforeAchievementsWereClaimed;
    // With a cached level of 7 and a current level of 8, the sequence receives 8 and 7. In that
    // case closing the screen is put off until the sequence completes; otherwise it happens at
    // once.
    if (levelledUp) {
        levelUpSequence_ = MakeShared<KivoLevelUpSequence>(progressionManager->GetPlayerLevel(),
                                                           playerLevelBeforeAchievementsWereClaimed);
        // Kept until the next claim: it may not be released from inside its own completion.
        levelUpSequence_->StartSequence({this, [this, shouldClose] {
                                             if (shouldClose) CloseGoalsScreen();
                                         }});
    } else if (shouldClose) {
        CloseGoalsScreen();
    }
    if (controller) controller->SetButtonsInteractable(true);
}

void TavoAchievementsScreenPageView::CloseGoalsScreen() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->goalController)
        ui->goalController->CloseGoalsDialog();
}

void TavoAchievementsScreenPageView::StartSlideTween(const Rows& rows, Action onComplete) {
    // An empty group still has to report, or the countdown in PlayClaimAnimations would never
    // reach zero.
    if (rows.empty()) {
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    RemoveAchievementTweener(achievementSlideTweener);
    achievementSlideTweener = MakeShared<KivoGenericTweener>(
        [rows](float t, bool) {
            // The slider runs from full to empty: t = 0.25 gives 0.75, and t at or above 1 gives
            // 0. A negative t is held at full.
            const float fill = t < 0 ? 1 : 1 - std::min(t, 1.0f);
            for (const auto& row : rows)
                if (row) row->UpdateSliderForAnim(fill);
        },
        SLIDER_ANIM_DURATION, 0, Easing::Linear, Delegate<void()>{this, [this, onComplete] {
                                                                      // The field is cleared before the callback, so
                                                                      // whatever the callback starts finds no finished
                                                                      // tween in it.
                                                                      achievementSlideTweener = nullptr;
                                                                      DelegateExtensions::InvokeNullCheck(onComplete);
                                                                  }});
    achievementSlideTweener->Start();
}

void TavoAchievementsScreenPageView::StartMaxTween(const Rows& rows, Action onComplete) {
    if (rows.empty()) {
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    RemoveAchievementTweener(maxAchievementTweener);
    // Shared so that copies of the update callback see the same flag and the rows reload once, not
    // on every step past the middle.
    auto flipped = std::make_shared<bool>(false);
    maxAchievementTweener = MakeShared<KivoGenericTweener>(
        [rows, flipped](float t, bool) {
            // The height scale goes 1, 0.5, 0, 0.5, 1 for t = 0, 0.25, 0.5, 0.75, 1, which looks
            // like a card turning over.
            for (const auto& row : rows)
                if (row) row->node().transform().setLocalScale({1, std::fabs(1 - 2 * t), 1});
            if (t > 0.5f && !*flipped) {
                *flipped = true;
                // The new content is loaded just past the middle, while the row is nearly flat and
                // the swap hardly shows.
                for (const auto& row : rows)
                    if (row) row->ReloadViewFromModel();
            }
        },
        MAX_ANIM_DURATION, MAX_ANIM_DELAY, Easing::Linear,
        Delegate<void()>{this, [this, onComplete] {
                             maxAchievementTweener = nullptr;
                             DelegateExtensions::InvokeNullCheck(onComplete);
                         }});
    // Tied to the tween's begin event because the tween is created with a delay; the handler has
    // to be added before Start.
    maxAchievementTweener->onTweenBegan.Add({this, [this] {
                                                 if (confettiParticles) confettiParticles->Play();
                                             }});
    maxAchievementTweener->Start();
}

// Lifts the claimed rows and the visible rows above them out of the list, rebuilds the list
// underneath with dummies in the matching places, then scrolls it while the claimed rows drift
// away.
void TavoAchievementsScreenPageView::StartRowTween(const Rows& claimedRows, Action onCompletion) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui || !ui->goalController || !achievementList) return;
    TavoAchievementsListView& list = *achievementList;
    auto isClaimed = [&claimedRows](const RecyclingListCell* cell) {
        return std::any_of(claimedRows.begin(), claimedRows.end(),
                           [cell](const Ref<TavoAchievementView>& row) { return row.get() == cell; });
    };
    // A local copy, so detaching cells below does not disturb the later walk over the same cells.
    const std::vector<RecyclingListCell*> visible = list.GetVisibleViews();
    std::vector<Ref<RecyclingListCell>> staticViews;
    for (RecyclingListCell* cell : visible) {
        // Stops at the first claimed row: with A, B, C, D visible and C claimed, A and B become
        // static and D belongs to neither group.
        if (isClaimed(cell)) break;
        staticViews.emplace_back(cell);
    }
    for (const auto& cell : staticViews) list.DetachVisibleViewAndMoveToAnimator(cell.get());
    Rows moving;
    std::vector<Vector3> positions;
    for (const auto& row : claimedRows) {
        if (!row) continue;
        list.DetachVisibleViewAndMoveToAnimator(row.get());
        // Read after the detach, because a local position is relative to the parent and the row
        // has just moved to the animator. Positions and moving rows are added together, so equal
        // indexes belong together.
        positions.push_back(row->node().transform().localPosition());
        moving.push_back(row);
        row->SetViewEnabled(false, true);
    }
    Ref<TavoAchievementsManager> achievements = TavoAchievementsManager::instance();
    // Moves the indexes up by one place when exactly one unclaimed achievement is left and the
    // list is showing its claim button; a cell at data index 4 then becomes 3.
    const int shift =
        achievements && achievements->GetNumberOfUnclaimedAchievements() == 1 && list.isClaimButtonShowing ? 1 : 0;
    std::vector<int> replaced, inserted;
    // The indexes are worked out before the list is rebuilt, while the cells still carry their old
    // data index.
    for (RecyclingListCell* cell : visible) {
        const bool claimed = isClaimed(cell);
        const bool kept = std::any_of(staticViews.begin(), staticViews.end(),
                                      [cell](const Ref<RecyclingListCell>& s) { return s.get() == cell; });
        if (kept) replaced.push_back(cell->dataIndex - shift);
        if (claimed) inserted.push_back(cell->dataIndex - shift);
    }
    const float start = list.ScrollPosition();
    // One row height further for each claimed row: from 200, with height 100 and two rows, the
    // scroll ends at 400.
    const float end = start + RowHeight(&list) * static_cast<float>(moving.size());
    list.ResortAndRefreshList(false, replaced, inserted);
    PlayHook(&KivoCoreAudioHooks::achievementSlideIn);
    PlayHook(&KivoCoreAudioHooks::achievementSlideOut);
    // The claimed rows were detached from the list, so this tween's end is where their nodes are
    // destroyed.
    StartDisappearTween(moving, positions, ROW_DISAPPEAR_SECONDS_PER_ROW, ROW_ANIM_MAX_DURATION,
                        [](TavoAchievementView* row) {
                            if (row) Destroy(&row->node());
                        });
    RemoveAchievementTweener(achievementRowTweener);
    Ref<TavoAchievementsListView> listRef = achievementList;
    // Lasts half a second per claimed row up to the maximum, so two rows take one second if the
    // cap allows it.
    achievementRowTweener = MakeShared<KivoGenericTweener>(
        [listRef, start, end](float t, bool) {
            if (listRef) listRef->SetScrollPosition(start + Mathf::Clamp01(t) * (end - start));
        },
        std::min(0.5f * static_cast<float>(moving.size()), ROW_ANIM_MAX_DURATION), 0, Easing::IOSEaseInOut,
        Delegate<void()>{this, [this, staticViews, start, onCompletion] {
                             achievementRowTweener = nullptr;
                             for (const auto& cell : staticViews) {
                                 if (!cell) return;
                                 Destroy(&cell->node());
                             }
                             // Loads the list again with empty index lists, now that no dummies
                             // are wanted, and then puts the scroll back where it was before the
                             // animation.
                             ResortAndReload(false, {}, {});
                             if (achievementList) achievementList->SetScrollPosition(start);
                             DelegateExtensions::InvokeNullCheck(onCompletion);
                         }});
    achievementRowTweener->Start();
}

// Sends rows down by half a height per step, with the first going furthest. For three rows of
// height 100 the distances are 150, 100 and 50, and the durations shrink the same way unless the
// maximum cuts them.
void TavoAchievementsScreenPageView::StartDisappearTween(const Rows& rows, const std::vector<Vector3>& positions,
                                                         float perRow, float max,
                                                         std::function<void(TavoAchievementView*)> onDone) {
    const float height = RowHeight(achievementList.get());
    // Limited to the shorter of the two lists, so each index is valid in both.
    const size_t n = std::min(rows.size(), positions.size());
    for (size_t i = 0; i < n; ++i) {
        Ref<TavoAchievementView> row = rows[i];
        if (!row) continue;
        const Vector3 from = positions[i];
        row->node().transform().setLocalPosition(from);
        const float steps = static_cast<float>(n - i);
        const float endY = from.y - 0.5f * height * steps;
        auto tween = MakeShared<KivoGenericTweener>(
            [row, from, endY](float t, bool) {
                if (!row) return;
                Vector3 p = from;
                p.y = from.y + Mathf::Clamp01(t) * (endY - from.y);
                row->node().transform().setLocalPosition(p);
            },
            std::min(steps * perRow, max), 0, Easing::IOSEaseInOut, Delegate<void()>{this, [row, onDone] {
                                                                                         if (row && onDone)
                                                                                             onDone(row.get());
                                                                                     }});
        tween->Start();
    }
}

// ---- stopping

void TavoAchievementsScreenPageView::RemoveAchievementTweener(Shared<KivoGenericTweener>& tween) {
    // The field is emptied before Remove is called, so code that runs during the removal already
    // sees no tween. A null or completed tween is only dropped.
    Shared<KivoGenericTweener> t = std::move(tween);
    tween = nullptr;
    if (t && !t->tweenCompleted()) t->Remove(false, false);
}

// Covers the three tweens kept in claim fields. Those from StartDisappearTween are not stored, so
// they are not stopped here; their callbacks test whether the row still exists.
void TavoAchievementsScreenPageView::StopAllClaimAnimationTweeners() {
    RemoveAchievementTweener(achievementRowTweener);
    RemoveAchievementTweener(achievementSlideTweener);
    RemoveAchievementTweener(maxAchievementTweener);
}

// Abandons a claim in progress without running FinishClaim, so there is no level-up sequence,
// caller's callback or closing of the screen.
void TavoAchievementsScreenPageView::ResetClaimAnimation() {
    if (!TavoAchievementsManager::IsAchievementsEnabled()) return;
    // Raised before anything is stopped, so a callback from hiding the bar or cancelling its
    // flight further down cannot count as a report.
    ++claimGeneration_;
    StopAllClaimAnimationTweeners();
    // Rows lifted out of the list for the animation would stay drawn over it.
    if (achievementList && achievementList->animationContainer)
        for (Node* child : achievementList->animationContainer->children()) Destroy(child);
    // The bar and the buttons are the daily award's too when no claim runs: leave them to it.
    if (claimRunning_) {
        // Cleared here because the abandoned sequence will not get to FinishClaim, which normally
        // does it.
        claimRunning_ = false;
        if (controller) controller->SetButtonsInteractable(true);
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
            ui->HideProgressionUI();
            ui->CancelProgressionAnimations(false, false);
        }
    }
    TavoAchievementsManager::instance()->DequeueAllAchievementProgressionDeltas();
    RemoveAchievementTweener(scrollToTopOfListTween);
}

// The reset comes before the reload, so the list is laid out for the new size without a claim
// tween still moving it. The reload also happens when achievements are disabled, where the reset
// returns at once.
void TavoAchievementsScreenPageView::HandleScreenSizeChanged(const KivoLayout& layout) {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->progressionBarController)
        ui->progressionBarController->HandleScreenSizeChanged(layout);
    ResetClaimAnimation();
    ResortAndReload(false, {}, {});
}
