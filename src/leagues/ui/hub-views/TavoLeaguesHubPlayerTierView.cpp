/*
 * Fills the hub header and keeps its two countdowns current. Populate writes the badge, the tier
 * name and the progress line from the leagues manager, and DoUpdate then refreshes either the
 * season countdown or the promotion countdown. Each countdown remembers the minute it last drew,
 * so updates within the same minute leave the labels alone. Both switch the same clock icon, which
 * therefore follows whichever of them drew last.
 */
#include "leagues/ui/hub-views/TavoLeaguesHubPlayerTierView.h"

#include "cardtable/logic/TavoUtil.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "engine/base/TimeSpan.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "leagues/champions/TavoChampionsTierDefinition.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "leagues/ui/TavoLeaguesBadge.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr auto SERIES_TEXT = LocKey::TavoKey("LEAGUE_CHAMPION_TIER_PROMPT_SERIES");
constexpr auto PROMOTION_TIMER = LocKey::TavoKey("LEAGUE_CHAMPION_HUB_PROMOTION_TIMER");
constexpr auto PROMOTION_TIME_ENDED = LocKey::TavoKey("LEAGUE_CHAMPION_HUB_PROMOTION_TIME_ENDED");

bool SeasonResetsSuppressed(const TavoLeaguesManager& m) {
    return m.seasonsManager && m.seasonsManager->suppressLeaguesSeasonsResets();
}

// True while promotion in the champions tier is decided by a timer and not by a points threshold.
// The tier test comes first, so championsManager is only dereferenced for a user who is in that
// tier.
bool InWeeklyChampionsTier(const TavoLeaguesManager& m) {
    return m.IsInChampionsTier() && !m.championsManager->IsPromotingUsingPointsThreshold();
}
}  // namespace

REFLECT(TavoLeaguesHubPlayerTierView) {
    using V = TavoLeaguesHubPlayerTierView;
    r.Field("leagueTierLabel", &V::leagueTierLabel);
    r.Field("holletLeaguesBadge", &V::holletLeaguesBadge);
    r.Field("leagueTierProgressLabel", &V::leagueTierProgressLabel);
    // The season widgets sit in a nested struct, which a pointer to a member of V cannot reach, so
    // they are exposed through getter and setter pairs under flat names.
    r.Property(
        "seasonTimerLabel", [](const V& v) { return v.seasonsElements.seasonTimerLabel; },
        [](V& v, Ref<Label> l) { v.seasonsElements.seasonTimerLabel = std::move(l); });
    r.Property(
        "timerExpiredText", [](const V& v) { return v.seasonsElements.timerExpiredText; },
        [](V& v, const std::string& t) { v.seasonsElements.timerExpiredText = t; });
    r.Property(
        "timerTextFontSize", [](const V& v) { return v.seasonsElements.timerTextFontSize; },
        [](V& v, float s) { v.seasonsElements.timerTextFontSize = s; });
    r.Property(
        "timerTextFontSizeWhenTimerExpired",
        [](const V& v) { return v.seasonsElements.timerTextFontSizeWhenTimerExpired; },
        [](V& v, float s) { v.seasonsElements.timerTextFontSizeWhenTimerExpired = s; });
    r.Property(
        "clockIcon", [](const V& v) { return v.seasonsElements.clockIcon; },
        [](V& v, Ref<Image> i) { v.seasonsElements.clockIcon = std::move(i); });
    r.Property(
        "badgeCollectionButton", [](const V& v) { return v.seasonsElements.badgeCollectionButton; },
        [](V& v, Ref<KivoButton> b) { v.seasonsElements.badgeCollectionButton = std::move(b); });
    r.Op("OnSeasonsBadgeCollectionButtonClicked", &V::OnSeasonsBadgeCollectionButtonClicked);
}

void TavoLeaguesHubPlayerTierView::Populate() {
    TavoLeaguesManager* m = TavoLeaguesManager::Instance();
    if (!m) return;
    // A snapshot taken here and used for the rest of Populate; DoUpdate asks the manager again, so
    // it does not depend on this value being fresh.
    isInChampionsTier = m->IsInChampionsTier();
    if (holletLeaguesBadge)
        holletLeaguesBadge->SetUpLeagueBadgeIcon(m, m->GetHumanPlayerCurrentLeagueTier(), m->GetChampionsSeries(),
                                                 false);
    if (leagueTierLabel) {
        // The series is named from the second one on. In series 1 the label holds the tier name
        // alone; in series 2 tierAndSeriesFormat adds a second line at 65% size with the series
        // text.
        if (isInChampionsTier && m->GetChampionsSeries() > 1)
            leagueTierLabel->setText(Format(tierAndSeriesFormat, m->GetCurrentLeagueTierName(),
                                            KivoLocalization::Get(SERIES_TEXT, m->GetChampionsSeries())));
        else
            leagueTierLabel->setText(m->GetCurrentLeagueTierName());
    }
    if (leagueTierProgressLabel) {
        // The progress line has three sources: points to the next tier, the target score of the
        // next champions tier, or the promotion countdown. The countdown is forced, because the
        // label may hold other text even though the minute has not changed since the last draw.
        if (!isInChampionsTier)
            leagueTierProgressLabel->setText(m->GetProgressForNextTierFormattedText());
        else if (m->championsManager->IsPromotingUsingPointsThreshold())
            leagueTierProgressLabel->setText(m->championsManager->GetNextChampionsTierTargetScoreText());
        else
            PopulateChampionsTierTimer(true);
    }
    if (seasonsElements.isSet()) {
        if (auto& button = seasonsElements.badgeCollectionButton) {
            // Populate can run more than once on the same button. Without clearing first, each run
            // would add another listener and one click would open the collection several times.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener({this, &TavoLeaguesHubPlayerTierView::OnSeasonsBadgeCollectionButtonClicked});
        }
        // Without resets there is no season end to count down to.
        if (seasonsElements.seasonTimerLabel && (SeasonResetsSuppressed(*m) || isInChampionsTier))
            seasonsElements.seasonTimerLabel->node().SetActive(false);
    }
}

