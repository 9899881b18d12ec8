// The generic rules model, through a small game of its own: players take turns adding a number,
// and after four numbers the round is scored.
#include "cardtable/model/TavoBaseModelGame.h"
#include "cardtable/model/TavoBaseModelPhase.h"
#include "cardtable/model/TavoBaseModelRound.h"
#include "support/Testing.h"

namespace {
// The phase names the round as a template argument and the round names the phase, so one of them
// has to be declared ahead. Bodies that need the complete round come after both classes.
class TallyRound;

class TallyInput : public TavoIModelInput {
  public:
    // The value selects the outcome: below 0 is refused, 0 to 9 gives a TallyMove, 10 and above
    // gives a BigTallyMove, and 99 gives a BrokenMove.
    int value = 0;
    explicit TallyInput(int v = 0) : value(v) {}
    std::string GetReadableInputCode() const override { return "TALLY"; }
    std::string ToString() const override { return std::to_string(value); }
    bool EqualsValue(const TavoIModelInput* o) const override {
        // The pointer cast yields null for a null argument or another input class, so both compare
        // as unequal instead of failing.
        auto* t = dynamic_cast<const TallyInput*>(o);
        return t && t->value == value;
    }
    // The cast is on a reference, so an input of another class throws std::bad_cast here.
    void PopulateWithData(const TavoIModelInput& o) override { value = dynamic_cast<const TallyInput&>(o).value; }
};

class TallyPlayer : public TavoIModelParticipant {};
class TallyRules : public TavoIModelRules {
  public:
    bool IsValid() const override { return true; }
    Shared<TavoIModelRules> Copy() const override { return MakeShared<TallyRules>(); }
};

template <class T, class Base>
class ActionOf : public Base {
  public:
    // T is the class passed as the first argument, so each action gets a copying Clone without
    // writing its own.
    Shared<TavoIModelAction> Clone() const override { return MakeShared<T>(static_cast<const T&>(*this)); }
};
class TallyMove : public ActionOf<TallyMove, TavoIModelActionPlayer> {
  public:
    int player = 0, value = 0;
    int GetPlayerOfAction() const override { return player; }
};
// It adds no data. Being a class of its own lets the history queries show where they count the
// exact class and where they include derived ones.
class BigTallyMove : public TallyMove {};
// The round has no next step after this action, which gives the resume test its second way to
// fail.
class BrokenMove : public ActionOf<BrokenMove, TavoIModelAction> {};
class Turn : public ActionOf<Turn, TavoIModelActionChangeTurn> {
  public:
    // No seat has the number -9, so a setter that was never called would be noticed.
    int from = -9, to = -9;
    void SetToPlayer(int p) override { to = p; }
    void SetFromPlayer(int p) override { from = p; }
};
class Wait : public ActionOf<Wait, TavoIModelActionWaitingForInput> {
  public:
    std::type_index type = typeid(void);
    int from = -1;
    std::type_index GetWaitingForType() const override { return type; }
    void SetWaitingForType(std::type_index t) override { type = t; }
    int FromPlayer() const override { return from; }
    void SetFromPlayer(int p) override { from = p; }
};
class TallyResult : public TavoIModelRoundResult {
  public:
    int sum = 0;
    // The body needs the complete TallyGame, so it is defined after that class.
    void Calculate(TavoIModelGame& game) override;
    Shared<TavoIModelRoundResult> Clone() const override { return MakeShared<TallyResult>(*this); }
};
class Complete : public ActionOf<Complete, TavoIModelActionRoundComplete> {
  public:
    Shared<TavoIModelRoundResult> result;
    Shared<TavoIModelRoundResult> GetResult() const override { return result; }
    void SetResult(Shared<TavoIModelRoundResult> r) override { result = r; }
};

class TallyPhase : public TavoBaseModelPhase<TallyRound, TallyInput> {
  public:
    // Despite the name, true means that the input is accepted: 1 can be played, while -5 is
    // refused.
    bool EvaluateIsInvalidInput(const TallyInput& input) override { return input.value >= 0; }
    Shared<TavoIModelAction> EvaluateHandleInput(const TallyInput& input) override;
    Shared<TavoIModelInput> PickARandomValidMove() override { return MakeShared<TallyInput>(1); }
};
// It behaves like its base and exists so that a lookup by type has a second phase to find.
class OtherPhase : public TallyPhase {};

class TallyGameInput : public TavoBaseModelGameInput {};
class TallyRoundInput : public TavoBaseModelRoundInput {};
class TallyGame;

class TallyRound : public TavoBaseModelRound<TallyRound, TallyGameInput, TallyRoundInput, TallyRules, TallyPlayer,
                                             TallyPhase, TallyInput, TallyResult> {
  public:
    int sum = 0;
    void PopulatePhases() override {
        // The order fixes the indexes the tests use: TallyPhase is 0 and OtherPhase is 1, so 2 is
        // already out of range.
        phases.push_back(MakeShared<TallyPhase>());
        phases.push_back(MakeShared<OtherPhase>());
    }
    void OnActionOccurred() override {}
    void OnSwitchToPhase(TallyPhase&) override {}
    // The kind asked for is the interface type, and the answer is this game's own class for it.
    // Other kinds give null.
    Action MakeCustomAction(std::type_index kind) override {
        if (kind == typeid(TavoIModelActionWaitingForInput)) return MakeShared<Wait>();
        if (kind == typeid(TavoIModelActionChangeTurn)) return MakeShared<Turn>();
        if (kind == typeid(TavoIModelActionRoundComplete)) return MakeShared<Complete>();
        return nullptr;
    }
    // The next step depends only on the latest action and the number of moves so far. A round
    // runs: turn to seat 0, wait, move, turn to seat 1, wait, and so on until the fourth move
    // scores it.
    Action DetermineNextAction() override {
        auto last = GetLastAction();
        if (!last) return SetPlayerTurn(0);
        if (Is<TavoIModelActionChangeTurn>(last)) return WaitForInput<TallyPhase>();
        if (Is<BrokenMove>(last)) return nullptr;
        // The counts match the exact class, so both kinds have to be added. After 1, 12 and 3 that
        // is 2 + 1 = 3 and the turn passes on; one more move makes 4 and the round is scored.
        if (Is<TallyMove>(last))
            return GetNumberOfOccurrences<TallyMove>() + GetNumberOfOccurrences<BigTallyMove>() >= 4
                       ? ScoreRound()
                       : IncrementPlayerTurn();
        // A wait or a completed round is returned as it is, so asking again adds nothing to the
        // history.
        return last;
    }
};

Shared<TavoIModelAction> TallyPhase::EvaluateHandleInput(const TallyInput& input) {
    // This has to come before the test for 10 and above, which would otherwise turn 99 into a
    // BigTallyMove.
    if (input.value == 99) return MakeShared<BrokenMove>();
    Shared<TallyMove> move = input.value >= 10 ? MakeShared<BigTallyMove>() : MakeShared<TallyMove>();
    move->player = round->currentTurnPlayerIndex;
    move->value = input.value;
    // The sum grows here and not when scoring, so a broken move, which has already returned,
    // leaves it unchanged.
    round->sum += input.value;
    return move;
}

class TallyGame : public TavoBaseModelGame<TallyGameInput, TallyRoundInput, TallyRules, TallyPlayer, TallyRound,
                                           TallyPhase, TallyInput, TallyResult> {
  public:
    int total = 0, applied = 0, completed = 0;
    // Players and rules are in place before LoadGame is called. The app user sits at seat 1, so
    // with the first turn at seat 0 the user is not the first to move.
    explicit TallyGame(int players = 3) {
        for (int i = 0; i < players; ++i) mutablePlayers().Add(MakeShared<TallyPlayer>());
        auto input = MakeShared<TallyGameInput>();
        input->rules = MakeShared<TallyRules>();
        input->appUserIndex = 1;
        LoadGame(input);
    }
    void OnRoundDidStart(const TallyRoundInput&) override {}
    void OnRoundCompleted() override {
        ++completed;
        // The base method still has to run; the override only counts the call in front of it.
        TavoBaseModelGame::OnRoundCompleted();
    }
    void ApplyRoundResult(TavoIModelRoundResult& r) override {
        ++applied;
        total += dynamic_cast<TallyResult&>(r).sum;
    }
    // The inputs 1, 2, 3 and 4 add up to exactly 10, so that one round is enough to win.
    bool HasGameBeenWon() const override { return total >= 10; }
    bool AreCurrentScoresForPlayerEqual(int, int, const TavoIModelGame*) const override { return true; }
    TallyRound& Round() { return *currentRound(); }
    void Start(int number = 1) {
        auto input = MakeShared<TallyRoundInput>();
        input->numberOfRounds = number;
        StartNewRound(input);
    }
};

// The sum is read from the game's current round, so the round being scored must still be the
// current one.
void TallyResult::Calculate(TavoIModelGame& game) { sum = dynamic_cast<TallyGame&>(game).Round().sum; }

// It drives the round to its next wait or to its end. It must not be used after a broken move: the
// next action stays null, neither condition is met and the loop would not finish.
void Step(TallyRound& round) {
    while (!round.IsWaitingForInput() && !round.IsRoundOver()) round.DetermineNextAction();
}
TavoModelInputList<TallyInput> Inputs(std::initializer_list<int> values) {
    TavoModelInputList<TallyInput> list;
    for (int v : values) list.Add(MakeShared<TallyInput>(v));
    return list;
}
void Play(TallyRound& round, std::initializer_list<int> values) {
    for (int v : values) {
        // A new round has no action yet and takes input only while waiting, so it is stepped
        // forward first. The step after the input leaves the round waiting again or scored.
        Step(round);
        ASSERT_TRUE(round.HandleInput(MakeShared<TallyInput>(v)));
        Step(round);
    }
}
}  // namespace

