#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "analytics/remote/FirebaseRemoteConfig.h"
#include "core/app/KivoIMultiRestoreHandler.h"
#include "engine/base/DateTime.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/framework/hub/button/KivoEventPlayfieldButtonToastConfig.h"
#include "events/framework/model/KivoEventManagerBase.h"
#include "events/garden/KivoRoyalGardenAwardedCansConfig.h"
#include "events/garden/KivoRoyalGardenDefinition.h"
#include "events/garden/KivoRoyalGardenEventArchive.h"
#include "events/garden/KivoRoyalGardenEventDefinition.h"
#include "events/garden/KivoRoyalGardenEventInstance.h"

class KivoDealBase;
class KivoGameLogic;
class KivoPlayfieldButtonToastController;
class KivoRoyalGardenMiniGame;
class KivoRoyalGardenScreenAnimationParameters;
class Sprite;
class Template;

/// The weekly garden event: while an occurrence runs, won games earn watering cans; each can
/// clears one cell of the garden board, a garden whose flowers are all revealed completes a tier
/// and its pot, and the next tier's board is made.
///
/// Nothing in the game ticks, saves or tells it of won games: a game that runs it calls the first
/// and per-frame updates, saves it with the other managers and calls OnDealComplete after each
/// won event deal.
class KivoRoyalGardenEventsManager
    : public KivoEventManagerBase<KivoRoyalGardenEventsManager, KivoRoyalGardenEventInstance,
                                  KivoRoyalGardenEventDefinition, KivoRoyalGardenEventArchive>,
      public KivoIMultiRestoreHandler,
      public KivoIEventPlayfieldButtonToast {
    CORVANE_OBJECT(KivoRoyalGardenEventsManager, Behaviour)
  public:
    static constexpr int32_t NUM_DAYS_IN_WEEK = 7;
    static constexpr float TOAST_DURATION = 4.0f;
    static constexpr int32_t WATERING_CANS_REQUIRED_TO_SEE_TOAST = 10;
    static constexpr int32_t MIN_USED_WATERING_CANS_NEEDED_FOR_ENGAGEMENT = 8;
    static constexpr const char* MULTI_RESTORE_KEY = "royalGarden";
    static constexpr bool DEFAULT_ROYAL_GARDEN_ENABLED = false;
    static constexpr const char* EVENTS_PREFIX = "RoyalGardensEvents";
    // Three keys say the opposite of what they hold; saved games rely on the pairings.
    static constexpr const char* SEEN_NEW_FEATURE_POPUP_KEY = "SeenRoyalGardenNewFeaturePopup";
    static constexpr const char* LATEST_DATE_TIME_EVER_KEY = "RoyalGardensLatestDateTimeEver";
    // The jigsaw saves two flags under these same names in the same store: the garden's go under
    // its type prefix, and a save that holds none there is read under the bare names.
    static constexpr const char* HAS_VIEWED_ACTIVE_EVENT_SCREEN_KEY = "ShouldShowActiveEventBouncingBox";
    static constexpr const char* HAS_VIEWED_SCREEN_KEY = "ShouldShowRoyalGardenEventFTUE";
    static constexpr const char* POINTER_DISMISSED_KEY = "hasRoyalGardenPointerDismissed";
    static constexpr const char* HAS_SEEN_EARNED_CANS_KEY = "hasSeenEarnedPieceAnimation";
    static constexpr const char* HAS_SEEN_FTUE_KEY = "RoyalGardenHasSeenFTUE";
    static constexpr const char* ENABLED_KEY = "RoyalGardenEnabled";

    KivoRoyalGardenEventsManager();
    ~KivoRoyalGardenEventsManager() override;

    using KivoEventManagerBase::eventDefinitionCollection;

    /// The earliest week a restore may create.
    static DateTime dateFeatureIntroduced();

    // ---- set on the component
    Shared<KivoRoyalGardenScreenAnimationParameters> _screenAnimationParams;
    int32_t eventRefreshHour = 0;
    DayOfWeek eventRefreshDayOfWeek = DayOfWeek::Sunday;
    int32_t eventDurationInDays = 0;
    Shared<KivoRoyalGardenAwardedCansConfig> defaultCansConfig;
    Shared<Template> gardenToastTemplate;
    Shared<KivoRoyalGardenDefinition> _royalGardenDefinition;

    // ---- saved
    bool hasSeenRoyalGardenFTUE = false;
    bool hasViewedActiveEventGameScreen = false;
    bool hasViewedRoyalGardenScreen = false;
    bool hasRoyalGardenPointerDismissed = false;
    bool hasSeenEarnedCansAnimation = false;
    /// Never goes back with the device clock, so no past week is scheduled again.
    DateTime latestDateTimeEver;
    bool isRoyalGardenEnabled = DEFAULT_ROYAL_GARDEN_ENABLED;
    /// Whether the new-feature popup may still show.
    bool shouldShowRoyalGardenNewFeaturePopup = true;

    /// The garden as a mini game; made whenever a garden definition is set. Saves its own keys.
    Shared<KivoRoyalGardenMiniGame> royalGardenGame;

    // ---- not saved
    bool isShowingRoyalGardenFTUE = false;
    Ref<KivoPlayfieldButtonToastController> playfieldButtonToastController;
    int32_t wateringCansPendingNotification = 0;
    Ref<KivoGameLogic> kivoGameLogic;

    const Shared<KivoRoyalGardenDefinition>& royalGardenDefinition() const { return _royalGardenDefinition; }
    /// The garden screen's timings; none leaves their defaults.
    const Shared<KivoRoyalGardenScreenAnimationParameters>& screenAnimationParams() const {
        return _screenAnimationParams;
    }
    /// Also makes it the definition every board reads.
    void SetRoyalGardenDefinition(Shared<KivoRoyalGardenDefinition> definition);
    KivoRoyalGardenEventArchiveCollection& royalGardenEventArchiveCollection() const {
        return static_cast<KivoRoyalGardenEventArchiveCollection&>(eventArchiveCollectionTyped());
    }
    /// None when the definitions asset is of another class.
    KivoRoyalGardenEventDefinitionCollection* royalGardenEventDefinitionCollection() const;
    void SetDefinitions(Shared<KivoRoyalGardenEventDefinitionCollection> collection);
    Shared<KivoRoyalGardenEventInstance> activeEvent() const { return GetEventAtIndex(activeEvents, 0); }
    Shared<KivoRoyalGardenEventInstance> upcomingEvent() const { return GetEventAtIndex(upcomingEvents, 0); }
    Shared<KivoRoyalGardenEventInstance> expiredEvent() const { return GetEventAtIndex(expiredEvents, 0); }
    // These expect an active occurrence.
    int32_t currentTierIndex() const { return activeEvent()->currentTierIndex; }
    bool completedAllTiers() const { return activeEvent()->completedAllTiers(); }
    Shared<KivoRoyalGardenMiniGameData> gardenGameData() const { return activeEvent()->gardenGameData; }
    Shared<Sprite> GetSharedEventHubBackground() const;
    const KivoEventHubWidgetThemeDefinition* GetEventHubTheme() const;
    Shared<Sprite> GetFlowerPotSpriteForTier(KivoRoyalGardenEventGardenStatus status) const;

    // ---- the framework's chains
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    bool IsFeatureEnabled() const override { return isRoyalGardenEnabled; }
    void UpdateLatestDateTimeEver();
    bool ShouldEnableRoyalGardenEvents() const { return true; }
    void UpdateRoyalGardenEventsAvailability() { isRoyalGardenEnabled = true; }

    // ---- deals and cans
    /// An active, unfinished occurrence and a current deal of the random, winning, daily, tutorial
    /// or numbered kind.
    bool IsPlayingEventDeal() const override;
    Shared<KivoIEventInstance> GetEventForCurrentDeal() const override;
    bool IsEventInProgress() const override;
    bool HasUserStartedActiveEvent() const;
    virtual int32_t GetWateringCansAwardedForDeal(const Shared<KivoDealBase>& deal) const;
    int32_t GetWateringCansAwardedForCurrentDeal() const;
    int32_t GetNumExtraWateringCansToAward() const;
    const Shared<KivoRoyalGardenAwardedCansConfig>& GetWateringCansConfig() const { return defaultCansConfig; }
    /// A won event deal: its cans and their equal extra, pending for the popup.
    virtual void OnDealComplete();
    void AddWateringCans(int32_t count);
    int32_t GetCurrentWateringCanCount() const;
    void SetWateringCanCount(int32_t count);
    void SyncNumWateringCansSeenCollected();
    /// The bookkeeping of a can the board spent.
    void OnWateringCanSpent();
    /// Writes the game's save at once, so that a kill keeps every can, cell and garden.
    void SaveProgress();
    int32_t NumberOfAwardedWateringCansPending() const { return wateringCansPendingNotification; }
    bool IsAwardedWateringCansPending() const { return wateringCansPendingNotification > 0; }
    void ClearWateringCansPendingNotification() { wateringCansPendingNotification = 0; }
    /// Counts the badges up while cans fly into the events button.
    void SetBadgeNumberOffset(int32_t offset);
    bool IsRoyalGardenWateringCansEarnedSequencePlaying() const;
    bool IsUserEngagedInEvent() const;
    virtual bool CanDisableWinningSequenceByEngagement() const { return true; }
    bool ShouldShowRoyalGardenWinningSequence(bool isResultsScreen) const;

    // ---- tiers and boards
    bool IsCurrentGardenCompleted() const;
    /// The board's last flower is revealed: analytics, the tier's reward, the tier completed.
    void OnBoardWonImmediate();
    bool AttemptToCompleteTier();
    void OnTierCompleted();
    /// After the completion animation: the next tier's board, unless the occurrence is done.
    void OnBoardWonAnimationComplete();
    /// A finished or never made board gets the next one before the screen shows.
    void PrepareToShow();
    int32_t GetNumRewardsEarned() const;
    int32_t GetNumGardensCompleted() const;

    // ---- the schedule
    DateTime GetNextRefreshDate(const DateTime& date) const;
    DateTime GetNextRefreshDate() const { return GetNextRefreshDate(latestDateTimeEver); }
    /// The next refresh: today's when today is the refresh day and its hour is still to come.
    virtual DateTime GetNextUpcomingEventRefreshDate() const;
    DayOfWeek GetEventRefreshDayOfWeek() const { return eventRefreshDayOfWeek; }
    int32_t GetEventDurationInDays() const { return eventDurationInDays; }
    virtual bool AreEventsScheduledForTheSameWeek(const KivoRoyalGardenEventInstance* a,
                                                  const KivoRoyalGardenEventInstance* b) const;
    /// The definition whose id is the week's Sunday as yyyyMMdd, else the one at the week's place.
    virtual Shared<KivoRoyalGardenEventDefinition> GetEventDefinitionByDate(const DateTime& date,
                                                                            bool includeBadgeCollectionOnly) const;
    static int32_t GetWeekIndexForDate(const DateTime& date);
    Shared<KivoRoyalGardenEventInstance> AttemptToCreateUpcomingEvent();
    void OnRemoteConfigManagerValuesActivated(const RemoteConfigValues& values);
    virtual void UpdateDataWithFirebaseRemoteConfigValues() { ResetFirebaseEventInstanceParamsToDefault(); }
    virtual void ResetFirebaseEventInstanceParamsToDefault() {}
    /// Rebuilds completed archives of past weeks from a checked restore link.
    bool HandleMultiRestoreParameters(const std::map<std::string, std::string>& parameters) override;

    // ---- the screen and the mini game
    void ShowRoyalGardenScreen(std::string_view entryPoint);
    void DismissRoyalGardenScreen(bool showEventsHub);
    void OnDealPlayNow() { PlayNextDealForGardenEvent(); }
    void PlayNextDealForGardenEvent();
    void OnFlowerPotTapped(int32_t tierIndex);
    void HandleEventBoardViewed();
    virtual void ActivateRoyalGarden();
    virtual void DeactivateRoyalGarden();
    bool IsRoyalGardenGameInProgress() const;
    bool IsEventViewDisplayed() const override { return IsRoyalGardenGameInProgress(); }
    // The in-game button waits behind the garden: the garden's footer stands where it would.
    bool ShouldHidePlayfieldButton() const override { return IsEventViewDisplayed(); }
    void OnFTUEStarted();
    void OnFTUEEnded();
    bool IsShowingFTUE() const { return isShowingRoyalGardenFTUE; }

    // ---- prompts, toast and texts (KivoRoyalGardenEventsManager.Prompts.cpp)
    bool CanShowNewFeaturePopup() const;
    void ShowNewFeaturePopup();
    bool AttemptToShowStartupPrompt() override { return AttemptToShowNewEventPrompt(); }
    bool AttemptToShowNewEventPrompt();
    bool CanShowNewEventPrompt() const override;
    void NewEventPromptPlayNowPressed() override;
    void NewEventPromptTryLaterPressed() override;
    void MarkEventStartedPopupSeen();
    bool ShouldShowRoyalGardenToast() const;
    void ShowPlayfieldButtonToast();
    void HandleToastButtonPressed();
    void OnRoyalGardenToastDismissed();
    bool ToastStillValid() override;
    bool ToastEquals(const KivoToastConfig* other, const KivoToastConfig& config) override;
    Shared<Template> GetToastPrefab() override { return GetToastTemplate(); }
    Shared<Template> GetToastTemplate();
    KivoToastController* GetToastInstance() override;
    std::string GetTimeRemainingStringForCurrentEvent(bool addLabel) const;
    std::string GetGardenUIPlayButtonText() const;
    virtual void PopulatePlayerData(AnalyticsEvent& playerData) const;

  protected:
    void OnCreated() override;
    std::string EVENTS_TYPE_PREFIX() const override { return EVENTS_PREFIX; }
    void CheckForUpcomingEvents() override;
    void CheckForActiveEvents() override;
    void CheckForExpiredEvents() override;
    void HandleEventStarted(const Shared<KivoRoyalGardenEventInstance>& instance) override;
    void HandleEventExpired(const Shared<KivoRoyalGardenEventInstance>& instance) override;
    Shared<KivoRoyalGardenEventInstance> CreateEventInstance(
        const Shared<KivoRoyalGardenEventDefinition>& definition) override;
    Shared<KivoRoyalGardenEventInstance> CreateEventInstance(DefinitionLookup lookup) override;
    bool IsSameEvent(const KivoRoyalGardenEventInstance& a, const KivoRoyalGardenEventInstance& b) const override;
    int CompareProgress(const KivoRoyalGardenEventInstance& a, const KivoRoyalGardenEventInstance& b) const override;
    Shared<ArchiveCollection> CreateEventArchives(const std::string& prefix) override;
    void HandleEventSelectedTyped(const Shared<KivoRoyalGardenEventInstance>& instance) override;
    void ShowEventView(std::string_view entryPoint) override { ShowRoyalGardenScreen(entryPoint); }

  private:
    /// The logic taken at the first update, else the game manager's.
    KivoGameLogic* GameLogic() const;
    /// The start steps of an occurrence, for new and restored ones alike.
    void StartOccurrence(KivoRoyalGardenEventInstance& instance);
    /// A flag the jigsaw also saves: under the type prefix, else under the bare name.
    bool GetSharedNameBool(KivoIStorageReader& reader, std::string_view key) const;
};
