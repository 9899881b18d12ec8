/*
 * Keeps a short trail of the player's ids and online games and mirrors it into the crash
 * reporter's custom keys. Lobby and handler events lead to UpdateGameInfoForCS, which moves what
 * it knew into the list of last games, reads the room ticket and server state again, and pushes
 * the keys. Saving runs the same refresh first. The list and lastCachedGameMatchID work as a pair:
 * the id tells whether the newest entry is still the current game and may be overwritten. The id
 * used to join comes from the ad manager, with a stored random id as the fallback.
 */
#include "online/TavoOnlineGameServiceDataManager.h"

#include "ads/KivoAdManager.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/Guid.h"
#include "online/TavoOnlineGameManager.h"
#include "online/TavoOnlineNetworkGameRoom.h"
#include "online/TavoOnlineNetworkGameRunner.h"
#include "online/TavoOnlineNetworkHandler.h"
#include "online/TavoOnlineNetworkLobbyRoomPlayFab.h"
#include "online/TavoOnlineNetworkLobbyRoomQN.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"

// Each seat is followed by a comma, the last one too: seats 1 and 3 give "1,3,". No value gives an
// empty string.
std::string CurrentOnlineGameCSInfo::BotsToString() const {
    std::string text;
    if (botIndexes)
        for (int seat : *botIndexes) text += std::to_string(seat) + ",";
    return text;
}

// An unset botIndexes marks a match whose players are not known yet, which differs from an empty
// list. Match abc with seat 2, host and bots 1 and 3 gives "match-abc, player-2, host-True,
// bots-[1,3,]"; without bot data it is "match-abc, not started".
std::string CurrentOnlineGameCSInfo::ToString() const {
    if (id.empty()) return {};
    if (!botIndexes) return "match-" + id + ", not started";
    return Format("match-{0}, player-{1}, host-{2}, bots-{3}", id, std::to_string(playerIndex),
                  std::string(isHost ? "True" : "False"), "[" + BotsToString() + "]");
}

// A non-empty id is kept for the rest of the run. An empty one does not count as cached, so the
// next call asks the ad manager again.
std::string TavoOnlineGameServiceDataManager::AttemptGetQNXID() {
    if (!cachedQnxId.empty()) return cachedQnxId;
    std::string id;
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) {
        didSetLoggingKeyForId = false;
        id = ads->GetQNXID();
        // An empty answer leaves the last known id in place, so saving does not wipe it.
        if (!id.empty()) previousQNXCustomId = id;
    }
    cachedQnxId = id;
    return id;
}

std::string TavoOnlineGameServiceDataManager::LoadCustomIDForJoinOnline() {
    std::string id = AttemptGetQNXID();
    // The two placeholder ids are the same text for whoever gets them, so joining with one could
    // not tell players apart. They are treated like a missing id.
    if (id.empty() || id == PLACEHOLDER_ID_ZEROS || id == PLACEHOLDER_ID_ONES) {
        // The random id is made once and then saved and loaded, so the player keeps joining under
        // the same id in later runs.
        if (previousBackupCustomId.empty()) {
            didSetLoggingKeyForId = false;
            previousBackupCustomId = Guid::NewGuid().ToString();
        }
        id = previousBackupCustomId;
    }
    if (!didSetLoggingKeyForId) {
        UpdateFabricKeyValues();
        didSetLoggingKeyForId = true;
    }
    return id;
}

void TavoOnlineGameServiceDataManager::AttachHandlerListeners() {
    Ref<TavoOnlineGameManager> manager = TavoOnlineGameManager::instance();
    // The listeners hang on the handler and lobby present at this moment. A new handler needs a
    // new call.
    if (!manager || !manager->networkHandler) return;
    TavoOnlineNetworkHandler* handler = manager->networkHandler.get();
    if (TavoOnlineNetworkLobbyRoom* lobby = handler->lobbyRoom.get()) {
        lobby->OnLobbyJoinedEvent += Delegate<void()>(this, [this, lobby] {
            // The entity id lives in a different field for each lobby type. An empty one is
            // ignored so that the earlier id survives.
            if (auto* playFab = dynamic_cast<TavoOnlineNetworkLobbyRoomPlayFab*>(lobby);
                playFab && !playFab->entityKeyID.empty())
                previousEntityId = playFab->entityKeyID;
            if (auto* qn = dynamic_cast<TavoOnlineNetworkLobbyRoomQN*>(lobby); qn && !qn->playerId.empty())
                previousEntityId = qn->playerId;
        });
        lobby->OnGameAssignedEvent += Delegate<void()>(this, [this] { UpdateGameInfoForCS(); });
    }
    handler->OnLeaveAllRooms += Delegate<void()>(this, [this] { UpdateGameInfoForCS(); });
}

