#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "analytics/remote/FirebaseRemoteConfig.h"
#include "core/app/KivoIMultiRestoreHandler.h"
#include "engine/base/DateTime.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/framework/hub/button/KivoEventPlayfieldButtonToastConfig.h"
#include "events/framework/model/KivoEventManagerBase.h"
#include "events/jigsaw/KivoJigsawEventArchive.h"
#include "events/jigsaw/KivoJigsawEventDefinition.h"
#include "events/jigsaw/KivoJigsawEventInstance.h"
#include "events/jigsaw/KivoJigsawEventsData.h"

class KivoGameLogic;
class KivoJigsawEventProgressView;
class KivoJigsawScreenController;
class KivoPlayfieldButtonToastController;
class KivoPuzzleShape;
class Sprite;
class Template;
class Texture;

/// The weekly jigsaw event: while an event runs, each won deal of an ordinary kind brings a set
/// number of pieces of a run of square puzzles, which the user places on the jigsaw screen and
/// collects one finished puzzle after the other.
///
/// Nothing in the game ticks it: the save chain loads and saves it and the game-won path and the
/// results flow ask it, each only when its component exists. A game that runs it calls the first
/// and per-frame updates.
class KivoJigsawEventsManager : public KivoEventManagerBase<KivoJigsawEventsManager, KivoJigsawEventInstance,
                                                            KivoJigsawEventDefinition, KivoJigsawEventArchive>,
                                public KivoIMultiRestoreHandler,
                                public KivoIEventPlayfieldButtonToast {
    CORVANE_OBJECT(KivoJigsawEventsManager, Behaviour)
  public:
    using AwardedPieces = KivoJigsawEventInstance::AwardedPieces;
    using ExtraPiecesCallback = std::function<void(bool, const AwardedPieces&)>;

    static constexpr int32_t NUM_DAYS_IN_WEEK = 7;
    static constexpr int32_t MIN_PUZZLE_SIZE = 3;
    static constexpr int32_t MAX_PUZZLE_SIZE = 9;
    static constexpr float PUZZLE_TOAST_DURATION = 4.0f;
    static constexpr const char* MULTI_RESTORE_KEY = "jigsaw";
    static constexpr const char* EVENTS_PREFIX = "PuzzleEvents";
    static constexpr const char* LATEST_DATE_TIME_EVER_KEY = "PuzzleEventsLatestDateTimeEver";
    static constexpr const char* HAS_VIEWED_ACTIVE_EVENT_MENU_KEY = "ShouldShowActiveEventBouncingBox";
    static constexpr const char* HAS_VIEWED_PUZZLE_MENU_KEY = "ShouldShowPuzzleEventFTUE";
    static constexpr const char* HAS_JIGSAW_POINTER_DISMISSED_KEY = "hasJigsawPointerDismissed";
    static constexpr const char* IS_AUTO_PLACEMENT_TOGGLED_ON_KEY = "isAutoPlacementToggledOn";
    static constexpr const char* HAS_SEEN_EARNED_PIECE_ANIMATION_KEY = "hasSeenEarnedPieceAnimation";
    static constexpr const char* START_DAY_KEY = "jigsaw_event_start_day";
    static constexpr const char* DURATION_KEY = "duration_of_jigsaw_event";
    static constexpr const char* NUM_PUZZLES_KEY = "jigsaw_event_num_puzzles";
    static constexpr const char* PUZZLE_SIZE_KEY_FORMAT = "jigsaw_event_puzzle_{0}_size";
    static constexpr const char* PIECES_AWARDED_KEY = "amount_of_jigsaw_pieces_awarded_per_game";
    static constexpr const char* AUTO_PLACEMENT_KEY = "jigsaw_auto_placement_setting_enabled";

    KivoJigsawEventsManager();
    ~KivoJigsawEventsManager() override;

    using KivoEventManagerBase::eventDefinitionCollection;

    // ---- set on the component
    Shared<KivoJigsawEventsData> jigsawEventsData;
    int32_t eventRefreshHour = 0;
    DayOfWeek defaultEventRefreshDayOfWeek = DayOfWeek::Sunday;
    int32_t defaultEventDurationInDays = 0;
    int32_t defaultNumPuzzles = 0;
    /// Rows (= columns) of puzzle 0, 1, ...; entry 0 stands in for a puzzle without a size.
    std::vector<int32_t> defaultPuzzleSize;
    int32_t defaultPiecesAwarded = 0;
    Shared<KivoJigsawAnimationParameters> animationParameters;
    Shared<Template> puzzleToastPrefab;
    Ref<KivoPlayfieldButtonToastController> puzzleToastInstance;
    Ref<KivoJigsawEventProgressView> jigsawProgressView;
    bool defaultAutoPlacementFeatureAvailable = false;

    // ---- saved
    bool isAutoPlacementToggledOn = false;
    bool hasViewedActiveEventPuzzleMenu = false;
    bool hasViewedPuzzleMenu = false;
    bool hasJigsawPointerDismissed = false;
    bool hasSeenEarnedPieceAnimation = false;
    /// Never goes back with the device clock, so no past week is scheduled again.
    DateTime latestDateTimeEver;

    // ---- not saved
    Ref<KivoJigsawScreenController> jigsawController;
    /// The last won deal's pieces not yet shown, one list per puzzle from the one current then.
    AwardedPieces piecesPendingNotification;
    Ref<KivoGameLogic> kivoGameLogic;
    /// The instance the board was last built for, and how many screen-size listeners stood then (its own the
    /// last): compared only, by the first update, which clears it before its status check and after.
    const KivoJigsawEventInstance* boardBuiltFor_ = nullptr;
    size_t screenListenersAtBuild_ = 0;
    /// The parameters in force: the defaults, overridden by checked remote values.
    int32_t firebaseEventRefreshDayOfWeek = 0;
    int32_t firebaseEventDurationInDays = 0;
    int32_t firebaseNumPuzzles = 0;
    std::vector<int32_t> firebasePuzzleSize;
    int32_t firebasePiecesAwarded = 0;
    bool firebaseAutoPlacementFeatureAvailable = false;

    KivoJigsawEventArchiveCollection& jigsawEventArchiveCollection() const {
        return static_cast<KivoJigsawEventArchiveCollection&>(eventArchiveCollectionTyped());
    }
    /// None when the definitions asset is of another class.
    KivoJigsawEventDefinitionCollection* jigsawEventDefinitionCollection() const;
    void SetDefinitions(Shared<KivoJigsawEventDefinitionCollection> collection);
    // The pictures every jigsaw week shares in the hub; none without the jigsaw collection.
    Shared<Sprite> GetPuzzleIconShadow() const;
    Shared<Sprite> GetPuzzleIconLockedOverlay() const;
    Shared<Sprite> GetSharedEventHubBackground() const;
    const KivoEventHubWidgetThemeDefinition* GetEventHubTheme() const;
    Shared<Sprite> GetEventHubIconBarIcon() const;
    Shared<Sprite> GetEventHubIconBarEmptyIcon() const;
    Shared<KivoJigsawEventInstance> activeEvent() const { return GetEventAtIndex(activeEvents, 0); }
    Shared<KivoJigsawEventInstance> upcomingEvent() const { return GetEventAtIndex(upcomingEvents, 0); }
    Shared<KivoJigsawEventInstance> expiredEvent() const { return GetEventAtIndex(expiredEvents, 0); }

    // ---- the framework's chains
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void UpdateLatestDateTimeEver();
    /// Binds the instance's notifications to the relays once and hands it to the board.
    void ConfigureActiveEvent(const Shared<KivoJigsawEventInstance>& instance);

    // ---- deals and pieces
    /// An active, unfinished event and a current deal of the random, winning, daily, tutorial or
    /// numbered kind.
    bool IsPlayingEventDeal() const override;
    Shared<KivoIEventInstance> GetEventForCurrentDeal() const override;
    bool IsEventInProgress() const override;
    int32_t GetTotalNumPiecesLeft() const;
    int32_t GetNumPiecesLeftForCurrentPuzzle() const;
    int32_t GetNumExtraPiecesToAward() const;
    int32_t GetNumberOfTotalPiecesForEventInstance(const KivoJigsawEventInstance& instance) const;
    virtual bool ShouldShowExtraPiecesPopup() const;
    virtual bool ShouldShowRVForExtraPieces() const { return true; }
    virtual bool CanDisableWinningSequenceByEngagement() const { return true; }
    bool IsAutoPlacementOptionAvailable() const { return firebaseAutoPlacementFeatureAvailable; }
    bool IsAutoPlacementEnabled() const { return isAutoPlacementToggledOn && firebaseAutoPlacementFeatureAvailable; }
    void SetAutoPlacementEnabled(bool enabled) { isAutoPlacementToggledOn = enabled; }
    const AwardedPieces& GetPendingAwardedPieces() const { return piecesPendingNotification; }
    bool IsAwardedPuzzlePiecePending() const { return !piecesPendingNotification.empty(); }
    int32_t NumberOfAwardedPuzzlePiecePending() const;
    /// One preview per pending piece, each puzzle's last piece first.
    std::vector<Shared<Texture>> GetAllPendingAwardedPieceImages() const;
    void ClearPendingAwardedPiece() { piecesPendingNotification.clear(); }
    /// Counts the badges up while pieces fly into the popups.
    void SetBadgeNumberOffset(int32_t offset);
    /// A won deal's pieces, pending until the board hands them out.
    virtual void OnDealComplete();
    /// Extra pieces for a rewarded video; the callback gets whether they came and which.
    bool AwardExtraPieces(int32_t count, ExtraPiecesCallback onComplete, const std::string& gameLocation,
                          std::function<void()> onRequestStarted);
    /// Places pieces straight on the board.
    void ForceAddPiecesToPuzzle(int32_t count);
    bool ShouldShowJigsawWinningSequence(bool isResultsScreen) const;
    bool IsJigsawPieceEarnedSequencePlaying() const;
    bool IsUserEngagedInEvent() const;
    void HandleAdParamsReady();

    // ---- statistics and analytics
    int32_t GetTotalNumPiecesEarned() const;
    int32_t GetTotalNumPiecesCollected() const;
    int32_t GetNumRewardsEarned() const;
    int32_t GetNumPuzzlesCompleted() const;
    virtual void PopulatePlayerData(AnalyticsEvent& playerData) const;
    AnalyticsParams CreateJigsawAnalyticsParams() const;

    // ---- the schedule and its parameters
    virtual DayOfWeek GetDefaultEventRefreshDayOfWeek() const { return defaultEventRefreshDayOfWeek; }
    virtual int32_t GetDefaultEventDurationInDays() const { return defaultEventDurationInDays; }
    virtual const std::vector<int32_t>& GetDefaultPuzzleSizes() const { return defaultPuzzleSize; }
    DayOfWeek GetEventRefreshDayOfWeek() const { return DayOfWeek(firebaseEventRefreshDayOfWeek); }
    int32_t GetEventDurationInDays() const { return firebaseEventDurationInDays; }
    int32_t GetNumOfPuzzlesForNextEvent() const { return firebaseNumPuzzles; }
    int32_t GetPiecesAwardedPerDeal() const { return firebasePiecesAwarded; }
    /// 0 past the list.
    int32_t GetPuzzleSizeForPuzzleNumber(int32_t number) const;
    /// 0, logged, past the list.
    int32_t GetDefaultPuzzleSizeForPuzzleNumber(int32_t number) const;
    Shared<KivoPuzzleShape> GetPuzzleShapeForPuzzleNumberNextEvent(int32_t number) const;
    DayOfWeek FireBaseIntToDayOfWeek(int32_t day) const;
    virtual bool ShouldUseFirebaseDataForEventParameters() const { return true; }
    /// The defaults, then the remote values that pass their checks.
    void UpdateDataWithFirebaseRemoteConfigValues();
    void UpdateDataWithFirebaseRemoteConfigValues(FirebaseRemoteConfig* remote);
    void OnRemoteConfigManagerValuesActivated(const RemoteConfigValues& values);
    void ValidateFirebaseParameters();
    /// The refresh weekday strictly after the date's day, at the refresh hour.
    DateTime GetNextRefreshDate(const DateTime& date) const;
    DateTime GetNextRefreshDate() const { return GetNextRefreshDate(latestDateTimeEver); }
    /// The next refresh: today's when today is the refresh day and its hour is still to come.
    virtual DateTime GetNextUpcomingEventRefreshDate() const;
    Shared<KivoJigsawEventInstance> AttemptToCreateUpcomingEvent();
    bool NeedToUpdateUpcomingEvent() const;
    void CheckFireBaseEventDataChanges();
    virtual bool AreEventsScheduledForTheSameWeek(const KivoJigsawEventInstance* a,
                                                  const KivoJigsawEventInstance* b) const;
    /// The definition whose id is the week's Sunday as yyyyMMdd, else the one at the week
    /// index's place.
    virtual Shared<KivoJigsawEventDefinition> GetEventDefinitionByDate(const DateTime& date,
                                                                       bool includeBadgeCollectionOnly) const;
    /// Weeks from Sunday, the first full week first, folded into the weeks of the date's year.
    static int32_t GetWeekIndexForDate(const DateTime& date);
    /// The run of puzzles of a new event; short of assets or shapes, the run is shorter.
    std::vector<Shared<KivoJigsawPuzzleData>> GetPuzzleDataForNextEvent(const KivoJigsawEventDefinition& definition);
    /// The first definition's id as a date; 1 January 2023 without one.
    DateTime GetFirstDefinitionDateTime() const;
    DateTime dateFeatureIntroduced() const { return GetFirstDefinitionDateTime(); }
    /// Rebuilds the archives of past weeks from a checked restore link.
    bool HandleMultiRestoreParameters(const std::map<std::string, std::string>& parameters) override;

    // ---- the board's relays (with the screens, in ui/KivoJigsawEventsManager.Screens.cpp)
    void HandleTransferPiecesToHoldingAnimation(int32_t piece, int32_t slot, int32_t pendingAtStart,
                                                KivoJigsawEventInstance::ArrivalCallback onArrived);
    void HandleTransferPiecesToHoldingReadyToStart();
    void HandleAwardedPieceCountChanged();

    // ---- screens, prompts and toast (ui/KivoJigsawEventsManager.Screens.cpp)
    /// The jigsaw screen exists.
    bool IsEventViewDisplayed() const override;
    /// Opens the jigsaw screen over the play menu or the hub; nothing without an active event.
    void ShowPuzzleUI(std::string_view entryPoint);
    void DismissPuzzleUI();
    bool IsPuzzleUIShowing() const { return IsEventViewDisplayed(); }
    /// The board has its own way home: the events button, shown over it, would cover it.
    bool ShouldHidePlayfieldButton() const override;
    /// Opened from the results screen: the board while an event runs, else the hub.
    void ShowPuzzleUIFromResults();
    void HandleEventPuzzleViewed();
    void OnDealPlayNow();
    void PlayNextDealForPuzzleEvent();
    std::string GetPuzzleUIPlayButtonText() const;
    bool ShouldFlashJigsawScreenPlayButton() const;
    bool ShouldShowJigsawPointer() const;
    bool ShouldShowJigsawFTUE() const { return !hasViewedPuzzleMenu; }
    bool ShouldShowPuzzleBoxAnimation() const;
    bool AttemptToShowStartupPrompt() override { return AttemptToShowNewEventPrompt(); }
    bool AttemptToShowNewEventPrompt();
    bool CanShowNewEventPrompt() const override;
    void NewEventPromptPlayNowPressed() override;
    void NewEventPromptTryLaterPressed() override;
    /// The jigsaw event has no ending-soon prompt.
    bool AttemptToShowEventEndingSoonPrompt() { return false; }
    bool ShouldShowJigsawToast() const;
    void ShowPlayfieldButtonToast();
    void HandleToastButtonPressed();
    void OnJigsawToastDismissed();
    /// Refreshes the board's time left; run each frame.
    void UpdatePuzzleUITimeLeft();
    bool ToastStillValid() override;
    bool ToastEquals(const KivoToastConfig* other, const KivoToastConfig& config) override;
    Shared<Template> GetToastPrefab() override;
    KivoToastController* GetToastInstance() override;

  protected:
    void OnCreated() override;
    std::string EVENTS_TYPE_PREFIX() const override { return EVENTS_PREFIX; }
    void CheckForUpcomingEvents() override;
    void CheckForActiveEvents() override;
    void CheckForExpiredEvents() override;
    void HandleEventStarted(const Shared<KivoJigsawEventInstance>& instance) override;
    void HandleEventExpired(const Shared<KivoJigsawEventInstance>& instance) override;
    Shared<KivoJigsawEventInstance> CreateEventInstance(const Shared<KivoJigsawEventDefinition>& definition) override;
    Shared<KivoJigsawEventInstance> CreateEventInstance(DefinitionLookup lookup) override;
    bool IsSameEvent(const KivoJigsawEventInstance& a, const KivoJigsawEventInstance& b) const override;
    /// By the pieces awarded for each one's current puzzle.
    int CompareProgress(const KivoJigsawEventInstance& a, const KivoJigsawEventInstance& b) const override;
    Shared<ArchiveCollection> CreateEventArchives(const std::string& prefix) override;
    void HandleEventSelectedTyped(const Shared<KivoJigsawEventInstance>& instance) override;
    void ShowEventView(std::string_view entryPoint) override;

  private:
    /// The logic taken at the first update, else the game manager's.
    KivoGameLogic* GameLogic() const;
    bool PassesNewUserSuppression() const;
};
