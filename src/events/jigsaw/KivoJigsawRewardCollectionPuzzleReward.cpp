/*
 * Fills one reward collection entry from an event's record: the badges from its jigsaw rewards and
 * their status, the labels from the event definition and start time. A record of another kind is
 * logged and leaves the entry as it was.
 */
#include "events/jigsaw/KivoJigsawRewardCollectionPuzzleReward.h"

#include "core/logging/KivoLogger.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "events/framework/hub/definitions/KivoIEventDefinition.h"
#include "events/framework/hub/rewards/KivoRewardCollectionData.h"
#include "events/jigsaw/KivoJigsawEventDefinition.h"
#include "events/jigsaw/KivoJigsawEventRewardsStatus.h"
#include "events/jigsaw/ui/KivoEventHubPuzzleWidget.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoJigsawRewardCollectionPuzzleReward) {
    using T = KivoJigsawRewardCollectionPuzzleReward;
    r.Field("puzzleWidget", &T::puzzleWidget);
    r.Field("eventNameText", &T::eventNameText);
    r.Field("dateText", &T::dateText);
}

void KivoJigsawRewardCollectionPuzzleReward::Init(const Shared<KivoRewardCollectionData>& record) {
    Shared<KivoEventsRewardCollectionData> data = record.As<KivoEventsRewardCollectionData>();
    if (!data) {
        KivoLogger::LogError("Provided reward data is not event reward data");
        return;
    }
    // Rewards of another type, or none, give null here; the badges are then skipped while the name
    // and date below are still set.
    auto* rewards = dynamic_cast<const KivoJigsawEventRewards*>(data->rewards.get());
    auto* status = dynamic_cast<const KivoJigsawEventRewardsStatus*>(data->rewardsStatus.get());
    if (puzzleWidget && rewards && rewards->hasPuzzleReward() && status) {
        // The container must be selected first, because SetImage and SetNewlyEarned act on the
        // selected one.
        puzzleWidget->SetBadgeContainer(status->puzzleStatus());
        puzzleWidget->SetBadgeContainerActive(status->puzzleStatus());
        // The status value doubles as the number of pictures: a value of 2 sets images 0 and 1.
        for (int32_t i = 0; i < int32_t(status->puzzleStatus()); ++i)
            puzzleWidget->SetImage(rewards->puzzleReward->GetPuzzleThumbnailAtIndex(data->eventDefinition.get(), i), i);
        puzzleWidget->SetNewlyEarned(status->IsNewlyEarned());
    }
    if (eventNameText && data->eventDefinition) eventNameText->setText(data->eventDefinition->GetEventName().Get());
    if (dateText) dateText->setText(KivoUtil::GetCultureAppropriateDateTimeString(data->startTime));
}
