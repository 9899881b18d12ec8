#pragma once
#include "goals/daily/KivoGoalsManager.h"

/// The card-game layer's goals manager: a won round that does not end the game only advances
/// progress, goals count their rounds, league suspensions reach the goals, and the goals
/// screen's last tab is remembered. Abstract: a game derives its own.
class TavoGoalsManager : public KivoGoalsManager {
    CORVANE_OBJECT(TavoGoalsManager, KivoGoalsManager)
  public:
    static constexpr const char* LAST_KNOWN_SCREEN_TAB_INDEX_KEY = "GoalsScreen_lastKnownTabIndexKey";

    /// The goals screen's tab, by its value (Daily is 0).
    int lastKnownScreenTabContentType = 0;
    bool isNewTTOToastQueued = false;

    /// The goals singleton when it is one of these; none otherwise.
    static TavoGoalsManager* tavoInstance();
    static bool AreGoalsVisibleToTheUserThisSession();

    void OnCreated() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void DoFirstUpdate() override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    bool allowSkipFirstLevelUpIfGoalsWillLevel() const override;
    std::vector<KivoNotification> GetLocalNotificationsToSchedule() override;
    bool SupportsSimpleGoalsAnimationSkip() override;
    std::map<std::string, std::string> AddParamsToDictionaryForGoalCompletedEvent(const KivoGoal& goal) override;
    void EvaluateGoals() override;
    void MoveRecorded() override;
    void MovePerformed() override;
    void GameDealt() override;
    void GameWon() override;
    void GameLost(bool isReplayingSameDeal) override;
    std::string GetCompleteAGameDescriptionFormat() override;
    virtual bool usesOnRoundGoalCompletion() const { return false; }

    void OnNewGameStarted();
    void OnRoundStart();
    void OnLeaguesGameSuspended();
    void OnLeaguesGameResumed();
    void SetLastKnownScreenTabContentType(int tab) { lastKnownScreenTabContentType = tab; }
    int GetLastKnownScreenTabContentType() const { return lastKnownScreenTabContentType; }
    void ReportGoalAchievedForAnalytics(KivoGoal* goal);

  protected:
    void UpdateGoalRoundsCompletedCounter();
    /// Progress only: no goal is completed or awarded.
    void ProcessGameWonOnAllGoals();
    void ForEachCardGameGoal(const std::function<void(TavoGoal&)>& action) const;
};
