#pragma once
#include <functional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "cardtable/model/TavoIModel.h"
#include "cardtable/model/TavoModelLists.h"
#include "engine/base/Exception.h"

/// Raised when recorded inputs cannot rebuild a round.
CORVANE_EXCEPTION(TavoModelResumeException, InvalidOperationException)

inline constexpr const char* kTavoResumeError = "Invalid input. All input must be accepted for a valid resume.";

/// A round told entirely by its history of actions. The derived round (TSelf) supplies the phases,
/// the next-action rule and its own action classes; the base records, counts and replays.
///
/// Driving a round: call DetermineNextAction once per step and play the returned action out; on a
/// waiting-for-input action stop until the participant GetWaitingForInputPlayerIndex names gives an
/// input; pass it to HandleInput, play the returned action out and go on with DetermineNextAction;
/// a round-complete action ends the round.
template <class TSelf, class TGameInput, class TRoundInput, class TRules, class TParticipant, class TPhase,
          class TMoveInput, class TResult>
class TavoBaseModelRound : public TavoIModelRound {
  public:
    using Action = Shared<TavoIModelAction>;
    using Predicate = std::function<bool(const TavoIModelAction&)>;

    TavoIModelGame* game = nullptr;
    int currentTurnPlayerIndex = 0;
    int currentPhaseIndex = -1;
    std::vector<Action> actionHistory;
    TavoModelInputList<TMoveInput> inputHistory;
    std::unordered_map<std::type_index, int> actionCountsByType;
    std::unordered_map<int, std::unordered_map<std::type_index, int>> actionCountsByTypeByPlayer;
    std::vector<Shared<TPhase>> phases;

    int seed() const { return seed_; }

    /// The result held by the latest round-complete action, or none.
    Shared<TResult> roundResult() const {
        auto complete = GetLastActionOfType<TavoIModelActionRoundComplete>();
        if (!complete) return nullptr;
        return complete->GetResult().template As<TResult>();
    }

    // --- interface ---
    int GetWaitingForInputPlayerIndex() const override { return IsWaitingForInput() ? currentTurnPlayerIndex : -1; }
    Action GetLastAction() const override { return actionHistory.empty() ? nullptr : actionHistory.back(); }
    bool CheckMoveValidity(const Shared<TavoIModelInput>& input, int playerIndex) override {
        if (playerIndex != GetWaitingForInputPlayerIndex()) return false;
        return CheckInputValidity(input);
    }
    bool IsWaitingForInputOfType(std::type_index type) const override {
        auto wait = LastAs<TavoIModelActionWaitingForInput>();
        return wait && wait->GetWaitingForType() == type;
    }
    template <class T>
    bool IsWaitingForInputOfType() const {
        return IsWaitingForInputOfType(std::type_index(typeid(T)));
    }
    const TavoIModelInputList& GetAllInputs() const override { return inputHistory; }
    int GetNextMoveIndex() const override { return inputHistory.Count(); }
    int GetLastMoveIndex() const { return inputHistory.Count() - 1; }
    const std::vector<Action>& GetAllActions() const { return actionHistory; }
    Shared<TavoIModelInput> PickARandomValidMove() override {
        auto* phase = GetCurrentPhase();
        if (!phase || !IsWaitingForInput()) return nullptr;
        return phase->PickARandomValidMove();
    }
    bool IsWaitingForInput() const override { return LastAs<TavoIModelActionWaitingForInput>() != nullptr; }
    bool IsRoundOver() const override { return LastAs<TavoIModelActionRoundComplete>() != nullptr; }

    virtual void Init(TavoIModelGame* owner, int roundSeed) {
        game = owner;
        seed_ = roundSeed;
        actionHistory.clear();
        actionCountsByType.clear();
        actionCountsByTypeByPlayer.clear();
        inputHistory.Clear();
        phases.clear();
        PopulatePhases();
        for (auto& phase : phases) phase->Init(Self());
    }
    virtual void PopulatePhases() = 0;

