#pragma once
#include "daily/streak/KivoDailyStreakManager.h"

/// The card-game rule of which wins count: a completed game, or every completed round when the
/// remote switch turns round-based activation on.
class TavoDailyStreakManager : public KivoDailyStreakManager {
    CORVANE_OBJECT(TavoDailyStreakManager, KivoDailyStreakManager)
  public:
    static constexpr const char* MULTI_DEAL_ACTIVATION_KEY = "daily_streak_multi_deal_activation";
    /// Texts under the end-of-game streak, by whether a round or only a game counts.
    std::string endResultTextRoundKey = "Tavo.DAILY_STREAK_END_RESULT_ROUND";
    std::string endResultTextGameKey = "Tavo.DAILY_STREAK_END_RESULT_GAME";

    bool firebaseDailySteakRoundActivationEnabled = false;

    void DoFirstUpdate() override;
    bool isInAppDefaultValueDailyStreakEnabled() const override { return true; }
    bool shouldShowDailyStreakEndResultText() const override { return true; }
    std::string dailyStreakEndResultText() const override;
    void ActivateRemoteConfigValues() override;
    bool ShouldAvoidLoggingStreakForCurrentDeal() override;
    bool ShouldOverrideOnUITrackerButton() const override { return true; }
    /// The hub opens from the play menu, the results, the level-up view and a daily deal.
    bool CallOverrideUITrackerButtonAction() override;

    bool IsRoundBasedActivationEnabled() const { return firebaseDailySteakRoundActivationEnabled; }
    bool DoesActivateOnRoundComplete() const { return IsRoundBasedActivationEnabled(); }
    bool DoesActivateOnlyOnGameComplete() const { return !IsRoundBasedActivationEnabled(); }
    virtual bool defaultInAppRoundActivationValue() const { return false; }
};
