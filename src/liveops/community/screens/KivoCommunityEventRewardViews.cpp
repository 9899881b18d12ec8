/*
 * Shows an event's tiers as a row of reward items, plus the player's place on a ranking bar. The
 * group creates one item per tier and derives each item's state from a progress number, with at
 * most one item in progress. It first shows the progress last viewed, then
 * AnimateToLatestServerValue walks tier by tier to the newest value, waiting on a timer for each
 * completion clip. That order matters: the value is marked as viewed only after the start tier and
 * the number of tiers to pass have been read. The ranking view is independent of the group and
 * only reads the event.
 */
#include "liveops/community/screens/KivoCommunityEventRewardViews.h"

#include <algorithm>

#include "core/timers/KivoTimerBase.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "liveops/community/KivoCommunityEventData.h"
#include "liveops/community/KivoCommunityEventManager.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoCommunityEventRewardItemView) {
    r.OwnNode(false);
    using V = KivoCommunityEventRewardItemView;
    r.Field("inactiveScaleValue", &V::inactiveScaleValue);
    r.Field("activeScaleValue", &V::activeScaleValue);
    r.Field("scaleContainer", &V::scaleContainer);
    r.Field("completedContainer", &V::completedContainer);
    r.Field("completedAnimator", &V::completedAnimator);
    r.Field("completedCompletionAnimation", &V::completedCompletionAnimation);
    r.Field("completedIdleAnimation", &V::completedIdleAnimation);
    r.Field("inProgressContainer", &V::inProgressContainer);
    r.Field("inProgressPercentageLabel", &V::inProgressPercentageLabel);
    r.Field("lockedContainer", &V::lockedContainer);
    r.Field("unknownRewardImage", &V::unknownRewardImage);
    r.Field("resources", &V::resources);
    r.Field("itemButton", &V::itemButton);
    // Also written at run time by SetRewardsPreviewEnabled, so the reflected value is just the
    // starting one.
    r.Field("isTapPreviewEnabled", &V::isTapPreviewEnabled);
}

REFLECT(KivoCommunityEventRewardGroupView) {
    r.OwnNode(false);
    r.Field("rewardItemContainer", &KivoCommunityEventRewardGroupView::rewardItemContainer);
    r.Field("rewardItemTemplate", &KivoCommunityEventRewardGroupView::rewardItemTemplate);
}

REFLECT(KivoCommunityEventRankingView) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("rankingText", &KivoCommunityEventRankingView::rankingText);
    r.Field("barPointer", &KivoCommunityEventRankingView::barPointer);
    r.Field("barPointerContainer", &KivoCommunityEventRankingView::barPointerContainer);
}

namespace {
// Tolerates an unset node, so an item may lack some of its containers.
void SetActive(const Ref<Node>& node, bool active) {
    if (node) node->SetActive(active);
}
}  // namespace

// ---------------------------------------------------------------- one item

void KivoCommunityEventRewardItemView::Init(const KivoCommunityEventTierRequirements& requirements,
                                            const KivoCommunityEventTierRewards& rewards) {
    eventTierRequirementsData = requirements;
    eventTierRewardsData = rewards;
    previewDefinition = eventTierRewardsData.GetPreviewDefinitionForRewards();
    resources.Load({previewDefinition});
    if (itemButton) {
        // Clearing first keeps a repeated Init from leaving two handlers, which would open the
        // preview twice on one tap.
        itemButton->onClick.RemoveAllListeners();
        itemButton->onClick.AddListener({this, &KivoCommunityEventRewardItemView::HandleItemClicked});
    }
    // The clips are registered under fixed names because Refresh and PlayCompletionAnimation start
    // them by name.
    if (completedAnimator) {
        if (completedCompletionAnimation)
            completedAnimator->AddClip(completedCompletionAnimation, COMPLETED_COMPLETION_ANIMATION_NAME);
        if (completedIdleAnimation) completedAnimator->AddClip(completedIdleAnimation, COMPLETED_IDLE_ANIMATION_NAME);
    }
    // Stays off until Refresh knows the state; only a completed tier may be tapped.
    if (itemButton) itemButton->setInteractable(false);
}

