/*
 * Keeps one game's teams, players and scores together and answers questions about who has won. The
 * scores live in the current game input, and the teams read them through a callback into the game,
 * so replacing the input changes what every team reports. Loading goes through the base class
 * first and then restores what the saved data or the replay does not carry. A round's start clears
 * the bids, its result is added to the team scores, and a clone copies all of this so that a
 * simulated game leaves its source alone.
 */
#include "game/rules/model/CorvaneModelGame.h"

#include "game/rules/model/CorvaneIModelController.h"
#include "game/rules/model/CorvaneModelConsts.h"

CorvaneModelGame::CorvaneModelGame() {
    // Stands in for a missing score, so that readers of GetTeamScore can dereference the result
    // without a null check.
    emptyTeamScore = MakeShared<CorvaneModelTeamScore>();
    for (int t = 0; t < CorvaneModelConsts::NUM_TEAMS; ++t) {
        auto team = MakeShared<CorvaneModelTeam>();
        team->game = this;
        // The callback captures this game's address and looks the score up at each call. That is
        // why the game can be neither copied nor assigned: a copied team would go on reading the
        // first game's scores.
        team->getScore = [this, t] { return GetTeamScore(t); };
        teams.push_back(team);
    }
    for (int i = 0; i < CorvaneModelConsts::NUM_PLAYERS; ++i) {
        auto player = MakeShared<CorvaneModelPlayer>();
        mutablePlayers().Add(player);
        // The team holds the same player object as the game's list, which GetTeamOfPlayer relies
        // on when it compares pointers.
        teams[static_cast<size_t>(i % 2)]->players.push_back(player);
    }
}

Shared<CorvaneModelTeamScore> CorvaneModelGame::GetTeamScore(int team) const {
    if (currentGameInput && team >= 0 && team < static_cast<int>(currentGameInput->teamScores.size())) {
        if (auto& score = currentGameInput->teamScores[static_cast<size_t>(team)]) return score;
    }
    return emptyTeamScore;
}

void CorvaneModelGame::LoadGame(const Shared<TavoIModelGameInput>& gameInput) {
    // The base call has to come first, because the lines below read the current game input.
    TavoCardModelGame::LoadGame(gameInput);
    auto& scores = currentGameInput->teamScores;
    if (scores.size() == teams.size() && scores[1]) {
        auto& history = scores[1]->roundScoreHistory;
        // The last scored round follows from the length of team 1's history: three entries give
        // index 2, and an empty or absent history gives -1, the same value a fresh game starts
        // with.
        currentGameInput->roundScoredIndex = (history ? static_cast<int>(history->size()) : 0) - 1;
    }
}

void CorvaneModelGame::LoadRoundWithInput(const Shared<TavoIModelRoundInput>& roundInput,
                                          const TavoIModelInputList& moveInputs) {
    TavoCardModelGame::LoadRoundWithInput(roundInput, moveInputs);
    auto& round = *currentRound();
    // The controller marks a trump lead as the card lands on the table, which a replay never does.
    round.trumpHasBeenLeadSuit = round.WasTrumpLedInAnyTrick();
    // While moves are replayed the discard phase does not offer its view, so the offer is made
    // here if the replay stopped at that point.
    if (round.IsWaitingForInputOfType<CorvaneModelPhaseDiscard>()) {
        if (auto* discard = round.GetPhase<CorvaneModelPhaseDiscard>()) discard->OfferAltDiscardView();
    }
}

void CorvaneModelGame::OnRoundWillStart(const CorvaneModelRoundInput&) {
    for (auto& p : players()) {
        // Reset to -1 and not to 0, since 0 would read as a pass.
        p->corvaneBid.bidOne = -1;
        p->corvaneBid.bidTwo = -1;
        p->goingAlone = 0;
    }
}

