/*
 * Measures progress from rounds, tricks and completed games for a group of goal stats. Most
 * Evaluate methods fetch the current round, derive a value from its tricks or result, set it as
 * pending and return IsAchieved. The completed-game stat differs: it keeps its own saved counter,
 * which grows with each qualifying evaluation. Trick-based stats recount the whole history each
 * time, so repeated calls do not add up. Small helpers translate seats into play order, find a
 * player's result and include the trick still on the table.
 */
#include "game/goals/CorvaneGoalStats.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelTeam.h"
#include "leagues/ladder/TavoLeaguesManager.h"

namespace {
constexpr int USER_SEAT = 0;
constexpr int PARTNER_SEAT = 2;

void AppendTargetIfAboveOne(KivoGoalStatInt& stat, std::vector<std::string>& parameters) {
    // The call names the base class on purpose, which bypasses virtual dispatch. A plain call
    // would reach the override that invoked this helper and recurse without end.
    if (stat.GetGoalStatMaxProgress() > 1) stat.KivoGoalStatInt::GetDescriptionFormatParams(parameters);
}

// Gives the position in play order, 0 for the leader. With seat 3 leading, seat 0 is (0 - 3 + 4) %
// 4 = 1. Adding 4 keeps the remainder from going negative for seats 0 to 3.
int SlotOf(const CorvaneModelTrickRecord& trick, int player) { return (player - trick.leadPlayerIndex + 4) % 4; }

// Searches the players of each team and returns null when the seat is absent. The pointer leads
// into the result, so the result must outlive it.
const CorvanePlayerRoundResult* PlayerResult(const CorvaneModelRoundResult& result, int player) {
    for (const auto& team : result.teamResults)
        for (const auto& p : team.players)
            if (p.playerIndex == player) return &p;
    return nullptr;
}

/// The round's finished tricks, and the one on the table when it is still being played.
std::vector<Shared<CorvaneModelTrickRecord>> TricksWithCurrent(const CorvaneModelRound& round) {
    // This is a copy of the list, so adding the current trick leaves the round's own history
    // unchanged.
    std::vector<Shared<CorvaneModelTrickRecord>> tricks = round.trickHistory;
    // A finished trick can be the last history entry and still be the current one; comparing the
    // pointers keeps it from being listed twice.
    if (round.currentTrick && (tricks.empty() || tricks.back() != round.currentTrick))
        tricks.push_back(round.currentTrick);
    return tricks;
}
}  // namespace

REFLECT(CorvaneGoalStatBidNilWhileOpponentBidNil) {}
REFLECT(CorvaneGoalStatOpponentMissBid) {}
REFLECT(CorvaneGoalStatCompleteRound) {
    r.Field("requireNoUndo", &CorvaneGoalStatCompleteRound::requireNoUndo);
    r.Field("requireNoHints", &CorvaneGoalStatCompleteRound::requireNoHints);
}
REFLECT(CorvaneGoalStatGameComplete) {
    r.Field("numGamesRequired", &CorvaneGoalStatGameComplete::numGamesRequired);
    r.Field("dealTypeRequired", &CorvaneGoalStatGameComplete::dealTypeRequired);
    r.Field("leaguesDealRequired", &CorvaneGoalStatGameComplete::leaguesDealRequired);
    r.Field("winRequired", &CorvaneGoalStatGameComplete::winRequired);
    r.Field("hasTotalScoreRequiredConstraint", &CorvaneGoalStatGameComplete::hasTotalScoreRequiredConstraint);
    r.Field("totalScoreRequiredShortGame", &CorvaneGoalStatGameComplete::totalScoreRequiredShortGame);
    r.Field("totalScoreRequiredLongGame", &CorvaneGoalStatGameComplete::totalScoreRequiredLongGame);
    r.Field("hasSandbagPenaltyRequirement", &CorvaneGoalStatGameComplete::hasSandbagPenaltyRequirement);
    r.Field("useLongGameParameters", &CorvaneGoalStatGameComplete::useLongGameParameters);
}
REFLECT(CorvaneGoalStatLeadWith) {
    r.Field("suitToAvoid", &CorvaneGoalStatLeadWith::suitToAvoid);
    r.Field("requiredSuit", &CorvaneGoalStatLeadWith::requiredSuit);
    r.Field("requiredSuitForDescription", &CorvaneGoalStatLeadWith::requiredSuitForDescription);
    r.Field("requiresSuitInDescription", &CorvaneGoalStatLeadWith::requiresSuitInDescription);
    r.Field("requiresPartnerBeVoidOfRequiredSuit", &CorvaneGoalStatLeadWith::requiresPartnerBeVoidOfRequiredSuit);
}
REFLECT(CorvaneGoalStatNil) {
    r.Field("requiresBreakingOpponentNil", &CorvaneGoalStatNil::requiresBreakingOpponentNil);
    r.Field("requiresPartnerNotBreakingNil", &CorvaneGoalStatNil::requiresPartnerNotBreakingNil);
    r.Field("requiresEndOfRound", &CorvaneGoalStatNil::requiresEndOfRound);
    r.Field("requiresAppUserGoingNilForRound", &CorvaneGoalStatNil::requiresAppUserGoingNilForRound);
}
REFLECT(CorvaneGoalStatMisc) {
    r.Field("goalType", &CorvaneGoalStatMisc::goalType);
    r.Field("overrideGoalDescriptionForAchievement", &CorvaneGoalStatMisc::overrideGoalDescriptionForAchievement);
    r.Field("overrideGoalForAchievement", &CorvaneGoalStatMisc::overrideGoalForAchievement);
}

