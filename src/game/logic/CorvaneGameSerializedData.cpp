/*
 * Saves, loads and builds the full record of a game, either under the main save's keys or under
 * those of a suspended leagues game. Each part is stored as a nested record whose key BuildKey
 * makes from the set that currentSerializationKeys points to, so saving and loading choose that
 * set before anything else. Loading follows a fixed order: the logic state decides whether a
 * snapshot is read, and the seats are created before their data is filled in. An online game is
 * put together from the rules model instead, and ends in the same kind of record.
 */
#include "game/logic/CorvaneGameSerializedData.h"

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvaneGameState.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneScore.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneModelGame.h"

namespace {
// The path and the keys of the logic state, the snapshot and the score stay empty here, so
// SaveNested writes those three parts straight into the current level. Their own item names
// therefore share one level and must not collide.
CorvaneGameSerializedKeys MakeNormalKeys() {
    CorvaneGameSerializedKeys k;
    k.CURRENT_DEAL_KEY = "CurrDeal";
    k.PLAYER_KEY_PREFIX = "Player{0}";
    k.TEAM_KEY_PREFIX = "Team{0}";
    k.CURRENT_TRICK_RECORD_KEY = "CurrentTrickRecord";
    k.CURRENT_ROUND_TRICK_HISTORY_KEY = "CurrentRoundTrickHistory";
    k.CURRENT_DEAL_DIFFICULTY_KEY = "CurrentDealDifficulty";
    k.PLAYED_EMOTE_HUMAN_LEAD_VOID_SUIT_KEY = "PlayedEmoteForHumanLeadPartnerVoidSuit";
    k.PLAYED_EMOTE_PARTNER_LEAD_VOID_SUIT_KEY = "PlayedEmoteForPartnerLeadHumanVoidSuit";
    return k;
}

// Starts from the normal set, so keys not replaced here keep their names and differ only by the
// path in front: the difficulty is stored as SuspendedLeaguesCurrentDealDifficulty.
CorvaneGameSerializedKeys MakeSuspensionKeys() {
    CorvaneGameSerializedKeys k = MakeNormalKeys();
    k.storagePath = "SuspendedLeagues";
    k.CURRENT_DEAL_KEY = "GameCurrentDeal";
    k.PLAYER_KEY_PREFIX = "GamePlayers_{0}";
    k.TEAM_KEY_PREFIX = "GameTeams_{0}";
    k.LOGIC_STATE_KEY = "GameLogicState";
    k.SAVED_GAME_STATE_KEY = "GameSavedGameState";
    k.SCORE_KEY = "GameScore";
    return k;
}
}  // namespace

CorvaneGameSerializedData::CorvaneGameSerializedData() = default;
CorvaneGameSerializedData::~CorvaneGameSerializedData() = default;

// Built on the first call and kept until the program ends, which lets a record hold a bare pointer
// to the set.
const CorvaneGameSerializedKeys& CorvaneGameSerializedData::GetNormalKeys() {
    static const CorvaneGameSerializedKeys keys = MakeNormalKeys();
    return keys;
}

const CorvaneGameSerializedKeys& CorvaneGameSerializedData::GetSuspensionKeys() {
    static const CorvaneGameSerializedKeys keys = MakeSuspensionKeys();
    return keys;
}

const CorvaneGameSerializedKeys& CorvaneGameSerializedData::keys() const {
    return currentSerializationKeys ? *currentSerializationKeys : GetNormalKeys();
}

// Path and item are joined without a separator: SuspendedLeagues and GameScore give
// SuspendedLeaguesGameScore.
std::string CorvaneGameSerializedData::BuildKey(std::string_view itemKey) const {
    const std::string& path = keys().storagePath;
    if (path.empty()) return std::string(itemKey);
    return path + std::string(itemKey);
}

void CorvaneGameSerializedData::SaveNested(KivoIStorageWriter& writer, KivoISaveable& part,
                                           std::string_view itemKey) const {
    std::string key = BuildKey(itemKey);
    if (key.empty()) {
        part.SaveMyData(writer);
    } else {
        writer.SaveMyDataWithPrefix(part, key);
    }
}

// Has to pick its branch exactly as SaveNested does, or a part would be looked for where it was
// never written.
void CorvaneGameSerializedData::LoadNested(KivoIStorageReader& reader, KivoISaveable& part,
                                           std::string_view itemKey) const {
    std::string key = BuildKey(itemKey);
    if (key.empty()) {
        part.LoadMyData(reader);
    } else {
        reader.LoadMyDataWithPrefix(part, key);
    }
}

