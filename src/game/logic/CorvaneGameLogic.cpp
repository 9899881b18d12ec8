/*
 * Sets up and tears down the game's controller, holds the table's pending countdowns, and answers
 * the lookups of stacks, cards, seats and tricks. Questions about play go through round(), and
 * those about the deal and dealer through logicState(), which chooses between the replay's state
 * and the player's. Seats, round and table can each be absent, so the lookups answer with null,
 * -1, 0 or an empty list instead of failing. The raw pointers handed out own nothing and must not
 * be kept across a new deal or an undo, which replaces the model.
 */
#include "game/logic/CorvaneGameLogic.h"

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/animation/Animator.h"
#include "engine/base/Format.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "game/app/CorvaneGameManager.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvaneGameplayTimingParameters.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/results/CorvaneRoundResultsAnimationParameters.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "game/rules/bots/CorvaneDealerWeightParameters.h"
#include "game/rules/model/CorvaneModelActions.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelStack.h"
#include "game/rules/model/CorvaneModelTrickRecord.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/stats/CorvaneStatistics.h"
#include "game/table/CorvaneCardStack.h"
#include "game/table/CorvaneCollectTrickAnimationSequence.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/table/CorvanePlayfield.h"
#include "game/ui/CorvaneUIManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "util/extensions/DelegateExtensions.h"

const Color CorvaneGameLogic::CARD_HIGHLIGHT_COLOR{1, 1, 1, 1};
const Color CorvaneGameLogic::CARD_SHADED_COLOR{0.5f, 0.5f, 0.5f, 1};
const int CorvaneGameLogic::Highlight = Animator::StringToHash("Highlight");

// The strings are independent of the member names: renaming a member in C++ leaves the name given
// here as it was, and a new asset field is not reflected until it has a line of its own.
REFLECT(CorvaneGameLogic) {
    using C = CorvaneGameLogic;
    r.Field("gameplayTimingParameters", &C::gameplayTimingParameters);
    r.Field("collectTrickAnimationParameters", &C::collectTrickAnimationParameters);
    r.Field("roundResultsAnimationParameters", &C::roundResultsAnimationParameters);
    r.Field("trumpSwapVFX", &C::trumpSwapVFX);
    r.Field("leftBowerHintCard", &C::leftBowerHintCard);
    r.Field("rightBowerHintCard", &C::rightBowerHintCard);
    r.Field("playerHintsDefinition", &C::playerHintsDefinition);
    r.Field("partnerDefinition", &C::partnerDefinition);
    r.Field("normalBotDefinitions", &C::normalBotDefinitions);
    r.Field("hardBotDefinitions", &C::hardBotDefinitions);
    r.Field("currentDealerWeights", &C::currentDealerWeights);
}

// Both logic states exist from the start, so logicState() has one to return in either mode. The
// seats and partnerships are still empty at this point, which is why the code below tests each
// player before using it.
CorvaneGameLogic::CorvaneGameLogic() {
    playerLogicState = MakeShared<CorvaneGameLogicState>();
    replayLogicState = MakeShared<CorvaneGameLogicState>();
    model = MakeShared<CorvaneModelGame>();
    model->SetController(this);
    // IsMoveAction compares against exactly these kinds, so a discard does not count as a move of
    // its own.
    moveActionTypes = {std::type_index(typeid(CorvaneModelActionMovePlayCard)),
                       std::type_index(typeid(CorvaneModelActionMoveBid))};
}

// The model holds a pointer back to this controller and is shared, so it may outlive it; the link
// is cut first. The countdowns are then stopped, because their completions could otherwise run on
// a destroyed object.
CorvaneGameLogic::~CorvaneGameLogic() {
    if (model) model->SetController(nullptr);
    StopTableTimers();
}

void CorvaneGameLogic::OnCreated() { Super::OnCreated(); }

// ---- timers held by the table

