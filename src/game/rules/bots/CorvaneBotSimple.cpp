/*
 * Three simple bots answer the same questions of bid, trick card and discard in different ways: by
 * card value, by chance and by asking a separate program. The first two borrow from the rules bot,
 * one for its discard and the other for the bid it varies. The external bot sends the state as one
 * line and parses the line that returns, so its decisions share a process, a timeout and a count
 * of replies still owed.
 */
#include "game/rules/bots/CorvaneBotSimple.h"

#include <cctype>
#include <chrono>

#include "engine/base/StringUtil.h"
#include "game/rules/bots/CorvaneBotGameState.h"
#include "game/rules/bots/CorvaneBotProcess.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneUtil.h"

namespace {
// A missing game, round or trick counts as an empty trick, so the bot below then leads its highest
// card.
bool TrickHasCard(CorvaneBotGameState& state) {
    auto* game = state.modelGame();
    auto* round = game ? game->currentRound().get() : nullptr;
    return round && round->currentTrick && round->currentTrick->GetCardTakingTrick(4).has_value();
}
}  // namespace

CorvaneCardSlot CorvaneBotOkay::PickATrickCard(CorvaneBotGameState& gameState, bool) {
    const CorvaneCardList& playable = CorvaneUtil::GetPlayableCards(gameState);
    int trump = gameState.GetCurrentTrumpSuit();
    return TrickHasCard(gameState) ? playable.GetLowestValueCard(trump) : playable.GetHighestValueCard(trump);
}

CorvaneCardSlot CorvaneBotOkay::PickADiscardCard(CorvaneBotGameState& gameState) {
    auto* hand = gameState.GetCurrentHand();
    return hand ? CorvaneBotRules::ChooseDiscard(*hand, gameState.GetCurrentTrumpSuit()) : std::nullopt;
}

// Spreads the rules bot's bid by up to 3 either way, held within the valid bids. With a bid of 0
// and valid bids from 0 to 5, low is 0 and high is 3 + 1 = 4.
int CorvaneBotRandom::PlaceBid(CorvaneBotGameState& gameState) {
    CorvaneBotRules rules;
    rules.SetParameters(botParams);
    int bid = rules.PlaceBid(gameState);
    int low = std::max(gameState.GetLowestValidBotBid(), bid - 3);
    int high = std::min(gameState.GetHighestValidBotBid(), bid + 3) + 1;
    return CorvaneUtil::GetNextRandom(low, high);
}

CorvaneCardSlot CorvaneBotRandom::PickATrickCard(CorvaneBotGameState& gameState, bool) {
    return CorvaneUtil::GetPlayableCards(gameState).GetRandomCard();
}

CorvaneCardSlot CorvaneBotRandom::PickADiscardCard(CorvaneBotGameState& gameState) {
    return CorvaneUtil::GetPlayableCards(gameState).GetRandomCard();
}

CorvaneBotExternal::CorvaneBotExternal(const std::string& runtime, const std::string& programPath,
                                       const std::string& botName)
    : CorvaneBotBase(botName), process(std::make_unique<CorvaneBotProcess>()) {
    if (!process->Start(runtime, {programPath, botName})) {
        CorvaneUtil::LogError("Unable to start the bot program: " + runtime + " " + programPath);
    }
}

// Defined here, where the process type is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
CorvaneBotExternal::~CorvaneBotExternal() = default;

bool CorvaneBotExternal::IsRunning() const { return process && process->IsRunning(); }

std::string CorvaneBotExternal::GetNextMove(CorvaneBotGameState& gameState) {
    if (!process->WriteLine(gameState.ToSerializedString(), replyTimeoutMs_)) return {};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(replyTimeoutMs_);
    // Replies that came after their wait had ended answer earlier states, one line each.
    ++unanswered_;
    // One deadline covers the whole loop. If one earlier reply is still owed, the count is now 2:
    // the first line lowers it to 1 and is dropped, the second brings it to 0 and is returned. A
    // timeout leaves the count standing, so a later call can skip the late line.
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        auto reply = process->ReadLine(static_cast<int>(std::max<int64_t>(left.count(), 0)));
        if (!reply) return {};
        if (--unanswered_ == 0) return std::string(Str::Trim(*reply));
    }
}

int CorvaneBotExternal::PlaceBid(CorvaneBotGameState& gameState) {
    std::string reply = GetNextMove(gameState);
    int value = 0;
    size_t used = 0;
    try {
        value = std::stoi(reply, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoi stops at the first character it cannot use, so "3x" gives used = 1 against a size of 2
    // and is refused rather than read as 3.
    if (reply.empty() || used != reply.size()) {
        CorvaneUtil::LogError("Unable to parse bid from string: " + reply);
        return -1;
    }
    return value;
}

CorvaneCardSlot CorvaneBotExternal::PickATrickCard(CorvaneBotGameState& gameState, bool) {
    std::string reply = GetNextMove(gameState);
    CorvaneCard card;
    card.SetFromString(reply);
    // The reader logs a reply it cannot read; such a reply is no card, rather than its fallback ace.
    if (reply.size() != 2) return std::nullopt;
    std::string rank(1, static_cast<char>(std::toupper(static_cast<unsigned char>(reply[0]))));
    std::string suit(1, static_cast<char>(std::tolower(static_cast<unsigned char>(reply[1]))));
    if (CorvaneCard::GetRankFromString(rank) < 0 || CorvaneCard::GetSuitFromString(suit) < 0) return std::nullopt;
    return card;
}

CorvaneCardSlot CorvaneBotExternal::PickADiscardCard(CorvaneBotGameState& gameState) {
    return PickATrickCard(gameState, false);
}
