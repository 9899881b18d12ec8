#pragma once
// The interfaces of the generic turn-based rules model. A game built on it derives concrete
// classes from the bases in TavoBaseModel*.h; callers that know nothing of the concrete game
// (the card-game layer's logic, tools) work through these.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/base/Shared.h"

class TavoIModelGame;
class TavoIModelRound;
class TavoIModelInput;
class TavoIModelRules;
class TavoIModelRoundResult;

/// Marker of every action of a round's history. Clone serves the hand-written deep copy.
class TavoIModelAction {
  public:
    virtual ~TavoIModelAction() = default;
    virtual Shared<TavoIModelAction> Clone() const = 0;
};

/// An action made by one participant; the round counts these per player.
class TavoIModelActionPlayer : public TavoIModelAction {
  public:
    virtual int GetPlayerOfAction() const = 0;
};

class TavoIModelActionChangeTurn : public TavoIModelAction {
  public:
    virtual void SetToPlayer(int player) = 0;
    virtual void SetFromPlayer(int player) = 0;
};

class TavoIModelActionWaitingForInput : public TavoIModelAction {
  public:
    virtual std::type_index GetWaitingForType() const = 0;
    virtual void SetWaitingForType(std::type_index type) = 0;
    virtual int FromPlayer() const = 0;
    virtual void SetFromPlayer(int player) = 0;
};

class TavoIModelActionRoundComplete : public TavoIModelAction {
  public:
    virtual Shared<TavoIModelRoundResult> GetResult() const = 0;
    virtual void SetResult(Shared<TavoIModelRoundResult> result) = 0;
};

class TavoIModelRules {
  public:
    virtual ~TavoIModelRules() = default;
    virtual bool IsValid() const = 0;
    virtual Shared<TavoIModelRules> Copy() const = 0;
};

class TavoIModelRoundResult {
  public:
    virtual ~TavoIModelRoundResult() = default;
    virtual void Calculate(TavoIModelGame& game) = 0;
    virtual Shared<TavoIModelRoundResult> Clone() const = 0;
};

/// One move of one player offered to a round.
class TavoIModelInput {
  public:
    virtual ~TavoIModelInput() = default;
    virtual std::string GetReadableInputCode() const = 0;
    virtual std::string ToString() const = 0;
    virtual bool EqualsValue(const TavoIModelInput* other) const = 0;
    virtual void PopulateWithData(const TavoIModelInput& other) = 0;
};

class TavoIModelInputList {
  public:
    virtual ~TavoIModelInputList() = default;
    virtual int Count() const = 0;
    virtual Shared<TavoIModelInput> GetAtIndex(int index) const = 0;
    virtual std::unique_ptr<TavoIModelInputList> CopyList() const = 0;
};

class TavoIModelParticipant {
  public:
    virtual ~TavoIModelParticipant() = default;
};

class TavoIModelParticipantList {
  public:
    virtual ~TavoIModelParticipantList() = default;
    virtual int Count() const = 0;
    virtual TavoIModelParticipant* GetAtIndex(int index) const = 0;
};

class TavoIModelGameInput {
  public:
    virtual ~TavoIModelGameInput() = default;
    virtual void PopulateWithData(const TavoIModelGameInput& data) = 0;
    virtual int GetAppUserIndex() const = 0;
    virtual Shared<TavoIModelRules> GetRules() const = 0;
};

class TavoIModelRoundInput {
  public:
    virtual ~TavoIModelRoundInput() = default;
    virtual void PopulateWithData(const TavoIModelRoundInput& data) = 0;
    virtual int GetSeed() const = 0;
    virtual int GetDealerIndex() const = 0;
    virtual int GetNumberOfRounds() const = 0;
};

/// What the generic model knows of a card: its suit and rank as the table numbers them.
class TavoICardModelCard {
  public:
    virtual int Suit() const = 0;
    virtual int Rank() const = 0;

  protected:
    ~TavoICardModelCard() = default;
};

/// A deck or stack as the generic model reads it; empty entries and indexes out of range give null.
class TavoICardModelCardList {
  public:
    virtual ~TavoICardModelCardList() = default;
    virtual const TavoICardModelCard* GetAtIndex(int index) const = 0;
};

class TavoIModelPhase {
  public:
    virtual ~TavoIModelPhase() = default;
    virtual bool IsInputValid(const Shared<TavoIModelInput>& input) = 0;
    virtual Shared<TavoIModelAction> HandleInput(const Shared<TavoIModelInput>& input) = 0;
    virtual Shared<TavoIModelInput> PickARandomValidMove() = 0;
};

class TavoIModelRound {
  public:
    virtual ~TavoIModelRound() = default;
    virtual int GetWaitingForInputPlayerIndex() const = 0;
    virtual Shared<TavoIModelAction> DetermineNextAction() = 0;
    virtual Shared<TavoIModelAction> GetLastAction() const = 0;
    virtual bool CheckMoveValidity(const Shared<TavoIModelInput>& input, int playerIndex) = 0;
    /// The bot argument is carried for callers; the model does not read it.
    virtual Shared<TavoIModelAction> HandleInput(const Shared<TavoIModelInput>& input,
                                                 const void* optionalBot = nullptr) = 0;
    virtual bool IsWaitingForInputOfType(std::type_index type) const = 0;
    virtual const TavoIModelInputList& GetAllInputs() const = 0;
    virtual int GetNextMoveIndex() const = 0;
    virtual Shared<TavoIModelInput> PickARandomValidMove() = 0;
    virtual bool IsWaitingForInput() const = 0;
    virtual bool IsRoundOver() const = 0;
};

class TavoIModelGame {
  public:
    virtual ~TavoIModelGame() = default;
    virtual void ToggleLogs(bool log) = 0;
    virtual bool DoesTraceLogs() const = 0;
    virtual const TavoIModelParticipantList& GetParticipants() const = 0;
    virtual Shared<TavoIModelGameInput> GetGameInput() const = 0;
    virtual Shared<TavoIModelRoundInput> GetRoundInput() const = 0;
    virtual TavoIModelRound* GetCurrentRound() const = 0;
    virtual void LoadGame(const Shared<TavoIModelGameInput>& gameInput) = 0;
    virtual void LoadRoundWithInput(const Shared<TavoIModelRoundInput>& roundInput,
                                    const TavoIModelInputList& moveInputs) = 0;
    virtual void StartNewRound(const Shared<TavoIModelRoundInput>& roundInput) = 0;
    virtual bool HasActiveGame() const = 0;
    virtual bool IsWaitingForInput() const = 0;
    virtual bool IsRoundOver() const = 0;
    virtual bool IsBetweenRounds() const = 0;
    virtual void OnRoundCompleted() = 0;
    virtual bool HasGameBeenWon() const = 0;
    virtual bool AreCurrentScoresForPlayerEqual(int playerIndex, int otherGamePlayerIndex,
                                                const TavoIModelGame* otherGame) const = 0;
    virtual bool NeedsToApplyRoundResult() const = 0;
    virtual void ApplyRoundResult(TavoIModelRoundResult& result) = 0;
};

/// The model's error log; trace and informational lines have no output.
namespace TavoModelLog {
void LogError(const std::string& message);
}
