/*
 * Lays out the hub's leaderboard: it matches the sorted participants to rows, computes how high
 * each row stands above the bottom of the content and scrolls to the player. Populate comes first,
 * since it builds allLinesInList, which positioning, updating and cancelling all walk. Rows can be
 * placed by the ranks before the game or by those after it, which gives an animation its two ends.
 * A running scroll is kept in scrollTween so that a new one can replace it. Reward changes reach
 * the player's row while the view is shown.
 */
#include "leagues/ui/hub-views/TavoLeaguesHubLeaderboardListView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "goals/rewards/TavoUnlockableRewardsManager.h"
#include "leagues/champions/TavoChampionsTierDefinition.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentLeaguesHubLeaderboardLineItemView.h"
#include "leagues/ui/hub-views/TavoLeaguesHubLeaderboardLineItemView.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenManager.h"
#include "util/ui/ScrollRectExtensions.h"

REFLECT(TavoLeaguesHubLeaderboardListView) {
    using V = TavoLeaguesHubLeaderboardListView;
    r.Field("playerIndexAutoScrollCutoff", &V::playerIndexAutoScrollCutoff);
    r.Field("spaceBetweenListItemParticipants", &V::spaceBetweenListItemParticipants);
    r.Field("alwaysCenterPlayerInScroll", &V::alwaysCenterPlayerInScroll);
    r.Field("bots", &V::bots);
    r.Field("player", &V::player);
    r.Field("theSpecialOpponent", &V::theSpecialOpponent);
    r.Field("promoteZoneIndicator", &V::promoteZoneIndicator);
    r.Field("scrollRect", &V::scrollRect);
    r.Field("scrollAreaRectTransform", &V::scrollAreaRectTransform);
    r.Field("ANIMATED_SCROLL_DURATION", &V::ANIMATED_SCROLL_DURATION);
}

// Can be called repeatedly: it empties both lists, hides the pooled rows and fills them again from
// the start. The player's row is not switched on or off here. Without a leagues manager the lists
// stay empty.
void TavoLeaguesHubLeaderboardListView::Populate(bool positionsBeforeAnimation, bool fromEndGameFlow) {
    allLinesInList.clear();
    allBotLinesInList.clear();
    for (const Ref<Row>& row : bots)
        if (row) row->node().SetActive(false);
    if (promoteZoneIndicator) promoteZoneIndicator->node().SetActive(false);
    if (theSpecialOpponent) theSpecialOpponent->node().SetActive(false);

    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues) return;
    const auto tier = leagues->GetCurrentLeagueTier();
    size_t nextBot = 0;
    const auto& participants = leagues->sortedParticipantsInTier;
    for (size_t i = 0; i < participants.size(); ++i) {
        const auto& p = participants[i];
        if (!p) continue;
        Row* row = nullptr;
        if (p->isHumanPlayer) {
            if (!player) continue;
            row = player.get();
            row->Populate(tier, p);
        } else if (theSpecialOpponent && leagues->isSpecialOpponentCapabilityEnabled() &&
                   dynamic_cast<const TavoSpecialOpponentLeaguesParticipantDefinition*>(
                       p->participantDefinition.get())) {
            // This row is used just while the capability is enabled; otherwise the same
            // participant is shown in an ordinary bot row by the branch below.
            row = theSpecialOpponent.get();
            row->node().SetActive(true);
            theSpecialOpponent->isShowingFromEndGameFlow = fromEndGameFlow;
            row->Populate(tier, p);
        } else {
            // The pool has run out, so the first bot row is copied under the same parent and added
            // to bots, where later calls find it again. With no first row to copy, the participant
            // gets no row.
            if (nextBot >= bots.size()) {
                if (bots.empty() || !bots.front()) continue;
                Node& first = bots.front()->node();
                Node* copy = Instantiate(first, first.parent());
                auto* added = copy ? copy->GetComponent<Row>() : nullptr;
                if (!added) continue;
                bots.push_back(Ref<Row>(added));
                if (auto* parentRect = first.parent() ? first.parent()->GetComponent<RectTransform>() : nullptr) {
                    Vector2 size = parentRect->sizeDelta();
                    size.y += added->GetHeight() + spaceBetweenListItemParticipants;
                    parentRect->setSizeDelta(size);
                }
            }
            row = bots[nextBot++].get();
            row->node().SetActive(true);
            row->Populate(tier, p);
        }
        row->node().SetSiblingIndex(static_cast<int>(i));
        allLinesInList.push_back(row);
        // The special opponent's row counts as a bot line too; the divider, added below, goes into
        // allLinesInList alone.
        if (row != player.get()) allBotLinesInList.push_back(row);
    }
    // A weekly champions tier draws a line under its promoting places.
    if (promoteZoneIndicator && leagues->IsInChampionsTier() &&
        !leagues->championsManager->IsPromotingUsingPointsThreshold()) {
        Shared<TavoChampionsTierDefinition> champions = leagues->championsManager->GetCurrentChampionTier();
        const int zone = champions ? champions->numPromotingParticipants : -1;
        if (zone + 1 >= 1) {
            Row& divider = *promoteZoneIndicator;
            divider.node().SetActive(true);
            divider.node().SetSiblingIndex(zone + 1);
            divider.OverrideRank(zone + 1);
            // With 3 promoting places the divider gets rank 4 and goes in at index 3, after the
            // first three rows. The limit keeps the insertion inside the list when there are fewer
            // rows than promoting places.
            const size_t at = std::min(static_cast<size_t>(zone), allLinesInList.size());
            allLinesInList.insert(allLinesInList.begin() + static_cast<std::ptrdiff_t>(at), &divider);
        }
    }

    if (positionsBeforeAnimation)
        PositionLeaderboardParticipantsBeforeAnimation();
    else
        PositionLeaderboardParticipants();
}

