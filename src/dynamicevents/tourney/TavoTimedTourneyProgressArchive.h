#pragma once
#include <string>
#include <vector>

#include "dynamicevents/TavoDynamicEventProgressArchiveBase.h"
#include "engine/base/Shared.h"

class TavoLeaguesParticipantData;
class TavoLeaguesParticipantDefinition;
class TavoTimedTourneyEventDefinition;
class TavoTimedTourneyEventInstance;

/// A side of a match; held by identity, so a qualifier's winner is the same team in the final.
class Team {
  public:
    std::vector<Shared<TavoLeaguesParticipantDefinition>> participants;
    bool HasAppUser() const;
};

class Match {
  public:
    std::vector<Shared<Team>> teams;
    /// Indexes into `teams`.
    std::vector<int> winningTeamIndexes;

    bool IsComplete() const { return !winningTeamIndexes.empty(); }
    /// In the order of the indexes; an index past the teams is skipped.
    std::vector<Shared<Team>> GetWinningTeams() const;
    std::vector<Shared<Team>> GetLosingTeams() const;
    /// The winners stay.
    void ResetTeams() { teams.clear(); }
};

using Stage = std::vector<Match>;
using Tournament = std::vector<Stage>;

/// The daily tournament's bracket and the user's way through it. Stage 0 is the qualifier, stage 1
/// the final; the user always plays match 0 of a stage as team 0.
class TavoTimedTourneyProgressArchive : public TavoDynamicEventProgressArchiveBase {
  public:
    static constexpr const char* KEY_QUALIFIER_PARTICIPANT = "Q_PAR_";
    static constexpr const char* KEY_MATCH_WINNER = "M_WIN_";

    Tournament allStages;
    bool hasShownExpirationPopup = false;
    int numberOfStagesWon = 0;
    int numberOfStagesCompleted = 0;
    int numberOfRetries = 0;
    bool didForfeitTournament = false;
    bool didEnterAnyTournamentGame = false;
    bool needsToSeeStatsInFlow = false;
    bool didShowAvailableToast = false;
    std::string lastGameEntryPoint;
    bool didPreviouslyReachEndOfExpirationTime = false;
    bool didGenerate = false;

    int GetEventHistoryChartProgress() override { return 0; }
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    /// A fresh bracket from the participants of the user's tier; false (and forfeited) when short of them.
    bool Generate();
    bool IsCompleted() const;
    bool IsTournamentWinner() const;
    bool IsTournamentLoser() const { return IsCompleted() && !IsTournamentWinner(); }
    bool IsTournamentWinner(const TavoLeaguesParticipantData& participant) const;
    /// The user's match of the stage being played; none once completed.
    Match* GetInProgressOrNextMatch();
    void GenerateMissingWinners();
    /// Fills every later stage's teams from the winners of the one before; false (and logged) when they do not fit.
    bool PopulateMatchesFromOriginalQualifier();
    void Retry();
    /// -1 before any game; then 0 the winner, 1 lost the final, 2 lost the qualifier.
    int GetProjectedAwardPlacement() const;
    bool IsPlayingOrWillPlayFinalMatch() const { return numberOfStagesCompleted > 0; }
    bool IsPlayingOrWillPlayQualifierMatch() const { return !IsPlayingOrWillPlayFinalMatch(); }
    bool IsCompletedMatchTheFinalMatch() const { return numberOfStagesCompleted > 1; }
    std::string GetTitleForCurrentOrNextMatch() const;
    std::string GetTitleForCurrentOrNextMatchWithoutTournamentTitle() const;
    std::string GetTitleForCompletedMatch() const;
    int GetMatchesWonByTeam(const Team* team, bool constrictToUserView) const;
    int GetMatchesCompletedByTeam(const Team* team, bool constrictToUserView) const;
    TavoTimedTourneyEventInstance* GetTimedTourneyRunner() const;

    /// Chooses winners for the slots still open, at random among the teams not yet winning.
    void ChooseWinners(Match& match) const;

  private:
    const TavoTimedTourneyEventDefinition* Definition() const;
    int FinalMatchCount() const;
    void Forfeit(const char* report);
};
