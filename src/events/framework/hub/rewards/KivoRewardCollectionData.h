#pragma once
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"

class KivoEventRewards;
class KivoIEventArchive;
class KivoIEventDefinition;
class KivoIEventInstance;
class KivoIEventRewardsStatus;

/// One occurrence's entry in the reward collection: what its definition rewards, what the user
/// earned, and when it ran.
class KivoRewardCollectionData {
  public:
    Shared<const KivoEventRewards> rewards;
    Shared<KivoIEventRewardsStatus> rewardsStatus;
    DateTime startTime;
    DateTime endTime;

    KivoRewardCollectionData(Shared<const KivoEventRewards> rewards, Shared<KivoIEventRewardsStatus> rewardsStatus,
                             const DateTime& startTime, const DateTime& endTime);
    virtual ~KivoRewardCollectionData() = default;
};

/// A timed event's entry, which also knows the event it came from.
class KivoEventsRewardCollectionData : public KivoRewardCollectionData {
  public:
    Shared<KivoIEventDefinition> eventDefinition;

    /// From an occurrence that is running.
    explicit KivoEventsRewardCollectionData(const KivoIEventInstance& instance);
    /// From the record of a finished occurrence and its definition.
    KivoEventsRewardCollectionData(const KivoIEventArchive& archive, Shared<KivoIEventDefinition> definition);
};
