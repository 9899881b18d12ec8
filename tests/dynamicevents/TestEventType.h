/*
 * Fills in the dynamic event templates with just enough code for the parts to work together. The
 * manager looks up a definition by id and creates an instance for it; the instance counts what is
 * asked of it and turns its progress archive into a completed record; the history creates blank
 * records of the same type. Public fields either switch an answer or count calls, so a test can
 * steer and observe the flow without subclassing again.
 */
#pragma once
// A dynamic event type that exists only for the tests: a weekly window, an archive that counts
// wins, a history of completed records, and a manager whose answers the tests can set.
#include <optional>
#include <string>
#include <vector>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "dynamicevents/TavoDynamicEventDefinitionBase.h"
#include "dynamicevents/TavoDynamicEventHistoricArchiveBase.h"
#include "dynamicevents/TavoDynamicEventInstanceBase.h"
#include "dynamicevents/TavoDynamicEventManagerBase.h"
#include "dynamicevents/TavoDynamicEventScheduleDefinition.h"
#include "services/notifications/KivoNotification.h"

// Supplies no screen prefab, no card type and no timer text, so tests that use it have to do
// without those.
class TestDynamicDefinition : public TavoDynamicEventDefinitionBase {
    CORVANE_OBJECT(TestDynamicDefinition, TavoDynamicEventDefinitionBase)
  public:
    Shared<Template> GetScreenControllerPrefab() const override { return {}; }
    const TypeInfo* GetSupportedEventCardType() const override { return nullptr; }
    std::string GetTimerDisplay(TimeSpan) const override { return {}; }

    // Goes through DataAsset::Create instead of a plain constructor call, as the definition is an
    // asset type. The tier requirement is 0 unless a test asks for more.
    static Shared<TestDynamicDefinition> Make(std::string id, int minimumTier = 0) {
        auto d = DataAsset::Create<TestDynamicDefinition>();
        d->eventId = std::move(id);
        d->minimumLeaguesTierRequirement = minimumTier;
        return d;
    }
};

using TestDynamicSchedule = TavoDynamicEventScheduleDefinitionSingularDay<TestDynamicDefinition>;

// Adds one number to the base's progress, enough to tell whether type-specific data survives
// saving, loading and the move into a completed record.
class TestDynamicArchive : public TavoDynamicEventProgressArchiveBase {
  public:
    int wins = 0;
    int GetEventHistoryChartProgress() override { return wins; }
    // The base reads its own fields first. A store without the key gives 0 wins, so older or empty
    // data still loads.
    void LoadMyData(KivoIStorageReader& reader) override {
        TavoDynamicEventProgressArchiveBase::LoadMyData(reader);
        wins = reader.GetInt("WINS", 0);
    }
    void SaveMyData(KivoIStorageWriter& writer) override {
        TavoDynamicEventProgressArchiveBase::SaveMyData(writer);
        writer.SetInt("WINS", wins);
    }
};

// The finished counterpart of the progress archive. It uses the same key for its wins, and its
// inherited constructors take the completion date.
class TestCompletedArchive : public TavoDynamicEventCompletedArchiveBase {
  public:
    using TavoDynamicEventCompletedArchiveBase::TavoDynamicEventCompletedArchiveBase;
    int wins = 0;
    int GetEventHistoryChartProgress() override { return wins; }
    void LoadMyData(KivoIStorageReader& reader) override {
        TavoDynamicEventCompletedArchiveBase::LoadMyData(reader);
        wins = reader.GetInt("WINS", 0);
    }
    void SaveMyData(KivoIStorageWriter& writer) override {
        TavoDynamicEventCompletedArchiveBase::SaveMyData(writer);
        writer.SetInt("WINS", wins);
    }
};

// Creates records of the derived type, so that a record handled through the base pointer still
// loads and saves its wins.
class TestHistory : public TavoDynamicEventHistoricArchiveBase {
  public:
    using TavoDynamicEventHistoricArchiveBase::TavoDynamicEventHistoricArchiveBase;
    Shared<TavoDynamicEventCompletedArchiveBase> CreateCompletedArchive(std::optional<DateTime> completed) override {
        return MakeShared<TestCompletedArchive>(completed);
    }
};

// Declared ahead because the instance's base names the manager as a template argument, while the
// manager's base needs the instance.
class TestDynamicManager;