// The scroll area holds every row. It is measured each time the rows are placed, since a row first
// shown after the list was filled (the special opponent's) may only then know its height.
void TavoLeaguesHubLeaderboardListView::FitScrollAreaToRows() {
    if (!scrollAreaRectTransform) return;
    // One gap more than there are rows, for the edges as well as between them: 3 rows of 80 with a
    // spacing of 10 need 4 * 10 + 240 = 280.
    float height = spaceBetweenListItemParticipants * static_cast<float>(allLinesInList.size() + 1);
    for (Row* row : allLinesInList) height += row->GetHeight();
    scrollAreaRectTransform->SetSizeWithCurrentAnchors(RectAxis::Vertical, height);
}

void TavoLeaguesHubLeaderboardListView::PositionLeaderboardParticipants() {
    FitScrollAreaToRows();
    for (Row* row : allLinesInList) row->SetItemViewPosition(GetLeaderboardParticipantHeight(*row, true, false, 0));
}

// Gives the starting picture for the rank animation: the player's row at its previous rank, and
// the others where they stood before the player passed them. PositionLeaderboardParticipants gives
// the end of it.
void TavoLeaguesHubLeaderboardListView::PositionLeaderboardParticipantsBeforeAnimation() {
    FitScrollAreaToRows();
    for (Row* row : allLinesInList) {
        if (row == player.get())
            row->SetItemViewPosition(GetLeaderboardParticipantHeight(*row, false, false, 0));
        else
            row->SetItemViewPosition(GetBotPositionBeforeAnimation(*row));
    }
}

