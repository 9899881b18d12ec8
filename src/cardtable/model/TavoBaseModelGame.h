/*
 * Holds one game of the model and moves it from round to round. LoadGame checks and stores the
 * game input and rules; StartNewRound then archives the old round, builds a new one from the seed
 * and lets a hook finish it, which for card games means dealing. LoadRoundWithInput does the same
 * and then replays recorded moves. The scored index in the game input, compared with the round's
 * ordinal, tells whether a result still has to be applied.
 */
#pragma once
#include <optional>
#include <vector>

#include "cardtable/model/TavoBaseModelInputs.h"
#include "cardtable/model/TavoIModel.h"
#include "cardtable/model/TavoModelLists.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"

/// A game of the generic model: its rules, participants, game input and current round. The model
/// stores nothing itself; the owner rebuilds a round with LoadGame and then LoadRoundWithInput.
template <class TGameInput, class TRoundInput, class TRules, class TParticipant, class TRound, class TPhase,
          class TMoveInput, class TResult>
class TavoBaseModelGame : public TavoIModelGame {
  public:
    bool logTrace = true;
    // Grows with each round started over an existing one, reloads included; nothing in this class
    // trims it.
    std::vector<Shared<TRound>> optionalPreviousRounds;
    Shared<TGameInput> currentGameInput;
    Shared<TRoundInput> currentRoundInput;

    const Shared<TRules>& rules() const { return rules_; }
    const Shared<TRound>& currentRound() const { return currentRound_; }
    const TavoModelParticipantList<TParticipant>& players() const { return players_; }
    bool loadedForCurrentGame() const { return loadedForCurrentGame_; }
    bool isResimulatingInput() const { return isResimulatingInput_; }

    int numberOfRounds() const { return currentRoundInput ? currentRoundInput->numberOfRounds : -1; }
    int roundScoredIndex() const { return currentGameInput ? currentGameInput->roundScoredIndex : -1; }
    // In round 3 with rounds 1 and 2 scored the test is 1 < 2, so true; once round 3 is scored it
    // is 2 < 2, so false. With neither input set it is -1 < -2, also false.
    bool roundInProgress() const { return roundScoredIndex() < numberOfRounds() - 1; }

    void ToggleLogs(bool log) override { logTrace = log; }
    bool DoesTraceLogs() const override { return logTrace; }
    const TavoIModelParticipantList& GetParticipants() const override { return players_; }
    Shared<TavoIModelGameInput> GetGameInput() const override { return currentGameInput; }
    Shared<TavoIModelRoundInput> GetRoundInput() const override { return currentRoundInput; }
    TavoIModelRound* GetCurrentRound() const override { return currentRound_.get(); }
    bool HasActiveGame() const override { return static_cast<bool>(rules_); }
    bool IsWaitingForInput() const override { return currentRound_ && currentRound_->IsWaitingForInput(); }
    bool IsRoundOver() const override { return !currentRound_ || currentRound_->IsRoundOver(); }
    bool IsBetweenRounds() const override {
        return (!currentRound_ || currentRound_->IsRoundOver()) && HasActiveGame();
    }
    // Needs a loaded game input, which is read unchecked. The round's ScoreRound relies on this to
    // add a result once: resuming a first round already scored gives 0 < 0.
    bool NeedsToApplyRoundResult() const override {
        int rounds = currentRoundInput ? currentRoundInput->numberOfRounds : -1;
        return (*currentGameInput).roundScoredIndex < rounds - 1;
    }

