/*
 * Picks the face for a promotion card by first drawing one opponent id from the list for the
 * current difficulty, and falls back to the base class's choice for premium promotions, an empty
 * list or an id without a configuration.
 */
#include "game/crosspromo/CorvaneCrossPromoPlayButtonDataAsset.h"

#include "engine/scene/Reflect.h"
#include "game/app/CorvaneGameManager.h"
#include "game/app/CorvaneUserSettings.h"
#include "game/rules/model/CorvaneUtil.h"

REFLECT(CorvaneCrossPromoPlayButtonDataAsset) {
    using A = CorvaneCrossPromoPlayButtonDataAsset;
    r.Field("alternativePartnerBackgroundColor", &A::alternativePartnerBackgroundColor);
    r.Field("alternativePartnerButtonColor", &A::alternativePartnerButtonColor);
    r.Field("normalOpponentIds", &A::normalOpponentIds);
    r.Field("hardOpponentIds", &A::hardOpponentIds);
}

namespace {

// Without a game manager this answers false, so the normal list is used.
bool HardDifficulty() {
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    return gm && gm->gameSettings().botsDifficultySetting == CorvaneUserSettings::BotsDifficulty::Hard;
}

}  // namespace

const TavoCrossPromoButtonAvatarConfig* CorvaneCrossPromoPlayButtonDataAsset::PickRandomConfig() {
    if (!isPremiumPromo) {
        const std::vector<int>& ids = HardDifficulty() ? hardOpponentIds : normalOpponentIds;
        // Only one id is drawn: if 15 comes up and has no configuration, the other ids are not
        // tried and the base class picks.
        if (!ids.empty())
            if (const TavoCrossPromoButtonAvatarConfig* config = GetAvatarConfigById(CorvaneUtil::GetRandomItem(ids)))
                return config;
    }
    return TavoCrossPromoPlayMenuButtonDataAsset::PickRandomConfig();
}
