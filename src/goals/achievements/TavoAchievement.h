#pragma once
#include <cstdint>
#include <string>

#include "goals/achievements/TavoAchievementCurve.h"
#include "goals/model/KivoGoalBase.h"

class KivoProgressionDelta;

/// A lifetime achievement: one statistic counted over the player's whole play, with an open row
/// of levels. Reaching a level makes it claimable; a claim pays experience and sets the next
/// target, until the final value is claimed.
class TavoAchievement : public KivoGoalBase {
    CORVANE_OBJECT(TavoAchievement, KivoGoalBase)
  public:
    enum class AchievementState { None = -1, Locked = 0, InProgress = 1, Achieved = 2, Maxed = 3 };

    static constexpr int MAX_POSSIBLE_VALUE = 99999;
    static constexpr const char* TIMES_CLAIMED_KEY = "TimesClaimed";
    static constexpr const char* ACHIEVEMENT_STATUS = "Status";

    int timesClaimed = 0;
    Shared<KivoGoalStatBase> progressStat;
    int _finalValue = 0;
    int _finalXPReward = 0;
    bool _lowPriority = false;
    int _minLvlRequired = 0;
    Shared<TavoAchievementCurve> requirementCurve;
    Shared<TavoAchievementCurve> xpAwardedCurve;
    AchievementState _curAchievementState = AchievementState::InProgress;

    /// Out of range (not 1..99998) means no final level.
    int finalValue() const;
    int finalXPReward() const { return _finalXPReward; }
    bool lowPriority() const { return _lowPriority; }
    int minLvlRequired() const { return _minLvlRequired; }
    AchievementState currentAchievementState() const { return _curAchievementState; }
    /// Fires the state event only on a change.
    void setCurrentAchievementState(AchievementState state);

    int requiredValueForClaimLevel() const;
    int previousClaimRequiredValue() const;
    int xpAwardedForClaimLevel() const;

    /// Picks the progress stat and sets its target; false for a template missing a curve or a
    /// stat that can carry progress.
    bool Initialize();
    /// Pays the current level; false, with nothing changed, unless the level is reached.
    bool ClaimAchievement(uint32_t& expEarned, Shared<KivoProgressionDelta>& delta, bool forceInstant);
    float GetAchievementPercentageCompletedWithinCurrentTier();
    int GetValueUntilNextTier();
    bool IsNextClaimMax() const { return requiredValueForClaimLevel() >= finalValue(); }
    int GetNumberTimesAchievementHasBeenClaimed() const { return timesClaimed; }
    /// Takes progress made elsewhere.
    void CatchUpToExternalProgress(int progressDiff, int timesClaimedDiff, bool isMaxed);
    std::string GetXPCurveName() const { return xpAwardedCurve ? xpAwardedCurve->name() : std::string(); }
    std::string GetValueCurveName() const { return requirementCurve ? requirementCurve->name() : std::string(); }

    // ---- in slot order
    virtual std::string ToString() const;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    int GetProgressCurValue(bool alwaysReturnCurValue) override;
    int GetProgressMaxValue() override;
    bool HasActiveProgress() override;
    std::string GetGoalDisplayDescription(bool getDescriptionForAnalytics) override;
    void DetermineDynamicStatContent() override;
    bool ShouldEvaluateGoalForState() override { return _curAchievementState == AchievementState::InProgress; }
    void SetGoalStateAchieved() override;
    void ResetGoalStats() override { KivoGoalBase::ResetGoalStats(); }
    virtual void OnLeaguesGameSuspended();
    virtual void OnLeaguesGameResumed();
    virtual void LogState() {}

  private:
    void SetProgressTarget();
};
ENUM_NAMES(TavoAchievement::AchievementState, None, Locked, InProgress, Achieved, Maxed)
