/*
 * Fills a reward collection entry from the record of a past souvenir event. It picks the one
 * container that matches the badge status reached, gives its images their badge sprites, then sets
 * the event's name and start date.
 */
#include "events/souvenir/rewards/KivoTravelSouvenirRewardCollectionReward.h"

#include "core/logging/KivoLogger.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "events/framework/hub/rewards/KivoRewardCollectionData.h"
#include "events/souvenir/KivoTravelSouvenirEventDefinition.h"
#include "events/souvenir/KivoTravelSouvenirEventInstance.h"
#include "util/core/KivoUtil.h"

namespace Wrenfield::Events::TravelSouvenir {

REFLECT(KivoTravelSouvenirRewardCollectionRewardSet) {
    r.Field("_rewardImagesList", &KivoTravelSouvenirRewardCollectionRewardSet::_rewardImagesList);
}

REFLECT(KivoTravelSouvenirRewardCollectionReward) {
    using T = KivoTravelSouvenirRewardCollectionReward;
    r.Field("eventNameText", &T::eventNameText);
    r.Field("dateText", &T::dateText);
    r.Field("rewardContainersList", &T::rewardContainersList);
}

// A record of the wrong type or without an event definition is logged and leaves the entry
// untouched.
void KivoTravelSouvenirRewardCollectionReward::Init(const Shared<KivoRewardCollectionData>& record) {
    auto* data = dynamic_cast<KivoEventsRewardCollectionData*>(record.get());
    if (!data || !data->eventDefinition) {
        KivoLogger::LogError("Provided reward data is not event reward data or even definition is null");
        return;
    }
    auto* definition = dynamic_cast<const KivoTravelSouvenirEventDefinition*>(data->eventDefinition.get());
    auto* rewards = dynamic_cast<const KivoTravelSouvenirEventRewards*>(data->rewards.get());
    auto* status = dynamic_cast<const KivoTravelSouvenirEventRewardsStatus*>(data->rewardsStatus.get());
    // Without souvenir rewards or their status the containers stay as they are, but the name and
    // date below are still set.
    if (rewards && status) {
        const int32_t badge = int32_t(status->badgeStatus);
        for (size_t i = 0; i < rewardContainersList.size(); ++i) {
            KivoTravelSouvenirRewardCollectionRewardSet* set = rewardContainersList[i].get();
            if (!set) continue;
            // Statuses count from 1 and containers from 0: status 2 shows container 1 and hides
            // the rest, while status 0 hides them all.
            const bool shown = badge == int32_t(i) + 1;
            set->node().SetActive(shown);
            if (!shown) continue;
            const std::vector<Ref<Image>>& images = set->rewardImagesList();
            for (size_t j = 0; j < images.size(); ++j) {
                // Image j takes the sprite of status j + 1, so three images show the badges of
                // statuses 1, 2 and 3. How many appear depends on the images in the container, not
                // on the status.
                Shared<Sprite> sprite = rewards->travelSouvenirEventBadgeReward().GetBadgeSpriteForCustomStatusIndex(
                    definition, int32_t(j) + 1);
                if (!sprite) {
                    KivoLogger::LogError("Travel Souvenir Badge Sprite is null");
                    // The image keeps its previous sprite and the remaining ones are still filled.
                    continue;
                }
                if (images[j]) images[j]->setSprite(sprite);
            }
        }
    }
    if (eventNameText) eventNameText->setText(data->eventDefinition->GetEventName().Get());
    if (dateText) dateText->setText(KivoUtil::GetCultureAppropriateDateTimeString(data->startTime));
}

}  // namespace Wrenfield::Events::TravelSouvenir
