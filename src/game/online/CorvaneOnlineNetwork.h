/*
 * Plugs the game into the shared online framework by overriding its hooks for bodies, room state,
 * runner, handler and app attachment. The handler hands out the codec, the codec makes the round
 * and score bodies, and those bodies use their own field hooks to add the game's data to what the
 * base classes carry. The runner owns a room state, which builds inputs and messages around the
 * server's model. On the app's side the attachment passes inputs through unchanged.
 */
#pragma once
// Corvane's side of online play: how its rules, moves, scores and rounds travel, its room state
// over the rules model, its runner, handler and game room.
#include <memory>
#include <string>
#include <vector>

#include "online/TavoOnlineAppAttachment.h"
#include "online/TavoOnlineAppRequests.h"
#include "online/TavoOnlineNetworkGameRoomColyseus.h"
#include "online/TavoOnlineNetworkGameRoomState.h"
#include "online/TavoOnlineNetworkGameRunner.h"
#include "online/TavoOnlineNetworkHandler.h"
#include "online/TavoOnlineNetworkMessages.h"

class CorvaneModelTeamScore;

/// A round: its deal follows from the seed; "moves" lists the inputs played so far, in order.
class CorvaneOnlineRoundState : public TavoOnlineNetworkComponentRoundState {
  public:
    // The order matters, since a later move makes sense only after the ones before it.
    // GetMoveInputs returns a copy of the list, but its entries refer to the same input objects.
    std::vector<Shared<TavoIModelInput>> moves;
    std::vector<Shared<TavoIModelInput>> GetMoveInputs() const override { return moves; }

  protected:
    void WriteGameFields(JsonValue& body, const TavoIOnlineNetworkBodyCodec* codec) const override;
    void ReadGameFields(const JsonValue& body, const TavoIOnlineNetworkBodyCodec* codec) override;
};

/// The game's score: the partnerships' scores beside the last scored round.
class CorvaneOnlineGameScore : public TavoOnlineNetworkComponentGameScore {
  public:
    // The position in the list is the partnership. The room state uses the list only when its
    // length matches that of the default game input.
    std::vector<Shared<CorvaneModelTeamScore>> teamScores;

  protected:
    void WriteGameFields(JsonValue& body, const TavoIOnlineNetworkBodyCodec* codec) const override;
    void ReadGameFields(const JsonValue& body, const TavoIOnlineNetworkBodyCodec* codec) override;
};

// The make methods let the framework create the game's own body types without knowing them, and
// those bodies then read and write their extra fields. The class has no data of its own, so
// instance() can share one constant object.
class CorvaneOnlineBodyCodec : public TavoIOnlineNetworkBodyCodec {
  public:
    JsonValue WriteRules(const TavoIModelRules& rules) const override;
    Shared<TavoIModelRules> ReadRules(const JsonValue& body) const override;
    JsonValue WriteMoveInput(const TavoIModelInput& input) const override;
    Shared<TavoIModelInput> ReadMoveInput(const JsonValue& body) const override;
    Shared<TavoOnlineNetworkComponentRoundState> MakeRoundState() const override;
    Shared<TavoOnlineNetworkComponentGameScore> MakeGameScore() const override;
    static const CorvaneOnlineBodyCodec& instance();
};

// Converts in both directions between the server's model and the messages, copying rules and
// scores on the way so that neither side holds the other's objects.
class CorvaneOnlineNetworkGameRoomState : public TavoOnlineNetworkGameRoomState {
  public:
    static constexpr const char* TURN_TYPE_BID = "bid";
    static constexpr const char* TURN_TYPE_DISCARD = "discard";
    static constexpr const char* TURN_TYPE_CARD = "card";

