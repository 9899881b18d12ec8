/*
 * Builds the records of the reward collection from either a running event instance or an archived
 * one. Both constructors pass rewards, status and times to the shared base and keep the event
 * definition beside them.
 */
#include "events/framework/hub/rewards/KivoRewardCollectionData.h"

#include "events/framework/hub/definitions/KivoEventRewards.h"
#include "events/framework/hub/definitions/KivoIEventDefinition.h"
#include "events/framework/model/KivoIEventArchive.h"
#include "events/framework/model/KivoIEventInstance.h"
#include "events/framework/model/KivoIEventRewardsStatus.h"

namespace {
/// The definition's rewards, kept alive with the definition that holds them.
Shared<const KivoEventRewards> RewardsOf(const Shared<KivoIEventDefinition>& definition) {
    if (!definition || !definition->rewards()) return {};
    // The pointer shares ownership of the definition but points at the rewards inside it, so a
    // record that holds only the rewards still keeps the whole definition alive.
    return Shared<const KivoEventRewards>(
        std::shared_ptr<const KivoEventRewards>(definition.std(), definition->rewards()));
}
}  // namespace

KivoRewardCollectionData::KivoRewardCollectionData(Shared<const KivoEventRewards> rewards_,
                                                   Shared<KivoIEventRewardsStatus> rewardsStatus_,
                                                   const DateTime& startTime_, const DateTime& endTime_)
    : rewards(std::move(rewards_)),
      rewardsStatus(std::move(rewardsStatus_)),
      startTime(startTime_),
      endTime(endTime_) {}

KivoEventsRewardCollectionData::KivoEventsRewardCollectionData(const KivoIEventInstance& instance)
    : KivoRewardCollectionData(RewardsOf(instance.GetDefinition()), instance.GetRewardsStatus(),
                               instance.GetEventStartTime(), instance.GetEventEndTime()),
      eventDefinition(instance.GetDefinition()) {}

// The base is initialised before eventDefinition, so RewardsOf reads the definition before it is
// moved from. A null definition gives a record with null rewards.
KivoEventsRewardCollectionData::KivoEventsRewardCollectionData(const KivoIEventArchive& archive,
                                                               Shared<KivoIEventDefinition> definition)
    : KivoRewardCollectionData(RewardsOf(definition), archive.rewardsStatus(), archive.startTime(), archive.endTime()),
      eventDefinition(std::move(definition)) {}
