/*
 * Fills the results header of a league game from the league manager. Populate switches on the
 * badge and both labels and draws the badge and the title, while the text of the sub header
 * arrives separately through SetHeaderLabel.
 */
#include "leagues/ui/TavoLeaguesResultsHeaderContentView.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/ui/TavoLeaguesBadge.h"

REFLECT(TavoLeaguesResultsHeaderContentView) {
    using V = TavoLeaguesResultsHeaderContentView;
    r.Field("leaguesHeaderLabel", &V::leaguesHeaderLabel);
    r.Field("leaguesSubHeaderLabel", &V::leaguesSubHeaderLabel);
    r.Field("holletLeaguesBadge", &V::holletLeaguesBadge);
}

void TavoLeaguesResultsHeaderContentView::Populate() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (holletLeaguesBadge) {
        holletLeaguesBadge->node().SetActive(true);
        // Without a manager the badge is still switched on, but keeps the look it already had.
        if (leagues)
            holletLeaguesBadge->SetUpLeagueBadgeIcon(leagues, leagues->GetHumanPlayerCurrentLeagueTier(),
                                                     leagues->GetChampionsSeries(), false);
    }
    // Populate leaves this label's text alone, so SetHeaderLabel may run before or after it.
    if (leaguesSubHeaderLabel) leaguesSubHeaderLabel->node().SetActive(true);
    if (leaguesHeaderLabel) {
        // With no manager or no last seen tier, the label keeps its earlier text.
        leaguesHeaderLabel->node().SetActive(true);
        // While promoting, the title is still the tier the game was played in.
        if (leagues)
            if (Shared<TavoLeaguesTierDefinition> seen = leagues->GetLastSeenLeagueTier())
                leaguesHeaderLabel->setText(seen->tierTitle.Get());
    }
}

void TavoLeaguesResultsHeaderContentView::SetHeaderLabel(const std::string& headerText) {
    if (leaguesSubHeaderLabel) leaguesSubHeaderLabel->setText(headerText);
}