Shared<KivoTimerBase> CorvaneGameLogic::StartTableTimer(float seconds, Completion onEnd) {
    // Countdowns that have ended are dropped whenever a new one starts, which keeps the list from
    // growing for as long as the table is in use.
    std::erase_if(tableTimers,
                  [](const Shared<KivoTimerBase>& t) { return t->currentState() == KivoTimerBase::States::Stop; });
    auto timer = MakeShared<KivoCountdownTimer>(
        seconds, KivoTimerBase::OnTimerCompleteCallback(
                     this, [onEnd](KivoTimerBase&) { DelegateExtensions::InvokeNullCheck(onEnd); }));
    Shared<KivoTimerBase> base = timer;
    // Listed before it starts, so that a completion which runs at once and calls StopTableTimers
    // already finds it there.
    tableTimers.push_back(base);
    if (KivoTimerManager::instance()) {
        base->Start();
    } else {
        // Without a timer manager nothing would ever tick the countdown: go on at once.
        base->Stop();
        // Here the completion runs before this method returns. A caller that stores the returned
        // timer does so after the completion has finished, and must not overwrite what it set up.
        DelegateExtensions::InvokeNullCheck(onEnd);
    }
    return base;
}

// Ends everything the table is waiting for: listed countdowns, the two named ones, tweeners and
// the two-frame wait. It can be called at any time and repeatedly, since each handle is emptied as
// it is stopped.
void CorvaneGameLogic::StopTableTimers() {
    // The list is moved into a local first, so that anything added to or cleared from tableTimers
    // while the timers stop cannot upset the loop. The clear() gives the moved-from vector a
    // definite empty state.
    auto timers = std::move(tableTimers);
    tableTimers.clear();
    for (auto& t : timers) t->Stop();
    if (bidCombineTimer) bidCombineTimer->Stop();
    bidCombineTimer = nullptr;
    if (collectTrickDelayTimer) collectTrickDelayTimer->Stop();
    collectTrickDelayTimer = nullptr;
    auto tweeners = std::move(tableTweeners);
    tableTweeners.clear();
    if (auto tm = KivoTweenManager::instance())
        for (auto& t : tweeners) tm->RemoveTweener(t, false, false);
    if (waitTwoFramesRoutine) {
        StopRoutine(waitTwoFramesRoutine);
        waitTwoFramesRoutine = {};
    }
}

// ---- model and state

CorvaneModelRound* CorvaneGameLogic::round() const { return model ? model->currentRound().get() : nullptr; }

CorvaneGameLogicState* CorvaneGameLogic::logicState() const {
    return IsGameBeingReplayed() ? replayLogicState.get() : playerLogicState.get();
}

// Null means either that there is no deal or that the deal is of another class; the cast does not
// tell the two apart.
CorvaneDeal* CorvaneGameLogic::currDeal() const {
    auto* state = logicState();
    return state ? dynamic_cast<CorvaneDeal*>(state->currDealBase().get()) : nullptr;
}

KivoGameLogicState* CorvaneGameLogic::playerLogicStateBase() const { return playerLogicState.get(); }

void CorvaneGameLogic::setPlayerLogicStateBase(Shared<KivoGameLogicState> state) {
    playerLogicState = state.As<CorvaneGameLogicState>();
}

KivoGameLogicState* CorvaneGameLogic::replayLogicStateBase() const { return replayLogicState.get(); }

void CorvaneGameLogic::setReplayLogicStateBase(Shared<KivoGameLogicState> state) {
    replayLogicState = state.As<CorvaneGameLogicState>();
}

// The suits come in the order of CORVANE_SUITS: 4, 3, 2, 1. The plain cast requires the rules'
// suit numbers and the card enum's values to agree, as GetDeckCard does too.
std::vector<KivoCard::Suit> CorvaneGameLogic::supportedSuits() const {
    std::vector<KivoCard::Suit> suits;
    for (int s : CORVANE_SUITS) suits.push_back(static_cast<KivoCard::Suit>(s));
    return suits;
}

CorvanePlayfield* CorvaneGameLogic::playfield() const { return CorvanePlayfield::instance().get(); }

KivoPlayfield* CorvaneGameLogic::playfieldBase() const { return playfield(); }

KivoHintManager* CorvaneGameLogic::hintManagerBase() const { return hintManager.get(); }

// A null stack gives null, so callers can pass a seat's hand without testing it first.
CorvaneHandCardStack* CorvaneGameLogic::AsHand(KivoCardStack* stack) {
    return dynamic_cast<CorvaneHandCardStack*>(stack);
}

KivoStatistics* CorvaneGameLogic::statisticsBase() const { return statistics.get(); }

// ---- stacks and cards of the table

