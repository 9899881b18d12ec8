#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "dynamicevents/TavoDynamicEventProgressArchiveBase.h"
#include "dynamicevents/TavoIDynamicEventInstance.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"

class KivoNotification;
class TavoIDynamicEventManager;
struct KivoTimeVals;

/// The untyped part of one occurrence: its archive, its window and when it may be dropped.
class TavoDynamicEventInstanceCore : public TavoIDynamicEventInstance, public KivoISaveable {
  public:
    /// How long a finished occurrence stays once seen, while no collection configuration says otherwise.
    static constexpr double kDefaultHoursFinishedEventVisibleAfterViewing = 4.0;

    /// The archive is owned here and linked back to this occurrence.
    explicit TavoDynamicEventInstanceCore(std::unique_ptr<TavoDynamicEventProgressArchiveBase> archive);
    TavoDynamicEventInstanceCore(const TavoDynamicEventInstanceCore&) = delete;
    TavoDynamicEventInstanceCore& operator=(const TavoDynamicEventInstanceCore&) = delete;

    virtual void StartNewEvent(DateTime startDate, DateTime endDate, DateTime now);
    virtual void ResumeEvent() {}
    void LoadMyData(KivoIStorageReader& reader) override;
    /// Only the archive writes keys; the manager puts its own prefix around them.
    void SaveMyData(KivoIStorageWriter& writer) final;
    virtual void DoUpdate(const KivoTimeVals& timeVals);

    void ShowEventScreen(std::string_view entryLocation, std::function<void()> onComplete,
                         std::function<void()> onEventAnimationsComplete, bool suppressSpecialTransitions) override;
    void OnActiveWidgetClicked(std::string_view location) override;
    void OnFinishedWidgetClicked() override {}
    bool ShouldSuppressWidget() override { return false; }
    virtual void WillFinishEvent() = 0;
    /// Over once the trusted, online time is past the window's end; never offline or on an untrusted clock.
    virtual bool IsEventReadyToBeRemovedFromActiveEvents(DateTime now, bool isTimeTrustedAndOnline);
    virtual bool IsEventReadyToBeRemovedFromFinishedEvents(bool isFirstRun, DateTime now, bool isTimeTrustedAndOnline);
    void OnClickEventInfoButton() override {}
    Shared<Template> TryGetPrefabToInstantiate(TavoIDynamicEventWidgetTracker& tracker) override;
    TavoObjective* GetObjective() override { return nullptr; }
    virtual void GetEventNotifications(std::vector<KivoNotification>& notifications) = 0;
    void AddRoundEndAnalyticsParametersToDictionary(AnalyticsParams&) override {}

    DateTime GetExpirationDate() const final;
    TavoIDynamicEventManager* GetAssociatedManager() const final { return associatedManager_; }
    TavoDynamicEventProgressArchiveBase& GetProgressArchive() final { return *progressArchive; }
    const TavoDynamicEventProgressArchiveBase& GetProgressArchive() const { return *progressArchive; }

  protected:
    /// The manager's answer; false without a manager.
    bool IsUserEligibleToActivateANewEventOfType() const;
    bool HasSameWindowAs(const TavoDynamicEventInstanceCore& other) const;
    void SetAssociatedManager(TavoIDynamicEventManager* manager) { associatedManager_ = manager; }

  private:
    std::unique_ptr<TavoDynamicEventProgressArchiveBase> progressArchive;
    TavoIDynamicEventManager* associatedManager_ = nullptr;
};

/// One occurrence of an event type, typed by the concrete instance, manager, schedule, definition
/// and progress archive. The manager creates its occurrences and outlives them, so the back link is plain.
template <class EventInstance, class EventManager, class EventSchedule, class EventDefinition, class ProgressArchive>
class TavoDynamicEventInstanceBase : public TavoDynamicEventInstanceCore {
  public:
    TavoDynamicEventInstanceBase(EventManager* manager, Shared<EventDefinition> eventDefinition,
                                 Shared<EventSchedule> scheduleDefinition)
        : TavoDynamicEventInstanceCore(std::make_unique<ProgressArchive>()),
          manager(manager),
          scheduleDefinition(std::move(scheduleDefinition)),
          eventDefinition(std::move(eventDefinition)) {
        SetAssociatedManager(manager);
    }

    EventManager* GetTypedManager() const { return manager; }
    const Shared<EventDefinition>& GetTypedEventDefinition() const { return eventDefinition; }
    Shared<TavoDynamicEventDefinitionBase> GetEventDefinition() const final { return eventDefinition; }
    const Shared<EventSchedule>& GetScheduleDefinition() const { return scheduleDefinition; }
    ProgressArchive& GetTypedProgressArchive() { return static_cast<ProgressArchive&>(GetProgressArchive()); }

    /// The same event id (exactly) and the same window; the rest of the progress does not count.
    bool IsSameEventTypeAndDateAs(const TavoDynamicEventInstanceBase* other) const {
        if (!other || !eventDefinition || !other->eventDefinition) return false;
        return other->eventDefinition->eventId == eventDefinition->eventId && HasSameWindowAs(*other);
    }

  private:
    EventManager* manager;
    Shared<EventSchedule> scheduleDefinition;
    Shared<EventDefinition> eventDefinition;
};