    Action HandleInput(const Shared<TavoIModelInput>& input, const void* optionalBot = nullptr) override {
        (void)optionalBot;
        if (!CheckInputValidity(input)) return nullptr;
        // A phase that makes no action refuses the input: nothing is recorded.
        Action made = GetCurrentPhase()->HandleInput(input);
        if (!made) return nullptr;
        Action action = AddAction(made);
        if (!action) return nullptr;
        auto typed = input.template As<TMoveInput>();
        if (!typed) throw InvalidCastException("input of the wrong class for this round");
        inputHistory.Add(typed);
        OnActionOccurred();
        return action;
    }
    virtual void OnActionOccurred() = 0;
    Action DetermineNextAction() override = 0;
    /// A new action implementing `kind` for the three kinds the base makes itself (waiting for
    /// input, change of turn, round complete); none for any other kind.
    virtual Action MakeCustomAction(std::type_index kind) = 0;
    virtual Action AddAction(Action action) {
        if (!action) throw ArgumentNullException("AddAction needs an action");
        actionHistory.push_back(action);
        const TavoIModelAction& recorded = *action;
        std::type_index type(typeid(recorded));
        ++actionCountsByType[type];
        if (auto* player = dynamic_cast<const TavoIModelActionPlayer*>(action.get())) {
            ++actionCountsByTypeByPlayer[player->GetPlayerOfAction()][type];
        }
        return action;
    }
    virtual void OnSwitchToPhase(TPhase& phase) = 0;

    template <class T>
    Shared<T> MakeAction() const {
        return MakeShared<T>();
    }

    // --- validity ---
    bool CheckInputValidity(const Shared<TavoIModelInput>& input) {
        if (!input) return false;
        auto* phase = GetCurrentPhase();
        if (!phase) return false;
        if (!IsWaitingForInput()) return false;
        return phase->IsInputValid(input);
    }

    // --- phases ---
    void SwitchPhase(int index) {
        currentPhaseIndex = index;
        if (auto* phase = GetPhase(index)) OnSwitchToPhase(*phase);
    }
    TPhase* GetPhase(int index) const {
        if (index < 0 || index >= static_cast<int>(phases.size())) return nullptr;
        return phases[static_cast<size_t>(index)].get();
    }
    TPhase* GetPhase(std::type_index type) const {
        int i = PhaseIndexOf(type);
        return i < 0 ? nullptr : phases[static_cast<size_t>(i)].get();
    }
    template <class T>
    T* GetPhase() const {
        return static_cast<T*>(GetPhase(std::type_index(typeid(T))));
    }
    TPhase* GetCurrentPhase() const { return GetPhase(currentPhaseIndex); }
    template <class T>
    bool IsCurrentlyInSpecificPhase() const {
        return dynamic_cast<T*>(GetCurrentPhase()) != nullptr;
    }
    int PhaseIndexOf(std::type_index type) const {
        for (size_t i = 0; i < phases.size(); ++i) {
            const TPhase& phase = *phases[i];
            if (std::type_index(typeid(phase)) == type) return static_cast<int>(i);
        }
        return -1;
    }

    TParticipant* GetActivePlayer() const {
        auto* p = game->GetParticipants().GetAtIndex(currentTurnPlayerIndex);
        return dynamic_cast<TParticipant*>(p);
    }
    Shared<TRules> GetRules() const {
        auto input = game->GetGameInput();
        return input ? input->GetRules().template As<TRules>() : nullptr;
    }

    // --- building blocks of DetermineNextAction ---
    template <class T>
    Action WaitForInput() {
        SwitchPhase(PhaseIndexOf(std::type_index(typeid(T))));
        auto action = MakeCustomAction(std::type_index(typeid(TavoIModelActionWaitingForInput)));
        auto* wait = dynamic_cast<TavoIModelActionWaitingForInput*>(action.get());
        if (!wait) throw InvalidCastException("MakeCustomAction gave no waiting-for-input action");
        wait->SetFromPlayer(currentTurnPlayerIndex);
        wait->SetWaitingForType(std::type_index(typeid(T)));
        return AddAction(action);
    }
    Action SetPlayerTurn(int playerIndex) {
        int from = currentTurnPlayerIndex;
        if (playerIndex < 0 || playerIndex >= game->GetParticipants().Count()) playerIndex = 0;
        currentTurnPlayerIndex = playerIndex;
        auto action = MakeCustomAction(std::type_index(typeid(TavoIModelActionChangeTurn)));
        auto* change = dynamic_cast<TavoIModelActionChangeTurn*>(action.get());
        if (!change) throw InvalidCastException("MakeCustomAction gave no change-turn action");
        change->SetFromPlayer(from);
        change->SetToPlayer(playerIndex);
        return AddAction(action);
    }
    Action IncrementPlayerTurn() {
        int next = currentTurnPlayerIndex + 1;
        if (next >= game->GetParticipants().Count()) next = 0;
        return SetPlayerTurn(next);
    }
    /// A round whose result already reached the game (a resumed round) is scored without
    /// touching the game's scores again.
    Action ScoreRound() {
        auto result = MakeShared<TResult>();
        result->Calculate(*game);
        auto action = MakeCustomAction(std::type_index(typeid(TavoIModelActionRoundComplete)));
        auto* complete = dynamic_cast<TavoIModelActionRoundComplete*>(action.get());
        if (!complete) throw InvalidCastException("MakeCustomAction gave no round-complete action");
        complete->SetResult(result);
        if (game->NeedsToApplyRoundResult()) game->ApplyRoundResult(*result);
        AddAction(action);
        if (game->NeedsToApplyRoundResult()) game->OnRoundCompleted();
        return action;
    }

