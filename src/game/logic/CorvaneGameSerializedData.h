#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "cardtable/logic/TavoSuspendedGame.h"
#include "engine/base/Shared.h"

class CorvaneDeal;
class CorvaneGameLogicState;
class CorvaneGameState;
class CorvaneModelGame;
class CorvaneModelTeamScore;
class CorvanePlayer;
class CorvaneScore;
class CorvaneTeam;
class KivoISaveable;
class KivoIStorageReader;
class KivoIStorageWriter;

/// The names under which one game record is stored. Two sets exist: the main save's and the one
/// of a suspended leagues game.
class CorvaneGameSerializedKeys {
  public:
    std::string storagePath;
    std::string CURRENT_DEAL_KEY;
    std::string PLAYER_KEY_PREFIX;
    std::string TEAM_KEY_PREFIX;
    std::string LOGIC_STATE_KEY;
    std::string SAVED_GAME_STATE_KEY;
    std::string SCORE_KEY;
    std::string CURRENT_TRICK_RECORD_KEY;
    std::string CURRENT_ROUND_TRICK_HISTORY_KEY;
    std::string CURRENT_DEAL_DIFFICULTY_KEY;
    std::string PLAYED_EMOTE_HUMAN_LEAD_VOID_SUIT_KEY;
    std::string PLAYED_EMOTE_PARTNER_LEAD_VOID_SUIT_KEY;
};

/// Everything that brings a Corvane game back: the deal, the play state, the table's move
/// stacks, the score, the seats and the partnerships. The round itself is rebuilt by replay.
class CorvaneGameSerializedData : public TavoSuspendedGame::TavoISuspendedGameData {
  public:
    Shared<CorvaneDeal> currDeal;
    Shared<CorvaneGameLogicState> logicState;
    Shared<CorvaneGameState> gameState;
    Shared<CorvaneScore> score;
    /// Empty, or the four seats.
    std::vector<Shared<CorvanePlayer>> players;
    /// Empty, or the two partnerships: team i holds seats i and i + 2.
    std::vector<Shared<CorvaneTeam>> teams;
    int currentDealDifficulty = 0;
    bool playedEmoteForHumanLeadPartnerVoidSuit = false;
    bool playedEmoteForPartnerLeadHumanVoidSuit = false;
    const CorvaneGameSerializedKeys* currentSerializationKeys = nullptr;

    CorvaneGameSerializedData();
    ~CorvaneGameSerializedData() override;

    static const CorvaneGameSerializedKeys& GetNormalKeys();
    static const CorvaneGameSerializedKeys& GetSuspensionKeys();

    void SaveMyData(KivoIStorageWriter& writer, const CorvaneGameSerializedKeys& keys);
    void LoadMyData(KivoIStorageReader& reader, const CorvaneGameSerializedKeys& keys);
    void SaveSuspendedGameVariables(KivoIStorageWriter& writer) override;
    void RetrieveSuspendedGameVariables(KivoIStorageReader& reader) override;
    Shared<TavoISuspendedGameData> NewInstance() const override;

    /// The item key after the set's path (the item alone when the path is empty).
    std::string BuildKey(std::string_view itemKey) const;
    /// One score per partnership for a resumed game; empty when the record has no seats.
    std::vector<Shared<CorvaneModelTeamScore>> GetLastSerializedTeamScores() const;

    static Shared<CorvaneGameSerializedData> CreateOnlineGameFromModel(const CorvaneModelGame& model);

  private:
    const CorvaneGameSerializedKeys& keys() const;
    /// Writes or reads a nested record under its built key, or at the current level when empty.
    void SaveNested(KivoIStorageWriter& writer, KivoISaveable& part, std::string_view itemKey) const;
    void LoadNested(KivoIStorageReader& reader, KivoISaveable& part, std::string_view itemKey) const;
    void CreateSeats();
};
