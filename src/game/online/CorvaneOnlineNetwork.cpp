/*
 * Translates between the rules model and the bodies sent in online play, and runs the server's
 * side of a game. The codec and the two body classes turn rules, moves and scores into JSON and
 * back, while the room state builds model inputs from messages and messages from the model. Cards
 * of a deal are not sent: the seed travels, and DeckForSeed rebuilds the deck from it. The runner
 * chooses bids for bot seats, and the attachment tells the online layer when the table is ready or
 * showing results.
 */
#include "game/online/CorvaneOnlineNetwork.h"

#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Random.h"
#include "game/rules/model/CorvaneModelConsts.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneUtil.h"
#include "game/ui/CorvaneUIManager.h"

namespace {
JsonValue WriteTeamScore(const CorvaneModelTeamScore& s) {
    JsonValue out = JsonValue::MakeObject();
    out.Set("totalScore", s.totalScore);
    out.Set("hasABidNotBeenMet", s.hasABidNotBeenMet);
    out.Set("lastRoundScore", s.lastRoundScore);
    if (s.roundScoreHistory) {
        JsonValue history = JsonValue::MakeArray();
        for (int v : *s.roundScoreHistory) history.Push(v);
        out.Set("roundScoreHistory", history);
    } else {
        // A score without a history is written as null and one with no rounds as an empty array,
        // so ReadTeamScore can restore the difference.
        out.Set("roundScoreHistory", JsonValue());
    }
    return out;
}
Shared<CorvaneModelTeamScore> ReadTeamScore(const JsonValue& j) {
    auto s = MakeShared<CorvaneModelTeamScore>();
    s->totalScore = j.GetInt("totalScore");
    s->hasABidNotBeenMet = j.GetBool("hasABidNotBeenMet");
    s->lastRoundScore = j.GetInt("lastRoundScore");
    if (j["roundScoreHistory"].isArray()) {
        std::vector<int> history;
        for (auto& v : j["roundScoreHistory"].array()) history.push_back(v.AsInt());
        s->roundScoreHistory = history;
    } else {
        s->roundScoreHistory.reset();
    }
    return s;
}
// Copies each score so that the message and the model input do not change each other's. An empty
// slot becomes a default score, which keeps the list's length and leaves no null for later code.
std::vector<Shared<CorvaneModelTeamScore>> CopyScores(const std::vector<Shared<CorvaneModelTeamScore>>& scores) {
    std::vector<Shared<CorvaneModelTeamScore>> out;
    for (auto& s : scores) out.push_back(s ? s->Copy() : MakeShared<CorvaneModelTeamScore>());
    return out;
}
/// The round's 24 cards in the order its seed gives.
Shared<CorvaneCardList> DeckForSeed(int seed) {
    // The same seed gives the same deal only if the list has the same order before the shuffle. A
    // change to the filter or to the order of GetDeck would therefore deal different hands on two
    // sides that differ in it.
    std::vector<CorvaneCardSlot> cards;
    const CorvaneCardList deck = CorvaneCard::GetDeck();
    for (auto& c : deck.items())
        if (c && c->IsUsedInCorvane()) cards.push_back(c);
    CorvaneUtil::ShuffleListInPlace(cards, seed);
    return MakeShared<CorvaneCardList>(std::move(cards));
}
}  // namespace

// ---- Bodies ----

void CorvaneOnlineRoundState::WriteGameFields(JsonValue& body, const TavoIOnlineNetworkBodyCodec* codec) const {
    JsonValue list = JsonValue::MakeArray();
    // A missing move, or any move when there is no codec, is written as null. ReadMoveInput gives
    // no input for null, so ReadGameFields leaves that entry out.
    for (auto& m : moves) list.Push(m && codec ? codec->WriteMoveInput(*m) : JsonValue());
    body.Set("moves", list);
}
void CorvaneOnlineRoundState::ReadGameFields(const JsonValue& body, const TavoIOnlineNetworkBodyCodec* codec) {
    // Cleared before the checks, so a body without a move list leaves no moves from an earlier
    // read.
    moves.clear();
    if (!codec || !body["moves"].isArray()) return;
    for (auto& m : body["moves"].array())
        if (auto input = codec->ReadMoveInput(m)) moves.push_back(input);
}