class TestDynamicInstance
    : public TavoDynamicEventInstanceBase<TestDynamicInstance, TestDynamicManager, TestDynamicSchedule,
                                          TestDynamicDefinition, TestDynamicArchive> {
  public:
    using TavoDynamicEventInstanceBase::TavoDynamicEventInstanceBase;
    int willFinish = 0;
    int resumed = 0;
    bool suppressWidget = false;
    int activeClicks = 0;
    int finishedClicks = 0;
    /// Notes each ask for the objective, by event id.
    std::vector<std::string>* objectiveAsks = nullptr;
    // Has no objective to offer, so the result is null on each call. The list is optional and not
    // owned: a test that sets it has to keep it alive as long as the instance may be asked.
    TavoObjective* GetObjective() override {
        if (objectiveAsks) objectiveAsks->push_back(GetTypedEventDefinition()->eventId);
        return nullptr;
    }
    bool ShouldSuppressWidget() override { return suppressWidget; }
    void OnActiveWidgetClicked(std::string_view) override { ++activeClicks; }
    void OnFinishedWidgetClicked() override { ++finishedClicks; }
    void WillFinishEvent() override { ++willFinish; }
    void ResumeEvent() override { ++resumed; }
    // Puts the event id in the notification, so a test can tell which event produced it.
    void GetEventNotifications(std::vector<KivoNotification>& notifications) override {
        notifications.emplace_back("title", GetTypedEventDefinition()->eventId);
    }
    // The record is dated with the scheduled end, not the moment of finishing: an event due at
    // noon but finished at three is recorded at noon. Wins are copied over, so later changes to
    // the progress archive do not reach the record.
    Shared<TavoDynamicEventCompletedArchiveBase> GenerateCompletedArchive() override {
        auto record = MakeShared<TestCompletedArchive>(GetProgressArchive().scheduledEndDate);
        record->wins = GetTypedProgressArchive().wins;
        return record;
    }
};

class TestDynamicManager
    : public TavoDynamicEventManagerBase<TestDynamicManager, TestDynamicSchedule, TestDynamicDefinition,
                                         TestDynamicArchive, TestDynamicInstance> {
  public:
    using TavoDynamicEventManagerBase::TavoDynamicEventManagerBase;

    // Three states: empty leaves the decision to the base class, while true or false overrides it.
    std::optional<bool> eligible;
    // These defaults describe a manager with finished events, history and widgets all supported; a
    // test turns off what it wants to do without.
    bool finishedState = true;
    bool keepsHistory = true;
    bool widgets = true;
    std::string typeId = "TST";
    int toastChecks = 0;
    bool takesPlayerTurn = false;
    bool AttemptToDoDynamicEventActionsOnPlayerTurn() override { return takesPlayerTurn; }

    // Tests the optional for a value first and then reads it, so a stored false counts as an
    // answer and does not fall through to the base rule.
    bool IsUserEligibleToActivateANewEventOfType() override {
        return eligible ? *eligible : TavoDynamicEventManagerBase::IsUserEligibleToActivateANewEventOfType();
    }
    bool HasSeenEventsAtLeastOnce() override { return false; }
    bool SupportsWidgets() override { return widgets; }
    bool SupportsFinishedEventState() override { return finishedState; }
    LocString GetEventScheduleTitle() override { return {}; }
    std::string GetEventTypeId() const override { return typeId; }
    std::optional<PlayMenuButtons> GetEventPlayMenuButton() override { return std::nullopt; }

    using TavoDynamicEventManagerCore::FinishEvent;
    using TavoDynamicEventManagerCore::OnWillViewFinishedEvent;
    using TavoDynamicEventManagerCore::SetEventsViewable;

  protected:
    // An unknown id gives an empty result instead of an instance without a definition. The
    // instance receives this manager as a plain pointer, so the manager has to outlive it.
    Shared<TestDynamicInstance> CreateRunner(const std::string& eventId) override {
        Shared<TestDynamicDefinition> definition = GetEventDefinitionById(eventId);
        if (!definition) return {};
        return MakeShared<TestDynamicInstance>(this, definition, scheduleDefinition);
    }
    // No screen is created, so a caller gets null here.
    TavoIDynamicEventScreenController* InitScreenPrefab(const Shared<TavoDynamicEventDefinitionBase>&) override {
        return nullptr;
    }
    std::string GetEventNameForAnalytics() override { return "Test Event"; }
    // Counts the checks and shows nothing.
    void AttemptToShowAnyRelevantToasts() override { ++toastChecks; }
    // Without history the result is empty, which callers have to allow for. The schedule may also
    // be missing, in which case the history is built with a null definition.
    Shared<TavoDynamicEventHistoricArchiveBase> CreateHistoricArchive() override {
        if (!keepsHistory) return {};
        return MakeShared<TestHistory>(scheduleDefinition ? scheduleDefinition->eventDefinition : nullptr);
    }
};
