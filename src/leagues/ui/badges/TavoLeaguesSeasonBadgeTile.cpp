/*
 * Draws one month in the badge collection. SetBadgeInfoForMonth first puts the tile into its
 * plain, unclickable state, then chooses between the empty icon and the badge, and last enables
 * the summary button if the archive and the layout allow it. A click goes to the seasons manager
 * with the archive and year captured at setup.
 */
#include "leagues/ui/badges/TavoLeaguesSeasonBadgeTile.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/controls/Button.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "leagues/ui/TavoLeaguesBadge.h"
#include "leagues/ui/archives/TavoLeaguesSeasonsArchives.h"
#include "leagues/ui/badges/TavoLeaguesBadgeCollectionElements.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TavoLeaguesSeasonBadgeTile) {
    using T = TavoLeaguesSeasonBadgeTile;
    r.Field("badgeWidget", &T::badgeWidget);
    r.Field("dateText", &T::dateText);
    r.Field("inactiveIcon", &T::inactiveIcon);
    r.Field("seasonsSummaryButton", &T::seasonsSummaryButton);
    r.Field("headerImage", &T::headerImage);
    r.Field("clickableHeaderColor", &T::clickableHeaderColor);
    r.Field("nonClickableHeaderColor", &T::nonClickableHeaderColor);
}

void TavoLeaguesSeasonBadgeTile::SetBadgeInfoForMonth(TavoLeaguesManager*, int month, int year,
                                                      const Shared<TavoLeaguesSeasonsMonthArchive>& archive,
                                                      const TavoLeaguesBadgeCollectionElementsBase* displayingLayout) {
    if (dateText) dateText->setText(KivoLocalization::GetMonthName(month, true));
    // Tiles are filled again when another year is shown, so an old listener must go first or a
    // press would open the earlier year's summary too.
    if (seasonsSummaryButton) {
        seasonsSummaryButton->setInteractable(false);
        seasonsSummaryButton->onClick.RemoveAllListeners();
    }
    // The plain colour stands unless the month passes the summary check further down.
    if (headerImage) headerImage->setColor(nonClickableHeaderColor);
    if (!archive) {
        if (inactiveIcon) inactiveIcon->SetActive(true);
        if (badgeWidget) badgeWidget->node().SetActive(false);
        return;
    }
    if (inactiveIcon) inactiveIcon->SetActive(false);
    if (badgeWidget) {
        badgeWidget->node().SetActive(true);
        badgeWidget->SetUpLeagueBadgeIconForMonth(archive.get());
    }
    // A badge restored from a link never saw its season begin, so it has no summary to open.
    if (!archive->IsSeasonsDataValidForSummaryScreen()) return;
    // Only the popup layout turns the button off; a null layout fails the cast and so counts as
    // interactable.
    const bool interactable = !dynamic_cast<const TavoLeaguesBadgeCollectionElementsNonInteractable*>(displayingLayout);
    if (seasonsSummaryButton) seasonsSummaryButton->setInteractable(interactable);
    if (headerImage) headerImage->setColor(clickableHeaderColor);
    // The archive is captured as a shared pointer, so it lives as long as the listener does, and
    // the manager is looked up at the click instead of kept.
    if (seasonsSummaryButton)
        seasonsSummaryButton->onClick.AddListener({this, [archive, year] {
                                                       TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
                                                       if (leagues && leagues->seasonsManager)
                                                           leagues->seasonsManager->ShowSeasonsSummary(archive, year,
                                                                                                       true, nullptr);
                                                   }});
}