void CorvaneOnlineGameScore::WriteGameFields(JsonValue& body, const TavoIOnlineNetworkBodyCodec*) const {
    JsonValue list = JsonValue::MakeArray();
    // An entry is written even for a missing score, so that each partnership keeps its position in
    // the list.
    for (auto& s : teamScores) list.Push(s ? WriteTeamScore(*s) : JsonValue());
    body.Set("teamScores", list);
}
void CorvaneOnlineGameScore::ReadGameFields(const JsonValue& body, const TavoIOnlineNetworkBodyCodec*) {
    teamScores.clear();
    if (!body["teamScores"].isArray()) return;
    for (auto& s : body["teamScores"].array()) teamScores.push_back(ReadTeamScore(s));
}

JsonValue CorvaneOnlineBodyCodec::WriteRules(const TavoIModelRules& rules) const {
    JsonValue out = JsonValue::MakeObject();
    // Rules of another type give an empty object, which ReadRules reads as rules with their
    // default score requirement.
    if (auto* r = dynamic_cast<const CorvaneModelRules*>(&rules)) out.Set("scoreRequirement", r->scoreRequirement);
    return out;
}
Shared<TavoIModelRules> CorvaneOnlineBodyCodec::ReadRules(const JsonValue& body) const {
    if (!body.isObject()) return nullptr;
    auto rules = MakeShared<CorvaneModelRules>();
    // The default of a newly made rules object is the fallback, so a body without the key still
    // gives a usable target.
    rules->scoreRequirement = body.GetInt("scoreRequirement", rules->scoreRequirement);
    return rules;
}
JsonValue CorvaneOnlineBodyCodec::WriteMoveInput(const TavoIModelInput& input) const {
    auto* in = dynamic_cast<const CorvaneModelInput*>(&input);
    // An input of another type gives a JSON null rather than an empty object, because
    // ReadMoveInput would accept an empty object as a move.
    if (!in) return {};
    JsonValue out = JsonValue::MakeObject();
    if (in->inputCard) {
        JsonValue card = JsonValue::MakeObject();
        card.Set("rank", in->inputCard->rank);
        card.Set("suit", in->inputCard->suit);
        out.Set("card", card);
    } else {
        out.Set("card", JsonValue());
    }
    out.Set("fromStackIdx", in->fromStackIdx);
    out.Set("toStackIdx", in->toStackIdx);
    out.Set("inputButtonCode", in->inputButtonCode);
    out.Set("inputButtonValue", in->inputButtonValue);
    out.Set("inputButtonExtra", in->inputButtonExtra);
    return out;
}
Shared<TavoIModelInput> CorvaneOnlineBodyCodec::ReadMoveInput(const JsonValue& body) const {
    if (!body.isObject()) return nullptr;
    auto in = MakeShared<CorvaneModelInput>();
    // The card is set only when the body holds a card object; a move without a card, such as a
    // bid, travels with null here.
    if (body["card"].isObject()) in->inputCard = CorvaneCard(body["card"].GetInt("rank"), body["card"].GetInt("suit"));
    in->fromStackIdx = body.GetInt("fromStackIdx");
    in->toStackIdx = body.GetInt("toStackIdx");
    // The button fields fall back to -1 because 0 can be a real value: PickMoveWithBotDefinition
    // makes bids with suit 0.
    in->inputButtonCode = body.GetInt("inputButtonCode", -1);
    in->inputButtonValue = body.GetInt("inputButtonValue", -1);
    in->inputButtonExtra = body.GetInt("inputButtonExtra", -1);
    return in;
}
Shared<TavoOnlineNetworkComponentRoundState> CorvaneOnlineBodyCodec::MakeRoundState() const {
    return MakeShared<CorvaneOnlineRoundState>();
}
Shared<TavoOnlineNetworkComponentGameScore> CorvaneOnlineBodyCodec::MakeGameScore() const {
    return MakeShared<CorvaneOnlineGameScore>();
}
const CorvaneOnlineBodyCodec& CorvaneOnlineBodyCodec::instance() {
    // Made on first use and shared from then on; the codec holds no data, so one constant object
    // can serve every caller.
    static const CorvaneOnlineBodyCodec codec;
    return codec;
}

