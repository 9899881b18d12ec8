/*
 * Registers the fields of the leagues templates asset under string names and picks the hub footer
 * that suits a given layout.
 */
#include "leagues/ui/TavoLeaguesLazyLoadingDefinitions.h"

#include "engine/scene/Reflect.h"
#include "leagues/ui/hub-views/TavoLeaguesHubNextGameView.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"

REFLECT(TavoLeaguesLazyLoadingDefinitions) {
    using D = TavoLeaguesLazyLoadingDefinitions;
    // The string and the member pointer are independent. The compiler checks that the member
    // exists but not that the string matches it, so a renamed member needs a deliberate decision
    // about its registered name.
    r.Field("shouldInstantiateAtStartup", &D::shouldInstantiateAtStartup);
    r.Field("_leaguesHubControllerPrefab", &D::_leaguesHubControllerPrefab);
    r.Field("_leaguesHubFooterPrefabs", &D::_leaguesHubFooterPrefabs);
    r.Field("_leaguesInfoPopupPrefab", &D::_leaguesInfoPopupPrefab);
    r.Field("_leaguesPromotedPrefab", &D::_leaguesPromotedPrefab);
    r.Field("_leaguesTallyBadgePrefab", &D::_leaguesTallyBadgePrefab);
    r.Field("_badgeCollectionPrefab", &D::_badgeCollectionPrefab);
    r.Field("_badgeCollectionPopupPrefab", &D::_badgeCollectionPopupPrefab);
    r.Field("_seasonsStartEndPrefab", &D::_seasonsStartEndPrefab);
    r.Field("_leaguesAnimatedLeaguesBadgePrefab", &D::_leaguesAnimatedLeaguesBadgePrefab);
    r.Field("_seasonFTUEPrefab", &D::_seasonFTUEPrefab);
    r.Field("_seasonSummaryPrefab", &D::_seasonSummaryPrefab);
    r.Field("_seasonsSummaryBadgePrefab", &D::_seasonsSummaryBadgePrefab);
    r.Field("_seasonsSummaryTextAnimationPrefab", &D::_seasonsSummaryTextAnimationPrefab);
    r.Field("leaguesRulesetPlayfieldVSControllerPrefab", &D::leaguesRulesetPlayfieldVSControllerPrefab);
    r.Field("remindersAlternateMessageBoxPrefab", &D::remindersAlternateMessageBoxPrefab);
    r.Field("_miniLeaguesHub", &D::_miniLeaguesHub);
    r.Field("championsLeaguesInfoController", &D::championsLeaguesInfoController);
    r.Field("championTimeEndedPopupController", &D::championTimeEndedPopupController);
    r.Field("championFirstTimePointsPromotionPopupImage", &D::championFirstTimePointsPromotionPopupImage);
}

Shared<Template> TavoLeaguesLazyLoadingDefinitions::GetHubFooterForLayout(const KivoLayout& layout) const {
    // The order of the list matters: when two footers fit the layout, the earlier one is taken, so
    // reordering the entries can change which footer appears. The template argument is the same
    // view type that a hub element holds in nextGame, which is what the chosen footer is meant to
    // supply.
    return KivoLayout::GetEligiblePrefabForLayout<TavoLeaguesHubNextGameView>(_leaguesHubFooterPrefabs, layout);
}
