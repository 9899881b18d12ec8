#pragma once
#include <cstdint>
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

/// The registered event managers in registration order. Each change to the list gives it a stamp
/// never given before, so that an answer worked out from the list holds while the stamp does.
class TavoDynamicEventManagerList {
  public:
    using Entry = Shared<TavoIDynamicEventManager>;

    TavoDynamicEventManagerList() : stamp_(NextStamp()) {}
    TavoDynamicEventManagerList(const TavoDynamicEventManagerList&) = delete;
    TavoDynamicEventManagerList& operator=(std::vector<Entry> entries) {
        entries_ = std::move(entries);
        pointers_.clear();
        for (const Entry& e : entries_)
            if (e) pointers_.push_back(e.get());
        stamp_ = NextStamp();
        return *this;
    }

    void push_back(Entry entry) {
        if (entry) pointers_.push_back(entry.get());
        entries_.push_back(std::move(entry));
        stamp_ = NextStamp();
    }
    void clear() {
        entries_.clear();
        pointers_.clear();
        stamp_ = NextStamp();
    }

    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const Entry& operator[](size_t i) const { return entries_[i]; }
    const std::vector<Entry>& entries() const { return entries_; }
    /// The same managers as plain pointers, empty entries left out: the frame's walks read them
    /// without a handle's check each.
    const std::vector<TavoIDynamicEventManager*>& pointers() const { return pointers_; }
    uint64_t stamp() const { return stamp_; }

  private:
    static uint64_t NextStamp() {
        static uint64_t last = 0;
        return ++last;
    }

    std::vector<Entry> entries_;
    std::vector<TavoIDynamicEventManager*> pointers_;
    uint64_t stamp_;
};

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
    TavoDynamicEventManagerList eventManagers;
    std::vector<TavoIDynamicEventWidgetTracker*> activeWidgetTrackers;

    TavoDynamicEventCollectionManager();
    ~TavoDynamicEventCollectionManager() override;

    /// The collection exists and goals are on.
    static bool isUserEligibleToExperienceAnyEventSystem();

    void AddEventManager(Shared<TavoIDynamicEventManager> manager);
    template <class T>
    T* GetEventManager() const {
        // Asked of every frame by the features that defer to another event type; the casts are
        // walked again only once the list has changed.
        static uint64_t foundFor = 0;
        static T* found = nullptr;
        if (foundFor == eventManagers.stamp()) return found;
        found = nullptr;
        for (const Shared<TavoIDynamicEventManager>& m : eventManagers)
            if (T* typed = dynamic_cast<T*>(m.get())) {
                found = typed;
                break;
            }
        foundFor = eventManagers.stamp();
        return found;
    }
    const std::vector<Shared<TavoIDynamicEventManager>>& GetAllEventManagers() const { return eventManagers.entries(); }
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
    /// The same for a view that keeps its banner hidden from one showing to the next: the banner kept
    /// from the last showing is populated again when it still may be, and destroyed when it may not.
    TavoDynamicEventResultsBannerController* TryGetDynamicEventResultsBanner(
        Transform* parent, TavoDynamicEventResultsBannerController* kept);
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
    /// Makes the device's reminders again when an occurrence they come from has started, finished or
    /// gone since they were made; `refresh` false only notes the occurrences.
    void RefreshRemindersIfEventsMoved(bool refresh);

    /// The widget buttons whose click was last bound, with the event it opens.
    struct BoundClick {
        Ref<KivoButton> button;
        TavoIDynamicEventInstance* event = nullptr;
    };
    std::vector<BoundClick> boundClicks_;
    bool registeredAsProvider_ = false;
    /// Each manager's running and finished occurrence, by address and end, as the reminders were made.
    std::vector<std::pair<const TavoIDynamicEventInstance*, int64_t>> remindedEvents_;
    Ref<TavoMultiTrackerWidgetUIAnchor> trackerAnchor_;
};
