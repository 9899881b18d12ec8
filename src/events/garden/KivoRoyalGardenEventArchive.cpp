/*
 * Keeps the lasting record of a garden occurrence and decides which of two records of it is
 * further on. A record takes its tier from the live instance, then writes and reads it after the
 * base class's own part. The collection answers two questions about a pair of records: whether
 * they are the same occurrence, and how they rank. The collected gardens live in the rewards
 * record, which may be absent, so the code here checks for it before use.
 */
#include "events/garden/KivoRoyalGardenEventArchive.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"

namespace {
int Compare(int32_t a, int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
}  // namespace

Shared<KivoIEventRewardsStatus> KivoRoyalGardenEventArchive::CreateEventRewardStatus() {
    return MakeShared<KivoRoyalGardenEventRewardsStatus>();
}

void KivoRoyalGardenEventArchive::SetDataTyped(const KivoRoyalGardenEventInstance& instance) {
    KivoEventArchive::SetDataTyped(instance);
    eventProgress = instance.GetEventProgress();
}

void KivoRoyalGardenEventArchive::SaveMyData(KivoIStorageWriter& writer) {
    KivoEventArchiveBase::SaveMyData(writer);
    writer.SetInt(EVENT_PROGRESS_KEY, eventProgress);
}

void KivoRoyalGardenEventArchive::LoadMyData(KivoIStorageReader& reader) {
    KivoEventArchiveBase::LoadMyData(reader);
    eventProgress = reader.GetInt(EVENT_PROGRESS_KEY, 0);
}

bool KivoRoyalGardenEventArchiveCollection::IsSameEventArchive(const KivoRoyalGardenEventArchive& a,
                                                               const KivoRoyalGardenEventArchive& b) {
    // Months and days are ignored: two runs of one definition inside the same year count as one,
    // while a run from December into January differs from one wholly in either year.
    return a.eventDefinitionId() == b.eventDefinitionId() && a.startTime().year() == b.startTime().year() &&
           a.endTime().year() == b.endTime().year();
}

int KivoRoyalGardenEventArchiveCollection::CompareArchiveProgress(const KivoRoyalGardenEventArchive& a,
                                                                  const KivoRoyalGardenEventArchive& b) {
    Shared<KivoRoyalGardenEventRewardsStatus> ra = a.rewardsStatusTyped(), rb = b.rewardsStatusTyped();
    // Gardens collected outrank the tier: status 2 at tier 1 beats status 1 at tier 3. When either
    // record lacks a garden status, the tier alone decides.
    if (ra && rb)
        if (int byStatus = Compare(int32_t(ra->gardenStatus), int32_t(rb->gardenStatus))) return byStatus;
    return Compare(a.eventProgress, b.eventProgress);
}

int32_t KivoRoyalGardenEventArchiveCollection::GetNumGardensCompleted() const {
    int32_t total = 0;
    // The status is itself a count, since collecting tier k's reward sets it to k + 1. Records
    // with statuses 3 and 1 add up to 4; one without garden rewards adds nothing.
    for (const Shared<KivoRoyalGardenEventArchive>& archive : eventArchives)
        if (Shared<KivoRoyalGardenEventRewardsStatus> rewards = archive ? archive->rewardsStatusTyped() : nullptr)
            total += int32_t(rewards->gardenStatus);
    return total;
}