    /// Replays recorded inputs. Throws TavoModelResumeException when an input is refused or the
    /// round cannot say what comes next, instead of looping.
    void LoadRoundWithInput(const TavoIModelInputList& inputs) {
        Action last;
        do {
            last = DetermineNextAction();
            if (!last) throw TavoModelResumeException(kTavoResumeError);
        } while (!Is<TavoIModelActionWaitingForInput>(last));
        for (int i = 0; i < inputs.Count(); ++i) {
            last = HandleInput(inputs.GetAtIndex(i), nullptr);
            if (!last) throw TavoModelResumeException(kTavoResumeError);
            while (!Is<TavoIModelActionWaitingForInput>(last) && !Is<TavoIModelActionRoundComplete>(last)) {
                last = DetermineNextAction();
                if (!last) throw TavoModelResumeException(kTavoResumeError);
            }
        }
    }

    // --- history queries (latest first unless said otherwise) ---
    template <class T>
    Shared<T> GetLastActionOfType(const std::function<bool(const T&)>& predicate = {}) const {
        for (auto it = actionHistory.rbegin(); it != actionHistory.rend(); ++it) {
            auto typed = it->template As<T>();
            if (typed && (!predicate || predicate(*typed))) return typed;
        }
        return nullptr;
    }
    /// Stops with none after a non-matching action that is a TStop (unless TStop is void), once
    /// maxIteratedActions (when above 0) actions have been visited, or at the oldest action.
    template <class T, class TStop = void>
    Shared<T> GetLastActionWithCriteria(const std::function<bool(const T&)>& predicate,
                                        int maxIteratedActions = 0) const {
        int visited = 0;
        for (auto it = actionHistory.rbegin(); it != actionHistory.rend(); ++it) {
            ++visited;
            auto typed = it->template As<T>();
            if (typed && predicate(*typed)) return typed;
            if constexpr (!std::is_void_v<TStop>) {
                if (Is<TStop>(*it)) return nullptr;
            }
            if (maxIteratedActions > 0 && visited >= maxIteratedActions) return nullptr;
        }
        return nullptr;
    }
    /// Without a predicate, counts actions of exactly class T; with one, scans for T and subclasses.
    template <class T>
    int GetNumberOfOccurrences(const std::function<bool(const T&)>& predicate = {}) const {
        if (!predicate) {
            auto it = actionCountsByType.find(std::type_index(typeid(T)));
            return it == actionCountsByType.end() ? 0 : it->second;
        }
        int n = 0;
        for (auto& action : actionHistory) {
            auto* typed = dynamic_cast<const T*>(action.get());
            if (typed && predicate(*typed)) ++n;
        }
        return n;
    }
    template <class T>
    bool HasTypeOccuredAMinimumNumberOfTimes(int n) const {
        if (n < 0) return false;
        if (n == 0) return true;
        return GetNumberOfOccurrences<T>() >= n;
    }
    template <class T>
    bool HasActionOccurred() const {
        return HasTypeOccuredAMinimumNumberOfTimes<T>(1);
    }
    int GetNumberOfOccurrencesOfPlayerAction(int player, std::type_index type) const {
        auto p = actionCountsByTypeByPlayer.find(player);
        if (p == actionCountsByTypeByPlayer.end()) return 0;
        auto t = p->second.find(type);
        return t == p->second.end() ? 0 : t->second;
    }
    template <class T>
    int GetNumberOfOccurrencesOfPlayerAction(int player) const {
        return GetNumberOfOccurrencesOfPlayerAction(player, std::type_index(typeid(T)));
    }
    template <class T>
    bool HasActionOccurredSinceStartOfTurn() const {
        for (auto it = actionHistory.rbegin(); it != actionHistory.rend(); ++it) {
            if (Is<TavoIModelActionChangeTurn>(*it)) return false;
            if (Is<T>(*it)) return true;
        }
        return false;
    }
    template <class T>
    std::vector<Shared<T>> GetAllActionsOfTypeSinceStartOfTurn(int numToLookFor = 0) const {
        std::vector<Shared<T>> found;
        for (auto it = actionHistory.rbegin(); it != actionHistory.rend(); ++it) {
            if (Is<TavoIModelActionChangeTurn>(*it)) break;
            if (auto typed = it->template As<T>()) {
                found.push_back(typed);
                if (numToLookFor > 0 && static_cast<int>(found.size()) >= numToLookFor) break;
            }
        }
        std::reverse(found.begin(), found.end());
        return found;
    }
    /// How many moves one undo takes back: the moves since the app user was last asked for input.
    int GetNumberOfMovesSinceLastAppUserInput(const Predicate& isActionAMove) const {
        auto input = game ? game->GetGameInput() : nullptr;
        int appUser = input ? input->GetAppUserIndex() : 0;
        int count = 0;
        for (int i = static_cast<int>(actionHistory.size()) - 1; i >= 0; --i) {
            auto& action = *actionHistory[static_cast<size_t>(i)];
            if (dynamic_cast<const TavoIModelActionRoundComplete*>(&action)) return 0;
            auto* wait = dynamic_cast<const TavoIModelActionWaitingForInput*>(&action);
            if (wait && i != static_cast<int>(actionHistory.size()) - 1 && wait->FromPlayer() == appUser) return count;
            if (isActionAMove && isActionAMove(action)) ++count;
        }
        return 0;
    }

