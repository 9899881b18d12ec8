#pragma once
#include <string>

#include "goals/model/KivoGoalBase.h"

/// One achievement of the platform's game service, as its service defines it.
struct KivoSocialAchievementDefinition {
    std::string achievementID;
    int achievementTarget = 0;
    bool smallIsBetter = false;
};

/// An achievement of the platform's game service, measured by goal statistics.
class KivoSocialAchievement : public KivoGoalBase {
    CORVANE_OBJECT(KivoSocialAchievement, KivoGoalBase)
  public:
    static constexpr const char* IS_ACHIEVED_KEY = "IsAchieved";

    bool isAchieved = false;
    Shared<KivoGoalStatBase> progressStat;
    KivoSocialAchievementDefinition achievementDefinition;

    /// Takes the first stat that shows progress; false without one, or without a platform id.
    bool Initialize();
    int GetProgressCurValue(bool alwaysReturnCurValue) override;
    int GetProgressMaxValue() override;
    bool HasActiveProgress() override;
    bool ShouldEvaluateGoalForState() override;
    void SetGoalStateAchieved() override { isAchieved = true; }
    bool CheckAchievedStatus();
    void CatchUpToExternalProgress(int difference);
    void ResetAchievementProgress();
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

  private:
    void FoldAchieved();
};
