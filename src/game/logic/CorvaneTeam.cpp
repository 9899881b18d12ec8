/*
 * Serves a partnership's score both while a game model is loaded and when only a saved record
 * exists. Score queries go from seat to controller to model, through gameLogic, teamIndex and
 * teamModel, and give a neutral value when a link is missing. The lastSerialized fields hold the
 * saved copy: LoadMyData and CreateOnlineGameFromModel fill them, SaveMyData falls back on them,
 * and GetLastSerializedTeamScore turns them into a model score again. IsLiveScoreAvailable decides
 * which side answers for the last round score and the history.
 */
#include "game/logic/CorvaneTeam.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Json.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvanePlayer.h"
#include "game/rules/model/CorvaneModelGame.h"

std::string SerializableRoundScoreHistory::ToJson() const {
    JsonValue root = JsonValue::MakeObject();
    JsonValue list = JsonValue::MakeArray();
    for (int score : roundScoreHistory) list.Push(JsonValue(score));
    root.Set("roundScoreHistory", std::move(list));
    return root.Dump();
}

std::optional<SerializableRoundScoreHistory> SerializableRoundScoreHistory::FromJson(const std::string& text) {
    auto parsed = JsonValue::TryParse(text);
    // Text that parses but is not an object, such as a bare array, is refused like text that does
    // not parse.
    if (!parsed || !parsed->isObject()) return std::nullopt;
    SerializableRoundScoreHistory history;
    const JsonValue& list = (*parsed)["roundScoreHistory"];
    for (size_t i = 0; i < list.size(); ++i) history.roundScoreHistory.push_back(list[i].AsInt());
    return history;
}

CorvaneTeam::CorvaneTeam(Shared<CorvanePlayer> first, Shared<CorvanePlayer> second)
    : players{std::move(first), std::move(second)} {}

void CorvaneTeam::ResetForNewGame() {
    lastSerializedLastRoundTeamType = 0;
    lastSerializedLastRoundTricksTaken = 0;
    lastSerializedTotalScore = 0;
    lastSerializedLastRoundScore = 0;
    missingLastRoundScore = false;
    lastSerializedRoundScoreHistory.reset();
}

// Clears just the two values that SaveMyData writes in place of a zero from the model. Without
// this, a save early in the new round would still carry the previous round's team type and tricks.
// The score fields stay, as they span the whole game.
void CorvaneTeam::ResetForNewRound() {
    lastSerializedLastRoundTeamType = 0;
    lastSerializedLastRoundTricksTaken = 0;
}

// One seated player with a controller is enough, so the second seat answers when the first is
// empty.
CorvaneGameLogic* CorvaneTeam::gameLogic() const {
    for (const auto& player : players)
        if (player && player->logic) return player->logic.get();
    return nullptr;
}

int CorvaneTeam::teamIndex() const {
    if (!players[0]) return -1;
    int index = players[0]->index();
    // Partners sit opposite each other, so seats 0 and 2 give team 0, and seats 1 and 3 give team
    // 1. A negative index is caught first, because in C++ -1 % 2 is -1 but -2 % 2 is 0, which
    // would pass for a real team.
    return index < 0 ? -1 : index % 2;
}

Shared<CorvaneModelTeam> CorvaneTeam::teamModel() const {
    CorvaneGameLogic* logic = gameLogic();
    if (!logic || !logic->model) return nullptr;
    int index = teamIndex();
    const auto& teams = logic->model->teams;
    // The index is checked against the list because the model may hold fewer teams than the seats
    // suggest; callers then see no team.
    if (index < 0 || index >= static_cast<int>(teams.size())) return nullptr;
    return teams[static_cast<size_t>(index)];
}

bool CorvaneTeam::isHumanTeam() const {
    for (const auto& player : players)
        if (player && player->isHumanPlayer) return true;
    return false;
}

int CorvaneTeam::totalScore() const {
    auto t = teamModel();
    auto s = t ? t->teamScore() : nullptr;
    return s ? s->totalScore : 0;
}

