/*
 * Publishes four entry templates as named fields and picks one for a set of rewards by testing
 * conditions in a fixed order.
 */
#include "events/framework/hub/rewards/KivoEventsRewardCollectionPrefabsSO.h"

#include "events/framework/hub/definitions/KivoEventRewards.h"

REFLECT(KivoEventsRewardCollectionPrefabsSO) {
    using S = KivoEventsRewardCollectionPrefabsSO;
    r.Field("badgeRewardPrefab", &S::badgeRewardPrefab);
    r.Field("jigsawRewardPrefab", &S::jigsawRewardPrefab);
    r.Field("travelSouvenirRewardPrefab", &S::travelSouvenirRewardPrefab);
    r.Field("royalGardenRewardPrefab", &S::royalGardenRewardPrefab);
}

Shared<Template> KivoEventsRewardCollectionPrefabsSO::GetPrefabForRewardType(const KivoEventRewards* rewards) const {
    if (!rewards) return {};
    const KivoEventRewardsKind kind = rewards->rewardsKind();
    if (kind == KivoEventRewardsKind::JigsawPuzzle) return jigsawRewardPrefab;
    if (kind == KivoEventRewardsKind::TravelSouvenir) return travelSouvenirRewardPrefab;
    // Order matters here: garden rewards that include a badge get the badge template, while jigsaw
    // and souvenir rewards have already returned their own.
    if (rewards->hasBadgeReward()) return badgeRewardPrefab;
    if (kind == KivoEventRewardsKind::RoyalGarden) return royalGardenRewardPrefab;
    return {};
}