std::vector<KivoCardStack*> CorvaneGameLogic::handStacks() const {
    // Missing hands are left out rather than kept as null, so a position in the result equals the
    // seat only while every hand is present.
    std::vector<KivoCardStack*> out;
    // The table keeps them by seat; the framework's list is by stack index.
    if (auto* table = playfield()) {
        for (auto& h : table->handStacks())
            if (h) out.push_back(h.get());
        // With a table its own list is final, even when empty; the search by type is only for a
        // game without one.
        return out;
    }
    for (auto* s : allStacks())
        if (s && s->type == KivoCardStack::StackType::HAND) out.push_back(s);
    return out;
}

// Follows the same rule as handStacks: the table's own list if there is a table, otherwise a
// search by stack type.
std::vector<KivoCardStack*> CorvaneGameLogic::trickStacks() const {
    std::vector<KivoCardStack*> out;
    if (auto* table = playfield()) {
        for (auto& t : table->trickStacks())
            if (t) out.push_back(t.get());
        return out;
    }
    for (auto* s : allStacks())
        if (s && s->type == KivoCardStack::StackType::TRICK) out.push_back(s);
    return out;
}

std::vector<KivoCardStack*> CorvaneGameLogic::collectedStacks() const {
    std::vector<KivoCardStack*> out;
    if (auto* table = playfield()) {
        for (auto& c : table->collectedStacks())
            if (c) out.push_back(c.get());
        return out;
    }
    for (auto* s : allStacks())
        if (s && s->type == KivoCardStack::StackType::COLLECTED) out.push_back(s);
    return out;
}

// There is no search by type here, so without a table the result is empty.
std::vector<KivoCardStack*> CorvaneGameLogic::discardStacks() const {
    std::vector<KivoCardStack*> out;
    if (auto* table = playfield())
        for (auto& s : table->discardStacks())
            if (s) out.push_back(s.get());
    return out;
}

KivoCardStack* CorvaneGameLogic::playerTempDiscardStack() const {
    auto* table = playfield();
    return table ? table->playerTempDiscardStack() : nullptr;
}

// Unlike the lists above, this also falls back to the search when the table exists but has no
// kitty stack. The first stack of the type wins.
KivoCardStack* CorvaneGameLogic::kittyStack() const {
    if (auto* table = playfield(); table && table->kittyStack()) return table->kittyStack();
    for (auto* s : allStacks())
        if (s && s->type == KivoCardStack::StackType::EXTRA_CARDS) return s;
    return nullptr;
}

// Built afresh on each call from the cards lying in stacks, so a card that is in no stack at that
// moment is not found, by GetDeckCard either.
std::vector<KivoCard*> CorvaneGameLogic::deckCards() const {
    std::vector<KivoCard*> out;
    for (auto* s : allStacks())
        if (s)
            for (auto& c : s->cards)
                if (c) out.push_back(c.get());
    return out;
}

KivoCard* CorvaneGameLogic::GetDeckCard(const CorvaneCard& card) const {
    for (auto* c : deckCards())
        if (static_cast<int>(c->rank) == card.rank && static_cast<int>(c->suit) == card.suit) return c;
    return nullptr;
}

// ---- seats and queries

CorvanePlayer* CorvaneGameLogic::GetPlayer(int index, bool log) const {
    // A valid index can still give null while the seat is empty, and that case is not logged; only
    // an index outside 0 to 3 is.
    if (index >= 0 && index < 4) return players[static_cast<size_t>(index)].get();
    if (log) KivoLogger::LogError(Format("Invalid playerIndex passed into GetPlayer() : {0}", index));
    return nullptr;
}

// Without a round the answer is 0, which is also the user's seat. Callers that must tell the two
// apart test round() first, as GetActivePlayer does.
int CorvaneGameLogic::GetActivePlayerIndex() const {
    auto* r = round();
    return r ? r->currentTurnPlayerIndex : 0;
}

CorvanePlayer* CorvaneGameLogic::GetActivePlayer() const {
    if (!round()) return nullptr;
    return GetPlayer(GetActivePlayerIndex(), false);
}

int CorvaneGameLogic::GetActivePlayerSeat() const {
    if (!round()) return 0;
    return GetPlayerSeat(GetActivePlayerIndex());
}

