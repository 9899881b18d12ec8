/*
 * Judges finished games by score, rounds, bids and deal type for two stats. Each reads the totals
 * from the model and passes plain values to a judging method, Judge or JudgeRound. Judge changes
 * nothing and can be asked repeatedly, while JudgeRound advances a win streak and a count of
 * qualified games, so its order of checks matters. In both stats useLongGameParameters picks
 * between the short-game and long-game limits, and it is saved together with the running state.
 */
#include <cstdlib>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "game/goals/CorvaneGoalStats.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelTeam.h"
#include "util/localization/KivoLocalization.h"

namespace {
// An operator is written in content as two attributes: NAMEOp (the comparison) and NAME (its value).
#define CORVANE_OPERATOR_FIELDS(Class, member)                         \
    r.Property(                                                        \
        #member "Op", [](const Class& s) { return s.member.logicOp; }, \
        [](Class& s, LogicalOperators v) { s.member.logicOp = v; });   \
    r.Property(                                                        \
        #member, [](const Class& s) { return s.member.storedRhs; }, [](Class& s, int v) { s.member.storedRhs = v; })

// N0 asks for no decimals and the culture's digit grouping, so 1500 reads as 1,500 in English.
std::string N0(int value) { return Format(KivoLocalization::cultureOrInvariant(), "{0:N0}", value); }

// The operator arrives by value, so the copy gets the new right-hand side and the stat's own
// operator keeps its stored one.
KivoLogicOperatorInt WithValue(KivoLogicOperatorInt op, int value) {
    op.storedRhs = value;
    return op;
}
}  // namespace

REFLECT(CorvaneGoalStatGameWon) {
    r.Field("hasNumRoundsConstraint", &CorvaneGoalStatGameWon::hasNumRoundsConstraint);
    CORVANE_OPERATOR_FIELDS(CorvaneGoalStatGameWon, roundsRequiredShortGame);
    CORVANE_OPERATOR_FIELDS(CorvaneGoalStatGameWon, roundsRequiredLongGame);
    r.Field("hasScoreConstraint", &CorvaneGoalStatGameWon::hasScoreConstraint);
    r.Field("isScoreConstraintRelativeToOpposingTeam",
            &CorvaneGoalStatGameWon::isScoreConstraintRelativeToOpposingTeam);
    CORVANE_OPERATOR_FIELDS(CorvaneGoalStatGameWon, scoreRequiredShortGame);
    CORVANE_OPERATOR_FIELDS(CorvaneGoalStatGameWon, scoreRequiredLongGame);
    r.Field("hasBiddingConstraint", &CorvaneGoalStatGameWon::hasBiddingConstraint);
    CORVANE_OPERATOR_FIELDS(CorvaneGoalStatGameWon, bidsRequired);
    r.Field("useLongGameParameters", &CorvaneGoalStatGameWon::useLongGameParameters);
}

REFLECT(CorvaneGoalStatWinGamesAchievement) {
    using W = CorvaneGoalStatWinGamesAchievement;
    r.Field("dealTypeRequired", &W::dealTypeRequired);
    r.Field("requiresMeetingAllBidsForGame", &W::requiresMeetingAllBidsForGame);
    r.Field("requiresBackToBackWins", &W::requiresBackToBackWins);
    r.Field("requiredGamesToWinBackToBack", &W::requiredGamesToWinBackToBack);
    r.Field("hasNumberRoundsRequiredConstraint", &W::hasNumberRoundsRequiredConstraint);
    CORVANE_OPERATOR_FIELDS(W, totalRoundsRequired);
    r.Field("requiresAllyTeamScore", &W::requiresAllyTeamScore);
    CORVANE_OPERATOR_FIELDS(W, allyTeamScoreRequired);
    r.Field("totalAllyScoreRequiredShortGame", &W::totalAllyScoreRequiredShortGame);
    r.Field("totalAllyScoreRequiredLongGame", &W::totalAllyScoreRequiredLongGame);
    r.Field("requiresOpponentTeamScore", &W::requiresOpponentTeamScore);
    CORVANE_OPERATOR_FIELDS(W, opponentTeamScoreRequired);
    r.Field("totalOpponentScoreRequiredShortGame", &W::totalOpponentScoreRequiredShortGame);
    r.Field("totalOpponentScoreRequiredLongGame", &W::totalOpponentScoreRequiredLongGame);
    r.Field("requiresScoreDifference", &W::requiresScoreDifference);
    CORVANE_OPERATOR_FIELDS(W, scoreDifferenceRequired);
    r.Field("totalScoreDifferenceShortGame", &W::totalScoreDifferenceShortGame);
    r.Field("totalScoreDifferenceLongGame", &W::totalScoreDifferenceLongGame);
    r.Field("numberSandbagsRequiredShortGame", &W::numberSandbagsRequiredShortGame);
    r.Field("numberSandbagsRequiredLongGame", &W::numberSandbagsRequiredLongGame);
    r.Field("useLongGameParameters", &W::useLongGameParameters);
}

// ---- a won game

bool CorvaneGoalStatGameWon::Judge(int ownTotal, int opponentTotal, bool gameCompleted, int roundIndex) const {
    // Equal totals pass this check; only a lower own total or an unfinished game is turned away.
    if (ownTotal < opponentTotal || !gameCompleted) return false;
    const auto& rounds = useLongGameParameters ? roundsRequiredLongGame : roundsRequiredShortGame;
    if (hasNumRoundsConstraint && !rounds.Evaluate(roundIndex)) return false;
    const auto& score = useLongGameParameters ? scoreRequiredLongGame : scoreRequiredShortGame;
    // The relative form compares the lead instead of the total: at 520 to 480 the operator sees
    // 40, otherwise 520.
    if (hasScoreConstraint &&
        !score.Evaluate(isScoreConstraintRelativeToOpposingTeam ? ownTotal - opponentTotal : ownTotal))
        return false;
    // The bid check relies on a flag that is saved with the stat, so a resumed game keeps an
    // earlier violation.
    return !(hasBiddingConstraint && bidConstraintViolatedCurrGame);
}

bool CorvaneGoalStatGameWon::Evaluate(KivoGameLogic* gameLogic) {
    CorvaneGameLogic* logic = CorvaneGoalStatSupport::GameLogic(gameLogic);
    CorvaneModelGame* model = logic ? logic->GetModel() : nullptr;
    if (!model) return false;
    CorvaneGameLogicState* state = logic->logicState();
    // Team 0 is the user's side and team 1 the opponents. Both scores must exist whenever there is
    // a model, and without a logic state the round index counts as 0.
    return Judge(model->GetTeamScore(0)->totalScore, model->GetTeamScore(1)->totalScore, logic->IsGameCompleted(),
                 state ? state->currentRoundIndex : 0);
}

void CorvaneGoalStatGameWon::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetBool(USE_LONG_GAME_PARAMETERS_KEY, useLongGameParameters);
    writer.SetBool(BID_CONSTRAINT_VIOLATED_KEY, bidConstraintViolatedCurrGame);
}

