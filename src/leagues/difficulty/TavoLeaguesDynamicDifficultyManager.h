#pragma once
#include "core/app/KivoISaveable.h"
#include "leagues/ladder/TavoLeaguesManager.h"

class TavoLeaguesConfiguration;

/// Moves the computer players' difficulty level by whole gem groups after streaks: down from the
/// second loss in a row until the wins since outnumber the losses; in the final group, when allowed,
/// up from the second win in a row until the next loss.
class TavoLeaguesDynamicDifficultyManager : public KivoISaveable {
  public:
    using RequestedBotRequirements = TavoLeaguesManager::RequestedBotRequirements;

    static constexpr const char* DYNAMIC_DIFFICULTY_CONSECUTIVE_LOSSES = "DynamicDifficultyConsecutiveLosses";
    static constexpr const char* DYNAMIC_DIFFICULTY_CONSECUTIVE_WINS = "DynamicDifficultyConsecutiveWins";
    static constexpr const char* DYNAMIC_DIFFICULTY_ACTIVE_LOSSES = "DynamicDifficultyActive";
    static constexpr const char* DYNAMIC_DIFFICULTY_ACTIVE_WINS = "DynamicDifficultyWinModeActive";
    static constexpr const char* DYNAMIC_DIFFICULTY_WINS_SINCE_APPLIED =
        "DynamicDifficultyWinsSinceDynamicDifficultyApplied";
    static constexpr const char* DYNAMIC_DIFFICULTY_LOSSES_SINCE_APPLIED =
        "DynamicDifficultyLossesSinceDynamicDifficultyApplied";
    static constexpr const char* KEY_FIREBASE_GM_WINNING_STREAK_ENABLED = "leagues_difficulty_gm_winning_streak";

    bool isDynamicDifficultyLossActive = false;
    bool isDynamicDifficultyWinActive = false;
    int winsSinceDynamicDifficultyApplied = 0;
    int lossesSinceDynamicDifficultyApplied = 0;
    int consecutiveLosses = 0;
    int consecutiveWins = 0;
    bool firebaseAppSupportsGrandmasterWinningStreak = false;

    ~TavoLeaguesDynamicDifficultyManager() override = default;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    virtual bool SupportsGrandmasterWinningStreaks() const { return firebaseAppSupportsGrandmasterWinningStreak; }
    virtual bool defaultInAppGmWinningStreak() const { return false; }

    bool isDynamicDifficultyActive() const { return isDynamicDifficultyLossActive || isDynamicDifficultyWinActive; }
    /// The first tier of the final gem group; 0 without the ladder.
    int GrandmasterWinningStreakTierRequirement() const;
    /// The ladder's highest difficulty level; 0 without the ladder.
    int MaximumDifficultyLevel() const;
    void OnLeaguesGameWon();
    void OnLeaguesGameLost();
    void EvaluateDifficulty();
    int GetGemTierAdjustment() const;
    void DeactivateDynamicDifficulty();
    /// The level of the next computer players for a user in `tier`. ArgumentException without tiers.
    int GetDifficultyLevel(int tier, const TavoLeaguesConfiguration& configuration,
                           const RequestedBotRequirements& requirements) const;
    int GetTournamentDifficultyTierAdjustment(int level, const RequestedBotRequirements& requirements) const;
    void LoadFirebaseRemoteCallback(bool isFirstRun);

  protected:
    /// The user's tier as the ladder has it; 0 without the ladder.
    static int HumanTier();
    /// The ladder's configuration; none without the ladder.
    static const TavoLeaguesConfiguration* LadderConfiguration();
};
