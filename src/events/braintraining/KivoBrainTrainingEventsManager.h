#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoIMultiRestoreHandler.h"
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/braintraining/KivoBrainTrainingEventArchive.h"
#include "events/braintraining/KivoBrainTrainingEventDefinition.h"
#include "events/braintraining/KivoBrainTrainingEventInstance.h"
#include "events/framework/hub/button/KivoEventPlayfieldButtonToastConfig.h"
#include "events/framework/hub/definitions/KivoMusicTrack.h"
#include "events/framework/model/KivoEventManagerBase.h"
#include "events/framework/model/KivoIEventAmbientMusic.h"
#include "services/notifications/KivoINotificationProvider.h"

class FirebaseRemoteConfig;
class KivoDealBase;
class KivoGameLogic;
class KivoBrainTrainingAnimationConfig;
class KivoBrainTrainingEventPageController;
class KivoBrainTrainingPointsController;
class KivoMiniGameBase;
class KivoMusicProviderBaseSO;
class KivoPlayfieldButtonToastController;
class Template;
class Transform;
class Image;

/// The brain-training event: one occurrence a week on a remote weekday and duration, two meters a
/// tier filled by card deals and a mini game, and the finished weeks kept as archives. Abstract: an
/// event type supplies the mini game.
class KivoBrainTrainingEventsManager
    : public KivoEventManagerBase<KivoBrainTrainingEventsManager, KivoBrainTrainingEventInstance,
                                  KivoBrainTrainingEventDefinition, KivoBrainTrainingEventArchive>,
      public KivoIMultiRestoreHandler,
      public KivoINotificationProvider,
      public KivoIEventPlayfieldButtonToast,
      public KivoIEventAmbientMusic {
    CORVANE_OBJECT(KivoBrainTrainingEventsManager, Behaviour)
  public:
    using Tier = KivoBrainTrainingEventBadgeTier;
    using TierList = std::vector<KivoBrainTrainingEventTierPointsConfig>;

    using Action = Delegate<void()>;

    struct DealEntryPoint {
        static constexpr const char* CardIconButton = "CardIcon";
        static constexpr const char* PlayMiniGameButton = "PlayMiniGameButton";
        static constexpr const char* MiniGameIconButton = "MiniGameIcon";
    };
    struct PageEntryPoint {
        static constexpr const char* EventHub = "EventHub";
        static constexpr const char* ResultScreenTrainBrain = "ResultScreenTrainBrain";
        static constexpr const char* FirstPromptPlayNow = "BrainTrainingEventFirstPromptPlayNow";
        static constexpr const char* DeepLink = "DeepLink";
    };

    static constexpr int32_t DEFAULT_NOTIFICATION_HOUR = 12;
    static constexpr int32_t DEFAULT_NOTIFICATION_MINUTE = 0;
    static constexpr const char* NOTIFICATION_FLAG = "isBrainTrainingEventReminder";
    static constexpr const char* NOTIFICATION_CHANNEL = "BrainTrainingEventNotificationChannelID";
    static constexpr int32_t NUM_DAYS_IN_WEEK = 7;
    static constexpr float PLAY_MINIGAME_TOAST_DURATION = 4.0f;
    static constexpr const char* MULTI_RESTORE_KEY = "brain";
    static constexpr int32_t DEFAULT_NUM_TIERS = 4;
    static constexpr int32_t MEMORY_DEFAULT_DEFINITION_ID = 1;
    static constexpr const char* MEMORY_MINI_GAME_STRING = "memory";
    static constexpr int32_t MAX_POINT_THRESHOLD = 999;
    static constexpr const char* LATEST_DATE_TIME_EVER_KEY = "BrainTrainingEventsLatestDateTimeEver";
    static constexpr const char* NUM_DEALS_UNTIL_NEXT_TOAST_KEY = "BrainTrainingNumDealsUntilNextToast";
    static constexpr const char* HAS_VIEWED_FTUE_OVERLAY_KEY = "BrainTrainingHasViewedFTUEOverlay";
    static constexpr const char* START_DAY_OF_WEEK_KEY = "brain_training_event_start_day_of_week";
    static constexpr const char* DURATION_KEY = "brain_training_event_duration";
    static constexpr const char* CARD_POINT_TIER_KEY = "brain_training_card_point_tier_{0}_requirement_{1}";
    static constexpr const char* MINI_GAME_POINT_TIER_KEY = "brain_training_mini_game_point_tier_{0}_requirement_{1}";
    static const DateTime dateFeatureIntroduced;

    // ---- set in content
    int32_t eventRefreshHour = 0;
    DayOfWeek eventRefreshDayOfWeek = DayOfWeek::Tuesday;
    int32_t eventDurationInDays = 3;
    int32_t cardPointEarnedPerAward = 1;
    int32_t numDealsBetweenPlayMiniGameToast = 2;
    Shared<Template> brainTrainingToastPrefab;
    Shared<KivoMusicProviderBaseSO> musicProvider;
    MusicTrack warmingUpMusicTrack;
    MusicTrack doingWellMusicTrack;
    Shared<KivoBrainTrainingAnimationConfig> animationConfig;
    Ref<KivoBrainTrainingPointsController> pointsController;

    // ---- saved
    /// Never goes back with the device clock, so no past week is scheduled again.
    DateTime latestDateTimeEver;
    int32_t numDealsUntilNextToastShown = 0;
    bool hasViewedFTUEOverlay = false;

    // ---- not saved
    std::string lastKnownEntryPoint;
    Ref<KivoPlayfieldButtonToastController> brainTrainingToastInstance;
    Ref<KivoBrainTrainingEventPageController> eventPageController;
    DayOfWeek firebaseEventStartDayOfWeek = DayOfWeek::Tuesday;
    int32_t firebaseEventDurationInDays = 3;
    /// Four tiers or none; none leaves each event its definition's tiers.
    TierList firebaseEventTierPointsConfig;

    using KivoEventManagerBase::eventDefinitionCollection;

    KivoBrainTrainingEventsManager();
    ~KivoBrainTrainingEventsManager() override;

    Shared<KivoBrainTrainingEventInstance> activeEvent() const { return GetEventAtIndex(activeEvents, 0); }
    Shared<KivoBrainTrainingEventInstance> upcomingEvent() const { return GetEventAtIndex(upcomingEvents, 0); }
    Shared<KivoBrainTrainingEventInstance> expiredEvent() const { return GetEventAtIndex(expiredEvents, 0); }
    KivoBrainTrainingEventArchiveCollection* brainTrainingEventArchiveCollection() const { return archives_; }
    /// The game manager's, when there is one.
    KivoGameLogic* kivoGameLogic() const;
    int32_t cardPointsCollectedInCurrentDeal() const { return cardPointsCollectedInCurrentDeal_; }

    // ---- hooks
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    // ---- the schedule
    virtual const TierList& GetBrainTrainingTiers(const KivoBrainTrainingEventDefinition& definition) const {
        return definition.GetBrainTrainingTiers();
    }
    /// The definition's first entry of the tier, or null.
    const KivoBrainTrainingEventTierPointsConfig* GetEventPointsConfigForTier(
        const KivoBrainTrainingEventDefinition& definition, Tier tier) const;
    virtual DateTime GetDefaultNextUpcomingEventRefreshDate() const {
        return NextDefaultStartAfter(latestDateTimeEver);
    }
    virtual DayOfWeek GetDefaultEventRefreshDayOfWeek() const { return eventRefreshDayOfWeek; }
    virtual int32_t GetDefaultEventDurationInDays() const { return eventDurationInDays; }
    virtual bool ShouldUseFirebaseDataForEventParameters() const { return true; }
    /// 1 .. 53: weeks from Sunday, the first full week of the year first.
    static int32_t GetWeekIndexForDate(const DateTime& date);
    int32_t GetCurrentWeekIndex() const { return GetWeekIndexForDate(latestDateTimeEver); }
    /// The definition whose id the collection's entry at the date's week holds, or none.
    Shared<KivoBrainTrainingEventDefinition> GetEventDefinitionByDate(const DateTime& date) const;
    int32_t GetOffsetDaysToStartOfWeek() const { return -int32_t(GetDefaultEventRefreshDayOfWeek()); }
    int32_t GetOffsetDaysToStartOfWeek(DayOfWeek) const { return GetOffsetDaysToStartOfWeek(); }
    int32_t GetNumMiniGamesCompleted() const;
    int32_t GetNumRewardsEarned() const;
    int32_t GetFirebaseNextEventDurationInDays() const { return firebaseEventDurationInDays; }
    void ResetFirebaseEventTimingConfigDataToDefault();
    /// Takes the remote weekday and duration; either out of range puts both back to the defaults.
    void ValidateAndUpdateLatestEventTimingRemoteConfigData(FirebaseRemoteConfig* config);
    /// Takes the remote tier requirements: all four, or none when any is out of range.
    void ValidateAndLoadBrainTrainingEventPointsParameters(FirebaseRemoteConfig* config);
    /// Remote values activated: a queued event of another timing is replaced.
    void HandleEventTimingRemoteConfigManagerValuesActivated(FirebaseRemoteConfig* config);
    Shared<KivoBrainTrainingEventInstance> CreateUpcomingEventInstanceWithFirebaseParams() const;

    // ---- deals and points
    /// Random, winning and numbered deals, while the event runs or its last badge waits to be shown.
    bool IsEventDeal(const Shared<KivoDealBase>& deal) const override;
    Shared<KivoIEventInstance> GetEventForCurrentDeal() const override;
    bool IsEventInProgress() const override;
    bool IsEventViewDisplayed() const override;
    /// Needs an active event; answers whether the points counted.
    bool AttemptToAwardMiniGamePoints(int32_t points);
    void HandleGameCompleted();
    virtual void OnEventGameDealt();
    virtual void OnEventDealReset() {}
    bool ShouldShowPlayMiniGameToast() const;
    void ResetPlayfieldButtonToastTimer() { numDealsUntilNextToastShown = 0; }
    bool ToastStillValid() const;
    /// Queues the invitation to the mini game when it is due.
    void ShowPlayfieldButtonToast();
    bool IsAnimatingBrainTrainingCardPoints() const;
    /// Flies one award's card point from a canvas position to the table's events button.
    void AnimateCardPointAwarded(Vector2 canvasStart, bool pointAwarded, Action onAnimationStarted);
    /// The mini game's point: without a flight to run the callback comes at once.
    void AnimateMemoryPointAwarded(Vector3 worldStart, Transform* parent, Image* target, Action onComplete);

    // ---- the toast view
    bool ToastStillValid() override { return std::as_const(*this).ToastStillValid(); }
    bool ToastEquals(const KivoToastConfig* other, const KivoToastConfig& config) override;
    Shared<Template> GetToastPrefab() override;
    KivoToastController* GetToastInstance() override;

    // ---- the page
    KivoBrainTrainingEventPageController* ShowEventPage(std::string_view entryPoint, Transform* parent, bool animate,
                                                        Action onShown, bool showEventsHubOnDismiss);
    void DismissEventPage(bool animate);
    bool IsBrainTrainingEventPageActive() const;
    virtual void OnPlayMiniGameButtonPressed();
    virtual void OnCardGameButtonPressed();
    /// A subclass that shows its mini game passes the new size on to it as well.
    virtual void HandleScreenSizeChanged();

    // ---- music
    const MusicTrack* GetMusicTrack() const override;
    void LoadMusicProviderIfAny() override;
    void SetupAdditionalLogicForNextMusicTrack() override {}
    virtual void ForceToNextSong() {}
    void HandlePlayMusic() override;
    void HandleStopMusic() override;
    void HandlePauseMusic() override;

    // ---- first-time overlay and prompts
    bool ShouldShowFTUEOverlay() const;
    void ShowFTUEOverlay(bool firstViewing);
    void HandleEventFTUEOverlayViewed() { hasViewedFTUEOverlay = true; }
    bool AttemptToShowStartupPrompt() override;
    bool AttemptToShowNewEventPrompt();
    bool AttemptToShowEventExpiredPrompt();
    void PopulatePlayerData(AnalyticsEvent& playerData) const;

    /// The event's mini game.
    virtual KivoMiniGameBase* GetMiniGame() = 0;

    // ---- restore and reminder
    bool HandleMultiRestoreParameters(const std::map<std::string, std::string>& parameters) override;
    std::vector<KivoNotification> GetLocalNotificationsToSchedule() override;
    /// The event sets no count on the app's icon.
    std::optional<KivoNotification> ScheduleIconBadgingNotification(const DateTime&) const { return std::nullopt; }

  protected:
    std::string EVENTS_TYPE_PREFIX() const override {
        return KivoBrainTrainingEventArchiveCollection::BRAIN_TRAINING_EVENTS_PREFIX;
    }
    void CheckForUpcomingEvents() override;
    void CheckForActiveEvents() override;
    void CheckForExpiredEvents() override;
    void HandleEventStarted(const Shared<KivoBrainTrainingEventInstance>& instance) override;
    void HandleEventExpired(const Shared<KivoBrainTrainingEventInstance>& instance) override;
    Shared<KivoBrainTrainingEventInstance> CreateEventInstance(
        const Shared<KivoBrainTrainingEventDefinition>& definition) override;
    Shared<KivoBrainTrainingEventInstance> CreateEventInstance(DefinitionLookup lookup) override;
    Shared<ArchiveCollection> CreateEventArchives(const std::string& prefix) override;
    void HandleEventSelectedTyped(const Shared<KivoBrainTrainingEventInstance>& instance) override;
    void ShowEventView(std::string_view entryPoint) override;

    /// One award's worth of card points; answers whether it counted.
    bool AttemptToAwardCardPoint();
    void SetCardPointsCollectedInCurrentDeal(int32_t points) { cardPointsCollectedInCurrentDeal_ = points; }

  private:
    /// The first default (or in-force) weekday strictly after the date's day, at the refresh hour.
    DateTime NextDefaultStartAfter(const DateTime& date) const;
    DateTime NextRemoteStartAfter(const DateTime& date) const;
    bool Overlaps(const Shared<KivoBrainTrainingEventInstance>& event, const DateTime& date) const;
    /// None when the definition is missing.
    Shared<KivoBrainTrainingEventInstance> MakeOccurrence(const Shared<KivoBrainTrainingEventDefinition>& definition,
                                                          const DateTime& start, const DateTime& end) const;
    void UpdateLatestDateTimeEver();
    void OnRemoteValuesActivated(bool);
    /// Hands a newly queued week's reminder to the device at once.
    void RescheduleStartDayReminder();

    KivoBrainTrainingEventArchiveCollection* archives_ = nullptr;
    /// Registered as a notification provider at the first update.
    bool remindersHandedOver_ = false;
    int32_t cardPointsCollectedInCurrentDeal_ = 0;
};
