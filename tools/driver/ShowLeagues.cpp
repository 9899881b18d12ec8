// The leagues' popups around the hub (promotion, the leagues help, the invitation and its end),
// the seasons' notices and the month's special opponent, for `show` and the tour.
#include "DriveShow.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/points/TavoLeaguesPointsAllocationManager.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "ui/manager/KivoUIManager.h"

namespace {
constexpr const char* kClosePages = "wait 5\npages";
constexpr const char* kSeasonsOn = R"({"leagues_seasons_enabled": true, "leagues_seasons_tier_requirement": 0})";
// Seasons raised to a higher league than a new player's, as when the tier notice is met in play.
constexpr const char* kSeasonsRaised = R"({"leagues_seasons_enabled": true, "leagues_seasons_tier_requirement": 12})";
constexpr const char* kOpponentOn = R"({"leagues_special_opponent_enabled": true})";

TavoLeaguesUIManager* LeaguesUi(DriveShowContext& c) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues || !leagues->uiManager) return c.Fail("the app has no leagues"), nullptr;
    return leagues->uiManager.get();
}

TavoLeaguesSeasonsManager* Seasons(DriveShowContext& c) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues || !leagues->seasonsManager) return c.Fail("the leagues have no seasons"), nullptr;
    return leagues->seasonsManager.get();
}

TavoSpecialOpponentManager* Opponent(DriveShowContext& c) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues || !leagues->specialOpponentManager) return c.Fail("the leagues have no special opponent"), nullptr;
    return leagues->specialOpponentManager.get();
}

/// The opponent an announcement would bring now (the month's repeating choice is left as it is).
Shared<TavoSpecialOpponentDefinition> PeriodsOpponent(TavoSpecialOpponentManager& opponent) {
    return opponent.specialOpponentConfigurations
               ? opponent.specialOpponentConfigurations->FindSpecialOpponentConfigurationForCurrentTime(false)
               : nullptr;
}

/// Runs `open`, lets its tween in play, and answers whether a new view came on top.
template <class Open>
bool OnTop(DriveShowContext& c, Open open, const char* what) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return c.Fail("the app has no UI manager");
    const KivoIPresentableUIView* before = ui->GetTopDisplayedView();
    open();
    c.frames(40);
    const KivoIPresentableUIView* after = ui->GetTopDisplayedView();
    return (after && after != before) || c.Fail(std::string(what) + " did not open");
}
}  // namespace

// A real promotion: the user reaches the next tier's points between league games, and the promotion
// that was missed runs as at the hub, so the popup names the tier the user moves up to.
CORVANE_DRIVE_SHOW(leaguesPromoted, "leagues", "", kClosePages, [](DriveShowContext& c) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues || !LeaguesUi(c)) return false;
    const Shared<TavoLeaguesParticipantData>& user = leagues->GetHumanPlayerParticipantData();
    if (!user) return c.Fail("the leagues have no user");
    if (leagues->IsLeaguesGameActive()) leagues->ForfeitLeaguesGame();
    user->SetPoints(leagues->GetPointsRequiredToReachTier(leagues->GetHumanPlayerCurrentLeagueTier() + 1), true, 0);
    leagues->RefreshIsPromoting();
    return OnTop(
        c, [leagues] { leagues->CheckForMissedPromotionFlow({}); }, "the promotion popup");
});

CORVANE_DRIVE_SHOW(leaguesInfo, "leagues", "", kClosePages, [](DriveShowContext& c) {
    TavoLeaguesUIManager* ui = LeaguesUi(c);
    return ui && OnTop(
                     c, [ui] { ui->ShowLeaguesInfoPopup(); }, "the leagues help");
});

CORVANE_DRIVE_SHOW(leagueMode, "leagues", "", kClosePages, [](DriveShowContext& c) {
    TavoLeaguesUIManager* ui = LeaguesUi(c);
    return ui && OnTop(
                     c, [ui] { ui->ShowLeagueModePopup({}); }, "the invitation to the leagues");
});

CORVANE_DRIVE_SHOW(leagueModeDone, "leagues", "", kClosePages, [](DriveShowContext& c) {
    TavoLeaguesUIManager* ui = LeaguesUi(c);
    return ui && OnTop(
                     c, [ui] { ui->ShowLeagueModeDonePopup({}); }, "the end of the leagues' invitation");
});

// What a promotion brings once: from now on a lost league game costs points.
CORVANE_DRIVE_SHOW(leaguesPointsChange, "leagues", "", kClosePages, [](DriveShowContext& c) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues || !leagues->pointsAllocationManager) return c.Fail("the leagues have no points schemes");
    TavoLeaguesPointsAllocationManager* points = leagues->pointsAllocationManager.get();
    points->needsNegativePointsFTUE = true;
    const std::vector<int> promoted{static_cast<int>(TavoLeaguesManager::LeaguesAnimationConditions::DidPromote)};
    return OnTop(
        c, [points, promoted] { points->TryShowLeaguesPointsChangePopup(promoted, {}); }, "the points change");
});