// ---- bids that never happen here

bool CorvaneGoalStatBidNilWhileOpponentBidNil::Evaluate(KivoGameLogic* gameLogic) {
    // Any call with a game logic sets the pending value to 0, so evaluation makes no progress
    // here.
    if (CorvaneGoalStatSupport::GameLogic(gameLogic)) SetPendingValue(0);
    return IsAchieved();
}

void CorvaneGoalStatBidNilWhileOpponentBidNil::GetStringEditorDisplayParameters(std::vector<std::string>& parameters) {
    if (GetGoalStatMaxProgress() > 1) parameters.push_back(GetBackingLogicalOpName());
}

void CorvaneGoalStatBidNilWhileOpponentBidNil::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    AppendTargetIfAboveOne(*this, parameters);
}

bool CorvaneGoalStatOpponentMissBid::Evaluate(KivoGameLogic* gameLogic) {
    CorvaneModelRound* round = CorvaneGoalStatSupport::CurrentRound(gameLogic);
    // The value is 0 even for a finished round; before that the pending value is left alone.
    if (round && round->HaveAllTricksBeenPlayedThisRound()) SetPendingValue(0);
    return IsAchieved();
}

void CorvaneGoalStatOpponentMissBid::GetStringEditorDisplayParameters(std::vector<std::string>& parameters) {
    parameters.push_back(GetBackingLogicalOpName());
}

void CorvaneGoalStatOpponentMissBid::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    AppendTargetIfAboveOne(*this, parameters);
}

// ---- finished rounds

int CorvaneGoalStatCompleteRound::RoundValue(int undosThisRound, int hintsThisRound) const {
    // A use counts against the round only if its flag is set. With 2 undos and no hints the value
    // is 0 under requireNoUndo and 1 without it.
    return (undosThisRound == 0 || !requireNoUndo) && (hintsThisRound == 0 || !requireNoHints) ? 1 : 0;
}

bool CorvaneGoalStatCompleteRound::Evaluate(KivoGameLogic* gameLogic) {
    CorvaneGameLogic* logic = CorvaneGoalStatSupport::GameLogic(gameLogic);
    CorvaneModelRound* round = CorvaneGoalStatSupport::CurrentRound(gameLogic);
    CorvaneGameLogicState* state = logic ? logic->logicState() : nullptr;
    // Nothing is recorded until the last trick is played, as an undo or hint could still follow.
    // Without a logic state the round is judged as having used neither.
    if (round && round->HaveAllTricksBeenPlayedThisRound())
        SetPendingValue(state ? RoundValue(state->undosUsedThisRound(), state->hintsUsedThisRound())
                              : RoundValue(0, 0));
    return IsAchieved();
}

void CorvaneGoalStatCompleteRound::GetStringEditorDisplayParameters(std::vector<std::string>& parameters) {
    parameters.push_back(GetBackingLogicalOpName());
}

void CorvaneGoalStatCompleteRound::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    AppendTargetIfAboveOne(*this, parameters);
}

// ---- completed games

void CorvaneGoalStatGameComplete::CountCompletedGame(int ownTotal, int opponentTotal, KivoDealBase::Type dealType,
                                                     bool opponentsWon) {
    bool qualified = true;
    // Both teams must reach the limit, not just the user's: with 300 required, 320 to 290 does not
    // qualify.
    if (hasTotalScoreRequiredConstraint) {
        int required = useLongGameParameters ? totalScoreRequiredLongGame : totalScoreRequiredShortGame;
        qualified = ownTotal >= required && opponentTotal >= required;
    }
    // A deal of unknown type arrives as Invalid and fails here whenever a particular type is
    // required.
    if (dealTypeRequired != KivoDealBase::Type::Invalid && dealType != dealTypeRequired) qualified = false;
    // The test is whether the opponents won, so a game without them as winners still passes.
    if (winRequired && opponentsWon) qualified = false;
    if (qualified) ++numGamesQualified;
}

