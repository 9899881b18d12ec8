#pragma once
#include <cfloat>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"
#include "util/links/KivoLinkManager.h"
#include "weekly/events/archives/KivoWeeklyEventsArchives.h"
#include "weekly/events/data/KivoWeeklyEventsData.h"
#include "weekly/events/objectives/KivoDealObjective.h"

class FirebaseRemoteConfig;
class KivoLayout;
class Texture;
class KivoCard;
class KivoDealBase;
class KivoGameLogic;
class KivoObjectiveGoal;
class KivoObjectiveHeaderTheme;
class KivoSagaMapDefinitions;
class KivoSagaMapWeeklyEventsConfigData;
class KivoSagaMapWorldSpaceController;
class KivoSagaMapWorldSpaceScrollView;
class KivoWeeklyEventDefinition;

/// The weekly objective event: from Sunday 00:00 to the next, on the device's clock, a sequence of
/// objective deals drawn as a level map; completed deals earn the week's badges and every week is
/// archived. Its look comes from the definition of the week's index in the year. It runs only while
/// the events hub is absent, which takes the timed events over.
class KivoWeeklyEventsManager : public KivoSingletonManagerBehaviour<KivoWeeklyEventsManager>, public KivoILinkHandler {
    CORVANE_OBJECT(KivoWeeklyEventsManager, KivoSingletonManagerBehaviour<KivoWeeklyEventsManager>)
  public:
    enum class TutorialType : int32_t { Date = 0, Length = 1 };

    static constexpr int32_t NUM_DAYS_IN_WEEK = 7;
    static constexpr int32_t NUM_WEEKS_IN_YEAR = 53;
    static constexpr int32_t WEEKLY_EVENT_REFRESH_HOUR = 0;
    static constexpr int32_t EVENT_LOCKOUT_DAYS = 7;
    static constexpr int32_t REPLAYS_REQUIRED_FOR_EASING = 1;
    static constexpr int32_t DEFAULT_CONFIG_BLOCKER_DURATION = 24;
    static constexpr int32_t SAGA_MAP_BADGE_LEVEL_MIN = 1;
    static constexpr int32_t SAGA_MAP_DECORATION_LEVEL_MIN = 2;
    static const DateTime dateFeatureIntroduced;

    // ---- set in content
    Shared<KivoWeeklyEventsData> weeklyEventsData;
    Shared<KivoSagaMapDefinitions> sagaMapDefinitions;
    /// The week's level map, kept in the scene between showings of its screen.
    Ref<KivoSagaMapWorldSpaceController> sagaMapWorldSpaceController;
    Ref<KivoSagaMapWorldSpaceScrollView> sagaMapWorldSpaceScrollView;
    Shared<KivoObjectiveHeaderTheme> defaultHeaderTheme;
    int32_t defaultNumDealObjectivesPerWeek = 10;
    std::vector<int32_t> dealsToBadgeStatus{5, 25, 50};
    std::vector<int32_t> dealsToDecorationNodeStatus;
    float endingSoonPopupSecondsLeft = 0;
    bool useOldEventLockout = false;
    TutorialType tutorialType = TutorialType::Date;
    bool isWatchingBlockerRVFirstTime = false;

    // ---- saved
    int32_t dealsCompleted = 0;
    int32_t dealsInCurrentEvent = 0;
    bool eventStarted = false;
    int32_t activeObjectiveType = 0;
    std::unique_ptr<KivoDealObjective> currentDealObjective;
    std::unique_ptr<KivoDealObjective> nextDealObjective;
    int32_t numReplaysOfCurrentObjective = 0;
    DateTime nextEventRefreshTime;
    /// Never goes back with the clock, so a week is never replayed.
    DateTime latestDateTimeEver;
    DateTime tutorialEndDate;
    DateTime delayedStartDate;
    bool delayedStartHasPassed = false;
    /// Both mean "still to show".
    bool shouldShowNewEventPopupForCurrEvent = false;
    bool shouldShowEndEventPopupForCurrEvent = false;
    bool hasShownEndingSoonPopupForCurrentEvent = false;
    bool endingSoonPopupHighPriority = false;
    float paceOfPrevEvent = -1;
    float paceOfTwicePrevEvent = -1;
    int32_t currentBlockerLevelDistance = 0;
    KivoWeeklyEventsArchives archives;

