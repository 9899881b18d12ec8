/*
 * Turns team scores, tricks and bids into display text and holds the points needed to win. The
 * teams are not stored: each query finds them through the game manager and the current controller,
 * so results follow the running game and fall back to neutral values without one. The threshold
 * starts from the player's settings and may be replaced by a loaded save or an online model.
 * GenerateModelConfig then hands it to the rules.
 */
#include "game/logic/CorvaneScore.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "util/localization/KivoLocalization.h"

CorvaneScore::CorvaneScore() {
    // Without a game manager the threshold keeps its in-class initial value.
    if (auto* gm = CorvaneGameManager::AsGM())
        pointThreshold = gm->gameSettings().GetScoreValueForCurrentScoreSetting();
}

CorvaneGameLogic* CorvaneScore::Logic() {
    auto* gm = CorvaneGameManager::AsGM();
    // The cast gives null when another kind of game logic is active, and the team lookups then
    // return null too.
    return gm ? dynamic_cast<CorvaneGameLogic*>(gm->gameLogicBase()) : nullptr;
}

CorvaneTeam* CorvaneScore::allyTeam() const {
    auto* logic = Logic();
    return logic ? logic->GetAllyTeam() : nullptr;
}

CorvaneTeam* CorvaneScore::opponentTeam() const {
    auto* logic = Logic();
    return logic ? logic->GetOpponentTeam() : nullptr;
}

std::string CorvaneScore::FormatScore(int score) {
    // Only gains get a sign added: 2 becomes "+2", 0 stays "0", and -2 already carries its minus.
    if (score > 0) return "+" + std::to_string(score);
    return std::to_string(score);
}

std::string CorvaneScore::GetTeamRoundScoreString(bool ally) const {
    return GetTeamRoundScoreString(ally ? allyTeam() : opponentTeam());
}

std::string CorvaneScore::GetTeamRoundScoreString(const CorvaneTeam* team) const {
    if (!team) return "--";
    // The const is cast away because the history and last-round getters are called on a non-const
    // team.
    auto* self = const_cast<CorvaneTeam*>(team);
    auto* history = self->GetRoundScoreHistory();
    // Three things must hold: the getter returned something, the history it points to exists, and
    // at least one round is in it.
    bool scoredInHistory = history && *history && !(*history)->empty();
    // A live game knows from its own history; the flag only speaks for a record read without one.
    bool hasLastRound =
        team->IsLiveScoreAvailable() ? scoredInHistory : !team->missingLastRoundScore || scoredInHistory;
    // A live game with an empty history gives "--" whatever the flag says. A record that is not
    // live gives its score if the flag is clear, even without a history.
    if (!hasLastRound) return "--";
    return FormatScore(self->GetLastRoundScore());
}

std::string CorvaneScore::GetTeamTotalScoreString(bool ally) const {
    const CorvaneTeam* team = ally ? allyTeam() : opponentTeam();
    return std::to_string(team ? team->totalScore() : 0);
}

std::string CorvaneScore::GetTeamRoundScoreStringWithoutBonusOrPenalty(bool ally) const {
    const CorvaneTeam* team = ally ? allyTeam() : opponentTeam();
    auto model = team ? team->teamModel() : nullptr;
    // A missing team or model reads as "0" here, unlike the round score string, which shows "--".
    return FormatScore(model ? model->GetRoundScoreWithoutBonusOrPenalty(0) : 0);
}

std::string CorvaneScore::GetTeamBidProgressString(const CorvaneTeam* team) const {
    if (!team) return "# of #";
    for (const auto& player : team->players)
        if (!player || !player->hasPlacedBid()) return "# of #";
    return Format(KivoLocalization::GetTranslatedValue(LocKey::Game(static_cast<int32_t>(0xa8855d8e))),
                  team->combinedTricksTaken(), team->combinedBid());
}

int CorvaneScore::GetCurrentTeamScore(bool ally) const {
    const CorvaneTeam* team = ally ? allyTeam() : opponentTeam();
    // The number returned is the team's tricks in this round, not its points.
    return team ? team->combinedTricksTaken() : 0;
}

bool CorvaneScore::HasTeamMetBid(const CorvaneTeam* team) const {
    // Reaching the bid exactly is enough: 3 tricks on a bid of 3 count as met. A null team has
    // never met it.
    return team && team->combinedTricksTaken() >= team->combinedBid();
}

bool CorvaneScore::IsGameTiedAbovePointThreshold() const {
    const CorvaneTeam* ally = allyTeam();
    const CorvaneTeam* opponents = opponentTeam();
    if (!ally || !opponents) return false;
    // Because the scores are equal, testing one against the threshold covers both. With a
    // threshold of 10, 10–10 and 11–11 are true, while 9–9 and 11–10 are false.
    return ally->totalScore() == opponents->totalScore() && ally->totalScore() >= pointThreshold;
}

Shared<CorvaneModelRules> CorvaneScore::GenerateModelConfig() const {
    // Each call builds a new rules object and sets only the score requirement; its other settings
    // keep their defaults.
    auto rules = MakeShared<CorvaneModelRules>();
    rules->scoreRequirement = pointThreshold;
    return rules;
}

Shared<CorvaneScore> CorvaneScore::CreateOnlineGameFromModel(const CorvaneModelGame& model) {
    auto score = MakeShared<CorvaneScore>();
    // The constructor has already taken the local setting, so the model's requirement must
    // overwrite it for the game to end at the agreed score. A model without rules leaves the local
    // value in place.
    if (model.rules()) score->pointThreshold = model.rules()->scoreRequirement;
    return score;
}

void CorvaneScore::SaveMyData(KivoIStorageWriter& writer) { writer.SetInt(POINT_THRESHOLD_KEY, pointThreshold); }

void CorvaneScore::LoadMyData(KivoIStorageReader& reader) {
    // A save without this key leaves the present threshold as it is.
    pointThreshold = reader.GetInt(POINT_THRESHOLD_KEY, pointThreshold);
}
