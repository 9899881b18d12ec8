#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"

class TavoDynamicEventDefinitionBase;

/// One line of a history's statistics.
struct TavoDynamicEventArchiveStatLine {
    std::string name;
    std::string value;
};

/// One completed occurrence as the history keeps it.
class TavoDynamicEventCompletedArchiveBase : public KivoISaveable {
  public:
    explicit TavoDynamicEventCompletedArchiveBase(std::optional<DateTime> completed = std::nullopt)
        : dateCompleted_(completed.value_or(DateTime::MinValue)) {}

    const DateTime& dateCompleted() const { return dateCompleted_; }
    bool engagedWithEvent = false;

    // ---- in slot order
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    virtual int GetEventHistoryChartProgress() = 0;

  private:
    DateTime dateCompleted_;
};

/// The completed occurrences of one event type, oldest first, one to a completion date.
class TavoDynamicEventHistoricArchiveBase : public KivoISaveable {
  public:
    explicit TavoDynamicEventHistoricArchiveBase(Shared<TavoDynamicEventDefinitionBase> definition)
        : eventDefinition(std::move(definition)) {}

    Shared<TavoDynamicEventDefinitionBase> eventDefinition;
    std::map<DateTime, Shared<TavoDynamicEventCompletedArchiveBase>> completedArchives;

    /// A record with a date already held replaces the one before.
    void AddCompletedArchive(Shared<TavoDynamicEventCompletedArchiveBase> archive);

    // ---- in slot order
    virtual bool HasContent() const { return !completedArchives.empty(); }
    virtual std::vector<TavoDynamicEventArchiveStatLine> GetStatList() { return {}; }
    /// A new empty record of the type's own kind; none here, so nothing is loaded.
    virtual Shared<TavoDynamicEventCompletedArchiveBase> CreateCompletedArchive(std::optional<DateTime> completed) {
        (void)completed;
        return {};
    }
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    virtual void Reset() { completedArchives.clear(); }
};
