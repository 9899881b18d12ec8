/*
 * Adapts the shared ladder to a card game of two partnerships. The Make methods supply the parts
 * the ladder is built from, while the other overrides tie seats, places, forfeits and the hub to
 * the running game. The game logic is looked up again on each use rather than stored, so the
 * methods here must cope with there being none. Where an override also calls the base version, the
 * order matters: the partner is chosen and the user's actions are counted before it, the popup and
 * the play menu come after it.
 */
#include "game/leagues/CorvaneLeaguesManager.h"
#include "game/leagues/CorvaneLeaguesRulesetManager.h"
#include "leagues/rulesets/TavoLeaguesRulesetConfiguration.h"

#include "cardtable/manager/TavoGameManager.h"
#include "cardtable/ui/TavoUIManager.h"
#include "engine/scene/Reflect.h"
#include "game/avatars/CorvaneAvatarManager.h"
#include "game/leagues/CorvaneLeaguesRematchManager.h"
#include "game/logic/CorvaneDealDataAsset.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "game/rules/model/CorvaneModelActions.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/specialopponent/CorvaneSpecialOpponentManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/points/TavoLeaguesPointsAllocationManager.h"
#include "leagues/seasons/CorvaneLeaguesSeasonsManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"
#include "online/TavoOnlineGameManager.h"
#include "util/extensions/ListExtensions.h"

REFLECT(CorvaneLeaguesManager) {}

namespace {
// Answers null when there is no game manager, so callers test the result before using it.
CorvaneGameLogic* GameLogic() {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    return gm ? gm->GetGameLogic<CorvaneGameLogic>() : nullptr;
}
}  // namespace

CorvaneLeaguesManager* CorvaneLeaguesManager::gameInstance() {
    // A dynamic_cast of null gives null, so a missing singleton and one of another type look the
    // same to the caller.
    return dynamic_cast<CorvaneLeaguesManager*>(TavoLeaguesManager::Instance());
}

Shared<TavoLeaguesRematchManager> CorvaneLeaguesManager::MakeRematch() {
    return MakeShared<CorvaneLeaguesRematchManager>();
}

Shared<TavoLeaguesPointsAllocationManager> CorvaneLeaguesManager::MakePointsAllocation(
    const Shared<TavoLeaguesConfiguration>& configuration) {
    return MakeShared<TavoLeaguesPointsAllocationManager>(configuration);
}

Shared<TavoSpecialOpponentManager> CorvaneLeaguesManager::MakeSpecialOpponentManager(const Shared<DataAsset>& config) {
    auto configuration = config.As<TavoSpecialOpponentSystemConfiguration>();
    // Null stands for having no such manager, which spares the manager from working without a
    // configuration.
    if (!configuration) return nullptr;
    return MakeShared<CorvaneSpecialOpponentManager>(configuration);
}

Shared<TavoLeaguesRulesetManager> CorvaneLeaguesManager::MakeRulesetManager(const Shared<DataAsset>& config) {
    // Made only when the configuration is set; the remote switch keeps the rulesets off by default.
    auto configuration = config.As<TavoLeaguesRulesetConfiguration>();
    if (!configuration) return nullptr;
    return MakeShared<CorvaneLeaguesRulesetManager>(configuration);
}

Shared<TavoLeaguesSeasonsManager> CorvaneLeaguesManager::MakeSeasons() {
    return MakeShared<CorvaneLeaguesSeasonsManager>();
}

bool CorvaneLeaguesManager::IsCurrentGameCompleted() const {
    CorvaneGameLogic* logic = GameLogic();
    return logic && logic->IsGameCompleted();
}

int CorvaneLeaguesManager::CountUsersActionsInCurrentRound() const {
    CorvaneGameLogic* logic = GameLogic();
    // Without a running round the count is 0, which ForfeitLeaguesGame reads as the user not
    // having acted.
    if (!logic || !logic->model || !logic->model->currentRound()) return 0;
    // Each comparison adds 1 when true and 0 when false. If the user bids once and plays two cards
    // while another player bids once, the sum is 1 + 0 + 1 + 1 = 3. Actions of other types add
    // nothing.
    int count = 0;
    for (const auto& action : logic->model->currentRound()->GetAllActions()) {
        if (auto* bid = dynamic_cast<const CorvaneModelActionMoveBid*>(action.get()))
            count += bid->GetPlayerOfAction() == GetAppUserIndex();
        else if (auto* play = dynamic_cast<const CorvaneModelActionMovePlayCard*>(action.get()))
            count += play->GetPlayerOfAction() == GetAppUserIndex();
    }
    return count;
}

void CorvaneLeaguesManager::ForfeitLeaguesGame() {
    // Counted first: the game logic's forfeit replaces the model by an empty one.
    bool userHasActed = CountUsersActionsInCurrentRound() > 0;
    TavoLeaguesManager::ForfeitLeaguesGame();
    if (CorvaneGameLogic* logic = GameLogic()) logic->OnGameForfeited();
    OnLeaguesGameCompleted();
    // A forfeit counts as a loss for the difficulty only if the user bid or played a card in the
    // current round; leaving before that has no such effect.
    if (IsDynamicDifficultyEnabled() && userHasActed) OnLeaguesGameLost();
}

