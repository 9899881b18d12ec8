/*
 * Holds a month as a row of day slots, where an empty slot means no record, and creates, counts,
 * merges and stores those days. Days are numbered from 1 for callers and from 0 in the slots and
 * in the storage prefixes. Loading rebuilds the row from the stored day count and drops days
 * without a status, so a loaded month looks like one whose untouched days were never created.
 */
#include "daily/challenges/archives/KivoDailyChallengesMonthArchive.h"

#include <algorithm>
#include <string>

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"

// Out-of-range sizes are pulled in, not refused: -3 gives 0 slots and 40 gives 31. The slots start
// empty.
KivoDailyChallengesMonthArchive::KivoDailyChallengesMonthArchive(int32_t numSlots)
    : days(size_t(std::clamp(numSlots, 0, MAX_SLOTS))) {}

Shared<KivoDailyChallengesDayArchive> KivoDailyChallengesMonthArchive::GetArchiveForDay(int32_t dayOfMonth,
                                                                                        bool createIfDoesntExist) {
    // Has to come before the slot is looked up: day 0 would turn into a huge unsigned index.
    if (!IsValidDay(dayOfMonth))
        throw ArgumentOutOfRangeException(
            Format("Tried to fetch data for an invalid day ({0}) in a month with {1} days.", dayOfMonth, numDays()));
    // A reference into the row, so a record created on the next line stays in the month and later
    // calls return the same one.
    Shared<Day>& slot = days[size_t(dayOfMonth - 1)];
    if (!slot && createIfDoesntExist) slot = MakeShared<Day>();
    return slot;
}

void KivoDailyChallengesMonthArchive::SetArchiveForDay(int32_t dayOfMonth, Shared<Day> day) {
    if (!IsValidDay(dayOfMonth))
        throw ArgumentOutOfRangeException(
            Format("Tried to set data for an invalid day ({0}) in a month with {1} days.", dayOfMonth, numDays()));
    days[size_t(dayOfMonth - 1)] = std::move(day);
}

int32_t KivoDailyChallengesMonthArchive::GetNumCrownsEarned(bool jeweledOnly) const {
    int32_t crowns = 0;
    for (const Shared<Day>& day : days)
        if (day && (jeweledOnly ? Day::IsJeweled(day->status) : day->hasBeenCompleted())) ++crowns;
    return crowns;
}

Shared<KivoDailyChallengesMonthArchive> KivoDailyChallengesMonthArchive::Merge(
    const KivoDailyChallengesMonthArchive& self, const KivoDailyChallengesMonthArchive& otherMonth) {
    // Slots are paired by index below, so a 30-slot and a 31-slot month are refused before
    // otherMonth.days could be read past its end. Callers have to expect an empty result.
    if (self.numDays() != otherMonth.numDays()) {
        KivoLogger::LogError(
            "Tried to merge two instances of KivoDailyChallengesMonthArchive, but they do not have the same number of "
            "days.");
        return nullptr;
    }
    auto merged = MakeShared<KivoDailyChallengesMonthArchive>(self.numDays());
    for (size_t i = 0; i < self.days.size(); ++i) {
        // A day found on one side only is copied, so the merged month has its own record, though
        // GetCopy still shares the attempts array. A day on neither side stays empty.
        const Shared<Day>& a = self.days[i];
        const Shared<Day>& b = otherMonth.days[i];
        if (a && b)
            merged->days[i] = Day::Merge(*a, *b);
        else if (a)
            merged->days[i] = a->GetCopy();
        else if (b)
            merged->days[i] = b->GetCopy();
    }
    return merged;
}

void KivoDailyChallengesMonthArchive::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(NUM_DAYS_KEY, numDays());
    // The prefix is the slot index, so day 1 is stored under "0". Empty slots write nothing.
    for (size_t i = 0; i < days.size(); ++i)
        if (days[i]) writer.SaveMyDataWithPrefix(*days[i], std::to_string(i));
}

void KivoDailyChallengesMonthArchive::LoadMyData(KivoIStorageReader& reader) {
    int32_t count = reader.GetInt(NUM_DAYS_KEY, 0);
    // A saved count damaged to nothing would lose the month's days, and the next save with them:
    // they are read as far as any month runs, and the month is kept when one is found.
    const bool countLost = count < 1 && reader.HasKey(NUM_DAYS_KEY);
    // Only a count that is stored but below 1 leads here; with no count at all the month stays at
    // 0 slots.
    if (countLost) count = MAX_SLOTS;
    days.assign(size_t(std::clamp(count, 0, MAX_SLOTS)), nullptr);
    bool anyDay = false;
    for (size_t i = 0; i < days.size(); ++i) {
        auto day = MakeShared<Day>();
        reader.LoadMyDataWithPrefix(*day, std::to_string(i));
        // A slot with nothing stored loads as NeverAttempted and is left empty here.
        if (day->status == KivoDailyChallengeStatus::NeverAttempted) continue;
        days[i] = std::move(day);
        anyDay = true;
    }
    // Nothing was found, so the month goes back to 0 slots instead of posing as one with 31 days.
    if (countLost && !anyDay) days.clear();
}