void CorvaneGoalStatGameWon::LoadMyData(KivoIStorageReader& reader) {
    // If the key is absent the configured value stays in force, while the violation flag below
    // starts out false.
    useLongGameParameters = reader.GetBool(USE_LONG_GAME_PARAMETERS_KEY, useLongGameParameters);
    bidConstraintViolatedCurrGame = reader.GetBool(BID_CONSTRAINT_VIOLATED_KEY, false);
}

void CorvaneGoalStatGameWon::GetStringEditorDisplayParameters(std::vector<std::string>& parameters) {
    parameters.push_back("Number of Rounds");
    parameters.push_back("Team Score");
    parameters.push_back("Bid Amount");
}

void CorvaneGoalStatGameWon::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    // A constraint that is switched off adds nothing, so later values move forward: without a
    // rounds constraint the score becomes the first parameter.
    if (hasNumRoundsConstraint)
        parameters.push_back(N0((useLongGameParameters ? roundsRequiredLongGame : roundsRequiredShortGame).storedRhs));
    if (hasScoreConstraint)
        parameters.push_back(N0((useLongGameParameters ? scoreRequiredLongGame : scoreRequiredShortGame).storedRhs));
    if (hasBiddingConstraint) parameters.push_back(N0(bidsRequired.storedRhs));
}

// ---- won games for an achievement

