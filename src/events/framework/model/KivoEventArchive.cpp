/*
 * Fills an archive record from an event instance or from storage, and writes it out under fixed
 * keys. SetData hands the instance to the typed override, which checks its class and by default
 * ends in CopyFrom.
 */
#include "events/framework/model/KivoEventArchive.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "events/framework/model/KivoIEventInstance.h"

void KivoEventArchiveBase::SetData(const KivoIEventInstance& instance) { SetDataFromInstance(instance); }

void KivoEventArchiveBase::CopyFrom(const KivoIEventInstance& instance, Shared<KivoIEventRewardsStatus> rewards) {
    eventDefinitionId_ = instance.eventDefinitionId();
    startTime_ = instance.GetEventStartTime();
    endTime_ = instance.GetEventEndTime();
    eventCompleted_ = instance.IsEventCompleted();
    rewardsStatus_ = std::move(rewards);
}

void KivoEventArchiveBase::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(EVENT_DEFINITION_KEY, eventDefinitionId_);
    writer.SetDateTime(START_TIME_KEY, startTime_);
    writer.SetDateTime(END_TIME_KEY, endTime_);
    writer.SetBool(EVENT_COMPLETED_KEY, eventCompleted_);
    if (rewardsStatus_) writer.SaveMyDataWithPrefix(*rewardsStatus_, REWARDS_STATUS_PREFIX);
}

void KivoEventArchiveBase::LoadMyData(KivoIStorageReader& reader) {
    // The fallbacks equal the field initialisers, so a missing key leaves the value a new record
    // would have.
    eventDefinitionId_ = reader.GetInt(EVENT_DEFINITION_KEY, 0);
    startTime_ = reader.GetDateTime(START_TIME_KEY, DateTime::MinValue);
    endTime_ = reader.GetDateTime(END_TIME_KEY, DateTime::MinValue);
    eventCompleted_ = reader.GetBool(EVENT_COMPLETED_KEY, false);
    // A fresh record is needed because the old one may still be shared with the instance it came
    // from, and loading into that would change the instance's rewards too.
    rewardsStatus_ = MakeEventRewardStatus();
    if (rewardsStatus_) reader.LoadMyDataWithPrefix(*rewardsStatus_, REWARDS_STATUS_PREFIX);
}