TeamType CorvaneTeam::teamType() const {
    auto t = teamModel();
    return t ? t->teamType() : TeamType::None;
}

bool CorvaneTeam::goingAlone() const {
    auto t = teamModel();
    return t && t->goingAlone();
}

int CorvaneTeam::roundScore() const {
    auto t = teamModel();
    return t ? t->roundScore() : 0;
}

int CorvaneTeam::combinedBid() const {
    auto t = teamModel();
    return t ? t->combinedBid() : 0;
}

int CorvaneTeam::combinedTricksTaken() const {
    auto t = teamModel();
    return t ? t->combinedTricksTaken() : 0;
}

bool CorvaneTeam::hasMetBid() const {
    auto t = teamModel();
    return t && t->hasMetBid();
}

int CorvaneTeam::tricksNeededToMeetBid() const {
    auto t = teamModel();
    return t ? t->tricksNeededToMeetBid() : 0;
}

bool CorvaneTeam::wonRound() const {
    auto t = teamModel();
    // Any result other than Lost counts as won; without a model the answer is false.
    return t && t->GetRoundResult() != RoundResult::Lost;
}

// Writes to the live model alone. Without one the call does nothing, and lastSerializedTotalScore
// keeps its value either way.
void CorvaneTeam::SetTotalScore(int score) {
    auto t = teamModel();
    auto s = t ? t->teamScore() : nullptr;
    if (s) s->totalScore = score;
}

// When this is true, teamModel() and its teamScore() are both present, which is why
// GetLastRoundScore and GetRoundScoreHistory use them without further checks.
bool CorvaneTeam::IsLiveScoreAvailable() const {
    CorvaneGameLogic* logic = gameLogic();
    if (!logic || !logic->model || !logic->model->loadedForCurrentGame() || teamIndex() == -1) return false;
    auto t = teamModel();
    return t && t->teamScore();
}

// Reading the live score also refreshes the saved copy, so the method is not const and the value
// is still there once the model has gone.
int CorvaneTeam::GetLastRoundScore() {
    if (!IsLiveScoreAvailable()) return lastSerializedLastRoundScore;
    missingLastRoundScore = false;
    lastSerializedLastRoundScore = teamModel()->teamScore()->lastRoundScore;
    return lastSerializedLastRoundScore;
}

// The pointer leads into the live score or into this team's own field, so a change made through it
// alters that list itself. The caller does not own it, and the optional behind it may be empty.
std::optional<std::vector<int>>* CorvaneTeam::GetRoundScoreHistory() {
    if (!IsLiveScoreAvailable()) return &lastSerializedRoundScoreHistory;
    return &teamModel()->teamScore()->roundScoreHistory;
}

void CorvaneTeam::SaveMyData(KivoIStorageWriter& writer) {
    auto model = teamModel();
    if (!model) {
        // A record read back without a live game (a suspended leagues game written out again) keeps
        // the values it was read with, so the score survives the copy.
        writer.SetInt(TEAM_TYPE_KEY, lastSerializedLastRoundTeamType);
        writer.SetInt(TRICKS_TAKEN_KEY, lastSerializedLastRoundTricksTaken);
        writer.SetInt(TOTAL_SCORE_KEY, lastSerializedTotalScore);
        // A key that was absent on load stays absent here, so that a missing score is not turned
        // into a real 0.
        if (!missingLastRoundScore) writer.SetInt(LAST_ROUND_SCORE_KEY, lastSerializedLastRoundScore);
        std::string text;
        if (lastSerializedRoundScoreHistory)
            text = SerializableRoundScoreHistory{*lastSerializedRoundScoreHistory}.ToJson();
        writer.SetString(ALL_ROUND_SCORE_HISTORY_KEY, text);
        return;
    }
    int type = static_cast<int>(model->teamType());
    // A zero from the model means the round has nothing to report yet, so the loaded value is
    // kept: with 0 tricks in the model and 3 loaded, 3 is written. ResetForNewRound ends this
    // carry-over.
    writer.SetInt(TEAM_TYPE_KEY, type == 0 ? lastSerializedLastRoundTeamType : type);
    int tricks = model->combinedTricksTaken();
    writer.SetInt(TRICKS_TAKEN_KEY, tricks == 0 ? lastSerializedLastRoundTricksTaken : tricks);
    writer.SetInt(TOTAL_SCORE_KEY, totalScore());
    writer.SetInt(LAST_ROUND_SCORE_KEY, GetLastRoundScore());
    auto* history = GetRoundScoreHistory();
    std::string text;
    // Two checks are needed: one for the pointer and one for the optional it points to. Without a
    // history the key is still written, with empty text.
    if (history && *history) text = SerializableRoundScoreHistory{**history}.ToJson();
    writer.SetString(ALL_ROUND_SCORE_HISTORY_KEY, text);
}