// Resets everything first, then switches on what the state needs, so it can be called from any
// earlier state without leaving two containers visible.
void KivoCommunityEventRewardItemView::Refresh(State state) {
    curState = state;
    SetActive(lockedContainer, false);
    SetActive(inProgressContainer, false);
    SetActive(completedContainer, false);
    if (completedAnimator) completedAnimator->Stop();
    SetActive(unknownRewardImage, false);
    resources.ToggleVisibility(false);
    // Without a separate scale container the item's own node is scaled.
    Node& scaled = scaleContainer ? *scaleContainer : node();
    scaled.transform().setLocalScale({inactiveScaleValue, inactiveScaleValue, inactiveScaleValue});
    switch (state) {
        case State::Completed:
            SetActive(completedContainer, true);
            if (completedAnimator && !completedAnimator->IsPlaying(COMPLETED_IDLE_ANIMATION_NAME))
                completedAnimator->PlayQueued(COMPLETED_IDLE_ANIMATION_NAME);
            break;
        case State::InProgress:
            SetActive(inProgressContainer, true);
            scaled.transform().setLocalScale({activeScaleValue, activeScaleValue, activeScaleValue});
            break;
        case State::Locked:
            SetActive(lockedContainer, true);
            break;
    }
    // Several rewards cannot be shown as one picture, so they get the generic image. A single
    // reward shows its own picture if a preview definition was found; otherwise neither appears.
    if (eventTierRewardsData.tierRewards.size() > 1)
        SetActive(unknownRewardImage, true);
    else if (previewDefinition)
        resources.ToggleVisibility(true);
    // Reapplies the stored flag, because whether the button may be tapped depends on the state
    // just set.
    SetRewardsPreviewEnabled(isTapPreviewEnabled);
}

// Returns how long the caller should wait, in the clip's length, or 0 when the item is not in
// progress or the clip or player is unset. The state itself does not change here; a later Refresh
// sets it.
float KivoCommunityEventRewardItemView::PlayCompletionAnimation() {
    if (curState != State::InProgress || !completedCompletionAnimation || !completedAnimator) return 0;
    SetActive(completedContainer, true);
    completedAnimator->Play(COMPLETED_COMPLETION_ANIMATION_NAME);
    return completedCompletionAnimation->length();
}

void KivoCommunityEventRewardItemView::SetRewardsPreviewEnabled(bool enabled) {
    isTapPreviewEnabled = enabled;
    // Both conditions are needed, so enabling previews for the whole group still leaves locked and
    // unfinished tiers untappable.
    if (itemButton) itemButton->setInteractable(enabled && curState == State::Completed);
}

void KivoCommunityEventRewardItemView::HandleItemClicked() {
    KivoCommunityEventManager::PreviewRewards(&eventTierRewardsData, {}, {});
}

void KivoCommunityEventRewardItemView::Unload() {
    resources.Unload();
    if (loadedImageAsset) loadedImageAsset->Release();
    // Cleared after Release so that a second Unload does not release the same asset again.
    loadedImageAsset.reset();
}

// ---------------------------------------------------------------- the group

