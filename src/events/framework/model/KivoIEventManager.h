#pragma once
#include <string_view>
#include <vector>

#include "engine/base/Shared.h"

class KivoDealBase;
class KivoEventsRewardCollectionData;
class KivoIEventArchiveCollection;
class KivoIEventDefinition;
class KivoIEventInstance;

/// An event type's manager as the events hub sees it. Lists are new copies in list order.
class KivoIEventManager {
  public:
    virtual ~KivoIEventManager() = default;

    /// Valid while the manager lives; never null.
    virtual KivoIEventArchiveCollection* eventArchiveCollection() const = 0;
    virtual bool IsFeatureEnabled() const = 0;
    virtual bool IsEventActive() const = 0;
    virtual std::vector<Shared<KivoIEventInstance>> GetActiveEvents() const = 0;
    virtual std::vector<Shared<KivoIEventInstance>> GetUpcomingEvents() const = 0;
    virtual std::vector<Shared<KivoIEventInstance>> GetExpiredEvents() const = 0;
    /// Upcoming, then active, then expired.
    virtual std::vector<Shared<KivoIEventInstance>> GetAllEvents() const = 0;
    /// The active instances, earliest end first.
    virtual std::vector<Shared<KivoIEventInstance>> GetEventsEndingSoonest() const = 0;
    virtual std::vector<Shared<KivoIEventDefinition>> GetEventDefinitions() const = 0;
    virtual Shared<KivoIEventDefinition> GetEventDefinitionById(int id) const = 0;
    /// The active instances' entries, then the archive records', each with a known definition.
    virtual std::vector<Shared<KivoEventsRewardCollectionData>> GetEventsRewardCollectionData() const = 0;
    /// Ignores an instance of another event type.
    virtual void HandleEventSelected(const Shared<KivoIEventInstance>& instance) = 0;
    virtual bool IsPlayingEventDeal() const = 0;
    virtual bool IsEventDeal(const Shared<KivoDealBase>& deal) const = 0;
    virtual Shared<KivoIEventInstance> GetEventForCurrentDeal() const = 0;
    /// The type has an event the user can play now.
    virtual bool IsEventInProgress() const = 0;
    /// The event's own screen when one is in progress, else the hub.
    virtual void ShowEventViewOrHub(std::string_view entryPoint) = 0;
    virtual bool IsEventViewDisplayed() const = 0;
    virtual bool ShouldHidePlayfieldButton() const = 0;
    /// Answers whether a prompt was shown.
    virtual bool AttemptToShowStartupPrompt() = 0;
    virtual bool IsEventSuppressed() const = 0;
};

/// An event type whose deals carry an objective with its own header sounds and winning sequence. A
/// manager takes it beside its event manager base; callers reach it from the hub's manager by a cast.
class KivoIObjectiveEventManager {
  public:
    virtual ~KivoIObjectiveEventManager() = default;
    virtual void PlayObjectiveHeaderIntroInAudio() = 0;
    virtual void PlayObjectiveHeaderIntroUpAudio() = 0;
    virtual void PlayObjectiveVictorySound() = 0;
    virtual bool ShouldShowObjectiveWinningSequence() const = 0;
    virtual float GetObjectiveWinningSequenceDelay() const = 0;
};
