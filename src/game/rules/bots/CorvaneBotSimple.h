#pragma once
#include <memory>
#include <string>

#include "game/rules/bots/CorvaneBotBase.h"

/// Leads its highest-value card and follows with its lowest.
class CorvaneBotOkay : public CorvaneBotBase {
  public:
    CorvaneBotOkay() : CorvaneBotBase("Okay") {}
    int PlaceBid(CorvaneBotGameState&) override { return 0; }
    CorvaneCardSlot PickATrickCard(CorvaneBotGameState& gameState, bool willMakeAMove) override;
    CorvaneCardSlot PickADiscardCard(CorvaneBotGameState& gameState) override;
};

/// Plays a uniformly random playable card from the game's seeded random source.
class CorvaneBotRandom : public CorvaneBotBase {
  public:
    CorvaneBotRandom() : CorvaneBotBase("Random") {}
    int PlaceBid(CorvaneBotGameState& gameState) override;
    CorvaneCardSlot PickATrickCard(CorvaneBotGameState& gameState, bool willMakeAMove) override;
    CorvaneCardSlot PickADiscardCard(CorvaneBotGameState& gameState) override;
};

class CorvaneBotProcess;

/// Hands every decision to a separate program: one "|"-separated state line out, one answer line
/// back. Waits for an answer are bounded; a program that dies, stays silent or answers nonsense
/// yields the same values as an unparsable answer (-1 for a bid, an unset card).
class CorvaneBotExternal : public CorvaneBotBase {
  public:
    static constexpr const char* DEFAULT_BOT_NAME = "External";
    static constexpr int DEFAULT_REPLY_TIMEOUT_MS = 2000;

    /// Starts `runtime` (the configured program that runs bot scripts) with the arguments
    /// `programPath` and `botName`, directly and without a shell.
    CorvaneBotExternal(const std::string& runtime, const std::string& programPath,
                       const std::string& botName = DEFAULT_BOT_NAME);
    ~CorvaneBotExternal() override;

    int PlaceBid(CorvaneBotGameState& gameState) override;
    CorvaneCardSlot PickATrickCard(CorvaneBotGameState& gameState, bool willMakeAMove) override;
    CorvaneCardSlot PickADiscardCard(CorvaneBotGameState& gameState) override;
    /// Sends the state line and answers the reply with surrounding white space removed; empty when
    /// the program is gone or did not answer within the timeout.
    std::string GetNextMove(CorvaneBotGameState& gameState);
    void SetReplyTimeoutMs(int ms) { replyTimeoutMs_ = ms; }
    bool IsRunning() const;

  private:
    std::unique_ptr<CorvaneBotProcess> process;
    int replyTimeoutMs_ = DEFAULT_REPLY_TIMEOUT_MS;
    int unanswered_ = 0;
};