void CorvaneModelGame::ApplyRoundResult(TavoIModelRoundResult& result) {
    auto* typed = dynamic_cast<CorvaneModelRoundResult*>(&result);
    // A result of another class has no team results to add, so it is refused before a score
    // changes.
    if (!typed) throw InvalidCastException("round result of the wrong class");
    for (auto& teamResult : typed->teamResults) GetTeamScore(teamResult.index)->UpdateForRoundEnd(teamResult);
}

bool CorvaneModelGame::HasGameBeenWonBySpecificTeam(int team) const {
    // The range check precedes the lookup because an unknown team would otherwise be judged by the
    // empty score.
    if (!HasActiveGame() || team < 0 || team >= static_cast<int>(teams.size())) return false;
    // The team's score as its own reader finds it (GetTeamScore), without a copy of the shared
    // score: whether the game is won is asked at every frame.
    const CorvaneModelTeamScore* score = emptyTeamScore.get();
    if (currentGameInput && team < static_cast<int>(currentGameInput->teamScores.size()))
        if (const auto& own = currentGameInput->teamScores[static_cast<size_t>(team)]) score = own.get();
    // Reaching the requirement exactly is enough: 10 points win a game to 10.
    return score->totalScore >= rules()->scoreRequirement;
}

bool CorvaneModelGame::HasGameBeenWon() const {
    // Either team, read as HasGameBeenWonBySpecificTeam reads one, with the game and the requirement
    // looked at once: the features that wait for a game's end ask it every frame.
    if (!HasActiveGame()) return false;
    const int requirement = rules().get()->scoreRequirement;
    const CorvaneModelGameInput* input = currentGameInput.get();
    // Stops at the first team that has reached the requirement; a team without its own score is
    // judged by the empty one.
    for (size_t team = 0; team < 2 && team < teams.size(); ++team) {
        const CorvaneModelTeamScore* score = emptyTeamScore.get();
        if (input && team < input->teamScores.size())
            if (const auto& own = input->teamScores[team]) score = own.get();
        if (score->totalScore >= requirement) return true;
    }
    return false;
}

bool CorvaneModelGame::WasGameACloseLoss() const {
    if (!HasActiveGame() || !HasGameBeenWonBySpecificTeam(CorvaneModelConsts::TEAM_OPPONENT)) return false;
    // Team 1 has won at this point, so the margin is the opponents' total minus the user's. With a
    // requirement of 10 the limit is 5: losing 6 to 10 is close, losing 5 to 10 is not.
    int margin = teams[1]->teamScore()->totalScore - teams[0]->teamScore()->totalScore;
    return rules()->scoreRequirement * CorvaneModelConsts::CLOSE_LOSS_PERCENTAGE_THRESHOLD > margin;
}

bool CorvaneModelGame::AreCurrentScoresForPlayerEqual(int playerIndex, int otherGamePlayerIndex,
                                                      const TavoIModelGame* otherGame) const {
    // A null or differently typed game yields null here and counts as unequal, as do differing
    // table sizes and indices out of range.
    auto* other = dynamic_cast<const CorvaneModelGame*>(otherGame);
    if (!other || other->players().Count() != players().Count() || other->teams.size() != teams.size()) return false;
    if (playerIndex < 0 || playerIndex >= players().Count()) return false;
    if (otherGamePlayerIndex < 0 || otherGamePlayerIndex >= other->players().Count()) return false;
    auto mine = GetTeamOfPlayer(PlayerAt(playerIndex).get());
    // The other player must be looked up in the other game, because teams are found by player
    // identity and this game's teams do not contain that object.
    auto theirs = other->GetTeamOfPlayer(other->PlayerAt(otherGamePlayerIndex).get());
    if (!mine || !theirs) return false;
    return mine->teamScore()->totalScore == theirs->teamScore()->totalScore;
}

Shared<CorvaneModelTeam> CorvaneModelGame::GetTeamOfPlayer(const CorvaneModelPlayer* player) const {
    if (!player) return nullptr;
    for (auto& team : teams) {
        for (auto& p : team->players) {
            if (p.get() == player) return team;
        }
    }
    return nullptr;
}