bool CorvaneGoalStatGameComplete::Evaluate(KivoGameLogic* gameLogic) {
    CorvaneGameLogic* logic = CorvaneGoalStatSupport::GameLogic(gameLogic);
    CorvaneModelGame* model = logic ? logic->GetModel() : nullptr;
    // An unfinished game returns before any counting, which keeps mid-game evaluations from
    // raising the counter.
    if (!model || !logic->IsGameCompleted()) return IsAchieved();
    // A game outside the leagues returns false outright, even if earlier games have already met
    // the goal.
    if (leaguesDealRequired && (!TavoLeaguesManager::IsLeaguesEnabled() || !logic->IsLeaguesDeal())) return false;
    Shared<KivoDealBase> deal = logic->currDealBase();
    // Each call on a completed game can add one, so a finished game must be evaluated only once to
    // be counted once.
    CountCompletedGame(model->GetTeamScore(0)->totalScore, model->GetTeamScore(1)->totalScore,
                       deal ? deal->type : KivoDealBase::Type::Invalid, model->HasGameBeenWonBySpecificTeam(1));
    return IsAchieved();
}

void CorvaneGoalStatGameComplete::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetBool(USE_LONG_GAME_PARAMETERS_KEY, useLongGameParameters);
    writer.SetInt(NUM_GAMES_QUALIFIED_KEY, numGamesQualified);
}

void CorvaneGoalStatGameComplete::LoadMyData(KivoIStorageReader& reader) {
    // An absent key keeps the configured limits, and a negative stored count below becomes 0.
    useLongGameParameters = reader.GetBool(USE_LONG_GAME_PARAMETERS_KEY, useLongGameParameters);
    numGamesQualified = std::max(0, reader.GetInt(NUM_GAMES_QUALIFIED_KEY, 0));
}

void CorvaneGoalStatGameComplete::GetStringEditorDisplayParameters(std::vector<std::string>& parameters) {
    if (numGamesRequired > 1)
        parameters.push_back("Number of Rounds");
    else if (hasTotalScoreRequiredConstraint)
        parameters.push_back("Total Score Required");
    if (hasSandbagPenaltyRequirement) parameters.push_back("Sandbag Penalty Threshold");
}

void CorvaneGoalStatGameComplete::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    // The number of games takes precedence over the score limit, matching the order used for the
    // editor's labels.
    if (numGamesRequired > 1)
        parameters.push_back(std::to_string(numGamesRequired));
    else if (hasTotalScoreRequiredConstraint)
        parameters.push_back(
            std::to_string(useLongGameParameters ? totalScoreRequiredLongGame : totalScoreRequiredShortGame));
}

// ---- leads

int CorvaneGoalStatLeadWith::CountLeads(const std::vector<Shared<CorvaneModelTrickRecord>>& tricks) const {
    std::vector<int> partnerSuits;  // the partner's cards of this trick and every later one
    int count = 0;
    // Walking from the last trick back means that partnerSuits holds just what the partner played
    // from this trick on. If the partner's last heart falls in trick 5, a heart lead in trick 3
    // finds it, while one in trick 6 does not.
    for (auto it = tricks.rbegin(); it != tricks.rend(); ++it) {
        const auto& trick = *it;
        if (!trick) continue;
        const CorvaneCardSlot& partner = trick->cardsInTrick[size_t(SlotOf(*trick, PARTNER_SEAT))];
        // The suit is noted before the leader check below, because the partner's cards in tricks
        // led by others also show what was still in hand.
        if (partner) partnerSuits.push_back(partner->suit);
        if (trick->leadPlayerIndex != USER_SEAT) continue;
        // Without this flag each lead by the user counts, whatever its suit; suitToAvoid and
        // requiredSuit are looked at only inside this block.
        if (requiresPartnerBeVoidOfRequiredSuit) {
            const int lead = trick->GetLeadSuit();
            auto partnerFollowed = [&](int suit) {
                return std::ranges::find(partnerSuits, suit) != partnerSuits.end();
            };
            if (suitToAvoid != KivoCard::Suit::None && lead == int(suitToAvoid)) continue;
            // With no required suit, the partner must be void of whatever suit was led. Otherwise
            // the lead must be in the required suit and the partner void of it.
            if (requiredSuit == KivoCard::Suit::None) {
                if (partnerFollowed(lead)) continue;
            } else if (lead != int(requiredSuit) || partnerFollowed(int(requiredSuit))) {
                continue;
            }
        }
        ++count;
    }
    return count;
}

