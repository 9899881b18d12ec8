#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoIMultiRestoreHandler.h"
#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "services/notifications/KivoINotificationProvider.h"
#include "ui/menus/KivoPlayMenuController.h"

class KivoButton;
class KivoGameLogic;
class KivoListViewEntryModelBase;
class KivoNotification;
class TavoDynamicEventCollectionConfiguration;
class TavoDynamicEventResultsBannerController;
class TavoDynamicEventWidgetTrackerDynamic;
class TavoIDynamicEventInstance;
class TavoIDynamicEventManager;
class TavoIDynamicEventWidgetTracker;
class TavoMultiTrackerWidgetUIAnchor;
class TavoObjective;
class Transform;

/// The registered event managers and everything the rest of the game asks of them: hooks passed
/// down, game events passed to the running events' objectives, the playfield widget, badges.
class TavoDynamicEventCollectionManager : public KivoSingletonManagerBehaviour<TavoDynamicEventCollectionManager>,
                                          public KivoINotificationProvider,
                                          public KivoIMultiRestoreHandler {
    CORVANE_OBJECT(TavoDynamicEventCollectionManager, KivoSingletonManagerBehaviour<TavoDynamicEventCollectionManager>)
  public:
    static constexpr std::string_view PLAYFIELD_LOCATION_KEY = "PLAYFIELD";
    static constexpr std::string_view EVENT_KEY_PREFIX = "TavoEVENT_{0}_";

    Shared<TavoDynamicEventCollectionConfiguration> configuration;
    std::unique_ptr<TavoDynamicEventWidgetTrackerDynamic> eventWidgetTracker;
    std::vector<Shared<TavoIDynamicEventManager>> eventManagers;
    std::vector<TavoIDynamicEventWidgetTracker*> activeWidgetTrackers;

    TavoDynamicEventCollectionManager();
    ~TavoDynamicEventCollectionManager() override;

    /// The collection exists and goals are on.
    static bool isUserEligibleToExperienceAnyEventSystem();

    void AddEventManager(Shared<TavoIDynamicEventManager> manager);
    template <class T>
    T* GetEventManager() const {
        for (const Shared<TavoIDynamicEventManager>& m : eventManagers)
            if (T* typed = dynamic_cast<T*>(m.get())) return typed;
        return nullptr;
    }
    const std::vector<Shared<TavoIDynamicEventManager>>& GetAllEventManagers() const { return eventManagers; }
    std::vector<TavoIDynamicEventInstance*> GetAllActiveEvents() const;
    std::vector<TavoIDynamicEventInstance*> GetAllFinishedEvents() const;

    bool AttemptToDoDynamicEventActionsOnPlayerTurn();
    bool AttemptToDoDynamicEventActionsWhileLeaguesHubIsOpen(std::function<void()> onContinueHubAnimations,
                                                             const std::vector<int>& previousConditions,
                                                             int currentActionDepth);

    // ---- game events, passed to the running events' objectives, the last registered first
    void ProcessGameWonOnAllEvents(KivoGameLogic* gameLogic);
    virtual void GameWon();
    void GameLost(bool isReplayingSameDeal);
    void GameDealt();
    void EvaluateObjectives();
    void MoveRecorded();
    void MovePerformed();

    TavoDynamicEventResultsBannerController* TryGetDynamicEventResultsBanner(Transform* parent);
    bool ShouldBadgeToolbarPlayButton();
    void DidOpenPlayMenu();
    std::map<PlayMenuButtons, bool> CheckPlayMenuButtonsBadgeStatus();
    void AddStatisticsEntries(std::vector<Shared<KivoListViewEntryModelBase>>& entries);
    void AddRoundEndAnalyticsParametersToDictionary(AnalyticsParams& parameters);
    void LoadFirebaseRemoteCallback(bool isFirstRun);

    void SubscribeTracker(TavoIDynamicEventWidgetTracker* tracker);
    void UnsubscribeTracker(TavoIDynamicEventWidgetTracker* tracker);
    TavoIDynamicEventWidgetTracker* TryGetTrackerForKey(std::string_view locationKey) const;
    /// The event the widgets show: the first running one of a viewable manager with widgets, else
    /// the first finished one.
    TavoIDynamicEventInstance* GetEventToDisplayInWidgets() const;

    // ---- in slot order
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    std::vector<KivoNotification> GetLocalNotificationsToSchedule() override;
    bool HandleMultiRestoreParameters(const std::map<std::string, std::string>& parameters) override;

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    // The copy each frame's update walks, kept for its storage.
    std::vector<TavoIDynamicEventWidgetTracker*> trackersBeingAssigned_;
    std::vector<TavoObjective*> ActiveObjectives() const;
    static bool ShouldProcessCurrentGameState(KivoGameLogic* logic);
    void AssignEventToTracker(TavoIDynamicEventWidgetTracker* tracker, TavoIDynamicEventInstance* event);
    void OnFirstServerTime();

    /// The widget buttons whose click was last bound, with the event it opens.
    struct BoundClick {
        Ref<KivoButton> button;
        TavoIDynamicEventInstance* event = nullptr;
    };
    std::vector<BoundClick> boundClicks_;
    bool registeredAsProvider_ = false;
    Ref<TavoMultiTrackerWidgetUIAnchor> trackerAnchor_;
};
