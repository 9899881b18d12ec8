#pragma once
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoTweenerBase.h"

class KivoGenericTweener;
class RectTransform;
class ScrollView;
class TavoLeaguesHubLeaderboardLineItemView;
class TavoSpecialOpponentLeaguesHubLeaderboardLineItemView;
class TavoUnlockableReward;

/// The hub's leaderboard: one row per participant of the user's tier, rank 1 at the top. It
/// places the rows itself from the ranks they hold, so that the hub can show them where they stood
/// before the last game and then move them to where they stand now.
class TavoLeaguesHubLeaderboardListView : public Behaviour {
    CORVANE_OBJECT(TavoLeaguesHubLeaderboardListView, Behaviour)
  public:
    using Row = TavoLeaguesHubLeaderboardLineItemView;
    using Handler = KivoTweenerBase::OnTweenCompletedCallback;

    int playerIndexAutoScrollCutoff = 5;
    float spaceBetweenListItemParticipants = 30;
    bool alwaysCenterPlayerInScroll = false;
    std::vector<Ref<Row>> bots;
    Ref<Row> player;
    Ref<TavoSpecialOpponentLeaguesHubLeaderboardLineItemView> theSpecialOpponent;
    Ref<Row> promoteZoneIndicator;
    Ref<ScrollView> scrollRect;
    Ref<RectTransform> scrollAreaRectTransform;
    std::vector<Row*> allLinesInList;
    std::vector<Row*> allBotLinesInList;
    float ANIMATED_SCROLL_DURATION = 0.25f;
    Shared<KivoGenericTweener> scrollTween;

    /// `fromEndGameFlow`: the hub opens after a league game (the special opponent's row then waits
    /// for the points animation before it invites a challenge).
    void Populate(bool positionsBeforeAnimation, bool fromEndGameFlow = false);
    void PositionLeaderboardParticipants();
    void PositionLeaderboardParticipantsBeforeAnimation();
    void FitScrollAreaToRows();
    float GetLeaderboardParticipantHeight(const Row& row, bool useNewRanks, bool overrideSettingForPlayer,
                                          int incrementParticipantRank) const;
    float GetBotPositionBeforeAnimation(const Row& row) const;
    void ScrollToPlayer(bool forceScrollBottom);
    void AnimateScrollToPlayer();
    Shared<KivoGenericTweener> GetScrollToPlayerTweenIfAny(float duration, float delay, Handler began,
                                                           Handler completed);
    void CancelScrollTween();
    bool isPlayerCoveredByFooterPopUp() const;
    Shared<KivoGenericTweener> ScrollLeaderboardToTopOfFooter();
    void UpdateSpecialOpponentLeaderboardLineItemState();
    void OnLeaguesHubPointsAnimationFinished();
    Row* GetSpecialOpponentLineItemView() const;
    void DoUpdate(KivoTimeVals timeVals);
    void SetAllButtonsInteractable(bool interactable);
    void CancelAnimationsOnEachLineView();
    void OnViewWillBeShown();
    void OnViewDismissed();
    void OnPlayerRewardsChanged(TavoUnlockableReward* reward, bool isUnlocked);
    Row* GetLeaderboardPlayer() const { return player.get(); }
    const std::vector<Row*>& GetLeaderboardBots() const { return allBotLinesInList; }

  protected:
    void OnDestroyed() override;

  private:
    bool IsDivider(const Row& row) const { return promoteZoneIndicator && &row == promoteZoneIndicator.get(); }
    /// The rank at which the list shows a row before the user's move.
    int GetRankBeforeTheGame(const Row& row) const;
    bool listeningToRewards_ = false;
};
