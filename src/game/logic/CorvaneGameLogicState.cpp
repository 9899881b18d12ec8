/*
 * Adds the round-level part of a Corvane game to the state that the card-game layer already keeps.
 * Resets, loading and saving each run the TavoGameLogicState version and handle the round, forfeit
 * and per-round count fields around it. The undo and hint totals run through the whole game, and
 * the marks taken when a round begins turn them into per-round figures. An online game skips
 * storage: its state is built from the rules model, with the card inputs of the current round
 * turned into moves.
 */
#include "game/logic/CorvaneGameLogicState.h"

#include "cardtable/deals/KivoMoveData.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "game/logic/CorvaneDeal.h"
#include "game/rules/model/CorvaneModelGame.h"

namespace {
// Far more rounds than any game to 10 points can take, passed deals included.
constexpr int kMostRoundsInAGame = 1000;

// The framework's card number: rank + (suit - 1) * 13; -1 for no card.
int MapCardToNumber(const CorvaneCardSlot& card) {
    if (!card) return -1;
    // Suits fill blocks of 13: rank 5 of suit 1 gives 5, rank 5 of suit 3 gives 5 + 2 * 13 = 31.
    return card->rank + (card->suit - 1) * 13;
}
}  // namespace

Shared<KivoDealBase> CorvaneGameLogicState::currDealBase() const { return currDeal; }
KivoDealBase* CorvaneGameLogicState::currDealBaseLent() const { return currDeal.get(); }

// The converted pointer is what goes to the base class too, so a deal of another type reaches
// neither.
void CorvaneGameLogicState::setCurrDealBase(Shared<KivoDealBase> deal) {
    currDeal = deal.As<CorvaneDeal>();
    TavoGameLogicState::setCurrDealBase(currDeal);
}

// The totals are copied out first and written back last, so they hold whatever the base reset does
// to them. With 5 undos used, 3 of them before this round, the mark moves from 3 to 5 and this
// round's count drops from 2 to 0.
void CorvaneGameLogicState::ResetToBeginning() {
    int undos = undosUsed;
    int hints = hintsUsed;
    undosUsedInPreviousRounds = undos;
    hintsUsedInPreviousRounds = hints;
    TavoGameLogicState::ResetToBeginning();
    undosUsed = undos;
    hintsUsed = hints;
}

void CorvaneGameLogicState::ResetForNewCorvaneGame() {
    isCurrentGameInForfeitedState = false;
    currentRoundIndex = 0;
    undosUsed = 0;
    hintsUsed = 0;
    undosUsedInPreviousRounds = 0;
    hintsUsedInPreviousRounds = 0;
    ResetForNewGame();
}

std::string CorvaneGameLogicState::GetCurrentDealDescription() const {
    if (currDeal && currDeal->isLeaguesDeal) return "Leagues";
    return TavoGameLogicState::GetCurrentDealDescription();
}

void CorvaneGameLogicState::LoadMyData(KivoIStorageReader& reader) {
    TavoGameLogicState::LoadMyData(reader);
    roundInProgress = reader.GetBool(ROUND_IN_PROGRESS_KEY, false);
    currentRoundIndex = reader.GetInt(CURRENT_ROUND_INDEX_KEY, 0);
    currentRoundDealerIndex = reader.GetInt(CURRENT_ROUND_DEALER_INDEX_KEY, 0);
    // A game is over in a few dozen rounds at most, and the rounds' score history is laid out by
    // this index: one out of reach is damage, and the game's rounds count from the start again.
    if (currentRoundIndex < 0 || currentRoundIndex > kMostRoundsInAGame) {
        KivoLogger::LogWarning(
            Format("A saved round index of {0} cannot be; the rounds count from 0", currentRoundIndex));
        currentRoundIndex = 0;
    }
    // Seats run from 0 to 3; a dealer outside them falls back to seat 0 without a warning.
    if (currentRoundDealerIndex < 0 || currentRoundDealerIndex > 3) currentRoundDealerIndex = 0;
    isCurrentGameInForfeitedState = reader.GetBool(HAS_GAME_BEEN_FORFEITED_KEY, false);
    // With no saved mark the value is 0, and the game's whole total then counts as used this
    // round.
    undosUsedInPreviousRounds = reader.GetInt(UNDOS_USED_IN_PREVIOUS_ROUNDS_KEY, 0);
    hintsUsedInPreviousRounds = reader.GetInt(HINTS_USED_IN_PREVIOUS_ROUNDS_KEY, 0);
}

void CorvaneGameLogicState::SaveMyData(KivoIStorageWriter& writer) {
    TavoGameLogicState::SaveMyData(writer);
    writer.SetBool(ROUND_IN_PROGRESS_KEY, roundInProgress);
    writer.SetInt(CURRENT_ROUND_INDEX_KEY, currentRoundIndex);
    writer.SetInt(CURRENT_ROUND_DEALER_INDEX_KEY, currentRoundDealerIndex);
    writer.SetBool(HAS_GAME_BEEN_FORFEITED_KEY, isCurrentGameInForfeitedState);
    writer.SetInt(UNDOS_USED_IN_PREVIOUS_ROUNDS_KEY, undosUsedInPreviousRounds);
    writer.SetInt(HINTS_USED_IN_PREVIOUS_ROUNDS_KEY, hintsUsedInPreviousRounds);
}

Shared<KivoMoveData> CorvaneGameLogicState::ConvertInputToMove(const CorvaneModelInput& input, float gameplayTime) {
    if (input.inputButtonCode == 2) return nullptr;
    bool isCard = input.inputButtonCode == -1;
    CorvaneCardSlot card = isCard ? input.inputCard : std::nullopt;
    // A card input has button code -1 and becomes type 1; another code is kept as the type, with
    // card number -1. Code 2 has already returned null, so callers must check the result.
    int type = isCard ? 1 : input.inputButtonCode;
    return MakeShared<KivoMoveData>(input.fromStackIdx, input.toStackIdx, MapCardToNumber(card), gameplayTime, type,
                                    false);
}

Shared<CorvaneGameLogicState> CorvaneGameLogicState::CreateOnlineGameFromModel(const CorvaneModelGame& model) {
    auto state = MakeShared<CorvaneGameLogicState>();
    if (const auto& round = model.currentRound()) {
        const auto& inputs = round->GetAllInputs();
        for (int i = 0; i < inputs.Count(); ++i) {
            auto input = inputs.GetAtIndex(i).As<CorvaneModelInput>();
            if (!input || input->IsBid()) continue;
            auto move = ConvertInputToMove(*input, 0.0f);
            if (!move) continue;
            state->moveDataStack.push_back(*move);
            state->totalMovesDataStack.push_back(*move);
        }
    }
    bool playing = !model.IsBetweenRounds();
    state->gameInProgress = playing;
    state->roundInProgress = playing;
    // Counts converted moves, not inputs: 7 inputs of which 4 are bids give 3. The number stays
    // when CorvaneGameSerializedData later empties the stacks.
    state->movesMade = static_cast<int>(state->moveDataStack.size());
    state->gameplayTimer = NewGameplayTimer(0.0f);
    state->isCurrGameReplay = false;
    state->undosUsed = 0;
    state->hintsUsed = 0;
    state->currentRoundIndex = model.numberOfRounds();
    state->currentRoundDealerIndex = model.currentRoundInput ? model.currentRoundInput->dealerIndex : 0;
    state->isCurrentGameInForfeitedState = false;
    state->undosUsedInPreviousRounds = 0;
    state->hintsUsedInPreviousRounds = 0;
    return state;
}
