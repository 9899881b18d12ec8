// The table at its moments (the bid, the dealer's discard, going alone, a trick under way, the
// round's and the game's results, the score in mid-game), for `show` and the tour. Each opener
// plays on from a fresh start by real taps, as `play` does, until the game reaches its moment.
#include <functional>

#include "DriveShow.h"
#include "DriveTable.h"
#include "ShowResults.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoDateTime.h"
#include "engine/animation/Animator.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvanePlayer.h"
#include "game/results/CorvaneGameResultsController.h"
#include "game/results/CorvaneGameResultsElements.h"
#include "game/results/CorvaneRoundResultsController.h"
#include "game/results/CorvaneTeamScorePip.h"
#include "game/results/CorvaneTeamScoreResultContainer.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/seats/CorvanePlayerBubble.h"
#include "game/ui/CorvaneBiddingController.h"
#include "game/ui/CorvaneUIManager.h"
#include "goals/rewards/TavoUnlockableRewardsManager.h"
#include "ui/tweens/KivoTweenSequenceController.h"

namespace {
// A first start opens how to play; the game deals once it is closed.
constexpr const char* kClosePages = "wait 5\npages";
constexpr int kFramesPerSecond = 60;
// Longer than the idle delay before a lesson on a lesson deal.
constexpr int kLessonWaitSeconds = 12;

CorvaneUIManager* Ui(DriveShowContext& c) {
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    if (!ui) c.Fail("the app has no game UI manager");
    return ui;
}

nlohmann::ordered_json Table() {
    nlohmann::ordered_json t;
    std::string error;
    if (!DriveTable::Read(t, error)) return {};
    return t;
}

/// The user's turn in a trick that others have already played into.
bool UserFollowsInTrick() {
    const nlohmann::ordered_json t = Table();
    if (t.empty() || t["phase"] != "TrickTaking" || t["turn"] != 0) return false;
    const auto& hands = t["hands"];
    for (size_t seat = 1; seat < hands.size(); ++seat)
        if (hands[seat].size() < hands[0].size()) return true;
    return false;
}

/// The user follows in a trick into which another seat has played the right bower.
bool UserFollowsRightBower() {
    if (!UserFollowsInTrick()) return false;
    const nlohmann::ordered_json t = Table();
    const int trump = t["trump"].get<int>();
    for (const auto& stack : t["places"]["tricks"])
        for (const auto& shown : stack["cards"]) {
            const std::optional<CorvaneCard> card = DriveTable::ParseCardCode(shown["card"].get<std::string>());
            if (card && card->rank == CorvaneCard::RANK_JACK && card->suit == trump) return true;
        }
    return false;
}

/// A lesson text stands in the hint banner.
bool LessonShown() {
    auto manager = KivoGameManagerBase::instance();
    CorvaneGameLogic* logic = manager ? manager->GetGameLogic<CorvaneGameLogic>() : nullptr;
    auto* hints = logic ? dynamic_cast<CorvaneHintManager*>(logic->hintManagerBase()) : nullptr;
    return hints && hints->IsSituationHintShowing();
}

/// The "trophy" variants: the user holds the gold avatar trophy for a day, from before the deal on.
bool HoldTrophy(DriveShowContext& c) {
    if (c.variant != "trophy") return true;
    Ref<TavoUnlockableRewardsManager> rewards = TavoUnlockableRewardsManager::instance();
    if (!rewards) return c.Fail("the app has no unlockable rewards manager");
    rewards->UnlockReward("avatar_trophy_gold", KivoDateTime::UtcNow().AddDays(1));
    return rewards->IsRewardUnlocked("avatar_trophy_gold") || c.Fail("the gold avatar trophy did not unlock");
}

/// The game is over and the opposing side has won it.
bool LostGame() {
    auto manager = KivoGameManagerBase::instance();
    CorvaneGameLogic* logic = manager ? manager->GetGameLogic<CorvaneGameLogic>() : nullptr;
    return logic && logic->model && logic->model->HasGameBeenWonBySpecificTeam(1);
}

bool Scored() {
    const nlohmann::ordered_json t = Table();
    return !t.empty() && t["score"].is_array() && t["score"].size() == 2 &&
           t["score"][0].get<int>() + t["score"][1].get<int>() > 0;
}

/// The round results' layout on screen, while they show.
CorvaneRoundResultsElement* ShownRoundResults(CorvaneUIManager& ui) {
    for (CorvaneRoundResultsController* results :
         {ui.corvaneRoundResultsControllerV2.get(), ui.corvaneRoundResultsController.get()})
        if (results && ui.IsViewDisplayed(results)) return results->currentlyDisplayedElement();
    return nullptr;
}

bool RevealRunning(CorvaneUIManager& ui) {
    CorvaneRoundResultsElement* shown = ShownRoundResults(ui);
    return shown && shown->tweenSequence && shown->tweenSequence->isPlaying();
}

/// The reveal has filled a pip for each trick the round's winners took.
bool WinnersPipsFilled(CorvaneUIManager& ui) {
    CorvaneRoundResultsElement* shown = ShownRoundResults(ui);
    if (!shown || !shown->allyTeamScoreResult || !shown->opponentTeamScoreResult) return false;
    CorvaneTeamScoreResultContainer* ally = shown->allyTeamScoreResult.get();
    CorvaneTeamScoreResultContainer* opponents = shown->opponentTeamScoreResult.get();
    CorvaneTeamScoreResultContainer* winners = ally->pipsToFill() > opponents->pipsToFill() ? ally : opponents;
    if (winners->pipsToFill() < 1) return false;
    CorvaneTeamScorePip* last = winners->GetPip(winners->pipsToFill() - 1);
    return last && last->animator &&
           (last->animator->GetBool(CorvaneTeamScorePip::ANIM_ON) ||
            last->animator->GetBool(CorvaneTeamScorePip::ANIM_SPECIAL));
}
}  // namespace

