#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "core/app/KivoIUpdatable.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Behaviour.h"
#include "events/framework/model/KivoEventArchiveCollection.h"
#include "events/framework/model/KivoEventDefinitionCollectionSO.h"
#include "events/framework/model/KivoEventInstance.h"
#include "events/framework/model/KivoIEventManager.h"
#include "util/links/KivoLinkManager.h"

class KivoEventPopupSuppression;
class KivoFirebaseRemoteConfig;

/// The work of every timed event type's manager that does not depend on its types: the
/// once-a-second status check, saving and loading the three lists, the archive and the popup
/// suppression under the type's key prefix, the hub's queries, prompt gates and deep links.
/// Event types derive from the typed KivoEventManagerBase, never from this directly.
///
/// Nothing in the game starts or ticks an event manager: when one exists, the save chain loads
/// and saves it, and the game-won path asks it about the deal.
class KivoEventManagerCore : public Behaviour,
                             public KivoIUpdatable,
                             public KivoISaveable,
                             public KivoIEventManager,
                             public KivoILinkHandler {
  public:
    ~KivoEventManagerCore() override;

    /// Reports a missing definitions asset and registers with the events hub.
    void DoFirstUpdate() override;
    /// Counts real time while the feature is available; runs the status check when more than
    /// UPDATE_INTERVAL has passed since the last one (once, however long the frame).
    void DoUpdate(KivoTimeVals timeVals) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    KivoIEventArchiveCollection* eventArchiveCollection() const final;
    KivoEventPopupSuppression& eventPopupSuppression() const { return *eventPopupSuppression_; }

    bool IsFeatureEnabled() const override { return true; }
    bool IsEventActive() const final;
    std::vector<Shared<KivoIEventInstance>> GetActiveEvents() const final;
    std::vector<Shared<KivoIEventInstance>> GetUpcomingEvents() const override;
    std::vector<Shared<KivoIEventInstance>> GetExpiredEvents() const final;
    std::vector<Shared<KivoIEventInstance>> GetAllEvents() const final;
    std::vector<Shared<KivoIEventInstance>> GetEventsEndingSoonest() const final;
    Shared<KivoIEventDefinition> GetEventDefinitionById(int id) const final;
    std::vector<Shared<KivoEventsRewardCollectionData>> GetEventsRewardCollectionData() const final;
    void HandleEventSelected(const Shared<KivoIEventInstance>& instance) final;
    /// Whether the game logic's current deal is one of this type's.
    bool IsPlayingEventDeal() const override;
    bool IsEventDeal(const Shared<KivoDealBase>&) const override { return false; }
    void ShowEventViewOrHub(std::string_view entryPoint) final;
    /// Opens the event or the hub when the UI allows deep links and only the play menu or the
    /// hub is on top.
    LinkStatus AttemptHandleLink(const PendingLink& pendingLink, HandlingContext context) override;
    bool ShouldHidePlayfieldButton() const override { return false; }
    virtual bool ShouldDismissEventsHubOnEventSelected(const Shared<KivoIEventInstance>&) const { return true; }
    bool AttemptToShowStartupPrompt() override { return false; }
    /// The hub's suppression of all event popups, or this type's own.
    bool IsEventSuppressed() const override;

    /// Asks the hub to refresh the table's events button; event types call it once a completed
    /// event's animation has finished.
    void HandleEventCompleted();
    /// The hub is available and its reduced-popup mode is on.
    bool ShouldTrackEngagement() const;

  protected:
    enum class EventList { Upcoming, Active, Expired };

    static constexpr const char* NUM_UPCOMING_EVENTS_KEY = "NumUpcoming";
    static constexpr const char* UPCOMING_EVENTS_PREFIX = "Upcoming_{0}";
    static constexpr const char* NUM_ACTIVE_EVENTS_KEY = "NumActive";
    static constexpr const char* ACTIVE_EVENTS_PREFIX = "Active_{0}";
    static constexpr const char* NUM_EXPIRED_EVENTS_KEY = "NumExpired";
    static constexpr const char* EXPIRED_EVENTS_PREFIX = "Expired_{0}";

    KivoEventManagerCore();

    /// Makes the archive list and the popup-suppression record; the typed base calls it at
    /// creation, after registering the singleton.
    void CreateManagerRecords();

    KivoFirebaseRemoteConfig* firebaseRemoteConfig() const;
    virtual float UPDATE_INTERVAL() const { return 1.0f; }
    virtual std::string EVENTS_TYPE_PREFIX() const = 0;
    std::string AppendEventsTypePrefix(std::string_view key) const { return EVENTS_TYPE_PREFIX() + std::string(key); }

    /// Expired, then active, then upcoming.
    virtual void CheckEventsStatus();
    virtual void CheckForUpcomingEvents() = 0;
    virtual void CheckForActiveEvents() = 0;
    virtual void CheckForExpiredEvents() = 0;

    virtual void ShowEventView(std::string_view entryPoint) = 0;
    virtual bool CanShowNewEventPrompt() const { return !IsEventSuppressed(); }
    virtual void NewEventPromptPlayNowPressed();
    /// The first active instance, if not yet marked, counts as one ignored event.
    virtual void NewEventPromptTryLaterPressed();
    virtual void HandleEventPromptsCheckBoxToggle(bool doNotShow);
    virtual bool CanShowEventEndingSoonPrompt() const {
        return IsEventEndingSoonPromptEnabled() && !IsEventSuppressed();
    }
    virtual bool CanShowEventExpiredPrompt() const { return !IsEventSuppressed(); }
    /// Each list is written as its count and its instances under indexed prefixes.
    virtual void SaveEvents(KivoIStorageWriter& writer);
    /// Each list is replaced by the saved instances; an instance that is missing or cannot be
    /// read is logged and left out, the others load.
    virtual void LoadEvents(KivoIStorageReader& reader);

    /// Whether the results screen was showing; if so the end-of-game flow is told it finished.
    bool HandleExpiredEventResultScreen();
    bool IsPlayingAnyEventDeal() const;
    bool ShouldShowEventPromptCheckBoxContainer() const { return true; }
    bool IsEventEndingSoonPromptEnabled() const;
    bool ShouldShowEventExpiredPromptAtStartup() const;

    /// Refreshes the hub's cards and the table's events button, when there is a hub.
    void NotifyHubEventsUpdated();
    /// Marks an attempted instance without progress as disengaged, counting one ignored event.
    void CountIgnoredEventIfDisengaged(KivoEventInstanceBase& instance);

    // What the typed base supplies.
    virtual std::vector<Shared<KivoEventInstanceBase>> InstancesOf(EventList list) const = 0;
    virtual void SetInstancesOf(EventList list, std::vector<Shared<KivoEventInstanceBase>> instances) = 0;
    virtual Shared<KivoEventInstanceBase> CreateInstanceForLoading() = 0;
    virtual KivoEventArchiveCollectionBase* archives() const = 0;
    virtual void MakeArchives(const std::string& prefix) = 0;
    virtual bool HasDefinitionCollection() const = 0;
    virtual void HandleSelected(const Shared<KivoIEventInstance>& instance) = 0;
    virtual bool IsOwnInstance(const KivoIEventInstance& instance) const = 0;
    /// This type's singleton exists and is enabled.
    virtual bool FeatureAvailable() const = 0;

    /// The frame's share of DoUpdate once the feature is known to be available.
    void CountRealTime(float deltaRealTime) {
        timeElapsed += deltaRealTime;
        if (timeElapsed - lastUpdateTime > UPDATE_INTERVAL()) {
            lastUpdateTime = timeElapsed;
            CheckEventsStatus();
        }
    }

  private:
    void SaveList(KivoIStorageWriter& writer, EventList list, const char* countKey, const char* prefixFormat);
    void LoadList(KivoIStorageReader& reader, EventList list, const char* countKey, const char* prefixFormat);

    // Seconds since creation: in a float, a frame's share would be rounded away after some days
    // of running, and the checks would stop for good.
    double timeElapsed = 0.0;
    double lastUpdateTime = 0.0;
    std::unique_ptr<KivoEventPopupSuppression> eventPopupSuppression_;
};

