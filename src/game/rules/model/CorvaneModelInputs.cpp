/*
 * Builds, copies, compares and describes the data that starts a game and the moves that drive it.
 * A move is either a bid in the button fields or a card with its two stacks, and the factory
 * methods fill one group and leave the other at its defaults. The phases later read those fields
 * to carry out the move.
 */
#include "game/rules/model/CorvaneModelInputs.h"

#include "engine/base/Format.h"
#include "game/rules/model/CorvaneModelConsts.h"

Shared<CorvaneModelGameInput> CorvaneModelGameInput::Default(Shared<CorvaneModelRules> rules) {
    auto input = MakeShared<CorvaneModelGameInput>();
    // Without given rules a fresh set is made, with its requirement of 10 points.
    input->rules = rules ? Shared<TavoIModelRules>(rules) : Shared<TavoIModelRules>(MakeShared<CorvaneModelRules>());
    input->appUserIndex = 0;
    input->teamScores = {MakeShared<CorvaneModelTeamScore>(), MakeShared<CorvaneModelTeamScore>()};
    input->alwaysStartDealAtFirstPlayer = true;
    // No round has been scored yet, so the index of the first one will be 0.
    input->roundScoredIndex = -1;
    return input;
}

void CorvaneModelGameInput::PopulateWithData(const TavoIModelGameInput& data) {
    TavoCardModelGameInput::PopulateWithData(data);
    auto* other = dynamic_cast<const CorvaneModelGameInput*>(&data);
    // Data of another class still fills the base fields; only the part specific to this game is
    // skipped.
    if (!other) return;
    alwaysStartDealAtFirstPlayer = other->alwaysStartDealAtFirstPlayer;
    // An empty list leaves the present scores in place, so that a source without scores does not
    // wipe them.
    if (!other->teamScores.empty()) {
        teamScores.assign(other->teamScores.size(), nullptr);
        for (size_t i = 0; i < other->teamScores.size(); ++i) {
            // Each score is copied so that the two inputs do not share a running total; a null
            // entry stays null.
            if (other->teamScores[i]) teamScores[i] = other->teamScores[i]->Copy();
        }
    }
}

Shared<CorvaneModelInput> CorvaneModelInput::MakeBid(int value, bool goingAlone) {
    auto input = MakeShared<CorvaneModelInput>();
    input->inputButtonCode = CorvaneModelConsts::MOVE_TYPE_BID;
    input->inputButtonValue = value;
    input->inputButtonExtra = goingAlone ? CorvaneModelConsts::MOVE_TYPE_BID_EXTRA_GOING_ALONE
                                         : CorvaneModelConsts::MOVE_TYPE_BID_EXTRA_NOT_GOING_ALONE;
    return input;
}

Shared<CorvaneModelInput> CorvaneModelInput::MakeCard(const CorvaneCard& card, int fromStack, int toStack) {
    auto input = MakeShared<CorvaneModelInput>();
    // The button fields keep their -1, which is how IsBid and IsCardPlay tell a card from a bid.
    input->inputCard = card;
    input->fromStackIdx = fromStack;
    input->toStackIdx = toStack;
    return input;
}

std::string CorvaneModelInput::GetReadableInputCode() const {
    if (IsBid()) return CorvaneModelConsts::MOVE_STRING_BID;
    if (inputCard) return CorvaneModelConsts::MOVE_STRING_PLAY_CARD;
    return "NOT_IMPLEMENTED";
}

std::string CorvaneModelInput::GetString() const {
    if (IsBid()) return Format("Bid: {0}", inputButtonValue);
    if (inputCard) return Format("Card Play: {0}", *inputCard);
    return "Invalid Input";
}

std::string CorvaneModelInput::ToString() const {
    if (inputCard) {
        return Format("card-{0}; fromstack-{1}; tostack-{2}", *inputCard, fromStackIdx, toStackIdx);
    }
    return "code-" + std::to_string(inputButtonCode) + "; value-" + std::to_string(inputButtonValue);
}

bool CorvaneModelInput::EqualsValue(const TavoIModelInput* other) const {
    auto* o = dynamic_cast<const CorvaneModelInput*>(other);
    if (!o) return false;
    // Past this check both moves have a card or neither has, so the next line can dereference
    // both.
    if (inputCard.has_value() != o->inputCard.has_value()) return false;
    if (inputCard && !(*inputCard == *o->inputCard)) return false;
    // The stacks are not compared: the same card aimed at another stack still counts as the same
    // move. Going alone does count, so bidding suit 2 alone (extra 1) differs from bidding it with
    // a partner (extra 0).
    return inputButtonCode == o->inputButtonCode && inputButtonValue == o->inputButtonValue &&
           inputButtonExtra == o->inputButtonExtra;
}

void CorvaneModelInput::PopulateWithData(const TavoIModelInput& other) {
    auto* o = dynamic_cast<const CorvaneModelInput*>(&other);
    // Unlike the game input, a move of another class is refused outright, before a field is
    // changed.
    if (!o) throw InvalidCastException("input of the wrong class");
    inputCard = o->inputCard;
    fromStackIdx = o->fromStackIdx;
    toStackIdx = o->toStackIdx;
    inputButtonCode = o->inputButtonCode;
    inputButtonValue = o->inputButtonValue;
    // Going alone travels with the bid: a copy without it would replay as a plain order-up.
    inputButtonExtra = o->inputButtonExtra;
}