// Partners sit two places apart, so the next seat always belongs to the other side: for active
// seat 3 it is (3 + 1) % 4 = 0. The seat holds its team weakly, and the pointer returned stays
// valid only while the teams array keeps that team.
CorvaneTeam* CorvaneGameLogic::GetActiveOpponentTeam() const {
    auto* next = GetPlayer(GetIndexOfLeftOpponent(GetActivePlayerIndex()), false);
    if (!next) return nullptr;
    auto team = next->team.lock();
    return team.get();
}

CorvanePlayer* CorvaneGameLogic::GetCurrDealer() const {
    auto* state = logicState();
    return state ? GetPlayer(state->currentRoundDealerIndex, false) : nullptr;
}

// Null is turned away first, because it would otherwise match the first empty seat and return that
// seat's index.
int CorvaneGameLogic::GetPlayerIndex(const CorvanePlayer* player) const {
    if (!player) return -1;
    for (int i = 0; i < 4; ++i)
        if (players[static_cast<size_t>(i)].get() == player) return i;
    return -1;
}

int CorvaneGameLogic::GetPlayerSeat(const CorvanePlayer* player) const { return GetPlayerSeat(GetPlayerIndex(player)); }

int CorvaneGameLogic::GetPlayerSeat(int index) const {
    auto* state = logicState();
    return GetPlayerSeatPreDeal(index, state ? state->currentRoundDealerIndex : 0);
}

// Counts places from the dealer, who is last at 4 instead of 0. With dealer 2, index 3 gives 1,
// index 0 gives Mod(-2, 4) = 2, index 1 gives 3 and index 2 gives 4. The -1 that GetPlayerIndex
// returns for an unknown player is passed through.
int CorvaneGameLogic::GetPlayerSeatPreDeal(int index, int dealer) {
    if (index == -1) return -1;
    if (index == dealer) return 4;
    return Mod(index - dealer, 4);
}

// The remainder in C++ takes the sign of the dividend, so -1 % 4 is -1 and is lifted here to 3;
// the result is never negative for a nonzero modulus. The early returns avoid a division by zero
// and the overflow of the smallest int divided by -1.
int CorvaneGameLogic::Mod(int value, int modulus) {
    if (modulus == 0) return value;
    if (modulus == -1) return 0;
    int r = value % modulus;
    return r < 0 ? r + (modulus < 0 ? -modulus : modulus) : r;
}

// The upper bound is the model's own player count, so a model that has no players yet gives null
// for every seat.
Shared<CorvaneModelPlayer> CorvaneGameLogic::GetModelForPlayerIndex(int index) const {
    if (!model || index < 0 || index >= model->players().Count()) return nullptr;
    return model->PlayerAt(index);
}

// -1 stands for no running game or round, which keeps it apart from the first trick's index.
int CorvaneGameLogic::GetTrickIndex() const {
    auto* r = round();
    if (!model || !model->HasActiveGame() || !r) return -1;
    return r->GetTrickIndex();
}

int CorvaneGameLogic::GetLeadingPlayerIndex() const {
    auto* r = round();
    if (!model || !model->HasActiveGame() || !r) return -1;
    return r->GetLeadingPlayerIndex();
}

int CorvaneGameLogic::GetNumTricksTakenByPlayer(const CorvanePlayer* player) const {
    auto* r = round();
    if (!r || !player) return 0;
    return r->GetNumTricksTakenByPlayerIndex(GetPlayerIndex(player));
}

Shared<CorvaneModelTrickRecord> CorvaneGameLogic::GetCurrTrickRecord() const {
    auto* r = round();
    return r ? r->currentTrick : nullptr;
}

// Points into the round's own vector, so it shows later tricks as they are added and becomes
// invalid with the round. Null means no round; an empty history is a pointer to an empty vector.
const std::vector<Shared<CorvaneModelTrickRecord>>* CorvaneGameLogic::GetCurrRoundTrickHistory() const {
    auto* r = round();
    return r ? &r->trickHistory : nullptr;
}

Shared<CorvaneModelTrickRecord> CorvaneGameLogic::GetLastTrickRecordInHistory() const {
    auto* r = round();
    if (!r || r->trickHistory.empty()) return nullptr;
    return r->trickHistory.back();
}

bool CorvaneGameLogic::DidSomeoneGoAlone() const {
    for (auto& p : players)
        if (p && p->IsGoingAlone()) return true;
    return false;
}

