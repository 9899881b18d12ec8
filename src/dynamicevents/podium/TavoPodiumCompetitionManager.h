#pragma once
#include <functional>
#include <string>

#include "dynamicevents/TavoDynamicEventManagerBase.h"
#include "dynamicevents/podium/TavoPodiumCompetitionEventDefinition.h"
#include "dynamicevents/podium/TavoPodiumCompetitionEventInstance.h"
#include "dynamicevents/podium/TavoPodiumCompetitionProgressArchive.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "ui/views/KivoLayout.h"

class TavoAvatarTrophyReward;
class TavoPodiumCompetitionScreenController;

/// The weekly podium competition ("CTC"): crowns collected against fourteen computer
/// participants, a trophy for the podium places.
class TavoPodiumCompetitionManager
    : public TavoDynamicEventManagerBase<TavoPodiumCompetitionManager, TavoPodiumCompetitionScheduleDefinition,
                                         TavoPodiumCompetitionEventDefinition, TavoPodiumCompetitionProgressArchive,
                                         TavoPodiumCompetitionEventInstance> {
  public:
    static constexpr const char* KEY_FIREBASE_PODIUM_COMPETITION_ENABLED = "special_events_enabled";
    static constexpr const char* KEY_FIREBASE_SPECIAL_EVENTS_START_SCREEN_AUTOMATIC =
        "special_events_start_screen_automatic";
    static constexpr const char* KEY_FIREBASE_SPECIAL_EVENTS_START_SCREEN_TRY_LATER =
        "special_events_start_screen_try_later";
    static constexpr const char* KEY_FIREBASE_SPECIAL_EVENTS_CTC_BOT_RANGE_OVERRIDE =
        "special_events_ctc_bot_range_override";
    /// The results popup, run with what follows its closing.
    using ResultsAction = std::function<void(Action)>;

    bool firebaseAppSupportsPodiumCompetition = true;
    bool firebaseAppDynamicEventsAutoStartScreen = true;
    bool firebaseAppDynamicEventsStartScreenTryLater = true;
    std::string firebaseAppDynamicEventsCTCBotRangeOverride;

    explicit TavoPodiumCompetitionManager(Shared<TavoPodiumCompetitionScheduleDefinition> schedule);
    ~TavoPodiumCompetitionManager() override;

    bool isUserEligibleToExperiencePodiumCompetition() const { return firebaseAppSupportsPodiumCompetition; }
    bool isUserShownStartPopupDuringGameplay() const { return firebaseAppDynamicEventsAutoStartScreen; }
    bool isUserShownStartPopupWithTryLater() const { return firebaseAppDynamicEventsStartScreenTryLater; }

    // ---- in slot order
    bool IsUserEligibleToActivateANewEventOfType() override;
    bool IsUserEligibleToAccessEventContentOfType() override;
    void ToggleEventsViewable() override;
    /// Switching back on counts the newest finished event as engaged, so the opt-out does not return at once.
    void SetEventsViewable(bool viewable);
    bool IsSuppressingAnyAccessToFeature() override { return false; }
    bool HasSeenEventsAtLeastOnce() override;
    std::string GetEventNameForAnalytics() override { return "Crowns"; }
    void LogEventPageOpened(TavoIDynamicEventInstance* optionalEventInstance, std::string_view entryPoint,
                            AnalyticsParams* analyticsParameters) override;
    bool SupportsWidgets() override { return true; }
    bool AttemptToDoDynamicEventActionsOnPlayerTurn() override;
    void AddStatisticsEntriesIfAny(std::vector<Shared<KivoListViewEntryModelBase>>& entries) override;
    bool IsResultsBannerAllowedToBeShown(TavoIDynamicEventInstance* eventInstance) override;
    bool SupportsFinishedEventState() override { return true; }
    LocString GetEventScheduleTitle() override;
    std::string GetEventTypeId() const override { return "CTC"; }
    std::optional<PlayMenuButtons> GetEventPlayMenuButton() override { return std::nullopt; }
    void LoadFirebaseRemoteCallback(bool isFirstRun) override;
    virtual bool defaultInAppPodiumCompetitionValue() const { return true; }
    virtual bool defaultInAppAutoStartScreenValue() const { return true; }
    virtual bool defaultInAppStartScreenTryLaterValue() const { return true; }

    Shared<TavoPodiumCompetitionEventDefinition> GetPodiumEventDefinition() const;
    TavoPodiumCompetitionAudioHooks* GetAudioHooks() const;
    /// While a daily-tournament game is played the podium keeps out of sight.
    bool ShouldCurrentStateSuppressAllFeatureUI() const;
    bool ShouldAutoShowStartPopup(TavoPodiumCompetitionEventInstance* instance) const;
    void MarkStartPopupShown(TavoPodiumCompetitionEventInstance* instance, bool autoShown);
    /// The trophy an online opponent shows; none when no trophy of this event matches its key.
    Shared<TavoAvatarTrophyReward> GetAvatarTrophyRewardForPlayer(int appPlayerIndex) const;
    void ForceEngagementWithLastEvent();
    /// The first viewing of a finished event: marks it, gives its reward and answers the results
    /// popup to show, if any.
    ResultsAction OnWillViewFinishedEventWithResults(TavoPodiumCompetitionEventInstance& instance, DateTime now,
                                                     bool& didFinishEventForFirstTime);
    /// Keeps a closed screen, hidden, to show again rather than build the next one from its template.
    void KeepClosedScreen(TavoPodiumCompetitionScreenController& screen);
    TavoPodiumCompetitionScreenController* closedScreen() const { return closedScreen_.get(); }

  protected:
    bool supportsCurtainTransition() const override { return true; }
    bool eventScreenRequiresOnlineAccess() const override { return true; }
    void AttemptToOptOutOfViewingEventsIfNeeded() override;
    Shared<TavoPodiumCompetitionEventInstance> CreateRunner(const std::string& eventId) override;
    Action OnWillViewFinishedEvent(TavoDynamicEventInstanceCore& instance, DateTime now,
                                   bool& didFinishEventForFirstTime) override;
    TavoIDynamicEventScreenController* CreateAndShowEventScreenAtPageType(
        const TypeInfo& pageType, const Shared<TavoDynamicEventDefinitionBase>& eventDefinition,
        TavoIDynamicEventInstance* optionalEventInstance, std::string_view entryLocation, Action onComplete,
        Action onEventAnimationsComplete, bool suppressSpecialTransitions, bool isFinishingEvent) override;
    TavoIDynamicEventScreenController* InitScreenPrefab(
        const Shared<TavoDynamicEventDefinitionBase>& eventDefinition) override;
    bool AttemptToSwizzleEventScreenOpen(const TypeInfo& pageType, Action continuation, Action& outContinuation,
                                         bool& isFinishingEvent,
                                         const Shared<TavoDynamicEventDefinitionBase>& eventDefinition,
                                         TavoIDynamicEventInstance* optionalEventInstance,
                                         std::string_view entryLocation, Action onComplete,
                                         Action onEventAnimationsComplete, bool suppressSpecialTransitions) override;
    Shared<TavoDynamicEventHistoricArchiveBase> CreateHistoricArchive() override;

  private:
    Ref<TavoPodiumCompetitionScreenController> closedScreen_;
    /// The canvas size and layout it closed in: a screen kept through a turn or a resize is built anew.
    Vector2 closedCanvasSize_;
    KivoLayout closedLayout_;
};