/// The base of every timed event type's manager, typed by the manager itself, its instance,
/// definition and archive record classes. One instance per type is reachable via `instance()`.
template <class TEventManager, class TEventInstance, class TEventDefinition, class TEventArchive>
class KivoEventManagerBase : public KivoEventManagerCore {
    static_assert(std::is_base_of_v<KivoEventInstanceBase, TEventInstance>);
    static_assert(std::is_base_of_v<KivoEventArchive<TEventInstance>, TEventArchive>);

  public:
    using InstanceList = std::vector<Shared<TEventInstance>>;
    using ArchiveCollection = KivoEventArchiveCollection<TEventArchive, TEventInstance>;
    using DefinitionLookup = Delegate<Shared<TEventDefinition>(int)>;

    static Ref<TEventManager> instance() { return Slot(); }
    /// The same, as a plain pointer for the call (null when none or destroyed): asked every frame,
    /// it copies no handle.
    static TEventManager* current() { return Slot().get(); }
    /// The type's manager exists and is enabled.
    static bool IsFeatureAvailable() {
        // Asked of every event manager every frame: the slot is read in place, without a copy of the handle.
        TEventManager* m = Slot().get();
        return m && m->IsFeatureEnabled();
    }

    ArchiveCollection& eventArchiveCollectionTyped() const { return *eventArchiveCollectionTyped_; }

