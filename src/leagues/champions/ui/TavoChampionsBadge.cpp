/*
 * Fills in a champions tier badge by setting its numeral, switching the ribbon and its wording by
 * series, and shifting the badge vertically to suit; each widget is optional and is skipped when
 * unset.
 */
#include "leagues/champions/ui/TavoChampionsBadge.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr auto SERIES_TEXT = LocKey::TavoKey("LEAGUE_CHAMPION_TIER_PROMPT_SERIES");
}  // namespace

REFLECT(TavoChampionsBadge) {
    using B = TavoChampionsBadge;
    r.Field("championTierNumberLabel", &B::championTierNumberLabel);
    r.Field("seriesRibbon", &B::seriesRibbon);
    r.Field("seriesLabel", &B::seriesLabel);
    r.Field("animator", &B::animator);
    r.Field("rootRectTransform", &B::rootRectTransform);
}

void TavoChampionsBadge::SetChampionTier(const std::string& tierNumeral, int seriesNumber, bool shouldShowRibbon) {
    if (championTierNumberLabel) championTierNumberLabel->setText(tierNumeral);
    // A caller's wish for the ribbon only counts from series 2: series 1 stays without one even
    // when shouldShowRibbon is true.
    const bool ribbon = shouldShowRibbon && seriesNumber > 1;
    if (seriesRibbon) seriesRibbon->node().SetActive(ribbon);
    if (rootRectTransform) {
        const float ribbonHeight = seriesRibbon ? seriesRibbon->rect().height : 0.0f;
        Vector2 position = rootRectTransform->anchoredPosition();
        // The offset is assigned, not added, so repeated calls don't drift. A ribbon 50 high that
        // is hidden puts y at -0.4 * 50 = -20; a visible one puts it back to 0. x is kept.
        position.y = ribbon ? 0.0f : -BADGE_NO_RIBBON_POSITION_OFFSET * ribbonHeight;
        rootRectTransform->setAnchoredPosition(position);
    }
    if (seriesLabel) seriesLabel->setText(KivoLocalization::Get(SERIES_TEXT, seriesNumber));
}

void TavoChampionsBadge::PlayShowAnimation() {
    if (animator) animator->Play("Enter");
}