// "passed": the other seats' passes shown beside the panel, as when they bid before the user.
CORVANE_DRIVE_SHOW_VARIANTS(tableBidding, "table", "", kClosePages, ({"passed"}), [](DriveShowContext& c) {
    CorvaneUIManager* ui = Ui(c);
    if (!ui) return false;
    // The first deal bids for the user; the second asks.
    if (!PlayUntil(
            c, [ui] { return static_cast<bool>(ui->biddingController); }, 120, "the user's bid"))
        return false;
    if (c.variant != "passed") return true;
    CorvaneEmoteManager* emotes = CorvaneEmoteManager::gameInstance();
    if (!emotes) return c.Fail("the app has no emote manager");
    for (int seat = 1; seat < 4; ++seat) emotes->MakeBidBubbleTextRequest(seat, "Pass", false, 0);
    c.frames(kFramesPerSecond);
    return true;
});

CORVANE_DRIVE_SHOW(tableGoingAlone, "table", "", kClosePages, [](DriveShowContext& c) {
    CorvaneUIManager* ui = Ui(c);
    if (!ui) return false;
    // The lesson deals never offer it, and a first offer wants a strong hand: the user orders up in the
    // first bid turn of a plain deal as one who has been offered it before, and the offer follows.
    // "lesson" (not toured): the offer put over the lesson deal's bid, its lesson text still up, which
    // keeps the text's placement beside the offer checkable.
    if (c.variant == "lesson") {
        if (!PlayUntil(
                c, [ui] { return static_cast<bool>(ui->biddingController); }, 120, "the user's bid"))
            return false;
        ui->DismissBiddingPhaseView();
        ui->ShowGoingAloneView({}, {});
        return static_cast<bool>(ui->goingAloneController) || c.Fail("the offer to go alone did not open");
    }
    auto logic = [] {
        auto manager = KivoGameManagerBase::instance();
        return manager ? manager->GetGameLogic<CorvaneGameLogic>() : nullptr;
    };
    auto reached = [ui, logic] {
        CorvaneGameLogic* l = logic();
        return ui->biddingController && l && !l->IsTutorialDeal() && l->round() && l->round()->IsInOrderUpPhase();
    };
    if (!PlayUntil(c, reached, 900, "the user's order-up turn in a plain deal")) return false;
    CorvanePlayer* user = logic()->GetPlayer(0, false);
    if (!user) return c.Fail("the table has no user's seat");
    user->goingAloneFTUEShown = true;
    c.frames(kFramesPerSecond);
    ui->biddingController->OnBidButtonClicked(0);
    c.frames(kFramesPerSecond / 2);
    return static_cast<bool>(ui->goingAloneController) || c.Fail("the offer to go alone did not open");
});