    /// The core's update, with availability read from the type's slot in place: it runs every frame.
    void DoUpdate(KivoTimeVals timeVals) override {
        if (IsFeatureAvailable()) CountRealTime(timeVals.deltaRealTime());
    }

    Multicast<void(Shared<TEventInstance>)> onEventUpcoming;
    Multicast<void(Shared<TEventInstance>)> onEventStarted;
    Multicast<void(Shared<TEventInstance>)> onEventExpired;

    virtual bool IsSameEvent(const TEventInstance& a, const TEventInstance& b) const {
        return a.eventDefinitionId() == b.eventDefinitionId() &&
               a.GetEventStartTime().ticks() == b.GetEventStartTime().ticks() &&
               a.GetEventEndTime().ticks() == b.GetEventEndTime().ticks();
    }
    virtual int CompareProgress(const TEventInstance& a, const TEventInstance& b) const {
        int pa = a.GetEventProgress(), pb = b.GetEventProgress();
        return pa < pb ? -1 : (pa > pb ? 1 : 0);
    }
    std::vector<Shared<KivoIEventDefinition>> GetEventDefinitions() const override {
        std::vector<Shared<KivoIEventDefinition>> out;
        for (auto& d : GetEventDefinitionsTyped()) out.push_back(Shared<KivoIEventDefinition>(d));
        return out;
    }
    virtual std::vector<Shared<TEventDefinition>> GetEventDefinitionsTyped() const {
        if (!eventDefinitionCollection) return {};
        return eventDefinitionCollection->GetEventDefinitions();
    }
    /// The lookup handed to instances made for loading.
    Shared<TEventDefinition> GetEventDefinitionByIdTyped(int id) const {
        for (auto& d : GetEventDefinitionsTyped())
            if (d && d->definitionId() == id) return d;
        return nullptr;
    }

  protected:
    KivoEventManagerBase() = default;

    void OnCreated() override {
        if (Slot()) {
            KivoLogger::LogError("Singleton object already exists!");
        } else {
            static const bool resets = (StaticReset::Register([] { Slot().reset(); }), true);
            (void)resets;
            Slot() = Ref<TEventManager>(static_cast<TEventManager*>(this));
        }
        CreateManagerRecords();
    }

    Shared<KivoEventDefinitionCollectionSO<TEventDefinition>> eventDefinitionCollection;
    InstanceList activeEvents;
    InstanceList upcomingEvents;
    InstanceList expiredEvents;

    /// An instance bound to the definition, for a new occurrence.
    virtual Shared<TEventInstance> CreateEventInstance(const Shared<TEventDefinition>& definition) = 0;
    /// An instance for loading, holding the lookup.
    virtual Shared<TEventInstance> CreateEventInstance(DefinitionLookup lookup) = 0;
    virtual Shared<ArchiveCollection> CreateEventArchives(const std::string& prefix) = 0;
    virtual void HandleEventSelectedTyped(const Shared<TEventInstance>& instance) = 0;

