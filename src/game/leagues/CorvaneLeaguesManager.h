#pragma once
#include "leagues/ladder/TavoLeaguesManager.h"

/// The game's ladder: partnerships share a place, the user sits at seat 0 and never gets the same
/// partner twice in a row, and a game may be forfeited.
class CorvaneLeaguesManager : public TavoLeaguesManager {
    CORVANE_OBJECT(CorvaneLeaguesManager, TavoLeaguesManager)
  public:
    static constexpr int PARTNER_SEAT = 2;

    /// The leagues singleton when it is the game's; null otherwise.
    static CorvaneLeaguesManager* gameInstance();

    bool IsDynamicDifficultyEnabled() const override { return true; }
    Shared<TavoLeaguesRematchManager> MakeRematch() override;
    Shared<TavoLeaguesPointsAllocationManager> MakePointsAllocation(
        const Shared<TavoLeaguesConfiguration>& configuration) override;
    /// Made only when the configuration is set.
    Shared<TavoSpecialOpponentManager> MakeSpecialOpponentManager(const Shared<DataAsset>& config) override;
    /// Made only when the configuration is set.
    Shared<TavoLeaguesRulesetManager> MakeRulesetManager(const Shared<DataAsset>& config) override;
    Shared<TavoLeaguesSeasonsManager> MakeSeasons() override;
    bool CanForfeitLeaguesGame() const override { return true; }
    int GetAppUserIndex() const override { return 0; }
    void ForfeitLeaguesGame() override;
    void AssignLeaguesPlayers(ParticipantList& newLeaguesPlayers, std::vector<ParticipantList>& prioritizedPlayerLists,
                              std::vector<bool>& didShufflePlayerList, ParticipantList* invalidatedPlayers) override;
    /// Both partners of a partnership share a score and so a place: ranks 0,1 -> 0 and 2,3 -> 1.
    int GetPlacementByPlayerFromRankedLeaguesPlayers(const TavoLeaguesParticipantData& player,
                                                     const ParticipantList& sortedParticipantsByScore) const override;
    bool OnLeaguesHubPointsAnimationFinished() override;
    void OnLeaguesHubClosedThroughCancelButton() override;
    Shared<Sprite> GetActiveLeaguesPlayerAvatar(int playerIndex, bool isAppUserAvatar) override;
    bool IsCurrentGameCompleted() const override;
    /// Left, top and right of the first starting deal.
    std::vector<int> GetLeaguesFTUEBotUniqueIds() override;
    /// The user's bids and card plays in the current round.
    int CountUsersActionsInCurrentRound() const;

    /// The first candidate, lists in priority order, that is not the current partner; none without one.
    Shared<TavoLeaguesParticipantData> FindIdealPartner(std::vector<ParticipantList>& allPrioritizedPlayerLists,
                                                        std::vector<bool>& didShuffleEachPlayerList) const;
};
