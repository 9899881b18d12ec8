#pragma once
#include <string>

#include "connected/gameservices/KivoSocialAchievementManager.h"

/// The game's platform achievements. Game services stay off unless the settings' member
/// `gameServices.enabled` is true: then the manager registers, otherwise it removes its node at
/// creation and every caller takes its path for an absent manager.
class CorvaneSocialManager : public KivoSocialAchievementManager {
    CORVANE_OBJECT(CorvaneSocialManager, KivoSocialAchievementManager)
  public:
    /// The game keeps no level leaderboard: a report there is refused by the service.
    static constexpr const char* LEVEL_LEADERBOARD_ID = "";

    static bool IsEnabledBySettings();

    void OnInitialAuthentication(bool success) override;
    void ResetAllAchievements() override;
    /// Goal ids serve as the platform's achievement ids as they stand.
    std::string GetFormattediOSID(const std::string& goalId) override { return goalId; }

  protected:
    void OnCreated() override;
};