void KivoCommunityEventRewardGroupView::Init(Shared<KivoCommunityEventData> event) {
    eventData = std::move(event);
    // An early return here or below leaves the group without new items. An empty event also makes
    // Refresh and the animation do no item work.
    if (!eventData) return;
    const auto* tiers = eventData->GetTierRequirements();
    if (!tiers || tiers->empty()) return;
    const KivoCommunityEventVariant* selected = eventData->GetSelectedVariant();
    if (!selected) return;
    requirements = *tiers;
    variant = *selected;
    // Hides what already sits in the container, which may include the template itself.
    if (rewardItemContainer)
        for (Node* child : rewardItemContainer->children()) child->SetActive(false);
    // Tiers and rewards are paired by index, so the shorter list decides: 4 requirements with 3
    // reward entries give 3 items.
    const size_t count = std::min(requirements.size(), variant->tierRewards.size());
    for (size_t i = 0; i < count && rewardItemTemplate && rewardItemContainer; ++i) {
        Node* copy = Instantiate(rewardItemTemplate->node(), rewardItemContainer.get());
        auto* item = copy ? copy->GetComponent<KivoCommunityEventRewardItemView>() : nullptr;
        if (!item) continue;
        // The copy is switched on explicitly because the template may be inactive, for instance
        // when the loop above has just hidden it.
        copy->SetActive(true);
        item->Init(requirements[i], variant->tierRewards[i]);
        rewardItems.emplace_back(item);
    }
    eventData->UnlockRewardsIfNeeded();
    // With no tier newly passed there is no completion to play, so the newest value counts as
    // viewed at once and Refresh shows it. Otherwise the old value stays as the starting point for
    // AnimateToLatestServerValue.
    if (TiersCompletedSinceLastView() == 0) eventData->serverData.DidViewLatestCommunityValue();
    Refresh();
}

void KivoCommunityEventRewardGroupView::Refresh() {
    if (!eventData) return;
    // Has to come before the label update, since it picks the item whose label is written.
    RefreshItemsForProgress(eventData->serverData.lastViewedCommunityProgress);
    if (curInProgressView && curInProgressView->inProgressPercentageLabel)
        curInProgressView->inProgressPercentageLabel->setText(
            eventData->GetProgressTowardsNextTierPercentageText(true));
}

// The first item whose requirement is not met becomes the one in progress and all after it are
// locked. With requirements 100, 200 and 300, progress 150 gives completed, in progress, locked;
// progress 100 already completes the first. At 300 all are completed and curInProgressView stays
// empty. This relies on requirements rising from item to item.
void KivoCommunityEventRewardGroupView::RefreshItemsForProgress(int progress) {
    curInProgressView = {};
    for (const Ref<KivoCommunityEventRewardItemView>& item : rewardItems) {
        if (!item) continue;
        KivoCommunityEventRewardItemView::State state = KivoCommunityEventRewardItemView::State::Locked;
        if (curInProgressView)
            state = KivoCommunityEventRewardItemView::State::Locked;
        else if (progress >= item->eventTierRequirementsData.requirementCount)
            state = KivoCommunityEventRewardItemView::State::Completed;
        else {
            state = KivoCommunityEventRewardItemView::State::InProgress;
            curInProgressView = item;
        }
        item->Refresh(state);
    }
}

// The difference between the tier index for the latest value and the one for the last viewed
// value: 3 against 1 means two completions to play.
int KivoCommunityEventRewardGroupView::TiersCompletedSinceLastView() const {
    if (!eventData) return 0;
    return eventData->GetInProgressTierIndex(false) - eventData->GetInProgressTierIndex(true);
}