  protected:
    TSelf* Self() { return static_cast<TSelf*>(this); }

    template <class T>
    static bool Is(const Action& action) {
        return dynamic_cast<const T*>(action.get()) != nullptr;
    }
    template <class T>
    const T* LastAs() const {
        return actionHistory.empty() ? nullptr : dynamic_cast<const T*>(actionHistory.back().get());
    }

    /// The base half of the hand-written deep copy: the same seed, turn, phase, histories and counts;
    /// every action and input is a copy of its own, and the phases are made anew for this round.
    void CopyBaseFrom(const TavoBaseModelRound& source, TavoIModelGame* owner) {
        game = owner;
        seed_ = source.seed_;
        currentTurnPlayerIndex = source.currentTurnPlayerIndex;
        actionHistory.clear();
        actionHistory.reserve(source.actionHistory.size());
        for (auto& action : source.actionHistory) actionHistory.push_back(action->Clone());
        inputHistory.Clear();
        for (auto& input : source.inputHistory) inputHistory.Add(MakeShared<TMoveInput>(*input));
        actionCountsByType = source.actionCountsByType;
        actionCountsByTypeByPlayer = source.actionCountsByTypeByPlayer;
        phases.clear();
        PopulatePhases();
        for (auto& phase : phases) phase->Init(Self());
        currentPhaseIndex = source.currentPhaseIndex;
    }

  private:
    int seed_ = 0;
};

/// A round of a card game: it deals a deck and keeps the cards that may be moved now.
template <class TSelf, class TGameInput, class TRoundInput, class TRules, class TParticipant, class TPhase,
          class TMoveInput, class TResult, class TCardList>
class TavoCardModelRound
    : public TavoBaseModelRound<TSelf, TGameInput, TRoundInput, TRules, TParticipant, TPhase, TMoveInput, TResult> {
  public:
    void OnActionOccurred() override { ResetPlayableCards(); }
    void OnSwitchToPhase(TPhase& phase) override {
        ResetPlayableCards();
        phase.UpdatePlayableCards();
    }
    virtual void DealCards(const Shared<TavoICardModelCardList>& deck) = 0;
    virtual TCardList GetAllPlayableCards() const = 0;
    virtual void ResetPlayableCards() = 0;
    void LogCards(const std::string&, const TCardList&, bool) const {}
};