TEST(TavoModel, ScoringOnceAndOnlyOnce) {
    TallyGame game;
    // The index is -1 while no round has been scored and becomes 0 once the first one has.
    EXPECT_EQ(game.roundScoredIndex(), -1);
    game.Start(1);
    EXPECT_TRUE(game.NeedsToApplyRoundResult());
    EXPECT_TRUE(game.roundInProgress());
    Play(game.Round(), {1, 2, 3, 4});
    EXPECT_TRUE(game.IsRoundOver());
    EXPECT_EQ(game.roundScoredIndex(), 0);
    EXPECT_FALSE(game.NeedsToApplyRoundResult());
    EXPECT_FALSE(game.roundInProgress());
    EXPECT_EQ(game.total, 10);
    EXPECT_EQ(game.Round().roundResult()->sum, 10);

    // The same round resumed: complete again, but neither applied nor counted a second time.
    game.LoadRoundWithInput(game.currentRoundInput, Inputs({1, 2, 3, 4}));
    EXPECT_TRUE(game.IsRoundOver());
    // Both counters stay at 1 although the replay went through the fourth move again, so the total
    // is not raised to 20.
    EXPECT_EQ(game.applied, 1);
    EXPECT_EQ(game.completed, 1);
    EXPECT_TRUE(game.IsBetweenRounds());
}