// A new points scheme: the plain notice, or (variants) games that now earn more or fewer points.
CORVANE_DRIVE_SHOW_VARIANTS(leaguesRebalance, "leagues", "", kClosePages, ({"up", "down"}), [](DriveShowContext& c) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues || !leagues->pointsAllocationManager) return c.Fail("the leagues have no points schemes");
    TavoLeaguesPointsAllocationManager* points = leagues->pointsAllocationManager.get();
    const std::string variant = c.variant;
    return OnTop(
        c,
        [points, variant] {
            if (variant.empty())
                points->ShowGenericLeaguesRebalancePopup({});
            else
                points->ShowPointScalingLeaguesRebalancePopup(variant == "up", {});
        },
        "the points rebalance");
});

CORVANE_DRIVE_SHOW(seasonsIntro, "leagues", kSeasonsOn, kClosePages, [](DriveShowContext& c) {
    TavoLeaguesSeasonsManager* seasons = Seasons(c);
    return seasons && OnTop(
                          c, [seasons] { seasons->ShowSeasonsFTUEPopup({}); }, "the seasons' introduction");
});

CORVANE_DRIVE_SHOW(seasonsRemoved, "leagues", kSeasonsOn, kClosePages, [](DriveShowContext& c) {
    TavoLeaguesSeasonsManager* seasons = Seasons(c);
    return seasons && OnTop(
                          c, [seasons] { seasons->ShowSeasonsRemovedPopup({}); }, "the seasons' removal");
});

CORVANE_DRIVE_SHOW(seasonsTierRebalance, "leagues", kSeasonsRaised, kClosePages, [](DriveShowContext& c) {
    TavoLeaguesSeasonsManager* seasons = Seasons(c);
    return seasons && OnTop(
                          c, [seasons] { seasons->ShowSeasonsTierRebalancePopup({}); }, "the tier rebalance");
});

CORVANE_DRIVE_SHOW(opponentAppears, "leagues", kOpponentOn, kClosePages, [](DriveShowContext& c) {
    TavoSpecialOpponentManager* opponent = Opponent(c);
    if (!opponent) return false;
    Shared<TavoSpecialOpponentDefinition> definition = PeriodsOpponent(*opponent);
    if (!definition) return c.Fail("no special opponent is configured for this period");
    // The announcement keeps the opponent's record before its popup opens: the popup reads its track
    // and the rewards still to win from it.
    const int id = definition->uniqueId();
    if (!opponent->GetSpecialOpponentProgressArchiveById(id))
        if (Shared<TavoSpecialOpponentProgressArchive> archive = definition->MakeProgressArchive()) {
            archive->startedForUserDate = TavoSpecialOpponentSystemConfiguration::CurrentTime();
            opponent->specialOpponentProgressArchivesById.emplace_back(id, archive);
        }
    return OnTop(
        c, [&] { opponent->ShowNewSpecialOpponentPopup(definition, {}, "NewSpecialOpponent"); },
        "the new opponent's popup");
});

CORVANE_DRIVE_SHOW(opponentOptOut, "leagues", kOpponentOn, kClosePages, [](DriveShowContext& c) {
    TavoSpecialOpponentManager* opponent = Opponent(c);
    if (!opponent) return false;
    // A fresh player is not yet matched with the opponent: the skip is offered for the period's one,
    // with no progress against it.
    Shared<TavoSpecialOpponentDefinition> definition = PeriodsOpponent(*opponent);
    if (!definition) return c.Fail("no special opponent is configured for this period");
    Shared<TavoSpecialOpponentProgressArchive> archive =
        opponent->GetSpecialOpponentProgressArchiveById(definition->uniqueId());
    if (!archive) archive = MakeShared<TavoSpecialOpponentProgressArchive>(definition->uniqueId(), definition, nullptr);
    return OnTop(
        c, [&] { opponent->ShowSpecialOpponentOptOutPopup(archive, {}, {}); }, "the opponent's skip popup");
});

CORVANE_DRIVE_SHOW(opponentBoostEarned, "leagues", kOpponentOn, kClosePages, [](DriveShowContext& c) {
    TavoSpecialOpponentManager* opponent = Opponent(c);
    return opponent && OnTop(
                           c, [opponent] { opponent->ShowSpecialOpponentXPBoostRewarded({}, std::nullopt); },
                           "the boost earned popup");
});