void TavoOnlineGameServiceDataManager::UpdateGameInfoForCS() {
    if (!TavoOnlineGameManager::IsOnlineEnabled()) return;
    // Must come first: the code below may replace or clear currentGameInfo, and this keeps its
    // final state in the list.
    UpdateLastGameInfoWithCurrentGameInfo();
    Ref<TavoOnlineGameManager> manager = TavoOnlineGameManager::instance();
    TavoOnlineNetworkHandler* handler = manager ? manager->networkHandler.get() : nullptr;
    TavoOnlineNetworkGameRoomTicket* ticket = handler ? handler->GetGameRoomTicket() : nullptr;
    if (ticket) {
        // Outside an active room a match already in the list keeps its record, since rebuilding it
        // without server state would turn it back into "not started".
        if (TavoOnlineGameManager::IsPlayingAnOnlineGameInAnActiveGameRoom() ||
            ticket->matchId != lastCachedGameMatchID) {
            currentGameInfo = CurrentOnlineGameCSInfo();
            currentGameInfo.id = ticket->matchId;
            TavoOnlineNetworkGameRoomState* state =
                handler->gameRunner ? handler->gameRunner->serverState.get() : nullptr;
            // Seat, host and bots are read only once the server players exist. Until then
            // botIndexes stays unset.
            if (state && state->serverPlayers) {
                currentGameInfo.playerIndex = state->serverPlayerIndex;
                currentGameInfo.isHost = state->isHost();
                currentGameInfo.botIndexes = state->botIndexes();
            }
        }
        UpdateLastGameInfoWithCurrentGameInfo();
        UpdateFabricKeyValues();
        return;
    }
    currentGameInfo = CurrentOnlineGameCSInfo();
    UpdateFabricKeyValues();
}

void TavoOnlineGameServiceDataManager::UpdateLastGameInfoWithCurrentGameInfo() {
    if (currentGameInfo.id.empty()) return;
    // A new match appends, the same match rewrites the last entry. With six entries stored, a
    // seventh match first drops the oldest, so the list ends at six again.
    if (currentGameInfo.id != lastCachedGameMatchID) {
        while (lastGameInfo.size() > MAX_LAST_GAMES_STORED - 1) lastGameInfo.erase(lastGameInfo.begin());
        lastGameInfo.push_back(currentGameInfo.ToString());
        lastCachedGameMatchID = currentGameInfo.id;
    } else if (!lastGameInfo.empty()) {
        lastGameInfo.back() = currentGameInfo.ToString();
    }
}

std::string TavoOnlineGameServiceDataManager::RetrieveLastGameInfoForCS() const {
    if (lastGameInfo.empty()) return "None";
    std::string text = "Most Recent First\n";
    for (auto it = lastGameInfo.rbegin(); it != lastGameInfo.rend(); ++it) text += *it + "\n";
    return text;
}

OrderedMap<std::string, std::string> TavoOnlineGameServiceDataManager::RetrieveKeysForErrorLogging() const {
    OrderedMap<std::string, std::string> keys;
    // The id fetched in this run, not the stored previousQNXCustomId, so the key reads "None"
    // until one has been fetched.
    keys.Add(KEY_PLAYER_QNX_CUSTOM_ID, cachedQnxId);
    keys.Add(KEY_PLAYER_BACKUP_CUSTOM_ID, previousBackupCustomId);
    keys.Add(KEY_PLAYER_ENTITY_ID, previousEntityId);
    keys.Add(KEY_PREFIX_CURRENT_GAME_INFO, RetrieveCurrentGameInfoForCS());
    keys.Add(KEY_PREFIX_LAST_GAME_INFO, RetrieveLastGameInfoForCS());
    return keys;
}

void TavoOnlineGameServiceDataManager::UpdateFabricKeyValues() {
    for (const auto& [key, value] : RetrieveKeysForErrorLogging())
        KivoFirebaseCrashlyticsHandler::SetCustomKey(key, value.empty() ? "None" : value);
}

void TavoOnlineGameServiceDataManager::SaveMyData(KivoIStorageWriter& writer) {
    UpdateGameInfoForCS();
    writer.SetString(KEY_PLAYER_BACKUP_CUSTOM_ID, previousBackupCustomId);
    writer.SetString(KEY_PLAYER_QNX_CUSTOM_ID, previousQNXCustomId);
    writer.SetString(KEY_PLAYER_ENTITY_ID, previousEntityId);
    // Slots are numbered oldest first, and loading relies on that order. A full list loses an
    // entry just before it gains one, so it does not shrink between saves.
    for (size_t i = 0; i < lastGameInfo.size(); ++i)
        writer.SetString(KEY_PREFIX_LAST_GAME_INFO + std::to_string(i), lastGameInfo[i]);
}

void TavoOnlineGameServiceDataManager::LoadMyData(KivoIStorageReader& reader) {
    previousBackupCustomId = reader.GetString(KEY_PLAYER_BACKUP_CUSTOM_ID, "");
    previousQNXCustomId = reader.GetString(KEY_PLAYER_QNX_CUSTOM_ID, "");
    previousEntityId = reader.GetString(KEY_PLAYER_ENTITY_ID, "");
    lastGameInfo.clear();
    for (size_t i = 0; i < MAX_LAST_GAMES_STORED; ++i) {
        std::string record = reader.GetString(KEY_PREFIX_LAST_GAME_INFO + std::to_string(i), "");
        // Fewer than six games leave empty slots, which are skipped so they do not count as games.
        if (!record.empty()) lastGameInfo.push_back(record);
    }
}
