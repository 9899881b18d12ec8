#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cardtable/logic/TavoSuspendedGame.h"
#include "cardtable/logic/TavoTimerTextUpdater.h"
#include "core/app/KivoIMultiRestoreHandler.h"
#include "dynamicevents/TavoDynamicEventManagerBase.h"
#include "dynamicevents/tourney/TavoTimedTourneyEventInstance.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class KivoBackgroundDefinition;
class KivoCardBackDefinition;
class KivoCustomizationOptions;
class KivoDealBase;
class Label;
class TavoIModelRules;
class TavoLeaguesParticipantData;

/// The game logic's side of a tournament game held while a league game runs.
class TavoITimedTourneySuspendGameLogic {
  public:
    virtual ~TavoITimedTourneySuspendGameLogic() = default;
    virtual void SuspendTournamentGame() = 0;
    virtual void ResumeSuspendedTournamentGame() = 0;
};

/// The daily tournament ("TTO"): which tournament is focused, when one starts, finishes and goes,
/// its games, the placements it records and what it changes in the leagues and on the table.
/// A game that offers it supplies the runner, the game's end and rules, and registers it.
class TavoTimedTourneyManager
    : public TavoDynamicEventManagerBase<TavoTimedTourneyManager, TavoTimedTourneyScheduleDefinition,
                                         TavoTimedTourneyEventDefinition, TavoTimedTourneyProgressArchive,
                                         TavoTimedTourneyEventInstance>,
      public KivoIMultiRestoreHandler {
  public:
    static constexpr int MAX_TIMES_AUTO_POPUP = 3;
    static constexpr int MIN_DAYS_BETWEEN_AUTO_POPUP = 3;
    static constexpr const char* NOTIFICATION_FLAG = "isTimedTourneyReminder";
    static constexpr int NUMBER_OF_PLACEMENTS = 3;

    int numTimesStartPopupAutoShown = 0;
    DateTime recentAutoPopupDate;
    bool hasEverViewedEventHub = false;
    bool isBadgingPlayMenuForReEngagement = false;
    bool hasSeenAnnouncementPopup = false;
    /// Index 0 the tournament won, 1 the final lost, 2 the qualifier lost.
    std::vector<int> collectedRewardsPerPlacement = std::vector<int>(NUMBER_OF_PLACEMENTS, 0);
    int lastRewardPlacement = -1;
    DateTime mostRecentTournamentCompletion;
    bool needsToShowExpirationPopup = false;

    explicit TavoTimedTourneyManager(Shared<TavoTimedTourneyScheduleDefinition> schedule);

    /// The active tournament, else the finished one.
    TavoTimedTourneyEventInstance* focusedEvent() const;

    // ---- in slot order, after the base's
    virtual bool suppressChangingSchedules() const { return true; }
    virtual bool doubleLeaguesPointsForFinalMatch() const { return false; }
    virtual bool allowsRVReplay() const { return false; }
    virtual int GetGamePlacementOnLastTournamentGame() = 0;
    virtual void CancelAndCleanupActiveTournamentGame() = 0;
    virtual const TavoIModelRules* GetTournamentRules() = 0;
    virtual int _GetTournamentPoints_tournamentWinnerThreshold() const { return 0; }
    virtual std::string GetPlayfieldBannerSubText() = 0;

    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    bool HasSeenEventsAtLeastOnce() override;
    bool HasEventHubEverBeenViewed() override { return hasEverViewedEventHub; }
    std::string GetEntryPointParameterForAnalytics() override { return "parameter_tournament_entry_point"; }
    bool SupportsWidgets() override { return false; }
    bool SupportsFinishedEventState() override { return true; }
    LocString GetEventScheduleTitle() override;
    std::string GetEventTypeId() const override { return "TTO"; }
    std::optional<PlayMenuButtons> GetEventPlayMenuButton() override;
    void PopulatePlayerData(AnalyticsEvent& playerData) override;
    bool HandleMultiRestoreParameters(const std::map<std::string, std::string>& parameters) override;
    void RemoveFinishedEvent() override;
    bool ShouldBadgeToolbarPlayButton() override;
    bool ShouldBadgePlayMenuEntry() override;
    void DidOpenPlayMenu() override;
    bool AttemptToDoDynamicEventActionsWhileLeaguesHubIsOpen(Action onContinueHubAnimations,
                                                             const std::vector<int>& previousConditions,
                                                             int currentActionDepth) override;
    void AddEventNotifications(std::vector<KivoNotification>& notifications) override;

    // ---- entry points
    using TavoDynamicEventManagerCore::ShowEventScreen;
    /// The focused tournament's screen.
    void ShowEventScreen(std::string_view entryPoint, Action onComplete);
    /// The last placement was recorded today or yesterday.
    bool IsEngagingWithPastEvents() const;
    bool HasTimePassedForReminder(DateTime lastDate, int days) const;
    bool ShouldAutoShowAnnouncement() const;
    void MarkAnnouncementPopupShown();
    bool ShouldShowNewTTOAvailableToast() const;
    void ShowEventStatsPopup(Action onCompletion);
    /// Tells the user that the tournament ended before its match was played.
    void ShowEventExpirationPopup();
    void ShowTournamentCustomizationEnterPopup();
    /// The new-tournament toast, queued while a tournament is active.
    void ShowNewTTOAvailableToast();
    /// Drops queued new-tournament toasts: the hub is opening.
    void ClearScheduledToasts();
    /// The winner (0) or loser (1) banner over the hub; completes at once without a tournament.
    void ShowEventBanner(int state, Action onCompletion);
    void ClearEventBanner(bool ignoreCallbacks);
    /// The versus banner before a tournament deal; the table takes its look behind it.
    void ShowVSBanner(Action onCompletion);
    void ClearVSBanner(bool ignoreCallbacks);
    void ClearAllBanners(bool ignoreCallbacks);
    bool IsAnyBannerVisible() const;
    void ShowTournamentCustomizationUpdatePopup();
    /// The next-tournament reminder's time: the day after `now` at 09:00 whenever the next
    /// tournament starts after `now`'s midnight.
    static DateTime GetReminderFireDate(DateTime now, DateTime nextStart);

    // ---- focus and schedule
    /// Whether the deal in play is a tournament's game; it reads only the game, so needs no manager.
    static bool IsCurrentDealTournamentGame();
    bool IsTournamentGameActive() const;
    void TryChangeUpcomingSchedule(int dailyResetHour, int resetPeriodInHours);
    void ResetScheduleToDefault();

    // ---- placements
    bool AddAwardForPlacement(int placement);
    int GetSummationOfRewardsAtIndex(int index) const;
    int GetNumberOfTournamentWins() const;
    int GetNumberOfTournamentLosses() const;
    void AddEventEntryPointToAnalytics(AnalyticsParams& parameters) const;

    // ---- tournament games
    void OnTimedTourneyGameCompleted(bool didWin);
    bool AttemptToAutoExpireActiveTournamentGame(const KivoDealBase* deal);
    void InitSuspendedGame(Shared<TavoSuspendedGame> store) { suspendedTournamentGame = std::move(store); }
    void SuspendTournamentGame(const Shared<TavoSuspendedGame::TavoISuspendedGameData>& gameData);
    Shared<TavoSuspendedGame::TavoISuspendedGameData> ResumeCurrentTournamentGame();
    bool HasSuspendedTournamentGameSaved() const;
    void DeleteSuspendedTournamentGame();
    void ResumeTournamentGame();

    // ---- the leagues and the table
    int GetTournamentPoints(int placement, int points) const;
    int GetDifficultyTierAdjustment(int currentLevel) const;
    bool IsACurrentTournamentWinner(const TavoLeaguesParticipantData& participant) const;
    Shared<KivoBackgroundDefinition> GetTournamentBackground(const KivoCustomizationOptions& options) const;
    Shared<KivoCardBackDefinition> GetTournamentCardBack(const KivoCustomizationOptions& options) const;
    void PrepareCustomizationForTournamentGameIfNeeded();

    const Shared<TavoSuspendedGame>& suspendedGame() const { return suspendedTournamentGame; }

  protected:
    void Reset() override;
    bool IsAnyEventBlockingActivationOfNewEvent() override;
    Shared<TavoDynamicEventDefinitionBase> AttemptToFindEventToBeActivated(DateTime now, DateTime& startDate,
                                                                           DateTime& endDate) override;
    void FinishEvent(const Shared<TavoDynamicEventInstanceCore>& instance) override;
    void MarkEventHubViewed() override { hasEverViewedEventHub = true; }
    TavoIDynamicEventScreenController* InitScreenPrefab(
        const Shared<TavoDynamicEventDefinitionBase>& eventDefinition) override;
    /// Without the view stack's own sound: the hub plays its own as it opens.
    void ShowHubScreenView(TavoIDynamicEventScreenController* controller) override;
    std::string GetEventNameForAnalytics() override { return "Daily Tournament"; }
    void AttemptToShowAnyRelevantToasts() override;

  private:
    /// The play menu's daily-tournament entry, each frame while the menu shows.
    void UpdatePlayMenuEntry();
    void OnPlayMenuEntryPressed();
    /// Each play-menu layout's countdown label, gathered once.
    std::vector<std::pair<Ref<Behaviour>, Ref<Label>>> allLayoutsTimerLabels;
    bool timerLabelsCollected_ = false;
    DateTime timerLabelsCountdownDate = DateTime::MinValue;
    std::optional<bool> lastShownEntryRunning_;
    TavoTimerTextUpdater timerTextUpdater_;
    /// A suspended game at a tournament's end loses its match.
    void ForfeitSuspendedGame(TavoTimedTourneyEventInstance* instance);
    Shared<TavoSuspendedGame> suspendedTournamentGame;
    Ref<Behaviour> existingBannerView;
    Ref<Behaviour> existingVSView;
};