// ---- Room state ----

Shared<TavoIModelGameInput> CorvaneOnlineNetworkGameRoomState::CreateGameInputFromMessage(
    const Shared<TavoOnlineNetworkComponentGameSetup>& gameSetup,
    const Shared<TavoOnlineNetworkComponentGameScore>& gameScore) {
    // The rules are copied so that the new game input does not share an object with the setup
    // message. Without a setup or its rules, Default receives null.
    auto rules = gameSetup && gameSetup->rules ? gameSetup->rules->Copy().As<CorvaneModelRules>() : nullptr;
    auto input = CorvaneModelGameInput::Default(rules);
    input->appUserIndex = serverPlayerIndex;
    // Scores are taken over only when the list has as many entries as the default input; otherwise
    // all the default scores stay. This keeps later indexing by team within the list.
    if (auto score = gameScore.As<CorvaneOnlineGameScore>();
        score && score->teamScores.size() == input->teamScores.size())
        input->teamScores = CopyScores(score->teamScores);
    if (gameScore) input->roundScoredIndex = gameScore->roundScored;
    return input;
}
std::shared_ptr<TavoIModelGame> CorvaneOnlineNetworkGameRoomState::MakeAGameModelInstance() {
    return std::make_shared<CorvaneModelGame>();
}
Shared<TavoIModelGameInput> CorvaneOnlineNetworkGameRoomState::MakeAGameInputInstance() {
    return MakeShared<CorvaneModelGameInput>();
}
Shared<TavoIModelRoundInput> CorvaneOnlineNetworkGameRoomState::MakeARoundInputInstance() {
    return MakeShared<CorvaneModelRoundInput>();
}
Shared<TavoOnlineNetworkComponentGameSetup> CorvaneOnlineNetworkGameRoomState::CreateGameSetupComponent(
    const Shared<TavoIModelGameInput>& gameInput) {
    auto setup = MakeShared<TavoOnlineNetworkComponentGameSetup>();
    // Rules are optional here: a setup sent without them leads CreateGameInputFromMessage to its
    // null-rules path.
    if (gameInput && gameInput->GetRules()) setup->rules = gameInput->GetRules()->Copy();
    return setup;
}
// The counterpart of CreateGameInputFromMessage: the last scored round and copies of the scores go
// out, and that method puts them back into an input. An input of another type gives no component.
Shared<TavoOnlineNetworkComponentGameScore> CorvaneOnlineNetworkGameRoomState::CreateGameScoreComponent(
    const Shared<TavoIModelGameInput>& gameInput) {
    auto input = gameInput.As<CorvaneModelGameInput>();
    if (!input) return nullptr;
    auto score = MakeShared<CorvaneOnlineGameScore>();
    score->roundScored = input->roundScoredIndex;
    score->teamScores = CopyScores(input->teamScores);
    return score;
}
Shared<TavoIModelGameInput> CorvaneOnlineNetworkGameRoomState::GenerateNewGameInput() {
    return CorvaneModelGameInput::Default(CorvaneModelRules::DefaultOnline());
}
Shared<TavoIModelRoundInput> CorvaneOnlineNetworkGameRoomState::GenerateNextRoundInput(
    const TavoOnlinNetworkMessageStartRoundIn& message) {
    auto input = MakeShared<CorvaneModelRoundInput>();
    auto& state = message.roundState;
    // Without a round state the input falls back to seed 0, dealer 0 and round 1.
    input->seed = state ? state->seed : 0;
    input->dealerIndex = state ? state->dealerIndex : 0;
    input->numberOfRounds = state ? state->roundNumber : 1;
    // Needs the seed set above, since the deck is derived from it and not read from the message.
    input->deck = DeckForSeed(input->seed);
    return input;
}
Shared<TavoOnlineNetworkComponentRoundState> CorvaneOnlineNetworkGameRoomState::GenerateNewRoundStateComponent() {
    auto state = MakeShared<CorvaneOnlineRoundState>();
    auto previous = serverModel ? serverModel->GetRoundInput() : nullptr;
    // Numbering and dealing continue from the model's last round input. After round 5 with dealer
    // 3 at a table of 4, this gives round 6 and dealer (3 + 1) % 4 = 0. Without an earlier round
    // it gives round 1 and dealer 0.
    state->roundNumber = previous ? previous->GetNumberOfRounds() + 1 : 1;
    state->dealerIndex = previous ? (previous->GetDealerIndex() + 1) % GetRequiredNumberOfPlayers() : 0;
    // The range starts at 1, apart from the 0 that GenerateNextRoundInput uses when no state came.
    // Its upper bound, 1 << 30, still fits a 32-bit int.
    state->seed = Random::shared().Range(1, 1 << 30);
    state->begin = TavoOnlineNetworkComponentTimer::CurrentAppTime();
    return state;
}
// Rebuilds the state from the model instead of keeping a copy: the seed gives the deal, and the
// inputs played so far, replayed in order, give the position. Both the round and its input must
// exist, or there is no state to send.
Shared<TavoOnlineNetworkComponentRoundState> CorvaneOnlineNetworkGameRoomState::GetCurrentRoundStateComponent() {
    auto* round = serverModel ? serverModel->GetCurrentRound() : nullptr;
    auto input = serverModel ? serverModel->GetRoundInput() : nullptr;
    if (!round || !input) return nullptr;
    auto state = MakeShared<CorvaneOnlineRoundState>();
    state->seed = input->GetSeed();
    state->dealerIndex = input->GetDealerIndex();
    state->roundNumber = input->GetNumberOfRounds();
    auto& inputs = round->GetAllInputs();
    for (int i = 0; i < inputs.Count(); ++i) state->moves.push_back(inputs.GetAtIndex(i));
    // The turn fields are filled only while the round waits for a player; at other times they keep
    // the values they were constructed with.
    if (round->IsWaitingForInput()) {
        state->nextTurnIndex = round->GetWaitingForInputPlayerIndex();
        state->nextTurnType = GetWaitingForTurnType(serverModel.get());
    }
    return state;
}
std::string CorvaneOnlineNetworkGameRoomState::GetStringForTurnType(std::type_index type) const {
    // The comparison is on the exact type, so a class derived from one of these phases would not
    // match and would get the empty string, as any other phase does.
    if (type == std::type_index(typeid(CorvaneModelPhaseBid))) return TURN_TYPE_BID;
    if (type == std::type_index(typeid(CorvaneModelPhaseDiscard))) return TURN_TYPE_DISCARD;
    if (type == std::type_index(typeid(CorvaneModelPhasePlayCard))) return TURN_TYPE_CARD;
    return {};
}