Shared<CorvaneModelTeam> CorvaneModelGame::GetTeamOfType(TeamType type) const {
    // Returns the first team with that role, or null if neither has it. The roles are assigned
    // when a bid names a suit.
    for (auto& team : teams) {
        if (team->teamType() == type) return team;
    }
    return nullptr;
}

bool CorvaneModelGame::IsBiddingPhase() const {
    // Bidding ends with the bid that names a suit, as that same step sets the trump; the dealer's
    // discard is therefore no longer bidding.
    return HasActiveGame() && currentRound() && !currentRound()->IsTrumpSuitEstablished();
}

int CorvaneModelGame::GetLeadingCorvaneMovesForPartnerInCurrentRound() const {
    if (!currentRound()) return 0;
    int n = 0;
    for (auto& t : currentRound()->trickHistory) {
        // The first card of a trick is taken as its lead, and an empty slot is not counted.
        auto& lead = t->cardsInTrick[0];
        if (t->leadPlayerIndex == 2 && lead && lead->suit == CorvaneCard::SUIT_SPADES) ++n;
    }
    return n;
}

int CorvaneModelGame::GetCombinedLeadingCorvaneMovesForOpponentsInCurrentRound() const {
    if (!currentRound()) return 0;
    int n = 0;
    for (auto& t : currentRound()->trickHistory) {
        auto& lead = t->cardsInTrick[0];
        // Leaving out seats 0 and 2 leaves both opponents, whose leads are added into one total.
        if (t->leadPlayerIndex != 0 && t->leadPlayerIndex != 2 && lead && lead->suit == CorvaneCard::SUIT_SPADES) ++n;
    }
    return n;
}

// The controller is not copied, so a new clone has none and its discard phase never opens a view.
// The teams need no new callbacks either, as they already read from the clone's own input.
void CorvaneModelGame::CloneFrom(const CorvaneModelGame& source) {
    for (size_t t = 0; t < teams.size() && t < source.teams.size(); ++t) {
        teams[t]->SetTeamType(source.teams[t]->teamType());
    }
    for (int i = 0; i < players().Count() && i < source.players().Count(); ++i) {
        PlayerAt(i)->CloneFrom(*source.PlayerAt(i));
    }
    logTrace = source.logTrace;
    if (source.currentGameInput) {
        // Copying the input copies only its shared pointers. The rules and each score are
        // therefore replaced by copies, or a round result applied to the clone would also change
        // the source's score.
        auto input = MakeShared<CorvaneModelGameInput>(*source.currentGameInput);
        if (input->rules) input->rules = input->rules->Copy();
        for (auto& score : input->teamScores) {
            if (score) score = score->Copy();
        }
        currentGameInput = input;
        // The game and its input share the one copied rules object, so both see the same score
        // requirement.
        setRules(input->rules.As<CorvaneModelRules>());
    } else {
        currentGameInput.reset();
        setRules(source.rules() ? source.rules()->Copy().As<CorvaneModelRules>() : nullptr);
    }
    if (source.currentRoundInput) {
        auto input = MakeShared<CorvaneModelRoundInput>(*source.currentRoundInput);
        // The deck is also held by pointer and needs its own copy; without one, both inputs would
        // refer to the same list.
        if (auto* deck = source.currentRoundInput->cardDeck()) input->deck = MakeShared<CorvaneCardList>(*deck);
        currentRoundInput = input;
    } else {
        currentRoundInput.reset();
    }
    setLoadedForCurrentGame(source.loadedForCurrentGame());
    if (source.currentRound()) {
        auto round = MakeShared<CorvaneModelRound>();
        setCurrentRound(round);
        // The round receives this game as its owner, so that it belongs to the clone and not to
        // the source.
        round->CloneFrom(*source.currentRound(), this);
    } else {
        setCurrentRound(nullptr);
    }
}