void CorvaneTeam::LoadMyData(KivoIStorageReader& reader) {
    lastSerializedLastRoundTeamType = reader.GetInt(TEAM_TYPE_KEY, 0);
    lastSerializedLastRoundTricksTaken = reader.GetInt(TRICKS_TAKEN_KEY, 0);
    lastSerializedTotalScore = reader.GetInt(TOTAL_SCORE_KEY, 0);
    // GetInt gives 0 both for a stored 0 and for a missing key, so the absence has to be recorded
    // separately.
    missingLastRoundScore = !reader.HasKey(LAST_ROUND_SCORE_KEY);
    lastSerializedLastRoundScore = reader.GetInt(LAST_ROUND_SCORE_KEY, 0);
    std::string text = reader.GetString(ALL_ROUND_SCORE_HISTORY_KEY, "");
    // The history starts as an empty list rather than as no list, which also replaces whatever an
    // earlier load left behind.
    lastSerializedRoundScoreHistory = std::vector<int>{};
    if (!text.empty()) {
        // A history that does not parse is read as none rather than ending the load.
        if (auto parsed = SerializableRoundScoreHistory::FromJson(text))
            lastSerializedRoundScoreHistory = std::move(parsed->roundScoreHistory);
    }
}

Shared<CorvaneModelTeamScore> CorvaneTeam::GetLastSerializedTeamScore() const {
    auto score = MakeShared<CorvaneModelTeamScore>();
    score->totalScore = lastSerializedTotalScore;
    score->lastRoundScore = lastSerializedLastRoundScore;
    std::vector<int> history = lastSerializedRoundScoreHistory.value_or(std::vector<int>{});
    int rounds = 0;
    bool roundInProgress = false;
    if (CorvaneGameLogic* logic = gameLogic()) {
        if (CorvaneGameLogicState* state = logic->logicState()) {
            rounds = state->currentRoundIndex;
            roundInProgress = state->roundInProgress;
        }
    }
    // One entry per round already scored: the round being played has none yet.
    for (int position = static_cast<int>(history.size()); position < rounds; ++position) {
        // With 1 saved entry, currentRoundIndex 3 and a round in progress, position 1 gets a 0 and
        // position 2 is skipped, leaving 2 entries. Between rounds both are filled, leaving 3. A
        // history already long enough is not cut.
        if (roundInProgress && position == rounds - 1) continue;
        history.push_back(0);
    }
    score->roundScoreHistory = std::move(history);
    return score;
}

Shared<CorvaneTeam> CorvaneTeam::CreateOnlineGameFromModel(const CorvaneModelTeamScore& score,
                                                           Shared<CorvanePlayer> player0,
                                                           Shared<CorvanePlayer> player1) {
    // The score goes into the saved-copy fields, not into a model, so GetLastRoundScore and
    // GetRoundScoreHistory can answer before a live score is available. Team type and tricks keep
    // their zero defaults.
    auto team = MakeShared<CorvaneTeam>(std::move(player0), std::move(player1));
    team->lastSerializedTotalScore = score.totalScore;
    team->lastSerializedLastRoundScore = score.lastRoundScore;
    team->lastSerializedRoundScoreHistory = score.roundScoreHistory;
    return team;
}