Shared<TavoLeaguesParticipantData> CorvaneLeaguesManager::FindIdealPartner(std::vector<ParticipantList>& lists,
                                                                           std::vector<bool>& shuffled) const {
    // With nobody in the partner's seat there is no one to avoid, so the choice is left to the
    // base assignment.
    Shared<TavoLeaguesParticipantData> current = GetActiveLeaguesPlayer(PARTNER_SEAT);
    if (!current) return nullptr;
    for (size_t i = 0; i < lists.size(); ++i) {
        // A list is shuffled when the search reaches it, and its flag is set so that the same list
        // is not shuffled again here. Lists after the one that yields a partner keep their order
        // and their flag. A list without a flag is searched as it stands.
        if (i < shuffled.size() && !shuffled[i]) {
            ListExtensions::Shuffle(lists[i]);
            shuffled[i] = true;
        }
        // If the current partner has id 7 and the lists are {7} and {7, 3}, the first yields
        // nobody and the second yields 3, whatever the shuffle.
        for (const auto& candidate : lists[i])
            if (candidate && candidate->uniqueId() != current->uniqueId()) return candidate;
    }
    return nullptr;
}

void CorvaneLeaguesManager::AssignLeaguesPlayers(ParticipantList& newLeaguesPlayers,
                                                 std::vector<ParticipantList>& prioritizedPlayerLists,
                                                 std::vector<bool>& didShufflePlayerList,
                                                 ParticipantList* invalidatedPlayers) {
    ParticipantList ownInvalidated;
    if (Shared<TavoLeaguesParticipantData> partner = FindIdealPartner(prioritizedPlayerLists, didShufflePlayerList)) {
        // The seat index is 2, so the list needs at least three entries for the partner to be
        // written.
        if (static_cast<int>(newLeaguesPlayers.size()) > PARTNER_SEAT) newLeaguesPlayers[PARTNER_SEAT] = partner;
        // When the caller passes no list, a local one takes its place, so the base assignment is
        // still told that the partner is taken. It lives until the end of this method and so
        // outlasts the base call.
        if (!invalidatedPlayers) invalidatedPlayers = &ownInvalidated;
        invalidatedPlayers->push_back(partner);
    }
    TavoLeaguesManager::AssignLeaguesPlayers(newLeaguesPlayers, prioritizedPlayerLists, didShufflePlayerList,
                                             invalidatedPlayers);
}

int CorvaneLeaguesManager::GetPlacementByPlayerFromRankedLeaguesPlayers(const TavoLeaguesParticipantData& player,
                                                                        const ParticipantList& sorted) const {
    int index = TavoLeaguesManager::GetPlacementByPlayerFromRankedLeaguesPlayers(player, sorted);
    // A negative index has to pass through undivided: integer division truncates towards zero, so
    // -1 / 2 would give 0 and turn a player who was not found into a winner.
    return index < 0 ? index : index / 2;
}

bool CorvaneLeaguesManager::OnLeaguesHubPointsAnimationFinished() {
    // The base goes first, and the online popup gets its turn only when the base answers false.
    if (TavoLeaguesManager::OnLeaguesHubPointsAnimationFinished()) return true;
    CorvaneGameLogic* logic = GameLogic();
    if (logic && logic->ShouldShowOnlineModePopup()) {
        logic->ShowOnlineModePopup({});
        return true;
    }
    return false;
}

void CorvaneLeaguesManager::OnLeaguesHubClosedThroughCancelButton() {
    TavoLeaguesManager::OnLeaguesHubClosedThroughCancelButton();
    CorvaneGameLogic* logic = GameLogic();
    bool forfeited = logic && logic->playerLogicState && logic->playerLogicState->isCurrentGameInForfeitedState;
    bool onlineGameOver = logic && TavoOnlineGameManager::IsPlayingAnOnlineGame() && logic->IsGameCompleted();
    // The play menu is opened only when the game behind the hub is over, by forfeit or as a
    // completed online game.
    if (forfeited || onlineGameOver)
        if (TavoUIManager* ui = dynamic_cast<TavoUIManager*>(KivoUIManagerBase::instance().get())) ui->ShowPlayMenu();
}

Shared<Sprite> CorvaneLeaguesManager::GetActiveLeaguesPlayerAvatar(int playerIndex, bool) {
    if (TavoGameManager* gm = TavoGameManager::tavoInstance())
        if (auto* avatars = gm->GetSubManager<CorvaneAvatarManager>())
            return avatars->FindAvatarForPlayerUsedInLeaguesGames(playerIndex);
    return nullptr;
}

std::vector<int> CorvaneLeaguesManager::GetLeaguesFTUEBotUniqueIds() {
    std::vector<Shared<TavoDealDataAsset>> deals = GetSelectedLeaguesStartingDeals();
    if (deals.empty()) return {};
    Shared<CorvaneDealDataAsset> first = deals.front().As<CorvaneDealDataAsset>();
    if (!first) return {};
    std::vector<int> ids;
    // A missing bot is entered as 0 rather than skipped, so positions still match the seats: {12,
    // none, 31} becomes {12, 0, 31}.
    for (const auto& bot : first->GetSeatBotDefinitions()) ids.push_back(bot ? bot->GetUniqueId() : 0);
    return ids;
}