    // ---- not saved
    DateTime sessionStartDate;
    bool isTutorialActive = false;
    float approxSecondsToRefreshTime = FLT_MAX;
    /// The UTC moment `latestDateTimeEver` was read at; the largest date while unknown. A local clock
    /// that falls behind `latestDateTimeEver` while UTC runs on past this (summer time ending, a move
    /// west) was not set back.
    DateTime latestDateTimeEverUtc = DateTime::MaxValue;
    int32_t firebaseNumberOfNodes = 0;
    std::vector<int32_t> firebaseBadgeLevels;
    std::vector<int32_t> firebaseDecorationLevels;
    int32_t firebaseBlockerDistance = 0;
    int32_t firebaseBlockerDurationHours = 0;
    int32_t firebaseEndingSoonPopupTimerSecondsLeft = 0;
    int32_t firebaseBlockerExcludeStartLevel = 0;
    int32_t firebaseBlockerExcludeEndLevel = 0;
    std::vector<BlockerExcludeRange> currentBlockerExcludeRanges;
    std::vector<int32_t> defaultBadgeLevels;
    std::vector<int32_t> defaultDecorationLevels;
    Multicast<void()> OnEventRefreshed;

    KivoWeeklyEventsManager();
    ~KivoWeeklyEventsManager() override;

    // ---- availability
    static bool IsFeatureAvailable();
    virtual bool IsFeatureEnabled();

    // ---- hooks
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void OnAppResume() {}
    virtual void OnDealComplete();

    // ---- the week
    virtual DayOfWeek WEEKLY_EVENT_REFRESH_DAY_OF_WEEK() const { return DayOfWeek::Sunday; }
    /// 0 .. 52: the week of the year, weeks from Sunday and the first full week first, less one.
    static int32_t GetWeekIndexForDate(const DateTime& date);
    static int32_t GetEventDefinitionIdForDate(const DateTime& date) { return GetWeekIndexForDate(date); }
    int32_t GetCurrentWeekIndex() const { return GetWeekIndexForDate(sessionStartDate); }
    /// The next Sunday 00:00 strictly after the date's day.
    static DateTime GetNextRefreshDate(const DateTime& date);
    virtual DateTime GetNextRefreshDate() { return GetNextRefreshDate(latestDateTimeEver); }
    virtual void RefreshEventIfNeeded(bool forceRefreshEvent);
    virtual void UpdateApproxSecondsToRefreshTime();
    void BringLatestDateTimeEverUpToNow();
    bool eventCompleted() const { return dealsCompleted >= dealsInCurrentEvent; }
    int32_t highestUnlockedLevel() const { return dealsCompleted + 1; }
    DateTime currentEventStartDate() const { return nextEventRefreshTime.AddDays(-NUM_DAYS_IN_WEEK); }

    // ---- definitions
    Shared<KivoWeeklyEventDefinition> GetWeeklyEventDefinitionById(int32_t id) const;
    Shared<KivoWeeklyEventDefinition> GetEventDefinitionByDate(const DateTime& date) const {
        return GetWeeklyEventDefinitionById(GetWeekIndexForDate(date));
    }
    Shared<KivoWeeklyEventDefinition> GetCurrentEventDefinition() const {
        return GetEventDefinitionByDate(currentEventStartDate());
    }
    Shared<KivoWeeklyEventDefinition> GetCurrentOrComingSoonEventDefinition() const {
        return GetCurrentEventDefinition();
    }
    Shared<KivoWeeklyEventDefinition> GetPreviousEventDefinition() const {
        return GetEventDefinitionByDate(currentEventStartDate().AddDays(-NUM_DAYS_IN_WEEK));
    }
    Shared<KivoWeeklyEventDefinition> GetNextEventDefinition() const {
        return GetEventDefinitionByDate(currentEventStartDate().AddDays(NUM_DAYS_IN_WEEK));
    }
    virtual Shared<KivoWeeklyEventDefinition> GetEventDefinitionForWeek(const KivoWeeklyEventsWeekArchive& week) {
        return GetWeeklyEventDefinitionById(week.definitionId);
    }

