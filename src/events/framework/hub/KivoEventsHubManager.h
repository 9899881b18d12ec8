/*
 * Declares the hub's queries over registered event managers, its new-user suppression window and
 * the entry points for the shared screens and the table button. Managers enter through
 * RegisterEventManager, and the const queries read them back through eventManagers, which filters
 * out those whose scene component is gone. The suppression members form one unit: the end date
 * equals the install date plus the day count whenever the remote value is applied, and the
 * attempted flag overrides the date. The dates and the flag are saved, while the day count is
 * worked out again after loading.
 */
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/remote/FirebaseRemoteConfig.h"
#include "cardtable/deals/KivoStatistics.h"
#include "core/app/KivoIMultiRestoreHandler.h"
#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoLayout.h"
#include "util/links/KivoLinkManager.h"

class Component;
class KivoDealBase;
class KivoEventRewards;
class KivoEventsHubController;
class KivoEventsPlayfieldButtonController;
class KivoEventsPlayfieldButtonElements;
class KivoEventsPromptController;
class KivoEventsRewardCollectionController;
class KivoEventsRewardCollectionPrefabsSO;
class KivoEventsRewardCollectionRewardBase;
class KivoFirebaseRemoteConfig;
class KivoIEventInstance;
class KivoIEventManager;
class KivoRewardCollectionData;
class KivoUIManager;
class RectTransform;
class Sprite;
class Template;