    // Also the divisor that moves the deal on in GenerateNewRoundStateComponent. The handler gives
    // the same number separately, so the two must change together.
    int GetRequiredNumberOfPlayers() const override { return 4; }
    Shared<TavoIModelGameInput> CreateGameInputFromMessage(
        const Shared<TavoOnlineNetworkComponentGameSetup>& gameSetup,
        const Shared<TavoOnlineNetworkComponentGameScore>& gameScore) override;
    std::shared_ptr<TavoIModelGame> MakeAGameModelInstance() override;
    Shared<TavoIModelGameInput> MakeAGameInputInstance() override;
    Shared<TavoIModelRoundInput> MakeARoundInputInstance() override;
    Shared<TavoOnlineNetworkComponentGameSetup> CreateGameSetupComponent(
        const Shared<TavoIModelGameInput>& gameInput) override;
    Shared<TavoOnlineNetworkComponentGameScore> CreateGameScoreComponent(
        const Shared<TavoIModelGameInput>& gameInput) override;
    Shared<TavoIModelGameInput> GenerateNewGameInput() override;
    Shared<TavoIModelRoundInput> GenerateNextRoundInput(const TavoOnlinNetworkMessageStartRoundIn& message) override;
    Shared<TavoOnlineNetworkComponentRoundState> GenerateNewRoundStateComponent() override;
    Shared<TavoOnlineNetworkComponentRoundState> GetCurrentRoundStateComponent() override;
    std::string GetStringForTurnType(std::type_index type) const override;
};

class CorvaneOnlineNetworkGameRunner : public TavoOnlineNetworkGameRunner {
  public:
    /// Seconds of a turn when no request is open.
    static constexpr float TURN_SECONDS = 15.0f;

    // The runner hands a new room state to its base class, which takes ownership;
    // PickMoveWithBotDefinition reaches the model through it.
    CorvaneOnlineNetworkGameRunner()
        : TavoOnlineNetworkGameRunner(std::make_unique<CorvaneOnlineNetworkGameRoomState>()) {}
    /// None: the seat then plays a random legal move.
    Shared<TavoIModelInput> PickMoveWithBotDefinition(const Shared<TavoIBotDefinition>& botDefinition) override;
    // The same length for every phase: a bid, a discard and a card each get 15 seconds.
    float GetExpectedCurrentTimerDurationFromModel() override { return TURN_SECONDS; }
};

class CorvaneOnlineNetworkHandler : public TavoOnlineNetworkHandler {
  public:
    int GetRequiredNumberOfPlayers() override { return 4; }
    void StartCountdownTimer(float seconds, std::function<void()> onComplete) override;
    void Log(const std::string& text) override;
    void LogWarning(const std::string& text) override;
    void LogError(const std::string& text) override;
    // Points to the codec's static object, so it stays valid for the handler's lifetime and must
    // not be deleted.
    const TavoIOnlineNetworkBodyCodec* GetBodyCodec() const override { return &CorvaneOnlineBodyCodec::instance(); }
};

class CorvaneOnlineNetworkGameRoom : public TavoOnlineNetworkGameRoomColyseus {
  public:
    CorvaneOnlineNetworkGameRoom() = default;
};

/// Corvane's moves, rounds and games read the same on the app's side as on the server's: every
/// conversion of the attachment hands the input on.
class CorvaneOnlineAppAttachment : public TavoOnlineAppAttachment {
  public:
    using TavoOnlineAppAttachment::TavoOnlineAppAttachment;
    // Returns the request's own object and not a copy, as the other conversions below do, so
    // whatever the receiver changes in it is seen by everyone who holds it.
    Shared<TavoIModelRoundInput> CreateAppRoundInput(const TavoOnlineAppRequestReceivedRound& request) override {
        return request.roundInput;
    }
    Shared<TavoIModelInput> CreateAppMoveInput(const TavoOnlineAppRequestReceivedInput& request) override {
        return request.input;
    }
    Shared<TavoIModelInput> CreateLocalMoveInputFromServer(const Shared<TavoIModelInput>& input) override {
        return input;
    }
    Shared<TavoIModelGameInput> CreateLocalGameInputFromServer(const Shared<TavoIModelGameInput>& input) override {
        return input;
    }
    Shared<TavoIModelRoundInput> CreateLocalRoundInputFromServer(const Shared<TavoIModelRoundInput>& input) override {
        return input;
    }
    // The request is not used: the input alone already has the form the server's model takes.
    Shared<TavoIModelInput> CreateServerMoveInput(const TavoOnlineAppRequestNewInput&,
                                                  const Shared<TavoIModelInput>& input) override {
        return input;
    }
    // Adds the dealer's discard to the base class's answer; it can turn a no into a yes, but never
    // a yes into a no.
    bool IsModelReadyForNextTurn() override;
    bool IsShowingAnyResultsScreen() override;
    bool IsShowingRoundResultsScreen() override;
};