void CorvaneGameSerializedData::SaveMyData(KivoIStorageWriter& writer, const CorvaneGameSerializedKeys& set) {
    // BuildKey takes its path from this pointer, so it is set before the first key is built. The
    // set must outlive the record's use of it, as the two static sets do.
    currentSerializationKeys = &set;
    if (currDeal) SaveNested(writer, *currDeal, set.CURRENT_DEAL_KEY);
    if (gameState) SaveNested(writer, *gameState, set.SAVED_GAME_STATE_KEY);
    if (logicState) SaveNested(writer, *logicState, set.LOGIC_STATE_KEY);
    if (score) SaveNested(writer, *score, set.SCORE_KEY);
    for (size_t i = 0; i < players.size(); ++i)
        if (players[i]) SaveNested(writer, *players[i], Format(set.PLAYER_KEY_PREFIX, static_cast<int>(i)));
    for (size_t i = 0; i < teams.size(); ++i)
        if (teams[i]) SaveNested(writer, *teams[i], Format(set.TEAM_KEY_PREFIX, static_cast<int>(i)));
    writer.SetInt(BuildKey(set.CURRENT_DEAL_DIFFICULTY_KEY), currentDealDifficulty);
    writer.SetBool(BuildKey(set.PLAYED_EMOTE_HUMAN_LEAD_VOID_SUIT_KEY), playedEmoteForHumanLeadPartnerVoidSuit);
    writer.SetBool(BuildKey(set.PLAYED_EMOTE_PARTNER_LEAD_VOID_SUIT_KEY), playedEmoteForPartnerLeadHumanVoidSuit);
}

void CorvaneGameSerializedData::LoadMyData(KivoIStorageReader& reader, const CorvaneGameSerializedKeys& set) {
    currentSerializationKeys = &set;
    // Loaded first because its gameInProgress decides whether a snapshot is read at all.
    logicState = MakeShared<CorvaneGameLogicState>();
    LoadNested(reader, *logicState, set.LOGIC_STATE_KEY);

    gameState = nullptr;
    if (logicState->gameInProgress) {
        auto snapshot = MakeShared<CorvaneGameState>();
        LoadNested(reader, *snapshot, set.SAVED_GAME_STATE_KEY);
        if (snapshot->loadingError()) {
            KivoLogger::LogError("loading error");
            // A damaged snapshot ends the game as forfeited instead of failing the whole load; the
            // deal, score and seats are still read below.
            logicState->gameInProgress = false;
            logicState->isCurrentGameInForfeitedState = true;
        } else {
            gameState = snapshot;
        }
    }

    auto deal = MakeShared<CorvaneDeal>();
    LoadNested(reader, *deal, set.CURRENT_DEAL_KEY);
    if (deal->type != KivoDealBase::Type::Invalid) {
        currDeal = deal;
        // The record and the play state share this one deal object.
        logicState->setCurrDealBase(deal);
    } else {
        currDeal = nullptr;
    }

    score = MakeShared<CorvaneScore>();
    LoadNested(reader, *score, set.SCORE_KEY);

    // The seats and teams must exist before the two loops below, which take their bounds from
    // these lists and load into the objects in them.
    CreateSeats();
    for (size_t i = 0; i < players.size(); ++i)
        LoadNested(reader, *players[i], Format(set.PLAYER_KEY_PREFIX, static_cast<int>(i)));
    for (size_t i = 0; i < teams.size(); ++i)
        LoadNested(reader, *teams[i], Format(set.TEAM_KEY_PREFIX, static_cast<int>(i)));

    currentDealDifficulty = reader.GetInt(BuildKey(set.CURRENT_DEAL_DIFFICULTY_KEY), 0);
    playedEmoteForHumanLeadPartnerVoidSuit = reader.GetBool(BuildKey(set.PLAYED_EMOTE_HUMAN_LEAD_VOID_SUIT_KEY), false);
    playedEmoteForPartnerLeadHumanVoidSuit =
        reader.GetBool(BuildKey(set.PLAYED_EMOTE_PARTNER_LEAD_VOID_SUIT_KEY), false);
}

