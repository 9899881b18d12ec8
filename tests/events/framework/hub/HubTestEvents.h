/*
 * Test doubles that let a test drive event managers by plain data instead of a clock, storage or
 * screens. A test makes definitions, wraps them in instances, puts those in a manager's own lists
 * and calls Fill to hand them to the base class. The manager then answers queries from fields the
 * test sets and records some of the calls it gets. Definitions must exist before instances, and
 * Fill has to run again after a list changes.
 */
#pragma once
// A small event type for the hub's tests: definitions with their dates and level count, and a
// manager whose lists the test fills by hand, which counts its start-up prompt requests.
#include <string>
#include <vector>

#include "core/app/KivoIMultiRestoreHandler.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/scene/Reflect.h"
#include "events/framework/hub/definitions/KivoEventDefinitionSO.h"
#include "events/framework/hub/definitions/KivoEventRewards.h"
#include "events/framework/model/KivoEventArchive.h"
#include "events/framework/model/KivoEventArchiveCollection.h"
#include "events/framework/model/KivoEventDefinitionCollectionSO.h"
#include "events/framework/model/KivoEventInstance.h"
#include "events/framework/model/KivoEventManagerBase.h"

class HubTestRewards : public KivoEventRewards {
  public:
    KivoEventRewardsKind kind = KivoEventRewardsKind::Other;
    bool badge = false;
    KivoEventRewardsKind rewardsKind() const override { return kind; }
    bool hasBadgeReward() const override { return badge; }
};

class HubTestDefinition : public KivoEventDefinitionSO {
    CORVANE_OBJECT(HubTestDefinition, KivoEventDefinitionSO)
  public:
    DateTime start;
    DateTime end;
    int levels = 10;
    HubTestRewards ownRewards;

    const KivoIEventAssets* assets() const override { return nullptr; }
    // Points into this definition, so the pointer is good only while the definition lives, and
    // later edits to ownRewards show through it.
    const KivoEventRewards* rewards() const override { return &ownRewards; }
    const KivoEventHubWidgetThemeDefinition* GetEventHubTheme() const override { return nullptr; }

    // Every definition gets the same name key, so tests have to tell them apart by id, dates or
    // levels.
    static Shared<HubTestDefinition> Make(int id, DateTime start, DateTime end, int levels = 10) {
        auto d = DataAsset::Create<HubTestDefinition>();
        d->_definitionId = id;
        d->eventName.setKeyText("Kivo.EVENTS_HUB_TITLE");
        d->start = start;
        d->end = end;
        d->levels = levels;
        return d;
    }
};

class HubTestStatus : public KivoIEventRewardsStatus {
  public:
    bool earned = false;
    bool newlyEarned = false;
    // Independent of earned: setting a date leaves earned false and the status value at 0 until
    // the test sets earned itself.
    DateTime earnedDate = DateTime::MinValue;
    bool IsRewardEarned() const override { return earned; }
    int GetCurrentRewardStatusValue() const override { return earned ? 1 : 0; }
    bool IsNewlyEarned() const override { return newlyEarned; }
    void SetNewlyEarned(bool value) override { newlyEarned = value; }
    DateTime GetRewardEarnedDateTime() const override { return earnedDate; }
    void SetRewardEarnedDateTime(const DateTime& date) override { earnedDate = date; }
    // Saving writes nothing and loading reads nothing, so a loaded status keeps the values it
    // already had.
    void SaveMyData(KivoIStorageWriter&) override {}
    void LoadMyData(KivoIStorageReader&) override {}
};

class HubTestInstance : public KivoEventInstance<HubTestDefinition, HubTestRewards, HubTestStatus> {
  public:
    // The definition must not be null, as it is dereferenced here. Its dates are read once, at
    // construction, so set them first.
    explicit HubTestInstance(Shared<HubTestDefinition> definition) : KivoEventInstance(definition) {
        SetEventStartTime(definition->start);
        SetEventEndTime(definition->end);
    }
    // Sets no start or end time, unlike the constructor above, because there is only a lookup to
    // work from.
    explicit HubTestInstance(TypedLookup lookup) : KivoEventInstance(std::move(lookup)) {}
    int GetNumberOfLevelsInEvent() const override {
        auto d = eventDefinition();
        // Read from the definition on each call, so changing levels from 10 to 3 later gives 3.
        // With no definition the answer is 10, the same as the default level count.
        return d ? d->levels : 10;
    }

  protected:
    Shared<HubTestStatus> CreateRewardsStatus() override { return MakeShared<HubTestStatus>(); }
};