void KivoCommunityEventRewardGroupView::AnimateToLatestServerValue(Action onComplete) {
    if (!eventData) {
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    // These three values are read before DidViewLatestCommunityValue, which moves the viewed
    // value; read afterwards, the difference would be lost and no completion would play.
    const int startTier = eventData->GetInProgressTierIndex(true);
    const float finalValue = eventData->GetProgressTowardsNextTierPercentageValue(false);
    const int toPass = TiersCompletedSinceLastView();
    eventData->serverData.DidViewLatestCommunityValue();
    // The final Refresh replaces the intermediate states with the event's own progress and label
    // before the caller is told.
    RecurseAnimation(startTier, toPass, finalValue, [this, onComplete] {
        Refresh();
        DelegateExtensions::InvokeNullCheck(onComplete);
    });
}

// Each call handles one tier and continues from the completion callback. With tier 0 and count 2
// it completes tier 0, then tier 1, and the third call, with tier 2 and count 0, goes to
// finalValue and ends with onFinal.
void KivoCommunityEventRewardGroupView::RecurseAnimation(int tier, int count, float finalValue, Action onFinal) {
    AnimateToProgressValue(count > 0 ? 1.0f : finalValue, [this, tier, count, finalValue, onFinal] {
        if (count <= 0) {
            onFinal();
            return;
        }
        // Using exactly this tier's requirement marks it completed and moves the in-progress state
        // to the next item. An index outside the list leaves the items as they are.
        if (tier >= 0 && static_cast<size_t>(tier) < requirements.size())
            RefreshItemsForProgress(requirements[static_cast<size_t>(tier)].requirementCount);
        // The next tier starts at zero here; its real percentage is written by the Refresh at the
        // end.
        if (curInProgressView && curInProgressView->inProgressPercentageLabel)
            curInProgressView->inProgressPercentageLabel->setText(KivoCommunityEventData::FormatProgressPercentage(0));
        RecurseAnimation(tier + 1, count - 1, finalValue, onFinal);
    });
}

// Only a target of 1 or more, with an item in progress, plays a clip and waits. Any smaller target
// calls onDone at once, so the whole chain can finish before AnimateToLatestServerValue returns.
void KivoCommunityEventRewardGroupView::AnimateToProgressValue(float target, Action onDone) {
    if (curInProgressView && target >= 1) {
        const float seconds = curInProgressView->PlayCompletionAnimation();
        // Kept in a member so that OnDestroyed can stop it; the alive check covers a callback that
        // arrives after destruction has begun.
        completionTimer = MakeShared<KivoCountdownTimer>(
            seconds, KivoTimerBase::OnTimerCompleteCallback{this, [this, onDone](KivoTimerBase&) {
                                                                if (alive) onDone();
                                                            }});
        completionTimer->Start();
        return;
    }
    onDone();
}

void KivoCommunityEventRewardGroupView::SetRewardPreviewEnabled(bool enabled) {
    for (const Ref<KivoCommunityEventRewardItemView>& item : rewardItems)
        if (item) item->SetRewardsPreviewEnabled(enabled);
}

void KivoCommunityEventRewardGroupView::Unload() {
    for (const Ref<KivoCommunityEventRewardItemView>& item : rewardItems)
        if (item) item->Unload();
}

void KivoCommunityEventRewardGroupView::OnDestroyed() {
    // The flag is lowered before the timer is stopped, so a callback triggered by stopping would
    // not continue the animation.
    alive = false;
    if (completionTimer) completionTimer->Stop();
    completionTimer = {};
    Behaviour::OnDestroyed();
}

// ---------------------------------------------------------------- ranking

void KivoCommunityEventRankingView::Init(Shared<KivoCommunityEventData> event) {
    eventData = std::move(event);
    if (eventData) Refresh();
}

void KivoCommunityEventRankingView::Refresh() {
    if (!eventData) return;
    if (rankingText)
        rankingText->setText(
            KivoLocalization::Get(LocKey::Kivo(RANKING_TEXT), eventData->GetHelperRankingTopPlayersNumberText(false)));
    // The text above does not depend on the bar, so a view without a pointer still shows its
    // ranking.
    if (barPointer && barPointerContainer) {
        const Rect area = barPointerContainer->rect();
        // Clamped so that the pointer cannot leave the bar when the value lies outside 0 to 1.
        const float share = std::clamp(eventData->GetHelperPercentage(false), 0.0f, 1.0f);
        // Measured from the container's left edge: with x = -100, width 200 and share 0.25 the
        // pointer lands at -50. Its height is kept.
        barPointer->setAnchoredPosition({area.x + area.width * share, barPointer->anchoredPosition().y});
    }
}