// ---- Runner and handler ----

namespace {
/// Cards of the hand that count as trump for `suit`, the left bower included.
int TrumpCount(const CorvaneCardList& hand, int suit) {
    // The two tests are joined by "or", so a card counts once at most. Two cards of the suit and
    // the left bower make 3, the number the runner asks for before it bids.
    int n = 0;
    CorvaneCard left = CorvaneUtil::GetLeftBower(suit);
    for (auto& c : hand.items())
        if (c && (c->suit == suit || *c == left)) ++n;
    return n;
}
}  // namespace

// Chooses bids only, from the hand alone, and ignores the bot definition. In every other phase,
// and when the model, round or hand is missing, it returns null and leaves the move to the caller.
Shared<TavoIModelInput> CorvaneOnlineNetworkGameRunner::PickMoveWithBotDefinition(const Shared<TavoIBotDefinition>&) {
    auto* game = dynamic_cast<CorvaneModelGame*>(serverState->serverModel.get());
    auto round = game ? game->currentRound() : nullptr;
    if (!round || !round->IsWaitingForInputOfType<CorvaneModelPhaseBid>()) return nullptr;
    // A bid: order up or name a suit with three trumps or more; the dealer must name one in the second
    // round, so that the bidding always ends. Discards and cards are the round's own legal choices.
    int seat = round->currentTurnPlayerIndex;
    // The seat is checked before it is used as an index, since the round's current turn may not
    // name a seated player.
    auto* hand = seat >= 0 && seat < static_cast<int>(round->hands.size())
                     ? round->hands[static_cast<size_t>(seat)].get()
                     : nullptr;
    if (!hand) return nullptr;
    auto up = round->GetUpcard();
    // Suit 0 stands for no upcard; it makes the order-up test below fail, so the bid is then 0.
    int upSuit = up ? up->suit : 0;
    if (round->IsInOrderUpPhase()) {
        // Works on a copy, so that counting the upcard for the dealer does not put it into the
        // real hand.
        CorvaneCardList cards = hand->allCards;
        // The dealer would pick the upcard up, so it counts towards the dealer's trumps. With 2
        // trumps in hand the dealer reaches 3 and orders up, while any other seat with 2 bids 0.
        if (seat == round->GetDealerIndex() && up) cards.Add(up);
        return CorvaneModelInput::MakeBid(upSuit && TrumpCount(cards, upSuit) >= 3 ? upSuit : 0, false);
    }
    // Starting at -1 lets the first suit tried win even with no trumps, so a dealer who must name
    // a suit has one to name. On a tie the earlier suit stays: counts of 1, 2 and 2 choose the
    // second, which the dealer names and another seat passes on with 0.
    int best = 0, bestCount = -1;
    for (int suit : CorvaneCard::ALL_SUITS) {
        // The upcard's suit was open to bids in the first round and is not a choice in this one.
        if (suit == upSuit) continue;
        int count = TrumpCount(hand->allCards, suit);
        if (count > bestCount) best = suit, bestCount = count;
    }
    bool mustName = seat == round->GetDealerIndex();
    return CorvaneModelInput::MakeBid(bestCount >= 3 || mustName ? best : 0, false);
}

