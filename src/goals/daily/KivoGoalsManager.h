/*
 * Holds the day's goals, yesterday's set, the player's settings and the lifetime counters in one
 * shared object. Game events come in through virtual hooks such as GameDealt and GameWon, which a
 * subclass extends by overriding them and calling the base version. Queries read the goal sets,
 * while refresh and skip commands change them. News goes out through two events, so listeners need
 * not poll. SaveMyData and LoadMyData form a pair: a new field that must survive a restart has to
 * be handled in both.
 */
#pragma once
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/DateTime.h"
#include "goals/daily/KivoDailyGoalsNotificationPrompt.h"
#include "goals/model/KivoGoalLibrary.h"
#include "goals/progression/KivoProgressionDelta.h"
#include "services/notifications/KivoINotificationProvider.h"
#include "util/events/KivoEvent.h"
#include "util/links/KivoLinkManager.h"
#include "util/localization/LocKey.h"

// This header uses the game logic only as a pointer return type, so a forward declaration is
// enough. Source files that call into the logic include its full header themselves.
class KivoGameLogic;
class KivoTimerBase;

/// The daily goals: an Easy, a Medium and a Hard goal every local day (and an extra one when
/// that slot is on), rolled from the library after the starter lists; skips ease the
/// replacement. Feeds game events to the goals, awards experience on won games and the bonus for
/// the three normal goals, keeps yesterday's set for the goals screen, and saves it all.
class KivoGoalsManager : public KivoSingletonManagerBehaviour<KivoGoalsManager>,
                         public KivoILinkHandler,
                         public KivoINotificationProvider {
    CORVANE_OBJECT(KivoGoalsManager, KivoSingletonManagerBehaviour<KivoGoalsManager>)
  public:
    // Upper bound of numGoalSlots(): three normal slots plus the extra one. Code that walks the
    // slots in use should ask numGoalSlots(), which gives 3 while the extra goal is off.
    static constexpr int MAX_GOAL_SLOTS = 4;
    // Sets the length of skippedGoals, so changing it changes how many entries that array can
    // hold.
    static constexpr int NUM_SKIPPED_GOALS = 3;
    // Hour on a 24-hour clock, so 0 puts the change of goals at midnight.
    static constexpr int DAILY_GOAL_REFRESH_HOUR = 0;
    static constexpr const char* NOTIFICATION_FLAG = "isNewGoalsReminder";
    static constexpr const char* NOTIFICATION_PROMPT_PREFIX = "KivoDailyGoalsNotificationPrompt";
    // Paired by position with NOTIFICATION_DAY_BODY_KEYS: index 3 holds day 7 and the key ending
    // in DAY_7. To add a day, put its text at the same index and raise the size in both array
    // types, or later days get the wrong text.
    static constexpr std::array<int, 5> NOTIFICATION_DAYS{1, 2, 3, 7, 30};
    /// One reminder text per entry of NOTIFICATION_DAYS; each takes the app's title.
    static constexpr std::array<LocKey::Kivo, 5> NOTIFICATION_DAY_BODY_KEYS{
        LocKey::KivoKey("GOALS_REMINDER_BODY_DAY_1"), LocKey::KivoKey("GOALS_REMINDER_BODY_DAY_2"),
        LocKey::KivoKey("GOALS_REMINDER_BODY_DAY_3"), LocKey::KivoKey("GOALS_REMINDER_BODY_DAY_7"),
        LocKey::KivoKey("GOALS_REMINDER_BODY_DAY_30")};

    // ---- state and content, in order
    bool _isCurrDealFromGoals = false;
    bool wasDealStartedFromGoals = false;
    int _bonusExperience = 300;
    Shared<KivoGoalLibrary> _goalLibrary;
    std::unique_ptr<KivoStarterGoalsController> starterGoals;
    DateTime _nextGoalRefreshTime;
    // Today's goals by slot. An entry can be empty, so loops have to test the pointer before using
    // it.
    std::vector<Shared<KivoGoal>> currentGoals;
    // Raises numGoalSlots() from 3 to 4 while it is true.
    bool extraGoalEnabled = false;
    std::vector<Shared<KivoGoal>> oldGoals;
    // Zero is the empty value: the array starts zeroed and ClearSkippedGoals() sets it back to
    // that.
    std::array<int, NUM_SKIPPED_GOALS> skippedGoals{};
    bool _goalAnimationsEnabled = true;
    bool _goalNotificationsEnabled = false;
    // Owned here; notificationPrompt() lends out the raw pointer, which is null as long as no
    // prompt has been created.
    std::unique_ptr<KivoDailyGoalsNotificationPrompt> _notificationPrompt;
    int notificationHour = 20;
    bool _hasEverSkippedGoal = false;
    bool _hasEverShownGoalsTutorial = false;
    bool _hasEverShownGoalsAchievementsTutorial = false;
    // Kept apart by difficulty, with no stored total. numTotalGoalsSkipped() and
    // numTotalGoalsWon() add them up on each call, so a new kind of goal needs a counter here and
    // a term in both sums.
    int numEasyGoalsSkipped = 0, numMediumGoalsSkipped = 0, numHardGoalsSkipped = 0, numExtraGoalsSkipped = 0;
    int numEasyGoalsWon = 0, numMediumGoalsWon = 0, numHardGoalsWon = 0, numExtraGoalsWon = 0;
    int totalXPEarnedFromGoals = 0;
    int numTimesBonusEarned = 0;
    // Starts at the largest float, so until a real value is stored it compares as longer than any
    // ordinary interval.
    float secondsSinceLastTimeSync = std::numeric_limits<float>::max();
    // Also starts at the largest float, so a countdown that has not been computed yet does not
    // read as already run out.
    float approxSecondsToRefreshTime = std::numeric_limits<float>::max();
    std::string goalsProgressToastText;
    bool _isNewGoalsToastQueued = false;
    std::vector<Shared<KivoProgressionDelta>> goalsProgressionDeltas;
    bool isSkippingGoalAwardSequence = false;
    std::vector<int> debugActiveGoalsList;
    KivoEvent<> onNewGoalsReady;
    // Hands listeners a plain pointer without ownership. A listener that needs goal data later
    // should copy it during the call.
    KivoEvent<KivoGoal*> onGoalWasAchieved;
    bool isNewGoalsButtonFeatureEnabled = false;
    bool _goalsRefreshedFromNewGoalsButton = false;
    bool suppressGoalToastDuringNextRefreshOnly = false;

    // ---- properties
    int numGoalSlots() const { return extraGoalEnabled ? 4 : 3; }
    bool isCurrDealFromGoals() const { return _isCurrDealFromGoals; }
    // Only stores the flag; wasDealStartedFromGoals is a separate field and stays as it was.
    void setIsCurrDealFromGoals(bool value) { _isCurrDealFromGoals = value; }
    int bonusExperience() const { return _bonusExperience; }
    const Shared<KivoGoalLibrary>& goalLibrary() const { return _goalLibrary; }
    const DateTime& nextGoalRefreshTime() const { return _nextGoalRefreshTime; }
    bool isExtraGoalEnabled() const { return extraGoalEnabled; }
    bool goalAnimationsEnabled() const { return _goalAnimationsEnabled; }
    // Plain store with no other effect. SetGoalAnimationsEnabled, spelled with a capital S, is a
    // different method, so check the case when calling either.
    void setGoalAnimationsEnabled(bool value) { _goalAnimationsEnabled = value; }
    bool goalNotificationsEnabled() const { return _goalNotificationsEnabled; }
    // Changes just the flag and asks for no permission. It differs by its first letter alone from
    // SetGoalNotificationsEnabled, which is declared among the commands.
    void setGoalNotificationsEnabled(bool value) { _goalNotificationsEnabled = value; }
    // The manager keeps ownership, so callers must not delete the result and should test it for
    // null.
    KivoDailyGoalsNotificationPrompt* notificationPrompt() const { return _notificationPrompt.get(); }
    bool hasEverSkippedGoal() const { return _hasEverSkippedGoal; }
    void setHasEverSkippedGoal(bool value) { _hasEverSkippedGoal = value; }
    bool hasEverShownGoalsTutorial() const { return _hasEverShownGoalsTutorial; }
    void setHasEverShownGoalsTutorial(bool value) { _hasEverShownGoalsTutorial = value; }
    bool hasEverShownGoalsAchievementsTutorial() const { return _hasEverShownGoalsAchievementsTutorial; }
    void setHasEverShownGoalsAchievementsTutorial(bool value) { _hasEverShownGoalsAchievementsTutorial = value; }
    // Computed from the four counters: 2 easy, 1 medium, 0 hard and 1 extra skips give 4.
    int numTotalGoalsSkipped() const {
        return numEasyGoalsSkipped + numMediumGoalsSkipped + numHardGoalsSkipped + numExtraGoalsSkipped;
    }
    int numTotalGoalsWon() const { return numEasyGoalsWon + numMediumGoalsWon + numHardGoalsWon + numExtraGoalsWon; }
    bool isNewGoalsToastQueued() const { return _isNewGoalsToastQueued; }
    void setIsNewGoalsToastQueued(bool value) { _isNewGoalsToastQueued = value; }
    bool goalsRefreshedFromNewGoalsButton() const { return _goalsRefreshedFromNewGoalsButton; }
    void setGoalsRefreshedFromNewGoalsButton(bool value) { _goalsRefreshedFromNewGoalsButton = value; }
    bool hasOldGoals() const;

    // ---- hooks and overridable operations, in slot order
    void OnCreated() override;
    void OnDestroyed() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void DoFirstUpdate() override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    LinkStatus AttemptHandleLink(const PendingLink& pendingLink, HandlingContext context) override;
    virtual bool allowSkipFirstLevelUpIfGoalsWillLevel() const { return false; }
    // The base manager reports goals as available at all times; a game that has to hold them back
    // overrides this.
    virtual bool AreGoalsAvailable() { return true; }
    // Follows AreGoalsAvailable() by default, so overriding that one moves both answers together.
    // Override this one to switch off the daily goals alone.
    virtual bool AreDailyGoalsAvailable() { return AreGoalsAvailable(); }
    // Off unless a subclass offers achievements, which keeps daily goals and achievements as
    // separate answers for callers that show either.
    virtual bool AreLifetimeAchievementsAvailable() { return false; }
    virtual bool SupportsSimpleGoalsAnimationSkip() { return false; }
    virtual void LoadGoals(KivoIStorageReader& reader);
    // Returns the map by value, so an override can take the base result, add its own entries and
    // pass it on.
    virtual std::map<std::string, std::string> AddParamsToDictionaryForGoalCompletedEvent(const KivoGoal& goal);
    virtual void EvaluateGoals();
    virtual void MoveRecorded();
    virtual void MovePerformed();
    virtual void GameDealt();
    // An override decides when this base step runs. A game of several rounds can hold it back
    // until the whole game is complete.
    virtual void GameWon();
    virtual void GameLost(bool isReplayingSameDeal);
    virtual bool IsSpecificDealRequiredForGoalAtIndex(int index);
    virtual bool ShouldShowForfeitPromptForGoal(int index);
    virtual void DealGameForGoal(KivoGoal* goal);
    virtual bool ShouldSkipFirstSequenceIfGoalsWillLevelUp(uint32_t startingLevel);
    virtual std::string GetCompleteAGameDescriptionFormat();
    // Returns a shared pointer, so the rolled goal stays alive when the caller stores it in a
    // slot.
    virtual Shared<KivoGoal> RollGoalForIndex(int slot);
    virtual DateTime GetNextRefreshDate();
    virtual float GetNewGoalsToastDelay();
    virtual void AttemptShowNewGoalsToast();
    virtual void ShowNewGoalsToast(std::function<void()> onDismissed);

    // ---- queries
    static bool IsGoalsEnabled();
    KivoGoal* GetActiveGoalAtIndex(int index) const;
    KivoGoal* GetOldGoalAtIndex(int index) const;
    // The pointers do not own the goals. Use them at once and do not keep them across a refresh,
    // which can replace the set.
    std::vector<KivoGoal*> GetActiveGoals() const;
    void ForEachDailyGoal(const std::function<void(KivoGoal&, int)>& action) const;
    bool IsAnyCurrentGoalAwarded() const;
    bool IsAnyOldGoalAwarded() const;
    // Yesterday's set counts too: with nothing awarded today and one awarded goal among the old
    // ones, the answer is still true.
    bool IsAnyGoalAwarded() const { return IsAnyCurrentGoalAwarded() || IsAnyOldGoalAwarded(); }
    bool AreAllNormalGoalsAwarded() const;
    // The feature switch is tested first, so with it off the goals are not looked at.
    bool ShouldShowNewGoalsButton() const { return isNewGoalsButtonFeatureEnabled && AreAllNormalGoalsAwarded(); }
    // Reads the same flag as isCurrDealFromGoals(), so the two cannot disagree.
    bool IsGoalsDealInProgress() const { return _isCurrDealFromGoals; }
    bool IsCurrentGameValidForGoalAtIndex(int index);
    int GetNumberOfGamesWon() const;
    uint32_t GetPlayerExperience() const;
    // Static, so the answer rests on the slot number and not on the player's skips. Easing is a
    // separate step in EaseDifficultyIfAppropriate().
    static KivoGoal::GoalDifficulty GetDefaultDifficultyForSlot(int slot);
    bool ShouldUseStarterGoal(KivoGoal::GoalDifficulty difficulty);
    bool ShouldUseStarterExtraGoal();
    std::vector<int> GetExcludedGoalsList() const;
    /// A goal of that template's id fills one of today's slots.
    bool IsTemplateInCurrentSlot(const KivoGoal* goalTemplate) const;
    void PopulatePlayerData(std::map<std::string, std::string>* playerData) const;
    void AddGoalsParameters(std::map<std::string, std::string>& parameters);

    // ---- commands
    void RefreshGoalsIfNeeded(bool forceRefreshGoals);
    void RefreshGoalsIfNeededAndSuppressGoalsToast(bool forceRefreshGoals);
    void RefreshGoalsFromNewGoalsButton();
    void SkipGoalAtIndex(int index);
    void DealGameForGoalAtIndex(int index);
    void MarkAllAwardedGoalsAsShown();
    void ClearOldGoals();
    void ResetToStarterGoals();
    void ResetToFTUE();
    // Works in one direction only; clearing the flag again takes
    // setHasEverShownGoalsTutorial(false).
    void OnGoalsTutorialWasShown() { _hasEverShownGoalsTutorial = true; }
    void OnGoalsAchievementsTutorialWasShown() { _hasEverShownGoalsAchievementsTutorial = true; }
    void SetGoalAnimationsEnabled(bool enabled);
    void SetGoalNotificationsEnabled(bool enabled);
    void EnableDailyGoalNotifications(std::function<void(bool)> callback, bool onlyEnableIfPermissionGranted);
    void DoSetGoalNotificationsEnabled(bool enabled);
    void ShowOpenOSNotificationPagePrompt();
    void VerifyNotificationsEligibility();
    /// The reminders of the coming days; empty while the setting, goals or daily goals are off.
    std::vector<KivoNotification> GetLocalNotificationsToSchedule() override;
    void AddDailyGoalNotifications(std::vector<KivoNotification>& notifications);
    void ShowGoals();
    // Takes the text by value and moves it into the field, so a temporary costs no second copy. A
    // new text replaces the previous one.
    void SetGoalsProgressToastText(std::string text) { goalsProgressToastText = std::move(text); }
    // The parameters are a copy, so entries added while logging do not reach the caller's map.
    // Leaving them out passes an empty map.
    void LogGoalAnalyticEvent(const std::string& eventName, const KivoGoal& goal,
                              std::map<std::string, std::string> parameters = {});
    void AwardAndUpdateGoalsDuringSimpleSkipOfGoalsAnimationSequence();
    void OnAppResume();

    /// Seconds since the refresh countdown was computed; tests and the driver move the clock.
    bool ShouldGoalsProcessCurrentGameState() const;

  protected:
    void RefreshDailyGoalsIfNeeded(bool force);
    void RollNextGoals();
    KivoGoal::GoalDifficulty EaseDifficultyIfAppropriate(KivoGoal::GoalDifficulty difficulty);
    void HandleGoalWasSkipped(int slot);
    void ResetGoalSkipTracking();
    // Resets all three entries to the empty value and leaves the skip counters alone, so lifetime
    // totals survive it.
    void ClearSkippedGoals() { skippedGoals.fill(0); }
    void SubscribeToGoalNotifications(KivoGoal& goal);
    void HandleGoalStateChanged(KivoGoalBase* goal);
    void ShowGoalsProgressToast(KivoGoal* goal);
    static void OnShowingGoalsToast();
    bool ShouldShowGoalsProgressToast(const KivoGoal& goal) const;
    void ProcessCompletedGoalsOnGameWon();
    void AwardGoal(KivoGoal& goal, int experience);
    void UpdateGoalCompletedStatistics(const KivoGoal& goal);
    void ReportGoalCompletedFromGameWon(const KivoGoal& goal);
    void DismissGoalToasts();
    void HideNewGoalsButtonsOfGoalsScreen();
    void DestroyGoal(Shared<KivoGoal>& goal);
    // Constness covers the manager alone: the logic comes back as a mutable pointer, even from
    // const methods.
    KivoGameLogic* CurrentGameLogic() const;

  private:
    bool suppressToastsThisRefresh_ = false;
};
