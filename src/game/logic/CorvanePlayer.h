#pragma once
#include <cstdint>
#include "engine/base/EnumNames.h"

#include "cardtable/logic/TavoIPlayer.h"
#include "core/app/KivoISaveable.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "game/rules/cards/CorvaneCard.h"

class CorvaneBotBase;
class CorvaneCollectedCardStack;
class CorvaneGameLogic;
class CorvaneHandCardStack;
class CorvaneModelPlayer;
class CorvaneModelStackHand;
class CorvaneTeam;
class CorvaneTrickCardStack;
class KivoCountdownTimer;
class Sprite;
class TavoAvatarTrophyReward;

/// Where a seat sits on screen, clockwise from the user's.
enum class PlayerPosition { Bottom = 0, Left = 1, Top = 2, Right = 3 };
ENUM_NAMES(PlayerPosition, Bottom, Left, Top, Right)

/// One of the four seats at the table: its bot, its stacks, its model player and its saved bids.
/// Index 0 is the user, 1 the left opponent, 2 the partner, 3 the right opponent.
class CorvanePlayer : public KivoISaveable, public TavoIPlayer {
  public:
    static constexpr double DEFAULT_GOING_ALONE_FTUE_HAND_SCORE_THRESHOLD = 4.5;

    bool isHumanPlayer = false;
    Shared<CorvaneBotBase> bot;
    PlayerPosition position = PlayerPosition::Bottom;
    Ref<CorvaneHandCardStack> hand;
    Ref<CorvaneTrickCardStack> trickStack;
    Ref<CorvaneCollectedCardStack> collectedStack;
    /// The seat's player in the current model game; none between games.
    Shared<CorvaneModelPlayer> playerModel;
    WeakShared<CorvaneTeam> team;
    /// The controller that seats this player; set when the seat is attached to the table.
    Ref<CorvaneGameLogic> logic;

    int lastSavedCorvaneBidOne = -1;
    int lastSavedCorvaneBidTwo = -1;
    int lastSavedCorvaneGoingAlone = 0;
    double GoingAloneFTUEHandScoreThreshold = DEFAULT_GOING_ALONE_FTUE_HAND_SCORE_THRESHOLD;
    bool goingAloneFTUEShown = false;
    bool isTakingTurn = false;
    Shared<KivoCountdownTimer> botMoveTimer;

    CorvanePlayer(bool human, PlayerPosition pos, Shared<CorvaneBotBase> seatBot);
    ~CorvanePlayer() override;

    // --- seat numbering (through the controller) ---
    int index() const;
    int GetPlayerIndex() const override { return index(); }
    int seat() const;
    int GetPlayerSeat() const { return seat(); }

    // --- the model player's round ---
    int corvaneBidOne() const;
    int corvaneBidTwo() const;
    bool goingAlone() const;
    bool hasPlacedBid() const;
    CorvaneModelStackHand* handModel() const;
    bool IsGoingAlone() const;
    bool IsTeammateGoingAlone() const;
    Shared<CorvanePlayer> GetTeammate() const;
    int GetTotalScore() const;
    int GetNumTricksTaken() const;
    int GetUniqueID() const;

    bool IsHumanPlayer() const { return isHumanPlayer; }
    bool IsAppUserOrControlledByAppUser() const { return isHumanPlayer; }
    bool IsControlledByAppUser() const { return isHumanPlayer; }
    bool HasControl() const { return isTakingTurn; }
    /// A card of the trump suit, or the jack of trump's colour partner.
    static bool IsTrumpCard(const CorvaneCard& card, int trumpSuit);

    void SetBot(Shared<CorvaneBotBase> seatBot) { bot = std::move(seatBot); }
    void SetModel(Shared<CorvaneModelPlayer> model) { playerModel = std::move(model); }
    void SetHandStack(CorvaneHandCardStack* stack);
    void SetTrickStack(CorvaneTrickCardStack* stack);
    void SetCollectedStack(CorvaneCollectedCardStack* stack);

    const Shared<Sprite>& avatar() const { return avatar_; }
    /// Stores the picture and hands it to the seat's HUD in every layout.
    void setAvatar(Shared<Sprite> sprite);
    /// The trophy shown with the seat's avatar: the user's unlocked avatar trophy; none for other seats.
    Shared<TavoAvatarTrophyReward> avatarReward() const;

    // --- turn and HUD (the table flow) ---
    void UpdatePlayerBidPips(bool bidChanged, bool firstTimeShowing);
    void UpdateHUDForBid() { UpdatePlayerBidPips(true, false); }
    void StartTurn();
    void OnAppUserTurn();
    void OnBotTurn();
    void OnAppUserBidTurn();
    void OnAppUserDiscardTurn();
    void OnAppUserCardTurn();
    void EndTurn();
    void UpdatePlayerUIForNewTurn();
    void StopAllExecutionAndAnimations();

    /// Bower hints cleared, bot reset, turn stopped; the saved bids go back to none on request.
    void ResetForNewRound(bool resetSavedBids);
    void ResetForNewGame() { ResetForNewRound(true); }
    void LoadGoingAloneFTUEThresholdFromRemoteConfig();

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

  private:
    Shared<Sprite> avatar_;
};
