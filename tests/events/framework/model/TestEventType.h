/*
 * Gives the shared event templates concrete types, so their behaviour can be driven with dates
 * alone. A definition hands its dates to the instance made from it, and the manager keeps those
 * instances in three lists. Its check methods move an instance from upcoming to active to expired,
 * and call the matching base handler once the lists are up to date. An id found in one of the
 * lists is not queued again, so definitions used together need distinct ids.
 */
#pragma once
// An event type that exists only for the tests: definitions with a start, an end and a level count,
// a rewards record of two keys, and a manager whose schedule queues, starts and expires every
// definition by its dates. It counts its status checks.
#include <vector>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/scene/Reflect.h"
#include "events/framework/hub/definitions/KivoEventDefinitionSO.h"
#include "events/framework/hub/definitions/KivoEventRewards.h"
#include "events/framework/model/KivoEventArchive.h"
#include "events/framework/model/KivoEventArchiveCollection.h"
#include "events/framework/model/KivoEventDefinitionCollectionSO.h"
#include "events/framework/model/KivoEventInstance.h"
#include "events/framework/model/KivoEventManagerBase.h"

class TestEventRewards : public KivoEventRewards {};

class TestEventDefinition : public KivoEventDefinitionSO {
    CORVANE_OBJECT(TestEventDefinition, KivoEventDefinitionSO)
  public:
    DateTime start;
    DateTime end;
    int levels = 10;
    TestEventRewards ownRewards;

    const KivoIEventAssets* assets() const override { return nullptr; }
    // Points into this definition, so the result must not outlive it.
    const KivoEventRewards* rewards() const override { return &ownRewards; }
    const KivoEventHubWidgetThemeDefinition* GetEventHubTheme() const override { return nullptr; }

    // The id goes straight into the inherited field that definitionId() is expected to report;
    // Known compares it with the ids of the listed instances.
    static Shared<TestEventDefinition> Make(int id, DateTime start, DateTime end, int levels = 10) {
        auto d = DataAsset::Create<TestEventDefinition>();
        d->_definitionId = id;
        d->start = start;
        d->end = end;
        d->levels = levels;
        return d;
    }
};

class TestRewardsStatus : public KivoIEventRewardsStatus {
  public:
    bool earned = false;
    bool newlyEarned = false;
    DateTime earnedDate = DateTime::MinValue;

    bool IsRewardEarned() const override { return earned; }
    int GetCurrentRewardStatusValue() const override { return earned ? 1 : 0; }
    bool IsNewlyEarned() const override { return newlyEarned; }
    void SetNewlyEarned(bool value) override { newlyEarned = value; }
    DateTime GetRewardEarnedDateTime() const override { return earnedDate; }
    void SetRewardEarnedDateTime(const DateTime& date) override { earnedDate = date; }
    // newlyEarned is not written, so a record loaded into a fresh object comes back earned but not
    // newly earned.
    void SaveMyData(KivoIStorageWriter& writer) override {
        writer.SetBool("Earned", earned);
        writer.SetDateTime("EarnedDate", earnedDate);
    }
    void LoadMyData(KivoIStorageReader& reader) override {
        // The defaults equal the field initialisers: storage without these keys gives an unearned
        // record dated MinValue.
        earned = reader.GetBool("Earned", false);
        earnedDate = reader.GetDateTime("EarnedDate", DateTime::MinValue);
    }
};

class TestEventInstance : public KivoEventInstance<TestEventDefinition, TestEventRewards, TestRewardsStatus> {
  public:
    // The definition must not be null, because both dates are read from it here. It is passed to
    // the base without a move for the same reason: the body still needs it.
    explicit TestEventInstance(Shared<TestEventDefinition> definition) : KivoEventInstance(definition) {
        SetEventStartTime(definition->start);
        SetEventEndTime(definition->end);
    }
    // Unlike the constructor above, this one sets no dates; it hands the lookup on and leaves the
    // rest to the base.
    explicit TestEventInstance(TypedLookup lookup) : KivoEventInstance(std::move(lookup)) {}

    int GetNumberOfLevelsInEvent() const override {
        auto d = eventDefinition();
        // Without a definition the count falls back to 10, the same number Make uses by default.
        return d ? d->levels : 10;
    }
    // Writes the progress field directly, with no other step, so a test can start from a given
    // stored value.
    void SetProgressAsStored(int progress) { eventProgress = progress; }

  protected:
    Shared<TestRewardsStatus> CreateRewardsStatus() override { return MakeShared<TestRewardsStatus>(); }
};

class TestEventArchive : public KivoEventArchive<TestEventInstance> {
  protected:
    // The same status type as in TestEventInstance, so archived and live records share their
    // storage keys.
    Shared<KivoIEventRewardsStatus> CreateEventRewardStatus() override { return MakeShared<TestRewardsStatus>(); }
};

class TestEventArchives : public KivoEventArchiveCollection<TestEventArchive, TestEventInstance> {
  public:
    explicit TestEventArchives(std::string prefix) : KivoEventArchiveCollection(std::move(prefix)) {}
    // The spelling has to match the base's virtual method; with override, changing it here alone
    // does not compile.
    Shared<TestEventArchive> CreatEventArchive() override { return MakeShared<TestEventArchive>(); }
};

