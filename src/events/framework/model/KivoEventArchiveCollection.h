#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "events/framework/model/KivoEventArchive.h"
#include "events/framework/model/KivoIEventArchive.h"

/// The work of an event type's archive list: queries, the one-record-per-event rule, and saving
/// under the type's key prefix. The records themselves live in the typed KivoEventArchiveCollection.
class KivoEventArchiveCollectionBase : public KivoIEventArchiveCollection, public KivoISaveable {
  public:
    static constexpr const char* NUM_EVENT_ARCHIVES_KEY = "NumArchives";
    static constexpr const char* EVENT_ARCHIVE_PREFIX = "Archive_{0}";

    std::vector<Shared<KivoIEventArchive>> GetEventArchives() const final;
    std::vector<Shared<KivoIEventArchive>> GetEventArchivesForYear(const DateTime& date) const final;
    std::vector<Shared<KivoIEventArchive>> GetEventArchivesForDate(const DateTime& date) const final;
    int GetTotalNumCompletedEvents() const final;
    DateTime GetOldestViewableYear(const DateTime& currentTime) const final;
    DateTime GetNewestViewableYear(const DateTime& currentTime) const final { return currentTime; }

    bool HasEventArchives() const { return ArchiveCount() > 0; }
    /// Records whose rewards record says its reward was earned.
    int GetNumRewardsEarned() const;
    /// Appends a record of an event not yet archived; replaces the stored one in place only when
    /// it ranks further (CompareArchiveProgress answers 1). Answers whether the list changed.
    bool AddOrUpdateRecord(const Shared<KivoEventArchiveBase>& record);

    /// Writes the count and every record under the type prefix.
    void SaveMyData(KivoIStorageWriter& writer) override;
    /// Replaces the list with the saved records. A record that is missing or cannot be read is
    /// logged and left out; the others load.
    void LoadMyData(KivoIStorageReader& reader) override;

  protected:
    explicit KivoEventArchiveCollectionBase(std::string eventsTypePrefix)
        : EVENTS_TYPE_PREFIX(std::move(eventsTypePrefix)) {}

    std::string AppendEventsTypePrefix(std::string_view key) const { return EVENTS_TYPE_PREFIX + std::string(key); }

    virtual size_t ArchiveCount() const = 0;
    virtual Shared<KivoEventArchiveBase> ArchiveAt(size_t index) const = 0;
    virtual void AppendArchive(Shared<KivoEventArchiveBase> record) = 0;
    virtual void ReplaceArchive(size_t index, Shared<KivoEventArchiveBase> record) = 0;
    virtual void ClearArchives() = 0;
    virtual Shared<KivoEventArchiveBase> MakeArchive() = 0;
    virtual bool SameRecord(const KivoEventArchiveBase& a, const KivoEventArchiveBase& b) = 0;
    virtual int CompareRecords(const KivoEventArchiveBase& a, const KivoEventArchiveBase& b) = 0;

    const std::string EVENTS_TYPE_PREFIX;

  private:
    std::optional<DateTime> oldestYearOnRecord() const;
};

/// The base of each event type's archive list, typed by its record and instance classes.
template <class TEventArchive, class TEventInstance>
class KivoEventArchiveCollection : public KivoEventArchiveCollectionBase {
    static_assert(std::is_base_of_v<KivoEventArchive<TEventInstance>, TEventArchive>);

  public:
    /// A new, empty record of the event type.
    virtual Shared<TEventArchive> CreatEventArchive() = 0;
    virtual bool IsSameEventArchive(const TEventArchive& a, const TEventArchive& b) {
        return a.eventDefinitionId() == b.eventDefinitionId() && a.startTime().ticks() == b.startTime().ticks() &&
               a.endTime().ticks() == b.endTime().ticks();
    }
    /// 1 when only the first is completed, -1 when only the second is, else 0.
    virtual int CompareArchiveProgress(const TEventArchive& a, const TEventArchive& b) {
        if (a.eventCompleted() == b.eventCompleted()) return 0;
        return a.eventCompleted() ? 1 : -1;
    }

    bool AddOrUpdateEventArchive(const Shared<TEventArchive>& record) {
        return AddOrUpdateRecord(Shared<KivoEventArchiveBase>(record));
    }
    /// The stored list itself.
    std::vector<Shared<TEventArchive>>& GetEventArchivesTyped() { return eventArchives; }

  protected:
    explicit KivoEventArchiveCollection(std::string eventsTypePrefix)
        : KivoEventArchiveCollectionBase(std::move(eventsTypePrefix)) {}

    std::vector<Shared<TEventArchive>> eventArchives;

  private:
    size_t ArchiveCount() const final { return eventArchives.size(); }
    Shared<KivoEventArchiveBase> ArchiveAt(size_t index) const final { return eventArchives.at(index); }
    void AppendArchive(Shared<KivoEventArchiveBase> record) final { eventArchives.push_back(Typed(record)); }
    void ReplaceArchive(size_t index, Shared<KivoEventArchiveBase> record) final {
        eventArchives.at(index) = Typed(record);
    }
    void ClearArchives() final { eventArchives.clear(); }
    Shared<KivoEventArchiveBase> MakeArchive() final { return CreatEventArchive(); }
    bool SameRecord(const KivoEventArchiveBase& a, const KivoEventArchiveBase& b) final {
        return IsSameEventArchive(TypedRef(a), TypedRef(b));
    }
    int CompareRecords(const KivoEventArchiveBase& a, const KivoEventArchiveBase& b) final {
        return CompareArchiveProgress(TypedRef(a), TypedRef(b));
    }
    static Shared<TEventArchive> Typed(const Shared<KivoEventArchiveBase>& record) {
        auto typed = record.template As<TEventArchive>();
        if (!typed) throw InvalidCastException("The archive record is of another event type");
        return typed;
    }
    static const TEventArchive& TypedRef(const KivoEventArchiveBase& record) {
        auto* typed = dynamic_cast<const TEventArchive*>(&record);
        if (!typed) throw InvalidCastException("The archive record is of another event type");
        return *typed;
    }
};