// Returns the row's y, counted from the bottom: the heights of the rows ranked below it, plus one
// gap for each of them and one for the edge. With rows of 80 and a spacing of 10, the last of
// three rows gets 10, the middle one 80 + 20 = 100 and the first 160 + 30 = 190.
float TavoLeaguesHubLeaderboardListView::GetLeaderboardParticipantHeight(const Row& row, bool useNewRanks,
                                                                         bool overrideSettingForPlayer,
                                                                         int incrementParticipantRank) const {
    const bool measuringDivider = IsDivider(row);
    // The override flips the choice for the player's row: true and true place the others by new
    // ranks but the player by the old one.
    const bool playerNew = useNewRanks != overrideSettingForPlayer;
    const Row* user = player.get();
    const int r = &row == user ? (playerNew ? row.tierRank : row.previousTierRank)
                               : (useNewRanks ? row.tierRank : row.previousTierRank);
    const int target = r + incrementParticipantRank;
    // The user's row before the game is measured against the rows where they then stand, not against
    // their previous ranks: a participant who left the tier or joined it during the game leaves a gap
    // or a rank past the end, and the user's row would share a place with another.
    const bool userBeforeTheGame = &row == user && !playerNew;
    float height = 0;
    int counted = 0;
    for (const Row* other : allLinesInList) {
        if (other == &row) continue;
        // While the divider is measured, the rows count by their new ranks whatever was asked for,
        // so the divider stays put at both ends of the animation.
        const int d = userBeforeTheGame && !IsDivider(*other) ? GetRankBeforeTheGame(*other)
                      : other == user ? ((playerNew || measuringDivider) ? other->tierRank : other->previousTierRank)
                                      : ((useNewRanks || measuringDivider) ? other->tierRank : other->previousTierRank);
        // The divider shares its rank with the first row that does not promote, and ties go in its
        // favour. With 3 promoting places it has rank 4, so it stands above the row at 4, while
        // that row does not count the divider as below itself.
        if (d > target || (measuringDivider && d == target)) {
            height += other->GetHeight();
            ++counted;
        }
    }
    return height + spaceBetweenListItemParticipants * static_cast<float>(counted + 1);
}

// Undoes the player's move for another row. If the player rose from 5 to 2, rows now at 3, 4 and 5
// stood at 2, 3 and 4; if the player fell from 2 to 5, rows now at 2, 3 and 4 stood at 3, 4 and 5.
int TavoLeaguesHubLeaderboardListView::GetRankBeforeTheGame(const Row& row) const {
    if (&row == player.get()) return row.previousTierRank;
    if (IsDivider(row) || !player) return row.tierRank;
    // A row the user passed stood one place the other way; every other row is shown at its rank now.
    const int pOld = player->previousTierRank;
    const int pNew = player->tierRank;
    if (pOld <= row.tierRank && row.tierRank <= pNew) return row.tierRank + 1;
    if (pNew <= row.tierRank && row.tierRank <= pOld) return row.tierRank - 1;
    return row.tierRank;
}

// Rows passed by a rising player are aimed one rank higher. If the player rose from 5 to 2, the
// row now at 5 is measured with target 4, so the player's row, counted at its old rank 5, falls
// below it. Without the -1 both would get the lowest place.
float TavoLeaguesHubLeaderboardListView::GetBotPositionBeforeAnimation(const Row& row) const {
    int increment = 0;
    if (!IsDivider(row) && player) {
        const int pOld = player->previousTierRank;
        const int pNew = player->tierRank;
        // A row the user fell past stood where it stands now; the user's row sat below it
        // and is measured at its old rank, so no shift is needed (a +1 would stack rows).
        if (pOld <= row.tierRank && row.tierRank <= pNew)
            increment = 0;
        else if (pNew <= row.tierRank && row.tierRank <= pOld)
            increment = -1;
    }
    return GetLeaderboardParticipantHeight(row, true, true, increment);
}

void TavoLeaguesHubLeaderboardListView::ScrollToPlayer(bool forceScrollBottom) {
    if (!scrollRect || !player) return;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    const int n = leagues ? leagues->NUM_PARTICIPANTS_IN_LEAGUE_TIER() : static_cast<int>(allLinesInList.size());
    const int c = playerIndexAutoScrollCutoff;
    auto centre = [this] {
        if (auto* rect = player->rectTransform.get())
            ScrollRectExtensions::AutoPositionToItem(*scrollRect, *rect, {0, rect->size().y * 0.5f}, true);
    };
    if (alwaysCenterPlayerInScroll) {
        centre();
        return;
    }
    // With 30 participants and a cutoff of 5, ranks 26 to 30 go to the bottom (0) and ranks 1 to 5
    // to the top (1). A player who was last before the game also gets the bottom. In a champions
    // tier the top ranks are centred instead.
    if (forceScrollBottom || player->tierRank > n - c || player->previousTierRank == n)
        scrollRect->setVerticalNormalizedPosition(0);
    else if (player->tierRank <= c && !(leagues && leagues->IsInChampionsTier()))
        scrollRect->setVerticalNormalizedPosition(1);
    else
        centre();
}