// Rebuilds all four seats and both teams from nothing, so it can run again on a used record. Only
// seat 0 gets true as its first argument. Partners sit two apart: team 0 takes seats 0 and 2, team
// 1 takes seats 1 and 3, and each player is pointed back at its team.
void CorvaneGameSerializedData::CreateSeats() {
    players.clear();
    for (int i = 0; i < 4; ++i)
        players.push_back(
            MakeShared<CorvanePlayer>(i == 0, static_cast<PlayerPosition>(i), MakeShared<CorvaneBotRules>()));
    teams.clear();
    for (int i = 0; i < 2; ++i) {
        auto team = MakeShared<CorvaneTeam>(players[static_cast<size_t>(i)], players[static_cast<size_t>(i + 2)]);
        players[static_cast<size_t>(i)]->team = team;
        players[static_cast<size_t>(i + 2)]->team = team;
        teams.push_back(team);
    }
}

void CorvaneGameSerializedData::SaveSuspendedGameVariables(KivoIStorageWriter& writer) {
    SaveMyData(writer, GetSuspensionKeys());
}

void CorvaneGameSerializedData::RetrieveSuspendedGameVariables(KivoIStorageReader& reader) {
    LoadMyData(reader, GetSuspensionKeys());
}

Shared<TavoSuspendedGame::TavoISuspendedGameData> CorvaneGameSerializedData::NewInstance() const {
    return MakeShared<CorvaneGameSerializedData>();
}

std::vector<Shared<CorvaneModelTeamScore>> CorvaneGameSerializedData::GetLastSerializedTeamScores() const {
    std::vector<Shared<CorvaneModelTeamScore>> scores;
    if (players.empty()) return scores;
    // A missing team still adds a null entry, so index i in the result stays team i.
    for (const auto& team : teams) scores.push_back(team ? team->GetLastSerializedTeamScore() : nullptr);
    return scores;
}

Shared<CorvaneGameSerializedData> CorvaneGameSerializedData::CreateOnlineGameFromModel(const CorvaneModelGame& model) {
    auto record = MakeShared<CorvaneGameSerializedData>();
    record->logicState = CorvaneGameLogicState::CreateOnlineGameFromModel(model);
    if (const auto& round = model.currentRound()) {
        (void)round;
        int seed = model.currentRoundInput ? model.currentRoundInput->seed : 0;
        auto deal = CorvaneDeal::CreateOnlineDeal(seed, CorvaneDeal::BotsDifficulty::Normal);
        if (deal->type != KivoDealBase::Type::Invalid) {
            record->currDeal = deal;
            record->logicState->setCurrDealBase(deal);
        }
        // The snapshot copies both stacks, so they can be emptied only after this call. The result
        // is null when there is no deal or no running game logic, hence the check before its error
        // flag is read.
        record->gameState = CorvaneGameState::GenerateFromCurrGame(record->currDeal, &record->logicState->moveDataStack,
                                                                   &record->logicState->totalMovesDataStack);
        record->logicState->moveDataStack.clear();
        record->logicState->totalMovesDataStack.clear();
        if (record->gameState && record->gameState->loadingError()) {
            KivoLogger::LogError("loading error");
            record->logicState->gameInProgress = false;
            record->logicState->isCurrentGameInForfeitedState = true;
            record->gameState = nullptr;
        }
    }
    record->score = CorvaneScore::CreateOnlineGameFromModel(model);
    record->CreateSeats();
    // Between rounds no bids are carried over, and the seats keep the values they were created
    // with.
    if (!model.IsBetweenRounds()) {
        for (size_t i = 0; i < record->players.size(); ++i) {
            const auto& modelPlayer = model.PlayerAt(static_cast<int>(i));
            if (!modelPlayer) continue;
            record->players[i]->lastSavedCorvaneBidOne = modelPlayer->corvaneBid.bidOne;
            record->players[i]->lastSavedCorvaneBidTwo = modelPlayer->corvaneBid.bidTwo;
            record->players[i]->lastSavedCorvaneGoingAlone = modelPlayer->goingAlone;
        }
    }
    for (size_t i = 0; i < record->teams.size(); ++i) {
        if (i >= model.teams.size() || !model.teams[i]) continue;
        if (auto teamScore = model.teams[i]->teamScore()) {
            // The new team replaces the one CreateSeats made, so both partners and the list are
            // switched over together; otherwise a player would still point to the old team. For i
            // = 1 the partners are seats 1 and 3.
            auto team = CorvaneTeam::CreateOnlineGameFromModel(*teamScore, record->players[i], record->players[i + 2]);
            record->players[i]->team = team;
            record->players[i + 2]->team = team;
            record->teams[i] = team;
        }
    }
    record->currentDealDifficulty = 0;
    record->playedEmoteForHumanLeadPartnerVoidSuit = false;
    record->playedEmoteForPartnerLeadHumanVoidSuit = false;
    return record;
}