void TavoLeaguesHubPlayerTierView::DoUpdate(KivoTimeVals) {
    TavoLeaguesManager* m = TavoLeaguesManager::Instance();
    if (!m) return;
    // The season countdown takes precedence. The promotion countdown gets its turn only when one
    // of these conditions fails, which includes a layout that has no season label. The null test
    // on seasonsManager must stay ahead of the calls through it.
    if (m->seasonsManager && !SeasonResetsSuppressed(*m) && m->areSeasonsActive() && seasonsElements.seasonTimerLabel)
        ShowSeasonTimeLeft(KivoDateTime::RealTimeUntil(m->seasonsManager->currentSeasonEndsDate));
    else if (InWeeklyChampionsTier(*m))
        PopulateChampionsTierTimer(false);
}

void TavoLeaguesHubPlayerTierView::ShowSeasonTimeLeft(const TimeSpan& remaining) {
    auto& s = seasonsElements;
    // Redraws only when the minutes value differs from the last one drawn: after a draw at 12,
    // calls return here until minutes() gives something else.
    if (!s.seasonTimerLabel || remaining.minutes() == remainingMinutesLastTimerUpdate) return;
    // Only a negative total counts as expired, so a total of 0 still shows the running text and
    // the clock. The promotion countdown differs: there 0 already means ended.
    if (remaining.totalMinutes() < 0) {
        s.seasonTimerLabel->setText(s.timerExpiredText);
        s.seasonTimerLabel->setFontSize(s.timerTextFontSizeWhenTimerExpired);
        if (s.clockIcon) s.clockIcon->node().SetActive(false);
    } else {
        if (s.clockIcon) s.clockIcon->node().SetActive(true);
        s.seasonTimerLabel->setText(TavoUtil::GetTimeUntilCurrentSeasonEndFormattedText(remaining));
        s.seasonTimerLabel->setFontSize(s.timerTextFontSize);
    }
    remainingMinutesLastTimerUpdate = remaining.minutes();
}

// Returns the transform of the tier badge, not of the collection button, and null when the layout
// has no badge, so callers have to test the result.
RectTransform* TavoLeaguesHubPlayerTierView::GetSeasonBadgeCollectionBadgeTransform() const {
    return holletLeaguesBadge ? holletLeaguesBadge->node().GetComponent<RectTransform>() : nullptr;
}

void TavoLeaguesHubPlayerTierView::PopulateChampionsTierTimer(bool argForcePopulate) {
    TavoLeaguesManager* m = TavoLeaguesManager::Instance();
    if (!m || !m->championsManager || !leagueTierProgressLabel || !m->IsInChampionsTier()) return;
    const TimeSpan left = m->championsManager->GetPromotionTimeLeft();
    // argForcePopulate skips only this minute test; the guards above still apply to a forced call.
    if (left.minutes() == remainingMinutesLastPromotionTimerUpdate && !argForcePopulate) return;
    Shared<TavoChampionsTierDefinition> tier = m->championsManager->GetCurrentChampionTier();
    const bool running = left.totalMinutes() > 0;
    if (seasonsElements.clockIcon) seasonsElements.clockIcon->node().SetActive(running);
    // Without a tier definition the text is still shown, with 0 as the number of promoting
    // participants.
    if (running)
        leagueTierProgressLabel->setText(
            KivoLocalization::Get(PROMOTION_TIMER, tier ? tier->numPromotingParticipants : 0,
                                  TavoUtil::GetTimeUntilCurrentSeasonEndFormattedText(left)));
    else
        leagueTierProgressLabel->setText(KivoLocalization::GetTranslatedValue(PROMOTION_TIME_ENDED));
    // Stored after forced draws too, so the next unforced call in the same minute does no work.
    remainingMinutesLastPromotionTimerUpdate = left.minutes();
}

void TavoLeaguesHubPlayerTierView::OnSeasonsBadgeCollectionButtonClicked() {
    TavoLeaguesManager* m = TavoLeaguesManager::Instance();
    if (m && m->uiManager) m->uiManager->ShowSeasonsBadgeCollectionUI(0, false);
}
