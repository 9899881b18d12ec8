#pragma once
#include <string>
#include <string_view>

#include "cardtable/logic/TavoGameLogicState.h"
#include "engine/base/Shared.h"

class CorvaneDeal;
class CorvaneModelGame;
class CorvaneModelInput;

/// The play state of a Corvane game: the card-game layer's state plus the round in progress, the
/// round's number and dealer, the forfeit mark, and where the undo and hint counts stood when the
/// round began.
class CorvaneGameLogicState : public TavoGameLogicState {
  public:
    static constexpr std::string_view ROUND_IN_PROGRESS_KEY = "RoundInProgress";
    static constexpr std::string_view CURRENT_ROUND_INDEX_KEY = "CurrentRoundIndex";
    static constexpr std::string_view CURRENT_ROUND_DEALER_INDEX_KEY = "CurrentRoundDealerIndex";
    static constexpr std::string_view HAS_GAME_BEEN_FORFEITED_KEY = "HasGameBeenForfeited";
    static constexpr std::string_view UNDOS_USED_IN_PREVIOUS_ROUNDS_KEY = "UndosUsedInPreviousRounds";
    static constexpr std::string_view HINTS_USED_IN_PREVIOUS_ROUNDS_KEY = "HintsUsedInPreviousRounds";

    Shared<CorvaneDeal> currDeal;
    bool roundInProgress = false;
    /// 0 before the first round; 1 during the first.
    int currentRoundIndex = 0;
    int currentRoundDealerIndex = 0;
    bool isCurrentGameInForfeitedState = false;
    int undosUsedInPreviousRounds = 0;
    int hintsUsedInPreviousRounds = 0;

    Shared<KivoDealBase> currDealBase() const override;
    KivoDealBase* currDealBaseLent() const override;
    /// Keeps only a Corvane deal; anything else leaves no deal.
    void setCurrDealBase(Shared<KivoDealBase> deal) override;
    int undosUsedThisRound() const { return undosUsed - undosUsedInPreviousRounds; }
    int hintsUsedThisRound() const { return hintsUsed - hintsUsedInPreviousRounds; }

    /// The per-round figures start again at 0; the game's totals survive.
    void ResetToBeginning() override;
    void ResetForNewCorvaneGame();
    std::string GetCurrentDealDescription() const override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    /// A card input becomes a single-card move; a bid has no move record.
    static Shared<KivoMoveData> ConvertInputToMove(const CorvaneModelInput& input, float gameplayTime);
    static Shared<CorvaneGameLogicState> CreateOnlineGameFromModel(const CorvaneModelGame& model);
};