class TestEventDefinitions : public KivoEventDefinitionCollectionSO<TestEventDefinition> {
    CORVANE_OBJECT(TestEventDefinitions, DataAsset)
  public:
    void Set(std::vector<Shared<TestEventDefinition>> definitions) { eventDefinitions = std::move(definitions); }
};

class TestEventManager
    : public KivoEventManagerBase<TestEventManager, TestEventInstance, TestEventDefinition, TestEventArchive> {
    CORVANE_OBJECT(TestEventManager, Behaviour)
  public:
    int statusChecks = 0;
    bool enabled = true;
    int selected = 0;

    // Swaps the whole collection. Instances already in the three lists stay there and still block
    // their ids.
    void UseDefinitions(std::vector<Shared<TestEventDefinition>> definitions) {
        auto collection = DataAsset::Create<TestEventDefinitions>();
        collection->Set(std::move(definitions));
        eventDefinitionCollection = collection;
    }
    // These three return the manager's own lists, so a change made through them changes its state.
    InstanceList& active() { return activeEvents; }
    InstanceList& upcoming() { return upcomingEvents; }
    InstanceList& expired() { return expiredEvents; }
    // Makes an instance without putting it in a list or calling a handler.
    Shared<TestEventInstance> Schedule(const Shared<TestEventDefinition>& d) { return CreateEventInstance(d); }
    // Calls the handler alone; the move between lists is made in CheckForExpiredEvents.
    void Expire(const Shared<TestEventInstance>& i) { HandleEventExpired(i); }
    using KivoEventManagerCore::CanShowEventEndingSoonPrompt;
    using KivoEventManagerCore::CanShowEventExpiredPrompt;
    using KivoEventManagerCore::CanShowNewEventPrompt;
    using KivoEventManagerCore::NewEventPromptPlayNowPressed;
    using KivoEventManagerCore::NewEventPromptTryLaterPressed;

    bool IsFeatureEnabled() const override { return enabled; }
    Shared<KivoIEventInstance> GetEventForCurrentDeal() const override { return nullptr; }
    // Follows the list, not the clock: an instance whose start has come counts once
    // CheckForActiveEvents has moved it.
    bool IsEventInProgress() const override { return !activeEvents.empty(); }
    bool IsEventViewDisplayed() const override { return false; }

  protected:
    std::string EVENTS_TYPE_PREFIX() const override { return "TestEvents"; }
    void CheckEventsStatus() override {
        // Counted before the base runs, so the call counts whatever the base then decides.
        ++statusChecks;
        KivoEventManagerBase::CheckEventsStatus();
    }
    // The schedule: each definition is queued before its start, runs between its dates, expires after.
    void CheckForUpcomingEvents() override {
        for (auto& d : GetEventDefinitionsTyped()) {
            // The start itself is already too late: a definition starting at 10:00:00 is queued by
            // a check at 9:59:59, but not by one at 10:00:00.
            if (Known(d->definitionId()) || KivoDateTime::Now().ticks() >= d->start.ticks()) continue;
            auto instance = CreateEventInstance(d);
            // Listed before the handler runs, so a nested check would find the id known and not
            // queue it twice.
            upcomingEvents.push_back(instance);
            HandleEventQueued(instance);
        }
    }
    void CheckForActiveEvents() override {
        // Walks a copy, because erasing from the list being walked would invalidate the loop. The
        // instance is held by value, so it also survives its removal.
        for (auto instance : InstanceList(upcomingEvents)) {
            if (!instance->IsEventInProgress()) continue;
            std::erase(upcomingEvents, instance);
            activeEvents.push_back(instance);
            HandleEventStarted(instance);
        }
    }
    void CheckForExpiredEvents() override {
        for (auto instance : InstanceList(activeEvents)) {
            if (!instance->IsEventExpired()) continue;
            std::erase(activeEvents, instance);
            // Expired instances stay listed, which keeps their ids known even if a test sets the
            // clock back.
            expiredEvents.push_back(instance);
            HandleEventExpired(instance);
        }
    }
    Shared<TestEventInstance> CreateEventInstance(const Shared<TestEventDefinition>& d) override {
        return MakeShared<TestEventInstance>(d);
    }
    Shared<TestEventInstance> CreateEventInstance(DefinitionLookup lookup) override {
        return MakeShared<TestEventInstance>(std::move(lookup));
    }
    Shared<ArchiveCollection> CreateEventArchives(const std::string& prefix) override {
        return MakeShared<TestEventArchives>(prefix);
    }
    void HandleEventSelectedTyped(const Shared<TestEventInstance>&) override { ++selected; }
    void ShowEventView(std::string_view) override {}

  private:
    bool Known(int id) const {
        // Takes the lists by address, so none is copied. With three empty lists the answer is
        // false.
        for (auto* list : {&upcomingEvents, &activeEvents, &expiredEvents})
            for (auto& i : *list)
                if (i->eventDefinitionId() == id) return true;
        return false;
    }
};