// A running scroll is removed first, or two tweens would move the content at once. The completed
// handler clears scrollTween, and it also stays null when the player is already in place.
void TavoLeaguesHubLeaderboardListView::AnimateScrollToPlayer() {
    if (scrollTween) {
        scrollTween->Remove(false, false);
        scrollTween = nullptr;
    }
    scrollTween =
        GetScrollToPlayerTweenIfAny(ANIMATED_SCROLL_DURATION, 0, nullptr, {this, [this] { scrollTween = nullptr; }});
    if (scrollTween) scrollTween->Start();
}

namespace {
// One step of the animated scroll: the content moves and the layout settles as when the list is
// placed on the row at once, but the canvas is left to be built by whoever draws or hit-tests it
// next, not once more at every step of the tween.
void FollowRow(ScrollView& view, RectTransform& row, Vector2 offset, Vector2 start, float f) {
    Vector2 p = ScrollRectExtensions::GetAnchoredPositionToScrollToItem(view, row, offset, true);
    // Measured from the fixed start, not from the last step, so a target that moves does not
    // disturb the progress. From 100 towards 300, f = 0.25 gives 150.
    p = start + (p - start) * std::clamp(f, 0.0f, 1.0f);
    RectTransform* content = view.content.get();
    if (!content) return;
    content->setAnchoredPosition(p);
    if (view.movementType != ScrollMovementType::Unrestricted) {
        Vector2 n = view.normalizedPosition();
        view.setNormalizedPosition({std::clamp(n.x, 0.0f, 1.0f), std::clamp(n.y, 0.0f, 1.0f)});
    }
    Canvas::UpdateAll(0, 0, false);
}
}  // namespace

Shared<KivoGenericTweener> TavoLeaguesHubLeaderboardListView::GetScrollToPlayerTweenIfAny(float duration, float delay,
                                                                                          Handler began,
                                                                                          Handler completed) {
    if (!scrollRect || !scrollRect->content || !player || !player->rectTransform) return nullptr;
    RectTransform& item = *player->rectTransform;
    const Vector2 offset{0, item.size().y * 0.5f};
    const Vector2 start = scrollRect->content->anchoredPosition();
    const Vector2 target = ScrollRectExtensions::GetAnchoredPositionToScrollToItem(*scrollRect, item, offset, true);
    if (std::fabs(target.y - start.y) < 0.01f) return nullptr;
    // Copies go into the step function, so it does not depend on the list itself, and it tests
    // both again at each step.
    Ref<ScrollView> view = scrollRect;
    Ref<RectTransform> row = player->rectTransform;
    auto tween = MakeShared<KivoGenericTweener>(
        [view, row, offset, start](float f, bool) {
            // Re-aim at every step: the row may be moving while the list follows it.
            if (view && row) FollowRow(*view, *row, offset, start, f);
        },
        duration, delay);
    tween->onTweenBegan += began;
    tween->onTweenCompleted += completed;
    return tween;
}

void TavoLeaguesHubLeaderboardListView::CancelScrollTween() {
    if (!scrollTween) return;
    // Moved out first: the member is empty before Remove runs, and the local keeps the tween alive
    // until it returns, even if a handler clears the member.
    Shared<KivoGenericTweener> tween = std::move(scrollTween);
    scrollTween = nullptr;
    tween->Remove(true, true);
}

bool TavoLeaguesHubLeaderboardListView::isPlayerCoveredByFooterPopUp() const {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
        const KivoLayout& layout = ui->currentLayout();
        if (layout.orientation == static_cast<int32_t>(LayoutOrientations::Landscape) &&
            layout.device != static_cast<int32_t>(LayoutDevices::Tablet))
            return false;
    }
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues || !player) return false;
    // With 30 participants this is true from rank 27 on, so for the last four places.
    return player->tierRank >= leagues->NUM_PARTICIPANTS_IN_LEAGUE_TIER() - 3;
}

