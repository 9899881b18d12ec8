#pragma once
// What customer support and crash reports need to tell a player's online games apart: the ids the
// player joined with, the game being played and the last few games. Also picks the id that joins
// matchmaking.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/Lifetime.h"
#include "engine/base/OrderedMap.h"

/// The game being played, for support.
struct CurrentOnlineGameCSInfo {
    std::string id;
    int playerIndex = 0;
    bool isHost = false;
    std::optional<std::vector<int>> botIndexes;

    std::string ToString() const;
    std::string BotsToString() const;
};

class TavoOnlineGameServiceDataManager : public Lifetime, public KivoISaveable {
  public:
    static constexpr const char* KEY_PREFIX_LAST_GAME_INFO = "OnlineGame_LAST_GAME_INFO_";
    static constexpr size_t MAX_LAST_GAMES_STORED = 6;
    static constexpr const char* KEY_PREFIX_CURRENT_GAME_INFO = "OnlineGame_CURRENT_GAME_INFO";
    static constexpr const char* KEY_PLAYER_BACKUP_CUSTOM_ID = "OnlineGame_PlayerBackupCustomID";
    static constexpr const char* KEY_PLAYER_QNX_CUSTOM_ID = "OnlineGame_PlayerQNXCustomID";
    static constexpr const char* KEY_PLAYER_ENTITY_ID = "OnlineGame_PlayerEntityID";
    static constexpr const char* PLACEHOLDER_ID_ZEROS = "00000000-0000-0000-0000-000000000000";
    static constexpr const char* PLACEHOLDER_ID_ONES = "11111111-1111-1111-1111-111111111111";

    std::vector<std::string> lastGameInfo;
    std::string lastCachedGameMatchID;
    CurrentOnlineGameCSInfo currentGameInfo;
    std::string previousBackupCustomId;
    std::string previousQNXCustomId;
    std::string previousEntityId;
    std::string cachedQnxId;
    bool didSetLoggingKeyForId = false;

    std::string LoadCustomIDForJoinOnline();
    void UpdateGameInfoForCS();
    void UpdateFabricKeyValues();
    std::string RetrieveCurrentGameInfoForCS() const { return currentGameInfo.ToString(); }
    std::string RetrieveLastGameInfoForCS() const;
    OrderedMap<std::string, std::string> RetrieveKeysForErrorLogging() const;
    void AttachHandlerListeners();
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    std::string AttemptGetQNXID();
    void UpdateLastGameInfoWithCurrentGameInfo();
};
