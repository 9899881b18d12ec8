#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/DateTime.h"
#include "goals/achievements/TavoAchievementsLibrary.h"
#include "util/events/KivoEvent.h"

class KivoProgressionDelta;
class KivoNotification;

/// The live lifetime achievements: fed the game's events by the card-game goals manager, claimed
/// from the goals screen, saved with their counters, and announced by toast and reminder.
class TavoAchievementsManager : public KivoSingletonManagerBehaviour<TavoAchievementsManager> {
    CORVANE_OBJECT(TavoAchievementsManager, KivoSingletonManagerBehaviour<TavoAchievementsManager>)
  public:
    static constexpr int NUM_CLOSEST_ACHIEVEMENTS = 3;
    static constexpr const char* CURRENT_ACHIEVEMENTS_ID_FORMAT = "KivoAchievementsManager.CurrentAchievements.Id{0}.";
    static constexpr const char* TOTAL_ACHIEVEMENTS_CLAIMED_OVER_LIFETIME_KEY = "totalLifetimeAchievements";
    static constexpr const char* TOTAL_ACHIEVEMENTS_COMPLETED_OVER_LIFETIME_KEY = "totaLifetimeAchievementsCompleted";
    static constexpr const char* TOTAL_ACHIEVEMENTS_REWARD_AMOUNT_OVER_LIFETIME = "totalLifetimeAchievementsReward";

    Shared<TavoAchievementsLibrary> _achievementsLibrary;
    int notificationHour = 20;
    std::vector<Shared<TavoAchievement>> currentAchievements;
    int totalNumberAchievementsClaimedOverLifetime = 0;
    int totalNumberAchievementsCompletedOverLifetime = 0;
    int totalAchievementRewardAmountOverLifetime = 0;
    KivoEvent<TavoAchievement*> onAchievementWasAchieved;
    std::list<Shared<KivoProgressionDelta>> achievementsProgressionDeltas;
    bool isAchievementToastQueued = false;

    const Shared<TavoAchievementsLibrary>& achievementsLibrary() const { return _achievementsLibrary; }

    static bool IsAchievementsEnabled();

    // ---- hooks, in slot order
    void OnCreated() override;
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    virtual void GameWon();
    virtual void ShowAchievementsToast();

    // ---- game events, from the card-game goals manager
    void EvaluateAchievements();
    void MoveRecorded();
    void MovePerformed();
    void GameDealt();
    void GameLost(bool replayingSameDeal);
    /// Each action is guarded: one that throws is logged and the others still run.
    void RunOnCurrentAchievements(const std::function<void(TavoAchievement&)>& action);

    // ---- queries
    std::vector<Shared<TavoAchievement>>& GetActiveAchievements() { return currentAchievements; }
    int GetNumberOfUnclaimedAchievements() const;
    std::vector<Shared<TavoAchievement>> SortAchievements(bool sortBackwards) const;
    static int CompareAchievementsForSorting(const TavoAchievement* a, const TavoAchievement* b);
    int GetNumberTopAchievementsAlmostCompleted(float percentage) const;
    void PopulatePlayerData(AnalyticsEvent* playerData) const;
    static uint32_t GetPlayerLevel();
    bool IsAchievementToastInitalized() const;
    DateTime GetNextRefreshDate() const;

    // ---- commands
    void UpdateLockedStatusOnAchievements();
    bool TryClaimAchievement(int achievementID, uint32_t& expEarned);
    void ClaimAchievement(TavoAchievement& achievement, uint32_t& expEarned, bool wasClaimedFromClaimAllButton);
    void TryClaimAllAchievements(uint32_t& expEarned);
    void DequeueAllAchievementProgressionDeltas();
    void AddAchievementNotifications(std::vector<KivoNotification>& notifications);
    void UpdateLifetimeAchievementsCompleted();

  protected:
    bool ShouldProcessCurrentGameState() const;
    void ProcessGameWonOnAllAchievements();
    /// Closes the game on the stats of an achievement the goal model did not evaluate.
    static void EndGameUnevaluated(TavoAchievement& achievement);
    void HandleAchievementStateChanged(KivoGoalBase* goal);
    void HandleAchievementAchieved(TavoAchievement* achievement);
    /// Dismisses earlier achievements toasts and marks one queued; false when no toast may show.
    bool PrepareAchievementsToast();
    void EnqueueAchievementsToast(bool logShown);
};