Shared<KivoGenericTweener> TavoLeaguesHubLeaderboardListView::ScrollLeaderboardToTopOfFooter() {
    Ref<ScrollView> view = scrollRect;
    return MakeShared<KivoGenericTweener>(
        [view](float f, bool) {
            if (!view) return;
            // Each step starts from where the view is now and covers the share f of what is left
            // to the bottom: from 0.8, f = 0.5 gives 0.4. At f = 1 the position is 0.
            const float p = view->verticalNormalizedPosition();
            view->setVerticalNormalizedPosition(p + std::clamp(f, 0.0f, 1.0f) * (0 - p));
        },
        1.0f, 0.0f);
}

void TavoLeaguesHubLeaderboardListView::UpdateSpecialOpponentLeaderboardLineItemState() {
    if (auto* row =
            dynamic_cast<TavoSpecialOpponentLeaguesHubLeaderboardLineItemView*>(GetSpecialOpponentLineItemView()))
        row->UpdateSpecialOpponentLeaderboardLineItemFromCurrentState();
}

void TavoLeaguesHubLeaderboardListView::OnLeaguesHubPointsAnimationFinished() {
    if (auto* row =
            dynamic_cast<TavoSpecialOpponentLeaguesHubLeaderboardLineItemView*>(GetSpecialOpponentLineItemView()))
        row->OnLeaguesHubPointsAnimationFinished();
}

// Requires the row to be in the current list, so null comes back when the last Populate had no
// special opponent to show.
TavoLeaguesHubLeaderboardListView::Row* TavoLeaguesHubLeaderboardListView::GetSpecialOpponentLineItemView() const {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!theSpecialOpponent || !leagues || !leagues->isSpecialOpponentCapabilityEnabled()) return nullptr;
    for (Row* row : allLinesInList)
        if (row == theSpecialOpponent.get()) return row;
    return nullptr;
}

void TavoLeaguesHubLeaderboardListView::DoUpdate(KivoTimeVals timeVals) {
    for (Row* row : allLinesInList)
        if (row->node().activeInHierarchy()) row->DoUpdate(timeVals);
}

// The player's row is the one whose button Populate gives a click handler.
void TavoLeaguesHubLeaderboardListView::SetAllButtonsInteractable(bool interactable) {
    if (player) player->SetAllButtonsInteractable(interactable);
}

void TavoLeaguesHubLeaderboardListView::CancelAnimationsOnEachLineView() {
    for (Row* row : allLinesInList) row->CancelAnimations();
}

// The flag keeps a second showing from adding the handler twice. If there is no rewards manager
// yet, it stays false and the next showing tries again.
void TavoLeaguesHubLeaderboardListView::OnViewWillBeShown() {
    auto rewards = TavoUnlockableRewardsManager::instance();
    if (!rewards || listeningToRewards_) return;
    rewards->onRewardUnlockedOrExpired += {this, &TavoLeaguesHubLeaderboardListView::OnPlayerRewardsChanged};
    listeningToRewards_ = true;
}

// The removal names the same object and method as the addition. The flag is cleared even when the
// manager is gone, and a second call removes nothing.
void TavoLeaguesHubLeaderboardListView::OnViewDismissed() {
    auto rewards = TavoUnlockableRewardsManager::instance();
    if (rewards && listeningToRewards_)
        rewards->onRewardUnlockedOrExpired -= {this, &TavoLeaguesHubLeaderboardListView::OnPlayerRewardsChanged};
    listeningToRewards_ = false;
}

void TavoLeaguesHubLeaderboardListView::OnPlayerRewardsChanged(TavoUnlockableReward*, bool) {
    if (player) player->UpdatePlayerAvatarReward();
}

// Ends the scroll and the subscription, so that neither is left running for a list that is gone.
void TavoLeaguesHubLeaderboardListView::OnDestroyed() {
    if (scrollTween) scrollTween->Remove(true, true);
    scrollTween = nullptr;
    OnViewDismissed();
}
