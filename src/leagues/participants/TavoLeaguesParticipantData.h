#pragma once
#include <cstddef>

#include "core/app/KivoISaveable.h"
#include "engine/base/Shared.h"
#include "leagues/participants/TavoLeaguesParticipantChampionsData.h"

class TavoLeaguesParticipantDefinition;

/// One participant's standing in the user's tier. The same record object is held by the tier's
/// ranking, the next game's seats and the save, so a change through one is seen by all.
class TavoLeaguesParticipantData : public KivoISaveable {
  public:
    static constexpr const char* IS_HUMAN_PLAYER_KEY = "IsHumanPlayer";
    static constexpr const char* PREVIOUS_RANK_KEY = "PreviousRank";
    static constexpr const char* CURRENT_RANK_KEY = "CurrentRank";
    static constexpr const char* PREVIOUS_POINTS_KEY = "PreviousPoints";
    static constexpr const char* CURRENT_POINTS_KEY = "CurrentPoints";
    static constexpr const char* PARTICIPANT_ID_KEY = "ParticipantID";
    static constexpr const char* UNIQUE_ID_BEFORE_REPLACEMENT_OVERRIDE_KEY = "UNIQUE_ID_BEFORE_REPLACEMENT_OVERRIDE";

    bool isHumanPlayer = false;
    int previousRankInTier = 0;
    int currentRankInTier = 0;
    int previousPoints = 0;
    int currentPoints = 0;
    int pointsReceivedInLastGame = 0;
    Shared<TavoLeaguesParticipantDefinition> participantDefinition;
    bool isPromoting = false;
    int uniqueIdBeforeReplacementOverride = -1;
    TavoLeaguesParticipantChampionsData championsData;

    explicit TavoLeaguesParticipantData(Shared<TavoLeaguesParticipantDefinition> definition = nullptr);
    TavoLeaguesParticipantData(bool isHuman, int points, Shared<TavoLeaguesParticipantDefinition> definition);

    /// Both point fields take `points` and the received points go to 0; a rise of the user's
    /// points counts in the ladder's total when asked.
    void SetPoints(int points, bool shouldUpdateTotalTierPoints, int argPlayerPointsThisGame);
    void AddPoints(int points, bool shouldUpdateTotalTierPoints, int argPlayerPointsThisGame) {
        SetPoints(currentPoints + points, shouldUpdateTotalTierPoints, argPlayerPointsThisGame);
    }
    int GetPendingPoints() const { return currentPoints - previousPoints; }
    void SetRanks(int rank) { previousRankInTier = currentRankInTier = rank; }
    /// Reached the user's tier threshold (never at the last tier); in a champions tier its own rule.
    bool ShouldPromote() const;
    /// The user is at the last tier and ranked in its top three.
    bool IsTopThreeOfMaxLeagueTier() const;
    /// The id of the definition, 0 without one.
    int uniqueId() const;

    /// The tier's order: true when a ranks before b.
    static bool ComparisonCurrentPoints(const TavoLeaguesParticipantData& a, const TavoLeaguesParticipantData& b);

    void OverrideParticipantWithReplacementDefinition(Shared<TavoLeaguesParticipantDefinition> replacementDefinition);
    /// Puts back the replaced definition, or any free one when it is gone; false when neither exists.
    bool ResetParticipantToOriginalDefinition();

    void SetChampionsTargetScore(int argTargetScore);
    void SetChampionsStartingScore();
    void SetTimeToReachTargetScore(const DateTime& argTime);
    void SetTimeToStartSimulations(const DateTime& argTime);

    /// Same definition identity; two without definitions are equal.
    bool Equals(const TavoLeaguesParticipantData& other) const;
    size_t GetHashCode() const;

    void SaveMyData(KivoIStorageWriter& writer) override;
    /// Finds the definition again from the saved id: the user's through the ladder's factory, a
    /// computer participant's from the configuration (none when it no longer holds the id).
    void LoadMyData(KivoIStorageReader& reader) override;
};
