#pragma once
#include <cstdint>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "daily/challenges/archives/KivoDailyChallengesDayArchive.h"
#include "engine/base/Shared.h"

/// One month of day records: a slot per day of the month (day 1 in slot 0), empty where the day
/// has no record. A loaded month has as many slots as were stored.
class KivoDailyChallengesMonthArchive : public KivoISaveable {
  public:
    using Day = KivoDailyChallengesDayArchive;
    static constexpr const char* NUM_DAYS_KEY = "NumDays";
    /// No calendar month is longer; a stored count beyond it is damage.
    static constexpr int32_t MAX_SLOTS = 31;

    std::vector<Shared<Day>> days;

    explicit KivoDailyChallengesMonthArchive(int32_t numSlots = 0);

    int32_t numDays() const { return int32_t(days.size()); }
    bool IsValidDay(int32_t dayOfMonth) const { return dayOfMonth >= 1 && dayOfMonth <= numDays(); }
    /// Throws ArgumentOutOfRangeException outside 1 ... numDays.
    Shared<Day> GetArchiveForDay(int32_t dayOfMonth, bool createIfDoesntExist);
    void SetArchiveForDay(int32_t dayOfMonth, Shared<Day> day);
    int32_t GetNumCrownsEarned(bool jeweledOnly) const;

    /// Slot by slot; none (logged) when the slot counts differ.
    static Shared<KivoDailyChallengesMonthArchive> Merge(const KivoDailyChallengesMonthArchive& self,
                                                         const KivoDailyChallengesMonthArchive& otherMonth);

    void SaveMyData(KivoIStorageWriter& writer) override;
    /// Makes the stored number of slots and keeps only the days that hold a status.
    void LoadMyData(KivoIStorageReader& reader) override;
};