bool CorvaneGoalStatWinGamesAchievement::JudgeRound(bool gameWon, int ownTotal, int opponentTotal,
                                                    KivoDealBase::Type dealType, bool bidNotMet, int roundScoredIndex) {
    // A game that is not won yet leaves the streak as it is.
    if (!gameWon) return false;
    // A loss or a tie ends the streak. This comes before the filters, so it happens whatever the
    // deal type.
    if (opponentTotal >= ownTotal) {
        numGamesWonInARowCounter = 0;
        return false;
    }
    // The filter applies only when both types are known; an Invalid deal type passes. A mismatch
    // returns before the streak is touched, so a win on another deal neither extends nor breaks
    // it.
    if (dealTypeRequired != KivoDealBase::Type::Invalid && dealType != KivoDealBase::Type::Invalid &&
        dealType != dealTypeRequired)
        return false;
    if (requiresMeetingAllBidsForGame && bidNotMet) return false;
    // The increment sits behind the flag, so the streak grows only for goals that need it. With 3
    // wins required, the first two return here and the third and later ones go on. The streak has
    // already grown when a check below fails, so such a win still counts towards it.
    if (requiresBackToBackWins && ++numGamesWonInARowCounter < requiredGamesToWinBackToBack) return false;
    if (hasNumberRoundsRequiredConstraint && !totalRoundsRequired.Evaluate(roundScoredIndex)) return false;
    // The comparison comes from the operator, but its value is replaced by the short-game or
    // long-game limit. The two score checks after this one work the same way.
    if (requiresOpponentTeamScore &&
        !WithValue(opponentTeamScoreRequired,
                   useLongGameParameters ? totalOpponentScoreRequiredLongGame : totalOpponentScoreRequiredShortGame)
             .Evaluate(opponentTotal))
        return false;
    if (requiresAllyTeamScore &&
        !WithValue(allyTeamScoreRequired,
                   useLongGameParameters ? totalAllyScoreRequiredLongGame : totalAllyScoreRequiredShortGame)
             .Evaluate(ownTotal))
        return false;
    // Own total is above the opponents' by now, so 510 to 430 compares 80.
    if (requiresScoreDifference &&
        !WithValue(scoreDifferenceRequired,
                   useLongGameParameters ? totalScoreDifferenceLongGame : totalScoreDifferenceShortGame)
             .Evaluate(std::abs(ownTotal - opponentTotal)))
        return false;
    // Reached only when every active condition holds, and it adds one on each such call. A second
    // evaluation of the same finished game would count it twice.
    ++numberQualifiedGames;
    return IsAchieved();
}

bool CorvaneGoalStatWinGamesAchievement::EvaluateGameWin(KivoGameLogic* gameLogic) {
    CorvaneGameLogic* logic = CorvaneGoalStatSupport::GameLogic(gameLogic);
    CorvaneModelGame* model = logic ? logic->GetModel() : nullptr;
    if (!model) return false;
    Shared<KivoDealBase> deal = logic->currDealBase();
    Shared<CorvaneModelTeamScore> own = model->GetTeamScore(0);
    // Without a deal the type is passed as Invalid, which switches off the deal type filter in
    // JudgeRound.
    return JudgeRound(model->HasGameBeenWon(), own->totalScore, model->GetTeamScore(1)->totalScore,
                      deal ? deal->type : KivoDealBase::Type::Invalid, own->hasABidNotBeenMet,
                      model->roundScoredIndex());
}

void CorvaneGoalStatWinGamesAchievement::ResetGoalStatProgress() {
    // The base clears its own progress; the two counters live in this class and must be cleared
    // here, or old wins would carry over.
    KivoGoalStatInt::ResetGoalStatProgress();
    numGamesWonInARowCounter = 0;
    numberQualifiedGames = 0;
}

void CorvaneGoalStatWinGamesAchievement::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetBool(USE_LONG_GAME_PARAMETERS_KEY, useLongGameParameters);
    writer.SetInt(WON_IN_A_ROW_KEY, numGamesWonInARowCounter);
    writer.SetInt(QUALIFIED_GAMES_KEY, numberQualifiedGames);
}

void CorvaneGoalStatWinGamesAchievement::LoadMyData(KivoIStorageReader& reader) {
    useLongGameParameters = reader.GetBool(USE_LONG_GAME_PARAMETERS_KEY, useLongGameParameters);
    // Negative stored counts are raised to 0, so a bad value cannot put the counter below its
    // starting point.
    numGamesWonInARowCounter = std::max(0, reader.GetInt(WON_IN_A_ROW_KEY, 0));
    numberQualifiedGames = std::max(0, reader.GetInt(QUALIFIED_GAMES_KEY, 0));
}

void CorvaneGoalStatWinGamesAchievement::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    if (GetGoalStatMaxProgress() > 1) KivoGoalStatInt::GetDescriptionFormatParams(parameters);
    // The opponent limit takes precedence: when both team score constraints are on, the own team's
    // limit is left out of the text.
    if (requiresOpponentTeamScore)
        parameters.push_back(std::to_string(useLongGameParameters ? totalOpponentScoreRequiredLongGame
                                                                  : totalOpponentScoreRequiredShortGame));
    else if (requiresAllyTeamScore)
        parameters.push_back(
            std::to_string(useLongGameParameters ? totalAllyScoreRequiredLongGame : totalAllyScoreRequiredShortGame));
    if (requiresScoreDifference)
        parameters.push_back(
            std::to_string(useLongGameParameters ? totalScoreDifferenceLongGame : totalScoreDifferenceShortGame));
    const int sandbags = useLongGameParameters ? numberSandbagsRequiredLongGame : numberSandbagsRequiredShortGame;
    // A sandbag limit of 0 or less adds no parameter.
    if (sandbags >= 1) parameters.push_back(std::to_string(sandbags));
}
