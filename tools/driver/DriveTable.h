#pragma once
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/rules/cards/CorvaneCard.h"

class Camera;
class KivoCard;

/// The table as the driver reports it: seats 0 to 3 (0 is the user), suits 1 to 4 (0 is none)
/// and two-character card codes, a rank ("1" the ace, "9", "T", "J", "Q", "K") then the suit.
namespace DriveTable {
std::string CardCode(const CorvaneCard& card);
std::optional<CorvaneCard> ParseCardCode(const std::string& code);

/// `phase`, `turn`, `dealer`, `trump`, `hands`, `playable` and `score` of the game at the table, and
/// in `places` where the user's hand cards, each seat's trick spot and cards, and each seat's display
/// stand on screen; false with a reason when no game is there.
bool Read(nlohmann::ordered_json& out, std::string& error);

/// Where a card is drawn on screen through the camera, as `ui` reports a box; empty when it is not drawn.
nlohmann::ordered_json CardRect(KivoCard& card, Camera& camera);

/// The game at the table is still opening: its first deal not yet handed to the bidding (the seats'
/// entrance, the dealer's token, the cards flying out). False when no game is there.
bool Opening();

/// A deal is under way at the table, in any round: its cards still fly out or its upcard turns.
bool Dealing();

/// Follows the rounds at the table frame by frame and writes each scored one as a record:
/// `dealer`, `hands` as dealt, `upcard`, `bids`, `discard`, `tricks`, `points` and `score`.
class RoundRecorder {
  public:
    /// Looks at the table once; answers how many rounds it saw scored so far.
    int Observe();
    const nlohmann::ordered_json& records() const;
    /// Something changed at the table since the last call (an action, a phase, a round).
    bool TakeProgress();

    RoundRecorder();
    ~RoundRecorder();

  private:
    struct State;
    std::unique_ptr<State> s_;
};

/// The user's move when the round waits on the user at the table: a card to tap, or what to
/// answer in bidding ("order", "pass", a suit 1 to 4). Empty when the round does not wait on the user.
struct UserMove {
    std::optional<CorvaneCard> card;
    int bidSuit = -1;  // -1 none, 0 pass
    bool bidding = false;
};
UserMove ChooseUserMove();

/// Where a card of the table can be tapped, in input coordinates (origin bottom left): a point
/// of it that nothing covers. False with a reason when it is not on the table or covered.
bool LocateCard(const CorvaneCard& card, float& x, float& y, std::string& error);
/// The middle of a card's box on screen, where a user would tap a card the hit test finds covered;
/// false when the card is not on the table or has no box.
bool CardCentre(const CorvaneCard& card, float& x, float& y);
}  // namespace DriveTable