    // The type's checks call these after changing the lists.
    virtual void HandleEventQueued(const Shared<TEventInstance>& instance) {
        Raise(onEventUpcoming, instance);
        NotifyHubEventsUpdated();
    }
    virtual void HandleEventStarted(const Shared<TEventInstance>& instance) {
        Raise(onEventStarted, instance);
        NotifyHubEventsUpdated();
    }
    virtual void HandleEventExpired(const Shared<TEventInstance>& instance) {
        CountIgnoredEventIfDisengaged(*instance);
        RecordEventArchive(instance);
        Raise(onEventExpired, instance);
        NotifyHubEventsUpdated();
    }
    /// Answers whether the archive list changed.
    virtual bool RecordEventArchive(const Shared<TEventInstance>& instance) {
        return eventArchiveCollectionTyped_->AddOrUpdateEventArchive(CreateEventArchive(instance));
    }
    virtual Shared<TEventArchive> CreateEventArchive(const Shared<TEventInstance>& instance) {
        auto record = eventArchiveCollectionTyped_->CreatEventArchive();
        record->SetDataTyped(*instance);
        return record;
    }
    /// None for an index outside the list.
    static Shared<TEventInstance> GetEventAtIndex(const InstanceList& list, int index) {
        if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
        return list[static_cast<size_t>(index)];
    }

  private:
    // Read several times a frame: a class member set up before any code runs, so that reading it
    // passes no first-use check. Its reset is registered when a manager first fills it.
    static Ref<TEventManager>& Slot() { return slot_; }
    static inline Ref<TEventManager> slot_;

    /// A listener that throws is logged, the ones after it are skipped, and the step goes on.
    static void Raise(Multicast<void(Shared<TEventInstance>)>& event, const Shared<TEventInstance>& instance) {
        try {
            event(instance);
        } catch (const std::exception& e) {
            KivoLogger::LogException(e);
        }
    }

    InstanceList& ListRef(EventList list) {
        return list == EventList::Upcoming ? upcomingEvents
                                           : (list == EventList::Active ? activeEvents : expiredEvents);
    }
    const InstanceList& ListRef(EventList list) const {
        return list == EventList::Upcoming ? upcomingEvents
                                           : (list == EventList::Active ? activeEvents : expiredEvents);
    }
    std::vector<Shared<KivoEventInstanceBase>> InstancesOf(EventList list) const final {
        const auto& src = ListRef(list);
        return std::vector<Shared<KivoEventInstanceBase>>(src.begin(), src.end());
    }
    void SetInstancesOf(EventList list, std::vector<Shared<KivoEventInstanceBase>> instances) final {
        auto& dst = ListRef(list);
        dst.clear();
        for (auto& i : instances)
            if (auto typed = i.template As<TEventInstance>()) dst.push_back(typed);
    }
    Shared<KivoEventInstanceBase> CreateInstanceForLoading() final {
        return CreateEventInstance(DefinitionLookup(this, &KivoEventManagerBase::GetEventDefinitionByIdTyped));
    }
    KivoEventArchiveCollectionBase* archives() const final { return eventArchiveCollectionTyped_.get(); }
    void MakeArchives(const std::string& prefix) final { eventArchiveCollectionTyped_ = CreateEventArchives(prefix); }
    bool HasDefinitionCollection() const final { return static_cast<bool>(eventDefinitionCollection); }
    void HandleSelected(const Shared<KivoIEventInstance>& instance) final {
        if (auto typed = TryGetStronglyTypedEventInstance(instance)) HandleEventSelectedTyped(typed);
    }
    /// The instance as this type's own, or none for another type's.
    static Shared<TEventInstance> TryGetStronglyTypedEventInstance(const Shared<KivoIEventInstance>& instance) {
        return Shared<TEventInstance>(std::dynamic_pointer_cast<TEventInstance>(instance.std()));
    }
    bool IsOwnInstance(const KivoIEventInstance& instance) const final {
        return dynamic_cast<const TEventInstance*>(&instance) != nullptr;
    }
    bool FeatureAvailable() const final { return IsFeatureAvailable(); }

    Shared<ArchiveCollection> eventArchiveCollectionTyped_;
};