    // ---- badges and levels
    KivoWeeklyEventBadgeStatus GetBadgeStatusForLevel(int32_t dealsComplete) const;
    KivoWeeklyEventBadgeStatus GetCurrentBadgeStatus() const;
    const std::vector<int32_t>& GetBadgeLevelsForCurrentEvent() const { return dealsToBadgeStatus; }
    virtual int32_t GetDefaultNumberDealObjectivesPerWeek() { return defaultNumDealObjectivesPerWeek; }
    virtual int32_t GetNumDealsForNextEvent();
    virtual std::vector<int32_t> GetBadgeLevelsForNextEvent();
    virtual std::vector<int32_t> GetDecorationLevelsForNextEvent();
    /// The map values as content and the code give them, before or instead of remote ones.
    void SetFirebaseSagaMapValueToDefaultValue();
    /// Reads the remote values; the first invalid one is reported and the map values fall back.
    void LoadFirebaseRemoteConfigData();
    void LoadFirebaseRemoteConfigData(FirebaseRemoteConfig& config);
    virtual int32_t GetBlockerDistanceForNextEvent() { return firebaseBlockerDistance; }
    bool IsDecorationLevel(int32_t level) const;
    /// The current week's postcard for a decoration level, none for another level.
    Shared<Texture> GetDecorationTextureByLevel(int32_t level) const;
    virtual std::string GetBlockerMessageBoxImagePath() {
        return "Message Box Images/Img_Popup_Icon_MessageBox_level-blocked";
    }
    DateTime GetNextUnblockTime() const;
    virtual float GetEndingSoonPopupSecondsLeft() {
        return firebaseEndingSoonPopupTimerSecondsLeft >= 1 ? float(firebaseEndingSoonPopupTimerSecondsLeft)
                                                            : endingSoonPopupSecondsLeft;
    }
    virtual void RecordPaceOfCurrentEvent();
    virtual float GetExtraPaceOffset() { return 0; }
    int32_t GetCurrentDealNumber() const;

    // ---- deal objectives
    /// One set per objective type, built at the first update.
    std::vector<DealObjectiveSet> dealObjectives;
    void LoadDealObjectives();
    const DealObjectiveSet* GetActiveObjectives() const;
    virtual bool UpdateActiveObjectiveType() { return false; }
    virtual std::string GetObjectiveTypeName(int32_t) { return {}; }
    virtual bool IsTutorialActive(int32_t dealIndex);
    /// A fresh copy of the week's objective at that index (from 0), or none.
    std::unique_ptr<KivoDealObjective> GetDealObjective(int32_t dealIndex);
    void AssignNextDealObjective();
    virtual std::unique_ptr<KivoDealObjective> GetEasyDealObjective();
    /// A copy, or the objective that the ad parameters put in its place.
    virtual std::unique_ptr<KivoDealObjective> ReplaceDealObjectiveIfNeeded(const KivoDealObjective& objective,
                                                                            bool& replacementFound);
    virtual std::string GetReplacementKeyForObjectiveJSON(const KivoDealObjective& objective,
                                                          const std::string& typeName);
    virtual std::string GetReplacementKeyForObjectiveDealNumber(const KivoDealObjective& objective,
                                                                const std::string& typeName);
    void ResetDealObjectiveProgress();
    virtual int32_t UpdateDealObjectiveStatValue(const Shared<KivoObjectiveGoal>&, int32_t value) { return value; }
    virtual int32_t UpdateDealObjectiveSecondaryStatValue(const Shared<KivoObjectiveGoal>&, int32_t value) {
        return value;
    }
    virtual void UpdateDealObjectiveStringValue(const Shared<KivoObjectiveGoal>&, const std::string&) {}
    virtual int32_t DebugGetObjectiveTypeForObjective(const KivoDealObjective&) { return -1; }
    virtual void ReplaceDealNumberIfNeeded(KivoDealObjective& objective);
    /// Rebuilds the sets from the data and refreshes, then judges a weekly deal in play afresh.
    void ReInitializeWeeklyEventObjectivesWithNewData(bool forceRefreshEvent);

    // ---- the objective in play
    void InitializeUIForCurrentDealObjective();
    bool ShouldEvaluateDealObjective();
    void EvaluateDealObjective(bool notTriggeredByMove);
    virtual void OnCardFlipped(KivoCard& card);
    virtual bool ShouldAutoCompleteForCurrDealObjective();
    bool ShouldQuickPlayForCurrDealObjective(KivoGameLogic* gameLogic, KivoCard* nextCard);
    bool HasCompletedDealObjective() const;
    bool HasCompletedCurrentEventDeal() const;
    int32_t GetCurrDealObjectiveIndex() const;
    void OnDealObjectiveFailed();
    /// Judges the objective on the won game of a weekly deal (a goal measured at the game's end is
    /// measured now); true when it is met, so that the deal may count.
    bool EvaluateDealObjectiveOnGameWon();
    /// The game of a weekly deal is over and did not count: the deal is cleared and the failure
    /// offers the deal again, or an easier one.
    void OnDealObjectiveNotMetAtGameEnd();
    void OnEventDealReset(bool isReplayingSameDeal);
    /// Empties the table of a weekly deal that can no longer count.
    void ClearCurrDeal();
    /// A failed objective is replayed once, then traded for an easy one.
    virtual void ReplayOrEaseDealObjective();
    virtual bool AttemptReplaceDealObjectiveInProgress();
    bool WillNextDealEase() const { return numReplaysOfCurrentObjective > 0; }
    virtual void OnWeeklyEventGameDealt();
    void DealNextWeeklyEventsGame();
    /// The weekly map's play: the menu again once the week is done, a rewarded video for a blocked
    /// level, else the next level's deal.
    void PlayNextLevelOnSagaMap(bool playFromBlockerPrompt);
    void OnAdRewardedPlayLevel();

