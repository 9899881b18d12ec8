/*
 * Switches on the league badge, tier name and header label of a results header. Populate takes the
 * badge from the player's current tier and the name from the last seen tier, while the header text
 * comes separately through SetHeaderLabel.
 */
#include "leagues/specialopponent/ui/TavoSpecialOpponentResultsHeaderContentView.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/ui/TavoLeaguesBadge.h"

REFLECT(TavoSpecialOpponentResultsHeaderContentView) {
    using V = TavoSpecialOpponentResultsHeaderContentView;
    r.Field("leaguesBadgeTierName", &V::leaguesBadgeTierName);
    r.Field("headerLabel", &V::headerLabel);
    r.Field("leaguesBadge", &V::leaguesBadge);
}

void TavoSpecialOpponentResultsHeaderContentView::Populate() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (leaguesBadge) {
        leaguesBadge->node().SetActive(true);
        // Without a leagues manager the badge is still shown, with whatever icon it already has.
        if (leagues)
            leaguesBadge->SetUpLeagueBadgeIcon(leagues, leagues->GetHumanPlayerCurrentLeagueTier(),
                                               leagues->GetChampionsSeries(), false);
    }
    if (headerLabel) headerLabel->node().SetActive(true);
    if (leaguesBadgeTierName) {
        leaguesBadgeTierName->node().SetActive(true);
        if (leagues)
            if (Shared<TavoLeaguesTierDefinition> seen = leagues->GetLastSeenLeagueTier())
                leaguesBadgeTierName->setText(seen->tierTitle.Get());
    }
}

void TavoSpecialOpponentResultsHeaderContentView::SetHeaderLabel(const std::string& text) {
    // Changes the text alone; the label becomes visible through Populate.
    if (headerLabel) headerLabel->setText(text);
}