// Until a trump is named, the upcard's suit stands in for it: with trump 0 and an upcard of suit 3
// the answer is 3. A nonzero result is therefore no proof that trump has been chosen; 0 means
// there is neither.
int CorvaneGameLogic::currentTrumpSuit() const {
    auto* r = round();
    if (!r) return 0;
    if (r->currentTrumpSuit != 0) return r->currentTrumpSuit;
    auto up = r->GetUpcard();
    return up ? up->suit : 0;
}

bool CorvaneGameLogic::IsLeaguesTutorialDeal(int n) const {
    auto* deal = currDeal();
    if (!deal || deal->type != KivoDealBase::Type::Tutorial) return false;
    // The enabled test has to stay on the left: when it fails, the manager's instance is not
    // touched.
    return TavoLeaguesManager::IsLeaguesEnabled() && TavoLeaguesManager::Instance()->nextLeaguesStartingDealsIndex == n;
}

bool CorvaneGameLogic::IsGameResultsShowing() const {
    auto* ui = CorvaneUIManager::gameInstance();
    return ui && ui->IsGameResultsShowing();
}

// One pass lights a single seat and turns the others off. An index outside 0 to 3, such as -1,
// turns all four off.
void CorvaneGameLogic::SetAvatarsHighlightingToSpecificPlayerIndex(int index) {
    for (int i = 0; i < 4; ++i) UpdateAvatarHighlighting(i, i == index);
}

void CorvaneGameLogic::UpdateAvatarHighlighting(int index, bool on) {
    if (auto* huds = CorvanePlayerHUDController::gameInstance()) huds->SetPlayerAvatarActiveState(index, on);
}

void CorvaneGameLogic::ResetAllPlayersAvatarHighlighting() {
    for (int i = 0; i < 4; ++i) UpdateAvatarHighlighting(i, false);
}

void CorvaneGameLogic::UpdateAvatarDealerState(int index, bool on) {
    if (auto* huds = CorvanePlayerHUDController::gameInstance()) huds->SetPlayerAvatarDealerState(index, on);
}

void CorvaneGameLogic::CancelBotMoveTimer() {}

void CorvaneGameLogic::CancelCorvaneBrokenAnimation() {}

// ---- the model's way out

int CorvaneGameLogic::GetTotalGamesCompleted() const {
    return statistics ? statistics->GetTotalNumCorvaneGamesCompleted(true, true) : 0;
}

bool CorvaneGameLogic::IsHumanPlayer(int playerIndex) const {
    auto* p = GetPlayer(playerIndex, false);
    return p && p->isHumanPlayer;
}

bool CorvaneGameLogic::IsOneTapDiscardOn() const {
    auto* gm = CorvaneGameManager::AsGM();
    return gm && gm->gameSettings().isOneTapDiscardEnabled;
}

void CorvaneGameLogic::ShowAltDiscardView() {
    auto* ui = CorvaneUIManager::gameInstance();
    if (!ui) return;
    // A round that comes to the discard under a prompt or a menu opens the popup once the screen is
    // clear: pushed now it would sit over what the user had opened. By then the discard may be
    // another's, done, or in a new deal (which drops the wait). An online game waits the same: its
    // turn goes on meanwhile, and a turn that runs out is played for the user.
    if (!ui->altDiscardController && ui->IsNonDismissingViewDisplayed()) {
        // The callback may run much later, so it captures a reference it can test instead of a
        // bare this.
        Ref<CorvaneGameLogic> self(this);
        viewBlockedCallback.push_back([self] {
            CorvaneModelRound* r = self ? self->round() : nullptr;
            // All conditions are read again when the callback runs, since the round, the seat to
            // act and the one-tap setting may each have changed during the wait.
            if (!r || !r->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>() ||
                !self->IsHumanPlayer(r->currentTurnPlayerIndex) || self->IsOneTapDiscardOn())
                return;
            // The UI manager is looked up anew, because the pointer from the first call may no
            // longer be valid.
            if (auto* later = CorvaneUIManager::gameInstance()) later->ShowAltDiscardView(nullptr);
        });
        return;
    }
    // The view's discard button is given its input when the user puts a card in its slot.
    ui->ShowAltDiscardView(nullptr);
}

bool CorvaneGameLogic::IsTutorialDeal() const {
    auto* deal = currDeal();
    return deal && deal->type == KivoDealBase::Type::Tutorial;
}