    // ---- the level map
    Shared<KivoSagaMapWeeklyEventsConfigData> CreateSagaMapConfigData() const;
    /// Only the node of the level reached answers a tap.
    virtual void OnSagaMapNodeClicked(int32_t levelClicked);
    void OnSagaMapBlockerLevelUpdated();
    void TransitionSagaMapFromLastLevelToCurrentLevel(Delegate<void()> onComplete);
    bool IsHighestUnlockedLevelBlocked() const;
    virtual bool ShouldHideToolbarToShowHeaderObjective() { return false; }

    // ---- texts
    std::string GetDealObjectiveText();
    std::string GetNextDealObjectiveText();
    virtual std::string GetSoftFailPopupDealObjectiveDescription();
    std::string GetDealObjectiveSoftFailPopupBodyText();
    static std::string FormatSuitToHeaderLabel(int32_t suit);

    /// The game's own dealing of a weekly deal (the current objective's deal number); the framework
    /// only prepares the header, so a game that plays weekly deals sets this.
    std::function<void(KivoWeeklyEventsManager& manager, KivoGameLogic& logic)> weeklyDealDealer;
    /// The framework's dealing of a weekly deal, then the game's.
    void DealWeeklyDeal();
    /// The deal that the level's game began with: its later rounds deal others, and a retry plays this
    /// one again. None until a level is dealt in this run.
    Shared<KivoDealBase> levelDeal;
    /// A retry's deal: the level's own deal again, also when the level was dealt before a restart.
    void DealLevelAgain();

    // ---- prompts, the time left, the playfield button's rules, analytics and the link
    enum class ObjectiveEventStatus : int32_t { NONE = 0, STARTED = 1, MIDWAY = 2, COMPLETE = 3 };
    bool AttemptToShowStartupPrompt();
    bool AttemptToShowEndEventPrompt();
    bool AttemptToShowNewEventPrompt();
    bool AttemptToShowWeeklyEventsEndingSoonPopup();
    /// The week's remaining time; `eventButtonTimer` gives the playfield button's short form.
    virtual std::string GetTimeLeftString(bool addLabel, bool eventButtonTimer);
    virtual bool ShouldShowPlayfieldButton();
    virtual bool ShouldShowPlayfieldButtonOnRight(const KivoLayout&, bool rightHandedMode) { return rightHandedMode; }
    virtual bool ShouldShowPlayfieldButtonWithCrossPromo(const KivoLayout& layout);
    virtual bool ShouldPlayfieldButtonMatchToolbarHeight(const KivoLayout& layout);
    virtual bool ShouldAllowPlayfieldButtonOverlap(const KivoLayout&) { return false; }
    virtual bool IsPlayingEvent();
    virtual std::string GetEventTypeString() { return "weekly event"; }
    ObjectiveEventStatus GetCurrentEventStatus() const;
    virtual void PopulatePlayerData(AnalyticsEvent& playerData);
    AnalyticsEvent GetWeeklyEventsRVTreasureData();
    LinkStatus AttemptHandleLink(const PendingLink& link, HandlingContext context) override;

    // ---- the support team's badge restore link ("brst", signed by "brsth")
    /// The setting `salts.weeklyBadgeRestore`; empty refuses every link.
    static std::string RESTORE_MD5_SALT();
    /// Fills the weeks before the current one, back to the feature's start, with the top badge.
    void AttemptBadgeCollectionRestoreFromUrl(const std::string& restoreParam, const std::string& restoreHash);

    // ---- the new-user delay
    bool ShouldWeeklyEventsBeDelayed() const;
    void ForceDelayedStartHasPassed() { delayedStartHasPassed = true; }

  protected:
    void OnCreated() override;

  private:
    void ApplyNewUserDelay();
};
ENUM_NAMES(KivoWeeklyEventsManager::TutorialType, Date, Length)
ENUM_NAMES(KivoWeeklyEventsManager::ObjectiveEventStatus, NONE, STARTED, MIDWAY, COMPLETE)
