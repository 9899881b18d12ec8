#pragma once
#include <optional>
#include <string>
#include <vector>

class KivoCardStack;
class KivoMiniMoveData;

/// One move on the table, or the undo of one: from which stack to which, how many cards (or a
/// value the game defines for its move type), and when in the game it happened.
class KivoMoveData {
  public:
    int fromStackIdx = 0;
    int toStackIdx = 0;
    int numCards = 0;
    int type = -1;
    bool isUndo = false;
    float gameplayTimestamp = 0;

    KivoMoveData() = default;
    KivoMoveData(const KivoCardStack& fromStack, const KivoCardStack& toStack, int cards, float timestamp, int moveType,
                 bool undo);
    KivoMoveData(int fromIdx, int toIdx, int cards, float timestamp, int moveType, bool undo)
        : fromStackIdx(fromIdx),
          toStackIdx(toIdx),
          numCards(cards),
          type(moveType),
          isUndo(undo),
          gameplayTimestamp(timestamp) {}
    explicit KivoMoveData(const KivoMiniMoveData& mini);

    /// The table's stacks at the two indices, looked up at each call; null when there is none.
    KivoCardStack* fromStack() const;
    KivoCardStack* toStack() const;

    std::string ToString() const;
    bool operator==(const KivoMoveData&) const = default;

    static std::optional<std::vector<KivoMoveData>> FromMiniMoveData(
        const std::optional<std::vector<KivoMiniMoveData>>& list);
    static std::optional<std::vector<KivoMiniMoveData>> ToMiniMoveData(
        const std::optional<std::vector<KivoMoveData>>& list);
};

/// The compact form of a move that travels to the online services and back.
class KivoMiniMoveData {
  public:
    static constexpr char16_t UNDO_LETTER = u't';
    static constexpr char16_t NOT_UNDO_LETTER = u'f';

    int f = 0;
    int o = 0;
    int c = 0;
    int t = 0;
    char16_t u = NOT_UNDO_LETTER;
    /// The timestamp with two decimals, in the current culture's number format.
    std::string s;

    KivoMiniMoveData() = default;
    explicit KivoMiniMoveData(const KivoMoveData& move);

    /// "[{...},{...}]"
    static std::string ConvertListToJson(const std::vector<KivoMiniMoveData>& list);
};

/// The wrapper through which a mini-move array is read back: {"data": [...]}.
class KivoMiniMoveList {
  public:
    std::vector<KivoMiniMoveData> data;
    /// Reads the text of ConvertListToJson; throws FormatException on text that is not such an array.
    static KivoMiniMoveList FromJsonArray(const std::string& arrayText);
};
