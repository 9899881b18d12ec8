#pragma once
#include <functional>
#include <string>
#include <vector>

#include "cardtable/logic/TavoLastMatchResult.h"
#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"
#include "engine/base/TimeSpan.h"

class TavoSpecialOpponentDefinition;
class TavoSpecialOpponentRewardDefinition;
class TavoSpecialOpponentSystemConfiguration;

/// The user's record of one special opponent: when they met, how often the user beat it, which
/// rewards were granted, and the game day's free games, cooldown and paid challenge. Dates are
/// server time; unset dates are the minimum value.
class TavoSpecialOpponentProgressArchive : public KivoISaveable {
  public:
    using RewardList = std::vector<Shared<TavoSpecialOpponentRewardDefinition>>;

    int uniqueID = 0;
    Shared<TavoSpecialOpponentDefinition> specialOpponentConfig;
    Shared<TavoSpecialOpponentSystemConfiguration> systemConfiguration;
    DateTime startedForUserDate = DateTime::MinValue;
    std::string startedForUserVersion;
    bool hasBeenSeenInGoalsTab = false;
    int totalWins = 0;
    int totalConsumablesGranted = 0;
    std::vector<std::string> cosmeticsPreviouslyEarnedForThisOpponent;
    DateTime lastNewDayResetDate = DateTime::MinValue;
    int numberOfFreeGamesStartedThisDay = 0;
    DateTime lastFreeGameCooldownStartThisDay = DateTime::MinValue;
    DateTime lastFreeGameCooldownEndThisDay = DateTime::MinValue;
    int numberOfRVGamesStartedSinceLastFreeGame = 0;
    bool hasFreeAdTicket = false;
    bool isNextMatchAnRVChallenge = false;
    TavoLastMatchResult lastMatchResult{"SO_"};
    std::string selectedRewardsTrack;
    std::string lastKnownRewardTrackID;
    bool didMoveCloserToAppUserThisSession = false;
    bool isRewardPending = false;

    TavoSpecialOpponentProgressArchive(int uniqueId, Shared<TavoSpecialOpponentDefinition> definition,
                                       Shared<TavoSpecialOpponentSystemConfiguration> configuration);
    bool IsValid() const { return true; }

    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    // ---- the game day and the cooldown
    bool AttemptToResetForNextDay();
    DateTime CalculateNextDayResetDateTime() const;
    DateTime CalculateCooldownResetDateTime() const;
    TimeSpan GetRemainingCooldownTime() const;
    bool HasCooldownExpired() const;

    // ---- eligibility
    bool IsEligibleForAFreeGame() const;
    bool IsEligibleToRequestAnRVChallenge() const;
    bool IsReadyToLeave() const;
    /// Met when the clock stood more than a day ahead of where it stands now.
    bool WasMetAheadOfClock() const;
    DateTime CalculateLeaveDate() const;

    // ---- games
    void OnSpecialOpponentGameDealt();
    void OnSpecialOpponentGameWon();
    void OnSpecialOpponentGameLost();
    void OnSpecialOpponentGameForfeited();
    void ProcessOptOutOfSpecialOpponentMatch();

    // ---- rewards
    RewardList GetAvailableRewards() const;
    /// The first reward not yet granted; with `requireReadyToBeGranted`, only one the wins have earned.
    Shared<TavoSpecialOpponentRewardDefinition> GetNextLockedReward(bool requireReadyToBeGranted) const;
    bool HasAnyLockedRewards() const { return GetNextLockedReward(false) != nullptr; }
    int GetNextLockedRewardIndex(bool& earnedReward) const;
    bool DidCompleteRewardTrack() const;
    /// Grants the next earned reward and shows it; `onRewardEarned` runs once its popup is done.
    bool AttemptToUnlockNextRewardAndShowPopup(bool inEndgameFlow, std::function<void()> onRewardEarned);
    bool RetroactiveUnlockEligibleCosmeticRewards();

  private:
    int maxFreeGames() const;
    int resetHour() const;
    void RecordGameCompletedFromSpecialOpponentMatch();
    int NextLockedRewardPosition(const RewardList& rewards, bool requireReadyToBeGranted) const;
};