class HubTestArchive : public KivoEventArchive<HubTestInstance> {
  protected:
    // Uses the same status type as HubTestInstance, so live and archived events report rewards
    // alike.
    Shared<KivoIEventRewardsStatus> CreateEventRewardStatus() override { return MakeShared<HubTestStatus>(); }
};

class HubTestArchives : public KivoEventArchiveCollection<HubTestArchive, HubTestInstance> {
  public:
    explicit HubTestArchives(std::string prefix) : KivoEventArchiveCollection(std::move(prefix)) {}
    Shared<HubTestArchive> CreatEventArchive() override { return MakeShared<HubTestArchive>(); }
};

/// What a test sets on any of the managers below.
struct HubTestControls {
    std::vector<Shared<HubTestInstance>> activeList, upcomingList;
    bool suppressed = false;
    bool answersPrompt = false;
    std::string label;
    // Not owned, and must outlive its use by the manager. Several managers can share one log,
    // which then shows the order they were asked in; null turns logging off.
    std::vector<std::string>* promptLog = nullptr;
    Shared<KivoIEventInstance> currentDealEvent;
    int restoresSeen = 0;
    bool restores = false;
    bool eventViewDisplayed = false;
    /// The entry point of each time the event's own screen was asked for.
    std::vector<std::string> eventViewsShown;
};

/// Managers are singletons of their own type, so each test manager is a type of its own.
template <class Self>
class HubTestManagerOf : public KivoEventManagerBase<Self, HubTestInstance, HubTestDefinition, HubTestArchive>,
                         public KivoIMultiRestoreHandler,
                         public HubTestControls {
    using Base = KivoEventManagerBase<Self, HubTestInstance, HubTestDefinition, HubTestArchive>;

  public:
    bool HandleMultiRestoreParameters(const std::map<std::string, std::string>&) override {
        // Counted before answering, so refused restores are included too.
        ++restoresSeen;
        return restores;
    }
    bool IsFeatureEnabled() const override { return true; }
    Shared<KivoIEventInstance> GetEventForCurrentDeal() const override { return currentDealEvent; }
    // Derived from currentDealEvent, so the two answers can't disagree.
    bool IsPlayingEventDeal() const override { return static_cast<bool>(currentDealEvent); }
    // Looks at the test's own list, not the base's activeEvents, so it turns true as soon as
    // activeList has an entry, even before Fill.
    bool IsEventInProgress() const override { return !activeList.empty(); }
    bool IsEventViewDisplayed() const override { return eventViewDisplayed; }
    bool IsEventSuppressed() const override { return suppressed; }
    bool AttemptToShowStartupPrompt() override {
        if (promptLog) promptLog->push_back(label);
        return answersPrompt;
    }
    // Replaces the base lists rather than adding to them, so repeated calls make no duplicates and
    // an empty test list clears its counterpart. The this-> is needed because the base class
    // depends on Self.
    void Fill() {
        this->activeEvents.assign(activeList.begin(), activeList.end());
        this->upcomingEvents.assign(upcomingList.begin(), upcomingList.end());
    }

  protected:
    std::string EVENTS_TYPE_PREFIX() const override { return "HubTestEvents"; }
    // These three checks do nothing, so they never alter the lists that Fill has set.
    void CheckForUpcomingEvents() override {}
    void CheckForActiveEvents() override {}
    void CheckForExpiredEvents() override {}
    Shared<HubTestInstance> CreateEventInstance(const Shared<HubTestDefinition>& d) override {
        return MakeShared<HubTestInstance>(d);
    }
    Shared<HubTestInstance> CreateEventInstance(typename Base::DefinitionLookup lookup) override {
        return MakeShared<HubTestInstance>(std::move(lookup));
    }
    Shared<typename Base::ArchiveCollection> CreateEventArchives(const std::string& prefix) override {
        return MakeShared<HubTestArchives>(prefix);
    }
    void HandleEventSelectedTyped(const Shared<HubTestInstance>&) override {}
    void ShowEventView(std::string_view entryPoint) override { eventViewsShown.emplace_back(entryPoint); }
};

// Passes each class to the template as Self, giving it a separate base type and so its own
// singleton. One shared class would make all the managers the same instance.
#define HUB_TEST_MANAGER(Name)                   \
    class Name : public HubTestManagerOf<Name> { \
        CORVANE_OBJECT(Name, Behaviour)          \
    };
HUB_TEST_MANAGER(HubEventsA)
HUB_TEST_MANAGER(HubEventsB)
HUB_TEST_MANAGER(HubEventsC)
HUB_TEST_MANAGER(HubEventsD)
#undef HUB_TEST_MANAGER
