#pragma once
#include <string>
#include <vector>

#include "connected/gameservices/KivoSocialManager.h"

class KivoGameLogic;

/// Platform achievements measured by the goal machinery: each is a goal with a progress
/// statistic, fed the same game events as the daily goals, its progress pushed after each.
class KivoSocialAchievementManager : public KivoSocialManager {
    CORVANE_OBJECT(KivoSocialAchievementManager, KivoSocialManager)
  public:
    static constexpr const char* ACHIEVEMENT_PREFIX_FORMAT = "KivoSocialAchievementManager.SocialAchievements.Id{0}.";

    std::vector<Shared<KivoSocialAchievement>> socialAchievements;
    std::vector<Shared<KivoSocialAchievement>> runtimeAchievements;

    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    virtual void GameWon();
    /// The platform's achievement id for a goal id.
    virtual std::string GetFormattediOSID(const std::string& goalId) = 0;

    void EvaluateAchievements();
    void MoveRecorded();
    void MovePerformed();
    void GameDealt();
    void GameLost(bool isReplayingSameDeal);
    void ProcessGameWonOnAllAchievements(KivoGameLogic* gameLogic);
    void UpdateProgressForAllSocialAchievements();

  private:
    bool ShouldProcessCurrentGameState() const;
};
