#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cardtable/deals/KivoMoveData.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"

class JsonValue;

/// The user's standing against the ghost.
enum class KivoMultiplayerPlayerState : int32_t { PlayerLosing = 0, PlayerTied = 1, PlayerWinning = 2 };
ENUM_NAMES(KivoMultiplayerPlayerState, PlayerLosing, PlayerTied, PlayerWinning)

/// One recorded game to race against: its deal, the opponent's name and every move with its
/// game-time stamp. The JSON text's keys are the field names; the full moves and the result are
/// not on the wire.
class KivoMultiplayerGhostMatch {
  public:
    int32_t matchId = 0;
    float timeScale = 1.0f;
    std::string gameOptions;
    std::string opponentDisplayName;
    std::string deckString;
    float playTime = 0;
    std::string source;
    std::string platform;
    /// None when the record carried no move list.
    std::optional<std::vector<KivoMiniMoveData>> opponentMiniMoves;
    KivoMultiplayerPlayerState matchResult = KivoMultiplayerPlayerState::PlayerLosing;

    /// Built from the compact moves on first use and kept; none without them.
    const std::optional<std::vector<KivoMoveData>>& opponentMoves();
    /// The number of recorded moves (0 without a list).
    int numOpponentMoves();

    JsonValue ToJson() const;
    std::string ToJsonText() const;
    /// Throws FormatException for a value of the wrong kind.
    static Shared<KivoMultiplayerGhostMatch> FromJson(const JsonValue& value);

  private:
    std::optional<std::vector<KivoMoveData>> opponentMoves_;
    bool opponentMovesBuilt_ = false;
};

/// A batch of recorded games, dealt one after another.
class KivoMultiplayerGhostMatches {
  public:
    std::vector<Shared<KivoMultiplayerGhostMatch>> matches;
    /// Not on the wire: 0 after parsing.
    int32_t matchIndex = 0;

    int numMatchesRemaining() const { return numTotalMatches() - matchIndex; }
    int numTotalMatches() const { return int(matches.size()); }
    /// The match at matchIndex; none past the end.
    Shared<KivoMultiplayerGhostMatch> PeekMatch() const;
    /// As PeekMatch, moving matchIndex on when there was one.
    Shared<KivoMultiplayerGhostMatch> DequeueMatch();

    std::string ToJsonText() const;
    /// Throws (JSON or format errors) for a text that is no batch.
    static Shared<KivoMultiplayerGhostMatches> FromJsonText(std::string_view text);
};