CORVANE_DRIVE_SHOW(tableDiscard, "table", "", kClosePages, [](DriveShowContext& c) {
    CorvaneUIManager* ui = Ui(c);
    if (!ui) return false;
    return PlayUntil(
        c, [ui] { return static_cast<bool>(ui->altDiscardController); }, 300, "the dealer's discard");
});

CORVANE_DRIVE_SHOW(tableTrick, "table", "", kClosePages, [](DriveShowContext& c) {
    return PlayUntil(c, UserFollowsInTrick, 120, "a trick that waits on the user");
});

// A trick under way with the right bower in it, its moment's banner caught as it holds its words over the
// lesson it hides; "trump": the trump banner named just after, which takes the moment's place.
CORVANE_DRIVE_SHOW_VARIANTS(
    tableMoment, "table", R"({"_settle": 0.6})", kClosePages, ({"trump"}), [](DriveShowContext& c) {
        CorvaneUIManager* ui = Ui(c);
        if (!ui || !PlayUntil(c, UserFollowsRightBower, 900, "a trick with the right bower that waits on the user"))
            return false;
        // The idle user's lesson comes up in the top bar first: the banner lands over it, and it gives way.
        for (int frame = 0; frame < kLessonWaitSeconds * kFramesPerSecond && !LessonShown(); ++frame) c.frames(1);
        ui->StartCorvaneMomentTextAnimationSequence("Right bower!");
        if (c.variant != "trump") return true;
        Animator* declare = ui->GetTrumpDeclareAnimator();
        if (!declare) return c.Fail("the UI manager has no trump banner");
        auto manager = KivoGameManagerBase::instance();
        CorvaneGameLogic* logic = manager ? manager->GetGameLogic<CorvaneGameLogic>() : nullptr;
        if (!logic || !logic->round()) return c.Fail("the table has no round");
        declare->node().SetActive(true);
        ui->SetTrumpDeclareText(logic->round()->currentTrumpSuit);
        declare->SetTrigger("Intro");
        return true;
    });

// The "final" variant: the results of the round that ends the game, with its medal and the game's recap;
// "returning": a round of the next game, where a user who has finished one may skip the reveal, pictured
// as the reveal has filled the winners' last pip and still runs, so that the pips match the recap.
CORVANE_DRIVE_SHOW_VARIANTS(
    roundResults, "table", R"({"_settle": 0.2})", kClosePages, ({"final", "returning"}), [](DriveShowContext& c) {
        CorvaneUIManager* ui = Ui(c);
        if (!ui) return false;
        const bool lastRound = c.variant == "final", returning = c.variant == "returning";
        auto reached = [ui, lastRound, returning] {
            if (!ui->IsRoundResultsShowing()) return false;
            auto manager = KivoGameManagerBase::instance();
            CorvaneGameLogic* logic = manager ? manager->GetGameLogic<CorvaneGameLogic>() : nullptr;
            if (lastRound) return logic && logic->HasGameBeenWon();
            if (returning) return logic && logic->round() && logic->round()->gamesCompletedAtRoundStart > 0;
            return true;
        };
        const int seconds = lastRound ? 900 : returning ? 1500 : 120;
        if (!PlayUntil(c, reached, seconds, lastRound ? "the game's last round" : "the round's results")) return false;
        // The reveal is still running when the skip button is the point.
        if (returning) {
            for (int frame = 0; frame < 10 * kFramesPerSecond && !WinnersPipsFilled(*ui); ++frame) c.frames(1);
            if (!WinnersPipsFilled(*ui) || !RevealRunning(*ui))
                return c.Fail("the reveal did not fill the winners' pips");
            return true;
        }
        // The totals count up before the picture, and a medal lands in its corner.
        c.frames((lastRound ? 11 : 5) * kFramesPerSecond);
        return true;
    });

