/*
 * Lets the collection and the screens drive one event type without knowing its concrete classes.
 * Definitions, instances and history pass through as base types, so an implementation has to
 * recover its own types from them. The caller supplies the current time to the update, activation
 * and clearing calls, and the active and the finished occurrence are asked for separately. Saving
 * and loading come in through the saveable base.
 */
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoISaveable.h"
#include "core/app/KivoTimeVals.h"
#include "dynamicevents/TavoDynamicEventScheduleDefinition.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "util/localization/LocString.h"

// Declarations are enough because these types appear only behind pointers, references and template
// arguments; a member holding one by value would need its header.
class KivoListViewEntryModelBase;
class KivoNotification;
class TavoDynamicEventDefinitionBase;
class TavoDynamicEventHistoricArchiveBase;
class TavoIDynamicEventInstance;
class TypeInfo;

/// One event type's manager as the collection and the screens see it.
class TavoIDynamicEventManager : public KivoISaveable {
  public:
    using Action = std::function<void()>;
    using Occurrence = ScheduledEventOccurrence<TavoDynamicEventDefinitionBase>;

    virtual bool IsUserEligibleToActivateANewEventOfType() = 0;
    virtual bool AreEventsViewable() const = 0;
    virtual void ToggleEventsViewable() = 0;
    virtual void DoFirstUpdate() = 0;
    // An implementation has to supply both overloads. A class that declares just one hides the
    // other from callers that use that class directly.
    virtual void AttemptToAddAndUpdateAllEventStates(DateTime currentTime) = 0;
    /// The same, with whether online events can be reached already asked for this moment.
    virtual void AttemptToAddAndUpdateAllEventStates(DateTime currentTime, bool hasAccessToOnlineEvents) = 0;
    virtual void AttemptToActivateNewEvent(DateTime currentTime, bool shouldTransferFinishedEventsInSameSchedule) = 0;
    /// True when this manager took over the hub's flow; it then calls the continuation itself.
    virtual bool AttemptToDoDynamicEventActionsWhileLeaguesHubIsOpen(Action onContinueHubAnimations,
                                                                     const std::vector<int>& previousConditions,
                                                                     int currentActionDepth) = 0;
    // Takes no continuation, unlike the hub call above, so the returned flag is all the caller
    // learns.
    virtual bool AttemptToDoDynamicEventActionsOnPlayerTurn() = 0;
    virtual bool HasSeenEventsAtLeastOnce() = 0;
    virtual void DoUpdate(KivoTimeVals timeVals) = 0;
    virtual void AttemptToClearFinishedEvents(bool isFirstRun, DateTime currentTime, bool isTimeTrustedAndOnline) = 0;
    virtual void RemoveFinishedEvent() = 0;
    virtual bool HasEventHubEverBeenViewed() = 0;
    // The entry location is a view that does not own its text, so an implementation that needs it
    // after the call, for instance inside a callback, must copy it. Either callback may be an
    // empty function, and calling an empty one throws.
    virtual void ShowEventScreen(const Shared<TavoDynamicEventDefinitionBase>& eventDefinition,
                                 TavoIDynamicEventInstance* optionalEventInstance, std::string_view entryLocation,
                                 Action onComplete, Action onEventAnimationsComplete,
                                 bool suppressSpecialTransitions) = 0;
    /// The screen opened on its page of the given content view type.
    virtual void ShowEventScreenAtPageType(const TypeInfo& pageType,
                                           const Shared<TavoDynamicEventDefinitionBase>& eventDefinition,
                                           TavoIDynamicEventInstance* optionalEventInstance,
                                           std::string_view entryLocation, Action onComplete,
                                           Action onEventAnimationsComplete, bool suppressSpecialTransitions) = 0;
    virtual void LogEventPageOpened(TavoIDynamicEventInstance* optionalEventInstance, std::string_view entryPoint,
                                    AnalyticsParams* analyticsParameters) = 0;
    virtual bool IsResultsBannerAllowedToBeShown(TavoIDynamicEventInstance* eventInstance) = 0;
    virtual bool SupportsHistory() const = 0;
    // Entries go into the caller's own vector, so clearing or reassigning it would lose what was
    // gathered before the call.
    virtual void AddStatisticsEntriesIfAny(std::vector<Shared<KivoListViewEntryModelBase>>& entries) = 0;
    virtual void AddEventNotifications(std::vector<KivoNotification>& notifications) = 0;
    virtual bool ShouldBadgeToolbarPlayButton() = 0;
    virtual void DidOpenPlayMenu() = 0;
    virtual bool ShouldBadgePlayMenuEntry() = 0;
    virtual bool SupportsWidgets() = 0;
    virtual std::string GetEventTypeId() const = 0;
    virtual LocString GetEventScheduleTitle() = 0;
    // An empty optional stands for no button, so test it before reading the value.
    virtual std::optional<PlayMenuButtons> GetEventPlayMenuButton() = 0;
    virtual DateTime GetStartDateOfNextEvent(DateTime currentTime) = 0;
    // Occurrences of a concrete definition type are a separate template instance, not a subclass
    // of this one, so a manager has to rebuild them entry by entry. The daily and weekly schedules
    // return one entry, but the type allows none or several.
    virtual std::vector<Occurrence> GetUpcomingEvents(DateTime currentTime) = 0;
    // To recognise an occurrence across updates, keep its occurrenceSerial and not this pointer,
    // since a later instance may take the same address.
    virtual TavoIDynamicEventInstance* GetActiveEvent() const = 0;
    virtual TavoIDynamicEventInstance* GetFinishedEvent() const = 0;
    virtual bool ReactivateEvent(TavoIDynamicEventInstance* instance) = 0;
    virtual TavoDynamicEventHistoricArchiveBase* GetHistory() const = 0;
    virtual void AddEventStatusForAnalytics(AnalyticsParams& parameters) const = 0;
    virtual std::string GetEntryPointParameterForAnalytics() = 0;
    virtual std::vector<Shared<TavoDynamicEventDefinitionBase>> GetAllEventDefinitions() const = 0;
    virtual void PopulatePlayerData(AnalyticsEvent& playerData) = 0;
    virtual void LoadFirebaseRemoteCallback(bool isFirstRun) = 0;
};