/// Where the timed events meet: every event type's manager registers here, and the hub answers
/// what spans them all (which events run and in what order, which prompt shows at start-up,
/// what the table's events button shows, whether a deal belongs to an event, how long an event
/// has left as text, whether new users are spared event popups) and opens the shared screens.
///
/// The game's scene holds no hub and nothing runs its first update, so as shipped every query
/// answers empty and the button is never made.
class KivoEventsHubManager : public KivoSingletonManagerBehaviour<KivoEventsHubManager>,
                             public KivoILinkHandler,
                             public KivoIMultiRestoreHandler,
                             public KivoICloudSaveable {
    CORVANE_OBJECT(KivoEventsHubManager, KivoSingletonManagerBehaviour<KivoEventsHubManager>)
  public:
    using Action = Delegate<void()>;
    using ToggleAction = Delegate<void(bool)>;
    using EventList = std::vector<Shared<KivoIEventInstance>>;

    // This key and the next two name saved values. Changing one makes existing saves look as if
    // the value were missing, and LoadMyData then uses its fallback, which for the install date is
    // the current time.
    static constexpr const char* SUPPRESS_FEATURES_DATE_KEY = "suppressFeaturesDate";
    static constexpr const char* SUPPRESS_FEATURES_INSTALL_DATE_KEY = "eventSuppressInstallDate";
    static constexpr const char* HAS_EVENT_EVER_BEEN_ATTEMPTED_KEY = "hasEventEverBeenAttempted";
    // The name asked for in remote config, not a save key.
    static constexpr const char* FIREBASE_EVENT_SUPPRESSION_DAYS = "eventSuppressionDays";
    static constexpr float PLAYFIELD_BUTTON_LANDSCAPE_TOOLBAR_OVERLAP_RATIO = 1.3f;
    // The allowed range includes both ends. With 0 the window closes at the install date itself,
    // so new users are not held back at all.
    static constexpr int32_t MIN_SUPPRESSION_DAYS = 0;
    static constexpr int32_t MAX_SUPPRESSION_DAYS = 30;

    /// Reward-collection templates per reward type (content).
    Shared<KivoEventsRewardCollectionPrefabsSO> eventsRewardCollectionPrefabs;

    // ---- registry and queries, over the managers in registration order
    static bool IsFeatureAvailable();
    // IsFeatureAvailable asks this every time, so an override should be cheap.
    virtual bool IsFeatureEnabled() { return true; }
    /// False when the manager was listed already (or is not a scene component).
    bool RegisterEventManager(KivoIEventManager* manager);
    /// The live registered managers, valid for the call.
    std::vector<KivoIEventManager*> eventManagers() const;
    // This list and the two below follow registration order, keep each manager's own order within
    // it and contain no null entries.
    EventList GetActiveEvents() const;
    EventList GetUpcomingEvents() const;
    EventList GetExpiredEvents() const;
    // Active events in display order, followed by at most one upcoming event. A caller must not
    // take the last entry for an active one.
    EventList GetSortedListOfEventsForEventsHub() const;
    // An override must leave out null records, since ShouldBadgeRewardCollection dereferences each
    // one unchecked.
    virtual std::vector<Shared<KivoRewardCollectionData>> GetEventsRewardCollectionData();
    // True as soon as one manager reports an event deal in play; the overload below also requires
    // that manager's current event to be the given one.
    bool IsPlayingEvent() const;
    bool IsPlayingEvent(const Shared<KivoIEventInstance>& eventInstance) const;
    /// Valid for the call; null for a null deal or one of no event.
    virtual KivoIEventManager* GetEventManagerForDeal(const Shared<KivoDealBase>& deal);
    bool IsDealAnEventDeal(const Shared<KivoDealBase>& deal) const;
    // Asks the virtual GetEventsRewardCollectionData, so records added by an override count too.
    // Records without a rewards status are passed over.
    bool ShouldBadgeRewardCollection();
    // addLabel puts the "ends in" text in front, but only while the event is in progress.
    // eventButtonTimer chooses the short form with at most two units over the full one with four.
    virtual std::string GetTimeLeftString(const Shared<KivoIEventInstance>& eventInstance, bool addLabel,
                                          bool eventButtonTimer);
    // Returns an empty template handle when no prefab collection is assigned.
    Shared<Template> GetRewardCollectionPrefabForRewardType(const KivoEventRewards* eventRewards) const;

    // ---- new-user suppression
    bool ShouldSuppressEventPromptsForNewUsers() const;
    // Wider than the check above: it is also true when the user has switched events off or when no
    // settings can be reached.
    virtual bool ShouldSuppressAllEventPopups() const;
    // Measured from the game manager's fresh install time, not from the install date kept here,
    // and false without a game manager.
    bool AreReducedPopupEnabled() const;
    // Ends the new-user suppression at once, leaving the end date as it is. No method here sets
    // the flag back to false; only loading replaces it.
    void MarkFirstEventEverHasBeenAttempted();
    void RemoveEventLockoutForNewUsers();
    // Needs the install date, so LoadMyData must have run before; otherwise the end date would be
    // counted from a default DateTime.
    void UpdateSuppressionRemoteConfigValue();
    void ValidateSuppressionFirebaseParameters();
    // Serves as the fallback for a missing or out-of-range remote value and for a missing saved
    // end date. An override must stay within MIN_SUPPRESSION_DAYS and MAX_SUPPRESSION_DAYS,
    // because its result is not checked again.
    virtual int32_t defaultFirebaseEventsSuppressionDays() const { return 7; }
    const DateTime& suppressFeaturesDate() const { return suppressFeaturesDate_; }
    const DateTime& eventSuppressFeatureInstallDate() const { return eventSuppressFeatureInstallDate_; }
    bool hasEventEverBeenAttempted() const { return hasEventEverBeenAttempted_; }
    int32_t firebaseEventsSuppressionDays() const { return firebaseEventsSuppressionDays_; }

    // ---- screens
    KivoEventsHubController* eventsHubController() const { return eventsHubController_.get(); }
    KivoEventsPlayfieldButtonController* eventsPlayfieldButton() const { return eventsPlayfieldButton_.get(); }
    KivoEventsRewardCollectionController* eventsRewardCollectionController() const {
        return eventsRewardCollectionController_.get();
    }
    KivoUIManager* kivoUIManager() const;
    KivoFirebaseRemoteConfig* firebaseRemoteConfig() const;

    KivoEventsHubController* ShowEventsHub(bool showInstantly, Action onClose);
    void DismissEventsHub(bool playAnimation);
    void HandleEventsHubEventsUpdated();
    void ClearAllEventsHubEventCards();
    KivoEventsRewardCollectionController* ShowEventsRewardCollection(const DateTime& yearToShow);
    void DismissEventsRewardCollection();
    void ResetBadgeNewlyEarnedIndicators();
    void UpdateRewardsCollectionIconBadge();
    void LogRewardEarnedAnalytics();
    KivoEventsPromptController* ShowEventsPrompt(
        const std::string& titleText, const std::string& mainText, const std::string& buttonOneText,
        const std::string& buttonTwoText, const Shared<Sprite>& image, bool showTimer, bool setYearText,
        const Shared<KivoIEventInstance>& eventInstance, const std::string& popupAnalyticsName,
        const std::string& optionOneAnalyticsText, const std::string& optionTwoAnalyticsText, Action playCallback,
        Action closeCallback, bool showPlayButtonDecoration, bool playDefaultSound, bool checkBoxContainerEnabled,
        const std::string& checkBoxText, ToggleAction checkBoxToggled,
        const std::string& optionOneCheckBoxAnalyticsText, const std::string& optionTwoCheckBoxAnalyticsText);
    // Returns whether a prompt was shown. It simply forwards to the method below, so overriding
    // that one changes both.
    virtual bool AttemptToShowStartupPrompt();
    virtual bool AttemptToShowHighestPriorityEventPrompt();
    // Goes to every live manager, not just the one the event belongs to.
    void HandleEventSelected(const Shared<KivoIEventInstance>& eventInstance);

    // ---- the table's events button
    virtual Shared<KivoIEventInstance> GetEventToShowOnPlayfieldButton();
    virtual bool ShouldShowPlayfieldButton();
    virtual void UpdatePlayfieldButton();
    void RefreshPlayfieldButtonBadge();
    virtual void HandlePlayfieldButtonPressed();
    virtual void CreateEventsPlayfieldButton();
    void OnGameDealt(const Shared<KivoDealBase>& deal, bool isReplay);
    void BringEventsPlayfieldButtonToFront();
    void SendEventsPlayfieldButtonToBack();
    /// The shown layout's button container, or null (not visible) without a button.
    RectTransform* GetPlayfieldButtonRectTransform(bool& visible) const;
    void ResetPlayfieldButtonVisualState();

    // Where the button sits; nothing overrides these.
    virtual bool ShouldShowPlayfieldButtonOnRight(const KivoLayout& layout, bool rightHandedMode);
    virtual bool ShouldShowPlayfieldButtonWithCrossPromo(const KivoLayout& layout);
    virtual bool ShouldPlayfieldButtonMatchToolbarHeight(const KivoLayout& layout);
    virtual bool ShouldAllowPlayfieldButtonOverlap(const KivoLayout& layout);
    virtual Vector2 CalculatePlayfieldButtonGroupContainerAnchoredPosition(KivoEventsPlayfieldButtonElements& layout,
                                                                           bool toolbarShowing);
    virtual void UpdatePlayfieldButtonLeftContainerAnchoredPosition(KivoEventsPlayfieldButtonElements&) {}
    virtual void UpdatePlayfieldButtonRightContainerAnchoredPosition(KivoEventsPlayfieldButtonElements&) {}

    // ---- framework hooks
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals) override {}
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    LinkStatus AttemptHandleLink(const PendingLink& pendingLink, HandlingContext context) override;
    bool HandleMultiRestoreParameters(const std::map<std::string, std::string>& parameters) override;
    // Subscribed in DoFirstUpdate and removed in OnDestroyed; both places must name this same
    // method.
    void OnRemoteConfigManagerValuesActivated(const RemoteConfigValues& values);

  protected:
    virtual KivoEventsRewardCollectionController* CreateEventsRewardCollectionController();
    // An override must call this version, which drops the remote config subscription before
    // passing on to the base class.
    void OnDestroyed() override;

  private:
    // Pairs a manager with the component that proves it is alive. The manager pointer may be used
    // only while owner still tests true.
    struct Registration {
        Ref<Component> owner;
        KivoIEventManager* manager = nullptr;
    };

    void HandleEventsHubCloseButtonPressed(Action onClose);
    void HandleEventsHubRewardsButtonPressed();
    void OnEventsPlayfieldButtonPressed();

    std::vector<Registration> registrations_;
    Ref<KivoEventsHubController> eventsHubController_;
    Ref<KivoEventsPlayfieldButtonController> eventsPlayfieldButton_;
    Ref<KivoEventsRewardCollectionController> eventsRewardCollectionController_;
    // End of the new-user window. It is stored as well as derived, so it has a value before remote
    // config has been read.
    DateTime suppressFeaturesDate_;
    DateTime eventSuppressFeatureInstallDate_;
    bool hasEventEverBeenAttempted_ = false;
    // Not saved. It holds this starting value until UpdateSuppressionRemoteConfigValue first runs.
    int32_t firebaseEventsSuppressionDays_ = 7;
    // Empty unless DoFirstUpdate found a remote config, which is how OnDestroyed knows whether
    // there is anything to unsubscribe.
    Shared<FirebaseRemoteConfig> remoteConfigListenedTo_;
};