TEST(TavoModel, TurnsWrapAndOutOfRangeSeatsBecomeZero) {
    TallyGame game;
    game.Start();
    auto& round = game.Round();
    round.currentTurnPlayerIndex = 2;
    // With three players the seats are 0 to 2, so -1 and 3 are the nearest values outside on
    // either side. Starting from seat 2 shows that the seat really changes to 0.
    for (int bad : {-1, 3}) {
        auto turn = round.SetPlayerTurn(bad).As<Turn>();
        EXPECT_EQ(turn->to, 0);
        EXPECT_EQ(round.currentTurnPlayerIndex, 0);
    }
    // The loop left the turn at seat 0, so it is put back on the last seat to make the increment
    // wrap.
    round.currentTurnPlayerIndex = 2;
    auto wrapped = round.IncrementPlayerTurn().As<Turn>();
    EXPECT_EQ(wrapped->from, 2);
    EXPECT_EQ(wrapped->to, 0);
    // An input while the latest action is a change of turn is refused and records nothing.
    size_t actions = round.actionHistory.size();
    EXPECT_FALSE(round.HandleInput(MakeShared<TallyInput>(1)));
    EXPECT_EQ(round.actionHistory.size(), actions);
    EXPECT_EQ(round.inputHistory.Count(), 0);
    // The round is not waiting for input, so there is no move to pick.
    EXPECT_FALSE(round.PickARandomValidMove());
    EXPECT_EQ(round.GetPhase(-1), nullptr);
    EXPECT_EQ(round.GetPhase(2), nullptr);
    EXPECT_EQ(round.GetPhase<OtherPhase>(), round.GetPhase(1));
}

