// The season badge collection and the champions popups, for `show` and the tour. The champions
// screens need the settings' leagues.championsTiers as well as their remote switch.
#include "DriveShow.h"
#include "core/time/KivoDateTime.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/seasons/TavoLeaguesSeasonsBadgeArchives.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "leagues/ui/archives/TavoLeaguesSeasonsArchives.h"

namespace {
constexpr const char* kSeasonsOn = R"({"leagues_seasons_enabled": true, "leagues_seasons_tier_requirement": 0})";
constexpr const char* kChampionsOn =
    R"({"leagues_champions_enabled": true, "_settings": {"leagues": {"championsTiers": true}}})";
constexpr const char* kClosePages = "wait 5\npages";

TavoLeaguesManager* Leagues(DriveShowContext& c) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues || !leagues->uiManager) return c.Fail("the app has no leagues"), nullptr;
    return leagues;
}

/// Badges through this year and the last one: a climb through the gem groups, one month restored
/// from a link (no season start), one month without a game.
void FillSampleBadges(TavoLeaguesSeasonsBadgeArchives& archives) {
    const DateTime today = KivoDateTime::Today();
    const int tiers[] = {1, 3, 6, 8, 11, 13, 16, 19, 20, 22, 23, 23};
    for (int back = 1; back <= 14; ++back) {
        const DateTime month = today.AddMonths(-back);
        if (back == 5) continue;
        auto archive =
            archives.SetDataForMonth(month.month(), month.year(), tiers[(14 - back) % 12], 400 + 150 * (14 - back), -1);
        if (!archive) continue;
        archive->leaguesTierAtSeasonStart = back == 3 ? -1 : tiers[(14 - back) % 12] - 1;
        archive->leaguesPointsAtSeasonStart = back == 3 ? -1 : 300;
    }
}

/// The user in the second champions tier of series 2, by weeks unless the variant says thresholds.
bool EnterChampionsTier(DriveShowContext& c, TavoLeaguesManager& leagues, bool byWeeks) {
    if (!leagues.championsManager) return c.Fail("no champions tiers: the settings' leagues.championsTiers is off");
    TavoLeaguesChampionsManager& champions = *leagues.championsManager;
    champions.OverrideFirebaseAppSupportsChampions(true);
    champions.isChampionsPromotionThresholdBased = !byWeeks;
    champions.currentSeries = 2;
    champions.hasSeenChampionsFTUEPopup = true;
    // A player this far has long finished the first games and seen the leagues explained, so a starting
    // deal already at the table is put away before they are counted as given.
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    if (gm && gm->gameLogic && gm->gameLogic->IsGameInProgress() && gm->gameLogic->IsLeaguesFTUEDeal())
        gm->gameLogic->CleanupGameToEmptyState();
    leagues.AssureLeaguesStartingDealsAreMarkedCompleted();
    leagues.autoShowLeaguesInfoPopup = false;
    leagues.SetHumanPlayerCurrentLeagueTier(leagues.leaguesConfiguration->GetStartOfChampionsTiers() + 1);
    if (!leagues.IsInChampionsTier()) return c.Fail("the ladder has no champions tiers");
    leagues.humanPlayerParticipantData->SetPoints(champions.GetPreviousChampionsTierPromotionTargetScore() + 120, false,
                                                  0);
    champions.ResetPromotionTimeFrameStart();
    leagues.GenerateNewActiveParticipantsForTierPromotion(false);
    if (byWeeks) champions.PopulateGeneralAndChallengerBots(leagues.sortedParticipantsInTier);
    leagues.UpdateRanking();
    leagues.RefreshPointsAndRanks();
    leagues.RefreshIsPromoting();
    return true;
}
}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(badgeCollection, "leagues", kSeasonsOn, kClosePages, ({"empty"}), [](DriveShowContext& c) {
    TavoLeaguesManager* leagues = Leagues(c);
    if (!leagues) return false;
    if (!leagues->seasonsManager) return c.Fail("the leagues have no seasons");
    if (c.variant == "empty") {
        leagues->uiManager->ShowSeasonsBadgeCollectionUI(0, false);
        return true;
    }
    FillSampleBadges(leagues->seasonsManager->archives());
    // The lifetime total under the badges is at least what those seasons earned.
    leagues->humanPlayerTotalTierPoints = std::max(leagues->humanPlayerTotalTierPoints, 4825);
    leagues->uiManager->ShowSeasonsBadgeCollectionUI(KivoDateTime::Today().AddMonths(-1).year(), false);
    return true;
});

CORVANE_DRIVE_SHOW(badgeCollectionPopup, "leagues", kSeasonsOn, kClosePages, [](DriveShowContext& c) {
    TavoLeaguesManager* leagues = Leagues(c);
    if (!leagues) return false;
    if (!leagues->seasonsManager) return c.Fail("the leagues have no seasons");
    FillSampleBadges(leagues->seasonsManager->archives());
    leagues->uiManager->ShowSeasonsBadgeCollectionUI(KivoDateTime::Today().AddMonths(-1).year(), true);
    return true;
});

CORVANE_DRIVE_SHOW_VARIANTS(championsTimeEnded, "leagues", kChampionsOn, kClosePages, ({"stayed"}),
                            [](DriveShowContext& c) {
                                TavoLeaguesManager* leagues = Leagues(c);
                                if (!leagues || !EnterChampionsTier(c, *leagues, true)) return false;
                                const bool promoted = c.variant != "stayed";
                                leagues->uiManager->ShowChampionsTimeEndedPopup(promoted ? 2 : 6, promoted, nullptr);
                                return true;
                            });

CORVANE_DRIVE_SHOW(championsInfo, "leagues", kChampionsOn, kClosePages, [](DriveShowContext& c) {
    TavoLeaguesManager* leagues = Leagues(c);
    if (!leagues || !EnterChampionsTier(c, *leagues, true)) return false;
    return leagues->uiManager->ShowChampionsLeaguesInfoPopup() != nullptr || c.Fail("the champions popup did not open");
});

CORVANE_DRIVE_SHOW_VARIANTS(championsHub, "leagues", kChampionsOn, kClosePages, ({"thresholds"}),
                            [](DriveShowContext& c) {
                                TavoLeaguesManager* leagues = Leagues(c);
                                if (!leagues || !EnterChampionsTier(c, *leagues, c.variant != "thresholds"))
                                    return false;
                                leagues->uiManager->ShowLeaguesHubUI(false, false, false);
                                return true;
                            });

// The notice of a move between the two ways of promoting, or (variant) of the champions tiers switched off.
CORVANE_DRIVE_SHOW_VARIANTS(championsMigration, "leagues", kChampionsOn, kClosePages, ({"disabled"}),
                            [](DriveShowContext& c) {
                                TavoLeaguesManager* leagues = Leagues(c);
                                if (!leagues || !EnterChampionsTier(c, *leagues, true)) return false;
                                if (c.variant == "disabled")
                                    leagues->uiManager->ShowChampionsDisabledPopup({});
                                else
                                    leagues->uiManager->ShowChampionsMigratedFromThresholdToPointsPopup({});
                                return true;
                            });

// A first arrival in a champions tier that promotes by points.
CORVANE_DRIVE_SHOW(championsFirstTime, "leagues", kChampionsOn, kClosePages, [](DriveShowContext& c) {
    TavoLeaguesManager* leagues = Leagues(c);
    if (!leagues || !EnterChampionsTier(c, *leagues, false)) return false;
    leagues->uiManager->ShowChampionsFirstTimePointsPromotionPopup({});
    return true;
});