// The results of a game the user's side won, the driver playing on through lost games until one is won;
// "lost": of a game the user's side lost and may play again, the driver playing on until the user has
// league points to lose and loses a game.
CORVANE_DRIVE_SHOW_VARIANTS(
    gameResults, "table", "", kClosePages, ({"scores", "trophy", "lost"}), [](DriveShowContext& c) {
        CorvaneUIManager* ui = Ui(c);
        if (!ui || !HoldTrophy(c)) return false;
        const bool lost = c.variant == "lost";
        auto reached = [ui, lost] {
            if (!ui->IsGameResultsShowing() || LostGame() != lost) return false;
            const CorvaneGameResultsElements* shown =
                ui->gameResultsController ? ui->gameResultsController->currentlyDisplayedElement() : nullptr;
            return !lost || (shown && shown->willOfferRematch);
        };
        if (!PlayUntil(c, reached, 6000, lost ? "a lost game's results" : "a won game's results") ||
            !ClearOverGameResults(c))
            return false;
        c.frames(kFramesPerSecond);
        if (c.variant == "scores") {
            if (!ui->gameResultsController) return c.Fail("the game's results have no controller");
            ui->gameResultsController->OnPageButtonDown(true);
            c.frames(kFramesPerSecond);
        }
        return true;
    });

// A game against the month's special opponent, to its results with the opponent's progress card: a
// restore to the third tier (as a support link gives) leaves a league game on the table; once it is
// over the hub seats March's opponent in the next one, which is played to its end, won or lost.
constexpr const char* kOpponentMonth = R"({"_args": ["--date", "2026-03-16T10:00:00", "--seed", "3"],)"
                                       R"( "_settings": {"salts": {"leaguesTierRestore": "specialopponentmonth"}}})";
CORVANE_DRIVE_SHOW(gameResultsSpecialOpponent, "table", kOpponentMonth,
                   "wait 5\npages\nwait 2\nlink corvane://launch?lrst=2&lrsth=e9fefe3af723c7abd30220a6188bc735\nwait 3",
                   [](DriveShowContext& c) {
                       CorvaneUIManager* ui = Ui(c);
                       if (!ui) return false;
                       auto reached = [ui] {
                           if (!ui->IsGameResultsShowing() || !ui->gameResultsController) return false;
                           const CorvaneGameResultsElements* shown =
                               ui->gameResultsController->currentlyDisplayedElement();
                           return shown && shown->IsSpecialOpponentGame();
                       };
                       if (!PlayUntil(c, reached, 2400, "the results of a game against the special opponent"))
                           return false;
                       // A won game offers the opponent's reward over the results, and the prompts after a game
                       // follow: the user turns each down and looks at the card.
                       return ClearOverGameResults(c);
                   });

CORVANE_DRIVE_SHOW_VARIANTS(midGameScore, "table", "", kClosePages, {"trophy"}, [](DriveShowContext& c) {
    CorvaneUIManager* ui = Ui(c);
    if (!ui || !HoldTrophy(c)) return false;
    if (!PlayUntil(
            c, [] { return Scored() && UserFollowsInTrick(); }, 300, "a scored round"))
        return false;
    ui->OnMidGameScoreButtonPressed();
    return true;
});