TEST(TavoModel, HistoryQueries) {
    TallyGame game;
    game.Start();
    auto& round = game.Round();
    // The turns start at seat 0, so seat 0 plays 1, seat 1 plays 12 as a BigTallyMove and seat 2
    // plays 3.
    Play(round, {1, 12, 3});
    EXPECT_EQ(round.GetNumberOfOccurrences<TallyMove>(), 2);  // exact class only
    // With a predicate, derived classes are included, so the 12 counts as well and the result is 3
    // instead of 2.
    EXPECT_EQ(round.GetNumberOfOccurrences<TallyMove>([](const TallyMove&) { return true; }), 3);
    EXPECT_EQ(round.GetNumberOfOccurrencesOfPlayerAction<BigTallyMove>(1), 1);
    EXPECT_EQ(round.GetNumberOfOccurrencesOfPlayerAction<BigTallyMove>(0), 0);
    EXPECT_TRUE(round.HasActionOccurred<BigTallyMove>());
    EXPECT_TRUE(round.HasTypeOccuredAMinimumNumberOfTimes<TallyMove>(0));
    EXPECT_FALSE(round.HasTypeOccuredAMinimumNumberOfTimes<TallyMove>(-1));
    EXPECT_EQ(round.GetLastActionOfType<TallyMove>()->value, 3);

    // The search runs from the newest action backwards and gives up when it meets the second type.
    // It passes the 3, meets the 12 and never gets to the 1.
    auto bigStop =
        round.GetLastActionWithCriteria<TallyMove, BigTallyMove>([](const TallyMove& m) { return m.value == 1; });
    EXPECT_FALSE(bigStop);  // the 12 stands between
    auto far = round.GetLastActionWithCriteria<TallyMove>([](const TallyMove& m) { return m.value == 1; });
    ASSERT_TRUE(far);
    // The limit of 3 ends the search too early: eight actions follow the 1, namely three turns,
    // three waits and two moves.
    EXPECT_FALSE(round.GetLastActionWithCriteria<TallyMove>([](const TallyMove& m) { return m.value == 1; }, 3));

    // Player 1 is the app user: its wait was two moves ago (12 and 3 count; the latest wait does not).
    auto isMove = [](const TavoIModelAction& a) { return dynamic_cast<const TallyMove*>(&a) != nullptr; };
    EXPECT_EQ(round.GetNumberOfMovesSinceLastAppUserInput(isMove), 2);
    TallyGame fresh;
    fresh.Start();
    Step(fresh.Round());
    // Only seat 0 has been asked for input so far, so the app user has no earlier wait to count
    // from and the answer is 0.
    EXPECT_EQ(fresh.Round().GetNumberOfMovesSinceLastAppUserInput(isMove), 0);

    // Within one turn (after the latest change of turn): every move, oldest first.
    round.AddAction(MakeShared<TallyMove>());
    auto big = MakeShared<BigTallyMove>();
    big->value = 50;
    // Both moves go straight into the history without HandleInput, so no change of turn comes
    // between them and they belong to the same turn.
    round.AddAction(big);
    // An argument of 0 sets no limit, yet the three moves played earlier are left out because they
    // lie before the latest change of turn.
    EXPECT_EQ(round.GetAllActionsOfTypeSinceStartOfTurn<TallyMove>(0).size(), 2u);
    auto lastTwo = round.GetAllActionsOfTypeSinceStartOfTurn<TallyMove>(2);
    ASSERT_EQ(lastTwo.size(), 2u);
    EXPECT_EQ(lastTwo[1]->value, 50);
    EXPECT_TRUE(round.HasActionOccurredSinceStartOfTurn<BigTallyMove>());
}

TEST(TavoModel, ResumingReplaysOrRefusesWithoutHanging) {
    TallyGame game;
    game.Start();
    game.LoadRoundWithInput(game.currentRoundInput, Inputs({}));
    // With no inputs to replay, the resumed round still moves on by itself to its first wait.
    EXPECT_TRUE(game.IsWaitingForInput());

    game.LoadRoundWithInput(game.currentRoundInput, Inputs({2, 2, 2, 2}));
    EXPECT_TRUE(game.IsRoundOver());
    EXPECT_FALSE(game.isResimulatingInput());

    size_t previous = game.optionalPreviousRounds.size();
    game.ReloadCurrentRoundWithInput();
    // The round that was replaced is kept among the previous ones, and the new one is rebuilt from
    // its four recorded inputs.
    EXPECT_EQ(game.optionalPreviousRounds.size(), previous + 1);
    EXPECT_EQ(game.Round().inputHistory.Count(), 4);

    // A refused input and a round that cannot say what comes next both end the resume with the
    // error, and the replay flag is cleared either way.
    for (auto inputs : {Inputs({2, -5}), Inputs({2, 99})}) {
        try {
            game.LoadRoundWithInput(game.currentRoundInput, inputs);
            // This failure is not fatal, so the replay flag below is still checked for the same
            // inputs.
            ADD_FAILURE() << "the resume should have failed";
        } catch (const TavoModelResumeException& e) {
            EXPECT_STREQ(e.what(), "Invalid input. All input must be accepted for a valid resume.");
        }
        EXPECT_FALSE(game.isResimulatingInput());
    }
}