    void LoadGame(const Shared<TavoIModelGameInput>& gameInput) override {
        auto typed = gameInput.template As<TGameInput>();
        if (!typed) throw InvalidCastException("game input of the wrong class for this game");
        auto typedRules = typed->GetRules().template As<TRules>();
        // Missing rules are accepted, and HasActiveGame then stays false; rules of another class
        // are refused. Both checks precede the assignments, so a refusal leaves the former game
        // untouched.
        if (typed->GetRules() && !typedRules) throw InvalidCastException("rules of the wrong class for this game");
        currentGameInput = typed;
        rules_ = typedRules;
        loadedForCurrentGame_ = true;
    }
    void LoadRoundWithInput(const Shared<TavoIModelRoundInput>& roundInput,
                            const TavoIModelInputList& moveInputs) override {
        // On during both the start and the replay, so hooks can tell rebuilding from live play.
        isResimulatingInput_ = true;
        try {
            StartNewRound(roundInput);
            currentRound_->LoadRoundWithInput(moveInputs);
        } catch (...) {
            // A refused input throws out of the replay. The flag must not stay on, but the partly
            // rebuilt round remains the current one.
            isResimulatingInput_ = false;
            throw;
        }
        isResimulatingInput_ = false;
    }
    void StartNewRound(const Shared<TavoIModelRoundInput>& roundInput) override {
        // The cast comes first, so an input of the wrong class leaves the current round in place
        // and unarchived.
        auto typed = roundInput.template As<TRoundInput>();
        if (!typed) throw InvalidCastException("round input of the wrong class for this game");
        if (currentRound_) {
            optionalPreviousRounds.push_back(currentRound_);
            currentRound_.reset();
        }
        currentRoundInput = typed;
        // At this hook the new round input is already stored but there is no current round.
        OnRoundWillStart(*typed);
        currentRound_ = MakeShared<TRound>();
        // The round is made current before Init, so code run from there can reach it through the
        // game. It keeps a bare pointer to this game, which must therefore outlive it and stay at
        // its address.
        currentRound_->Init(this, typed->seed);
        OnRoundDidStart(*typed);
    }
    /// Rebuilds the current round from its own inputs; the old round moves to the previous rounds.
    /// The argument is not read.
    void ReloadCurrentRoundWithInput(const TavoIModelInputList* = nullptr) {
        // A current round must exist. The replay reads its own copy of the moves, separate from
        // the history being archived.
        auto copy = (*currentRound_).inputHistory.Copy();
        LoadRoundWithInput(currentRoundInput, copy);
    }
    virtual void OnRoundWillStart(const TRoundInput&) {}
    virtual void OnRoundDidStart(const TRoundInput& roundInput) = 0;
    // Moves the index from -1 to 0 after the first round, which turns NeedsToApplyRoundResult
    // false.
    void OnRoundCompleted() override { ++(*currentGameInput).roundScoredIndex; }

    /// Builds the trace line unless it is trace-only and tracing is off; informational lines have no output.
    void Trace(const std::string& description, bool traceOnly) const {
        if (traceOnly && !logTrace) return;
        Log(Format("{0} * {1}", "Model", description));
    }
    static void Log(const std::string&) {}
    static void LogError(const std::string& message) { TavoModelLog::LogError(message); }

  protected:
    void setRules(Shared<TRules> r) { rules_ = std::move(r); }
    // Swaps the round directly: the old one is not archived and currentRoundInput stays as it was.
    void setCurrentRound(Shared<TRound> r) { currentRound_ = std::move(r); }
    TavoModelParticipantList<TParticipant>& mutablePlayers() { return players_; }
    void setLoadedForCurrentGame(bool loaded) { loadedForCurrentGame_ = loaded; }

  private:
    Shared<TRules> rules_;
    Shared<TRound> currentRound_;
    TavoModelParticipantList<TParticipant> players_;
    // Set by LoadGame; clearing it is left to derived classes through the setter.
    bool loadedForCurrentGame_ = false;
    bool isResimulatingInput_ = false;
};

/// A game of a card game: starting a round deals the round input's deck into it.
template <class TGameInput, class TRoundInput, class TRules, class TParticipant, class TRound, class TPhase,
          class TMoveInput, class TResult, class TCardList>
class TavoCardModelGame
    : public TavoBaseModelGame<TGameInput, TRoundInput, TRules, TParticipant, TRound, TPhase, TMoveInput, TResult> {
  public:
    // Runs after Init, which clears the round's histories. A reload deals from the same deck
    // object, so DealCards must leave its order alone for the deal to repeat.
    void OnRoundDidStart(const TRoundInput& roundInput) override { (*this->currentRound()).DealCards(roundInput.deck); }
    /// None without a round or once it is over.
    std::optional<TCardList> GetAllPlayableCards() const {
        auto& round = this->currentRound();
        // No value means no round in play, while an empty list means a running round without a
        // playable card.
        if (!round || round->IsRoundOver()) return std::nullopt;
        return round->GetAllPlayableCards();
    }
    void LogCards(const std::string&, const TCardList&, bool) const {}
};