void CorvaneOnlineNetworkHandler::StartCountdownTimer(float seconds, std::function<void()> onComplete) {
    // Without a timer manager no countdown starts and onComplete is not called. The callback is
    // tied to this handler and holds its own copy of onComplete, which may be empty; calling an
    // empty std::function would throw.
    if (auto timers = KivoTimerManager::instance())
        timers->StartCountdownTimer(seconds, KivoTimerBase::OnTimerCompleteCallback(this, [onComplete](KivoTimerBase&) {
                                        if (onComplete) onComplete();
                                    }));
}
void CorvaneOnlineNetworkHandler::Log(const std::string& text) { KivoLogger::Log(text); }
void CorvaneOnlineNetworkHandler::LogWarning(const std::string& text) { KivoLogger::LogWarning(text); }
void CorvaneOnlineNetworkHandler::LogError(const std::string& text) { KivoLogger::LogError(text); }

bool CorvaneOnlineAppAttachment::IsModelReadyForNextTurn() {
    if (TavoOnlineAppAttachment::IsModelReadyForNextTurn()) return true;
    // A dealer who orders the upcard up discards at once, with no change of turn between: the table
    // is ready for that turn once it waits for it, or the host would never name it.
    TavoIModelGame* model = appModel();
    auto* round = model ? dynamic_cast<CorvaneModelRound*>(model->GetCurrentRound()) : nullptr;
    if (!round) return false;
    const auto& actions = round->GetAllActions();
    const size_t count = actions.size();
    // The count is tested first because the indexes below it would wrap around on a shorter list.
    // A change of turn followed by a wait is left to the base class's answer, while any other
    // action followed by a wait makes the table ready.
    return count >= 2 && dynamic_cast<const TavoIModelActionWaitingForInput*>(actions[count - 1].get()) &&
           !dynamic_cast<const TavoIModelActionChangeTurn*>(actions[count - 2].get());
}

// While results stand the room may send nothing but its pings: a state laid again between rounds
// carries no ready-up question to wait on, and four pings would have its whole state asked for again.
bool CorvaneOnlineAppAttachment::IsShowingAnyResultsScreen() {
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    // Without a UI manager nothing can be showing, so the answer is false.
    return ui && (ui->IsRoundResultsShowing() || ui->IsGameResultsShowing());
}

// The round's results stand between rounds: the user's ready-up time runs on them.
bool CorvaneOnlineAppAttachment::IsShowingRoundResultsScreen() {
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    // Narrower than IsShowingAnyResultsScreen: the results at the end of the game do not count
    // here.
    return ui && ui->IsRoundResultsShowing();
}
