#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/TavoSuspendedGame.h"
#include "cardtable/manager/TavoGameManager.h"
#include "services/notifications/KivoINotificationProvider.h"

class TavoCustomizationOptions;
class TavoGameLogicState;

/// The card-game layer's game logic: the variable-ratio ad pattern, league suspension, the
/// card-game features' share of the base's hooks and the avatar manager lookup. Abstract.
class TavoGameLogic : public KivoGameLogic, public KivoINotificationProvider {
    CORVANE_OBJECT(TavoGameLogic, KivoGameLogic)
  public:
    static constexpr std::string_view VARIABLE_RATIO_ADS_KEY = "variable_ratio_ad_enabled";
    static constexpr std::string_view VARIABLE_RATIO_AD_PATTERN_KEY = "variable_ratio_ad_pattern";
    static constexpr std::string_view VARIABLE_RATIO_AD_PATTERN_RESET_KEY =
        "variable_ratio_ad_pattern_reset_time_in_min";
    static constexpr std::string_view CUSTOMIZATION_NEEDS_TO_BE_SEEN_KEY = "CustomizationDefinitions";

    // Not saved: every launch starts counting afresh.
    bool variableRatioAdsEnabled = false;
    std::vector<int> variableRatioAdPattern;
    int variableRatioAdPatternResetTimer = 60;
    int variableRatioAdCounter = 1;
    DateTime variableRatioAdCounterStartTime;

    // ---- overrides of the base, in its slot order

    void DoFirstUpdate() override;
    void LoadFirebaseRemoteConfigData() override;
    Shared<KivoCardBackDefinition> GetCurrentCardBackForPlayfield() override;
    void ChangeBackground(Shared<KivoBackgroundDefinition> background) override;
    void DealNextDailyChallenge(const DateTime& currentChallengeDate, DealtCallback callback) override;
    void DealGameForDealDescription(const KivoDealDescription& description) override;
    bool DealMatchesDescription(const Shared<KivoDealBase>& deal, const KivoDealDescription& description) override;
    ParamSet GameDealtAnalyticsParameters(const Shared<KivoDealBase>& deal, bool isReplay) override;
    ParamSet GameEndAnalyticsParameters(const Shared<KivoDealBase>& deal, const KivoGameWonResult* result) override;
    bool ShouldShowAdForDeal(const Shared<KivoDealBase>& deal, bool isReplay, std::string& suppressionReason) override;
    void ResumeDealAfterAd() override;
    void ResumeDeal() override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void ReportGameWonAnalyticConversionEvent() override {}
    void UpdateWinningDealLeaderboardOnGameWon(const Shared<KivoDealBase>& deal,
                                               const Shared<KivoGameWonResult>& result) override;
    KivoDailyChallengeResults GetGameWonDailyChallengeResults(const Shared<KivoDealBase>& deal,
                                                              const Shared<KivoGameWonResult>& result) override;
    std::vector<Shared<KivoIWinningSequence>> GetFeaturesWinningSequences(
        const KivoDailyChallengeResults& dailyChallengeResults) override;
    bool CheckForEndGamePrompts() override;

    // ---- new hooks, in slot order

    /// The game-in-progress reminders, when they are supported; none in this layer.
    std::vector<KivoNotification> GetLocalNotificationsToSchedule() override;
    virtual bool supportsGameInProgressNotifications() const { return false; }
    /// Adds the reminders of a game in progress; nothing in this layer.
    virtual void AddGameInProgressNotifications(std::vector<KivoNotification>&) {}
    /// Clears the table and the current game.
    virtual void CleanupGameToEmptyState() = 0;
    /// The current game's data for suspension, or none.
    virtual Shared<TavoSuspendedGame::TavoISuspendedGameData> GetSerializationData() = 0;
    virtual void SuspendLeaguesGame();
    template <class T>
    T* GetAvatarManager() {
        TavoGameManager* manager = TavoGameManager::tavoInstance();
        return manager ? manager->GetSubManager<T>() : nullptr;
    }
    virtual int GetAppUserIndex() = 0;
    /// Called whenever remote values are activated.
    virtual void LoadFirebaseRemoteCallback(bool firstRun) { (void)firstRun; }
    /// Whether the toolbar's undo may take a move back now; here, while a game runs with a move recorded.
    virtual bool IsUndoAvailableForCurrentState();

    // ---- non-virtual

    TavoGameLogicState* GetTavoPlayerLogicStateBase() const;
    ParamSet PopulateChampionsAnalyticsParameters();
    void SetVariableAdPattern(const std::string& patternText, bool enabled);
    void SetVariableAdResetTimer(int minutes) { variableRatioAdPatternResetTimer = minutes; }
    bool IsVariableRatioAdLoadEnabled() const { return variableRatioAdsEnabled; }
    bool CanShowVariableRatioAd();
    void UpdateVariableRatioAdCounterForPatternResetTimer();
    void IncrementVariableRatioAdCounter() { ++variableRatioAdCounter; }

  private:
    TavoCustomizationOptions* tavoCustomizationOptions() const;
};