bool CorvaneGoalStatLeadWith::Evaluate(KivoGameLogic* gameLogic) {
    CorvaneModelRound* round = CorvaneGoalStatSupport::CurrentRound(gameLogic);
    // The full count replaces the pending value, so evaluating again after each trick does not add
    // the same leads twice.
    if (round) SetPendingValue(CountLeads(round->trickHistory));
    return IsAchieved();
}

void CorvaneGoalStatLeadWith::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    // The suit label goes in ahead of the base parameters, so it takes the first position when
    // present.
    if (requiresSuitInDescription && requiredSuitForDescription != KivoCard::Suit::None)
        parameters.push_back(CorvaneGoalStatSupport::SuitLabel(requiredSuitForDescription));
    KivoGoalStatInt::GetDescriptionFormatParams(parameters);
}

// ---- nil

bool CorvaneGoalStatNil::Evaluate(KivoGameLogic* gameLogic) {
    CorvaneModelRound* round = CorvaneGoalStatSupport::CurrentRound(gameLogic);
    if (!round) return IsAchieved();
    Shared<CorvaneModelRoundResult> result = round->roundResult();
    // The result exists only at the end of a round, so requiresEndOfRound waits for it. A goal
    // that needs an opponent's nil broken does not pass here.
    bool passes = !(requiresEndOfRound && !result) && !requiresBreakingOpponentNil;
    if (passes && requiresPartnerNotBreakingNil) {
        // Without a result, or without an entry for the seat, the pointer is null and the
        // condition fails instead of being skipped. The user's check below follows the same rule.
        const CorvanePlayerRoundResult* partner = result ? PlayerResult(*result, PARTNER_SEAT) : nullptr;
        passes = partner && partner->bid == 0 && !partner->bustedNil;
    }
    if (passes && requiresAppUserGoingNilForRound) {
        const CorvanePlayerRoundResult* user = result ? PlayerResult(*result, USER_SEAT) : nullptr;
        passes = user && user->bid < 1 && !user->bustedNil;
    }
    // Only success is written; a failed check leaves an earlier pending value in place.
    if (passes) SetPendingValue(1);
    return IsAchieved();
}

// ---- tricks taken over from the partner

int CorvaneGoalStatMisc::CountSteals(const std::vector<Shared<CorvaneModelTrickRecord>>& tricks) const {
    int steals = 0;
    for (const auto& trick : tricks) {
        if (!trick) continue;
        const int user = SlotOf(*trick, USER_SEAT), partner = SlotOf(*trick, PARTNER_SEAT);
        // The partner must have played before the user, and both cards must be down. With seat 1
        // leading, the partner has slot 1 and the user slot 3, so the trick is looked at; with
        // seat 0 leading the user plays first and it is skipped.
        if (partner >= user || !trick->cardsInTrick[size_t(user)] || !trick->cardsInTrick[size_t(partner)]) continue;
        // The taker is asked for twice, before and after the user's card joins. If the partner led
        // the trick before and no longer does, that one card made the difference. Who takes the
        // trick in the end does not matter.
        if (trick->GetPlayerIndexTakingTrick(user) != PARTNER_SEAT) continue;
        if (trick->GetPlayerIndexTakingTrick(user + 1) == PARTNER_SEAT) continue;
        ++steals;
        // Outside the achievement form one steal is enough, so the result is 0 or 1.
        if (!overrideGoalForAchievement) break;
    }
    return steals;
}

bool CorvaneGoalStatMisc::Evaluate(KivoGameLogic* gameLogic) {
    CorvaneModelRound* round = CorvaneGoalStatSupport::CurrentRound(gameLogic);
    if (round && goalType == CorvaneGoalMiscType::StealATrickFromPartner) {
        // The trick on the table is included, so a steal shows up as soon as the user's card is
        // played.
        int steals = CountSteals(TricksWithCurrent(*round));
        // The achievement form writes its count even at 0; the other form writes only a steal, so
        // a round without one does not overwrite the pending value.
        if (overrideGoalForAchievement || steals > 0) SetPendingValue(steals);
    }
    return IsAchieved();
}

void CorvaneGoalStatMisc::GetStringEditorDisplayParameters(std::vector<std::string>& parameters) {
    if (overrideGoalDescriptionForAchievement) parameters.push_back(GetBackingLogicalOpName());
}

void CorvaneGoalStatMisc::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    if (overrideGoalDescriptionForAchievement) KivoGoalStatInt::GetDescriptionFormatParams(parameters);
}
