/*
 * Splits an event type's manager into a core that works on untyped occurrence handles and a
 * template that knows the concrete schedule, definition and instance classes. The core decides
 * when an occurrence starts, ends and is saved, and calls protected virtual methods for what
 * differs by type. The template answers the lookup and creation calls from its schedule and
 * returns the results untyped. The slots are private to the core, so derived managers read them
 * through accessors and change them through methods such as FinishEvent and ReactivateEventCore.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "dynamicevents/TavoDynamicEventDefinitionBase.h"
#include "dynamicevents/TavoDynamicEventHistoricArchiveBase.h"
#include "dynamicevents/TavoDynamicEventInstanceBase.h"
#include "dynamicevents/TavoIDynamicEventManager.h"
#include "engine/base/Ref.h"
#include "engine/scene/Reflect.h"

class Behaviour;
class TavoIDynamicEventScreenController;

/// The untyped part of an event type's manager: one active and one finished occurrence, the
/// history, the user's opt-outs, when occurrences start, finish and go, saving and the screen.
class TavoDynamicEventManagerCore : public TavoIDynamicEventManager {
  public:
    // This and the finished key each name the stored event id and also prefix that occurrence's
    // own keys. Changing the text would leave progress already saved under the old one unread.
    static constexpr std::string_view KEY_ACTIVE_EVENT = "ACTIVE_";
    static constexpr std::string_view KEY_FINISHED_EVENT = "FINISHED_";
    static constexpr std::string_view KEY_HISTORY = "HISTORY_";
    static constexpr std::string_view KEY_SUPPRESS_VIEWING_EVENT = "SUPPRESS_VIEWING_EVENT";
    static constexpr std::string_view KEY_SUPPRESS_ANY_EVENT_ACCESS = "SUPPRESS_ANY_EVENT_ACCESS";

    // Set by LoadMyData through CreateHistoricArchive; while it is empty, finished occurrences are
    // not archived.
    Shared<TavoDynamicEventHistoricArchiveBase> historicEvents;
    // Stops new activations and makes AreEventsViewable false, but does not end an occurrence that
    // is already running.
    bool suppressesViewingOfEvent = false;
    // Activation, access and saving read this through IsSuppressingAnyAccessToFeature, which a
    // type may override, so that they agree.
    bool _suppressesAnyAccessToEvents = false;

    TavoDynamicEventManagerCore() = default;
    // Definitions and occurrences hold plain pointers to their manager, so a copy would share
    // occurrences that point back to the first one.
    TavoDynamicEventManagerCore(const TavoDynamicEventManagerCore&) = delete;
    TavoDynamicEventManagerCore& operator=(const TavoDynamicEventManagerCore&) = delete;

    // ---- answered here for every type
    bool AreEventsViewable() const final { return !suppressesViewingOfEvent; }
    void AttemptToAddAndUpdateAllEventStates(DateTime now) final;
    void AttemptToAddAndUpdateAllEventStates(DateTime now, bool access) final;
    // Does nothing while an event blocks, when none is due or when the due one is locked. With the
    // flag set, a successful start also drops the finished occurrence.
    void AttemptToActivateNewEvent(DateTime now, bool shouldTransferFinishedEventsInSameSchedule) final;
    void AttemptToClearFinishedEvents(bool isFirstRun, DateTime now, bool isTimeTrustedAndOnline) final;
    void ShowEventScreen(const Shared<TavoDynamicEventDefinitionBase>& eventDefinition,
                         TavoIDynamicEventInstance* optionalEventInstance, std::string_view entryLocation,
                         Action onComplete, Action onEventAnimationsComplete, bool suppressSpecialTransitions) final;
    void ShowEventScreenAtPageType(const TypeInfo& pageType,
                                   const Shared<TavoDynamicEventDefinitionBase>& eventDefinition,
                                   TavoIDynamicEventInstance* optionalEventInstance, std::string_view entryLocation,
                                   Action onComplete, Action onEventAnimationsComplete,
                                   bool suppressSpecialTransitions) final;
    bool SupportsHistory() const final { return static_cast<bool>(historicEvents); }
    // A plain pointer into the slot, valid only while the occurrence is held; FindInstance gives a
    // handle to keep it longer.
    TavoIDynamicEventInstance* GetActiveEvent() const final { return activeEventCore_.get(); }
    TavoIDynamicEventInstance* GetFinishedEvent() const final { return finishedEventCore_.get(); }
    TavoDynamicEventHistoricArchiveBase* GetHistory() const final { return historicEvents.get(); }
    void AddEventStatusForAnalytics(AnalyticsParams& parameters) const final;

    TavoIDynamicEventScreenController* GetActiveEventScreenController() const;
    /// The held occurrence behind a shown one, for a view that must outlive its dropping; empty once dropped.
    Shared<TavoDynamicEventInstanceCore> FindInstance(const TavoIDynamicEventInstance* instance) const;

    // ---- in slot order
    void DoFirstUpdate() override {}
    bool IsUserEligibleToActivateANewEventOfType() override;
    virtual bool IsUserEligibleToAccessEventContentOfType();
    void ToggleEventsViewable() override { suppressesViewingOfEvent = !suppressesViewingOfEvent; }
    virtual bool IsSuppressingAnyAccessToFeature() { return _suppressesAnyAccessToEvents; }
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void DoUpdate(KivoTimeVals timeVals) override;
    bool HasSeenEventsAtLeastOnce() override = 0;
    void RemoveFinishedEvent() override;
    bool HasEventHubEverBeenViewed() override { return false; }
    void LogEventPageOpened(TavoIDynamicEventInstance* optionalEventInstance, std::string_view entryPoint,
                            AnalyticsParams* analyticsParameters) override;
    std::string GetEntryPointParameterForAnalytics() override { return "parameter_deprecated_entry_point"; }
    bool SupportsWidgets() override = 0;
    bool AttemptToDoDynamicEventActionsWhileLeaguesHubIsOpen(Action, const std::vector<int>&, int) override {
        return false;
    }
    bool AttemptToDoDynamicEventActionsOnPlayerTurn() override { return false; }
    void AddEventNotifications(std::vector<KivoNotification>& notifications) override;
    bool ShouldBadgeToolbarPlayButton() override { return false; }
    bool ShouldBadgePlayMenuEntry() override { return false; }
    void DidOpenPlayMenu() override {}
    void AddStatisticsEntriesIfAny(std::vector<Shared<KivoListViewEntryModelBase>>&) override {}
    bool IsResultsBannerAllowedToBeShown(TavoIDynamicEventInstance* eventInstance) override;
    // Types that answer true keep an ended occurrence in the finished slot, where it can be viewed
    // or reactivated. With the default it leaves the manager at once, apart from its archive in
    // any history.
    virtual bool SupportsFinishedEventState() { return false; }
    LocString GetEventScheduleTitle() override = 0;
    std::string GetEventTypeId() const override = 0;
    std::optional<PlayMenuButtons> GetEventPlayMenuButton() override = 0;
    void PopulatePlayerData(AnalyticsEvent&) override {}
    void LoadFirebaseRemoteCallback(bool) override {}

  protected:
    virtual bool supportsCurtainTransition() const { return false; }
    virtual bool eventScreenRequiresOnlineAccess() const { return false; }
    void SetEventsViewable(bool argAreViewable) { suppressesViewingOfEvent = !argAreViewable; }
    virtual void Reset();
    // Called just before a new occurrence is started and again after a finished one is removed.
    virtual void AttemptToOptOutOfViewingEventsIfNeeded() {}
    // The default allows one running occurrence at a time; the state update and
    // AttemptToActivateNewEvent both ask it.
    virtual bool IsAnyEventBlockingActivationOfNewEvent() { return static_cast<bool>(activeEventCore_); }
    // Called after an activation and on a first run, once the slots are settled.
    virtual void AttemptToShowAnyRelevantToasts() {}
    // Returns the due event and fills in its window, or returns an empty handle, in which case the
    // dates are not used.
    virtual Shared<TavoDynamicEventDefinitionBase> AttemptToFindEventToBeActivated(DateTime now, DateTime& startDate,
                                                                                   DateTime& endDate) = 0;
    /// The typed manager's CreateRunner, seen untyped.
    virtual Shared<TavoDynamicEventInstanceCore> CreateRunnerCore(const std::string& eventId) = 0;
    virtual void FinishEvent(const Shared<TavoDynamicEventInstanceCore>& instance);
    virtual void TransferEventToHistory(const Shared<TavoDynamicEventInstanceCore>& instance);
    /// Marks the first viewing; once seen, a finished occurrence gives way to a running one at once.
    virtual Action OnWillViewFinishedEvent(TavoDynamicEventInstanceCore& instance, DateTime now,
                                           bool& didFinishEventForFirstTime);
    // Called when the screen's event animations are done, not when the screen is created.
    virtual void MarkEventHubViewed() {}
    virtual TavoIDynamicEventScreenController* CreateAndShowEventScreenAtPageType(
        const TypeInfo& pageType, const Shared<TavoDynamicEventDefinitionBase>& eventDefinition,
        TavoIDynamicEventInstance* optionalEventInstance, std::string_view entryLocation, Action onComplete,
        Action onEventAnimationsComplete, bool suppressSpecialTransitions, bool isFinishingEvent);
    // Supplies the controller that CreateAndShowEventScreen then initialises and shows; null ends
    // the opening without a screen.
    virtual TavoIDynamicEventScreenController* InitScreenPrefab(
        const Shared<TavoDynamicEventDefinitionBase>& eventDefinition) = 0;
    virtual TavoIDynamicEventScreenController* CreateAndShowEventScreen(
        const Shared<TavoDynamicEventDefinitionBase>& eventDefinition, TavoIDynamicEventInstance* optionalEventInstance,
        std::string_view entryLocation, Action onComplete, Action onEventAnimationsComplete,
        bool suppressSpecialTransitions, bool isFinishingEvent);
    virtual void ShowHubScreenView(TavoIDynamicEventScreenController* controller);
    virtual std::string GetEventNameForAnalytics() = 0;
    /// True when the type showed something first and will open the screen again itself.
    virtual bool AttemptToSwizzleEventScreenOpen(const TypeInfo& pageType, Action continuation, Action& outContinuation,
                                                 bool& isFinishingEvent,
                                                 const Shared<TavoDynamicEventDefinitionBase>& eventDefinition,
                                                 TavoIDynamicEventInstance* optionalEventInstance,
                                                 std::string_view entryLocation, Action onComplete,
                                                 Action onEventAnimationsComplete, bool suppressSpecialTransitions);
    // Types with a history return an archive here, which LoadMyData asks for on each load and
    // fills from storage.
    virtual Shared<TavoDynamicEventHistoricArchiveBase> CreateHistoricArchive() { return {}; }
    bool ReactivateEventCore(const Shared<TavoDynamicEventInstanceCore>& instance);

    // Refers to the slot itself and changes with it, so copy the handle before a call that may
    // empty the slot.
    const Shared<TavoDynamicEventInstanceCore>& activeEventCore() const { return activeEventCore_; }
    const Shared<TavoDynamicEventInstanceCore>& finishedEventCore() const { return finishedEventCore_; }

  private:
    void LoadEventInstance(KivoIStorageReader& reader, std::string_view prefix,
                           Shared<TavoDynamicEventInstanceCore>& slot);
    void SaveEventInstance(KivoIStorageWriter& writer, std::string_view prefix,
                           const Shared<TavoDynamicEventInstanceCore>& instance);
    void LogUnableToCreate(const std::string& eventId) const;

    // FinishEvent can move an occurrence from here to the finished slot, and ReactivateEventCore
    // moves it back.
    Shared<TavoDynamicEventInstanceCore> activeEventCore_;
    Shared<TavoDynamicEventInstanceCore> finishedEventCore_;
    // The screen opened last, kept so that the next opening can dismiss it; cleared when a screen
    // completes.
    Ref<Behaviour> activeEventScreenController;
};

/// One event type's manager, typed by the concrete manager, its schedule, definition, progress
/// archive and instance. Registered with the collection, which owns it.
template <class EventManager, class EventSchedule, class EventDefinition, class EventProgressArchive,
          class EventInstance>
class TavoDynamicEventManagerBase : public TavoDynamicEventManagerCore {
  public:
    /// Links every definition of the schedule back to this manager.
    explicit TavoDynamicEventManagerBase(Shared<EventSchedule> schedule) : scheduleDefinition(std::move(schedule)) {
        // A manager may have no schedule: the methods below then return empty lists, empty handles
        // or a default date.
        if (!scheduleDefinition) return;
        // The link lets code that has only a definition find its manager, as
        // IsResultsBannerAllowedToBeShown does. The pointer is only stored here, because the
        // derived manager is not built yet.
        for (const Shared<EventDefinition>& definition : scheduleDefinition->GetAllEventDefinitions())
            if (definition) definition->eventManager = this;
    }

    /// The registered manager of this type; null without the collection or without one.
    static EventManager* instance() {
        Ref<TavoDynamicEventCollectionManager> collection = TavoDynamicEventCollectionManager::instance();
        return collection ? collection->template GetEventManager<EventManager>() : nullptr;
    }

    // Const because the back links are made only in the constructor; a schedule put in later would
    // not have them.
    const Shared<EventSchedule> scheduleDefinition;

    Shared<EventInstance> activeEvent() const { return activeEventCore().template As<EventInstance>(); }
    Shared<EventInstance> finishedEvent() const { return finishedEventCore().template As<EventInstance>(); }
    Shared<EventDefinition> GetEventDefinitionById(std::string_view id) const {
        return scheduleDefinition ? scheduleDefinition->GetEventDefinitionById(id) : Shared<EventDefinition>();
    }

    // Without a schedule the result is a default DateTime; with one, it is whatever start the
    // schedule fills in.
    DateTime GetStartDateOfNextEvent(DateTime now) final {
        DateTime start, end;
        if (scheduleDefinition) scheduleDefinition->GetStartAndEndDatesOfNextEventInSchedule(now, start, end);
        return start;
    }
    std::vector<Occurrence> GetUpcomingEvents(DateTime now) final {
        std::vector<Occurrence> out;
        if (!scheduleDefinition) return out;
        // The schedule's entries are typed, so each is rebuilt as an untyped Occurrence that
        // callers can use without knowing the definition class.
        for (auto& o : scheduleDefinition->GetUpcomingEvents(now))
            out.push_back(Occurrence{o.eventDefinition, o.eventStartDate, o.eventEndDate});
        return out;
    }
    std::vector<Shared<TavoDynamicEventDefinitionBase>> GetAllEventDefinitions() const final {
        std::vector<Shared<TavoDynamicEventDefinitionBase>> out;
        if (scheduleDefinition)
            for (const Shared<EventDefinition>& d : scheduleDefinition->GetAllEventDefinitions()) out.push_back(d);
        return out;
    }
    bool ReactivateEvent(TavoIDynamicEventInstance* instance) override {
        // Refuses null and occurrences of another type. FindInstance then turns the plain pointer
        // into the held handle; for an occurrence in neither slot that handle is empty, and the
        // answer is false.
        if (!dynamic_cast<EventInstance*>(instance)) return false;
        return ReactivateEventCore(FindInstance(instance));
    }

  protected:
    /// A new occurrence of the event with this id; null when the type has none.
    virtual Shared<EventInstance> CreateRunner(const std::string& eventId) = 0;

    // Final so that types override CreateRunner, which keeps their concrete return type, while the
    // core gets the untyped handle. An empty handle stays empty and is reported by the core.
    Shared<TavoDynamicEventInstanceCore> CreateRunnerCore(const std::string& eventId) final {
        return CreateRunner(eventId);
    }
    Shared<TavoDynamicEventDefinitionBase> AttemptToFindEventToBeActivated(DateTime now, DateTime& startDate,
                                                                           DateTime& endDate) override {
        if (!scheduleDefinition) return {};
        return scheduleDefinition->AttemptToFindEventToBeActivated(now, startDate, endDate);
    }
};
