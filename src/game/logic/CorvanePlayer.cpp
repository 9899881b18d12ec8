/*
 * Holds a seat's identity, its links to stacks, team and model, and its saved state. Seat numbers
 * are asked of the controller and bids are read from the model player on each call, with fallback
 * values while either is absent. The lastSaved fields carry bids across the time without a model:
 * loading fills them, and saving writes them back until a model player exists. The controller
 * should be attached before the hand stack or avatar is set, as both depend on it.
 */
#include "game/logic/CorvanePlayer.h"

#include "cardtable/cards/KivoCardStack.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/timers/KivoTimerBase.h"
#include "dynamicevents/podium/TavoPodiumCompetitionManager.h"
#include "game/avatars/CorvaneAvatarManager.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/bots/CorvaneBotBase.h"
#include "game/rules/model/CorvaneCardList.h"
#include "game/rules/model/CorvaneModelPlayer.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/table/CorvaneHandCardStack.h"
#include "goals/rewards/TavoUnlockableReward.h"
#include "goals/rewards/TavoUnlockableRewardsManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"

namespace {
// These strings are keys in the saved data. If one changes, existing saves no longer match it and
// loading falls back to the defaults it passes.
constexpr const char* BOT_KEY = "Bot";
constexpr const char* BID_ONE_KEY = "BidOne";
constexpr const char* BID_TWO_KEY = "BidTwo";
constexpr const char* BID_GOING_ALONE_KEY = "BidGoingAlone";
constexpr const char* GOING_ALONE_FTUE_THRESHOLD_KEY = "going_alone_ftue_hand_score_threshold";
constexpr const char* GOING_ALONE_FTUE_SHOWN_KEY = "GoingAloneFTUEShown";
}  // namespace

CorvanePlayer::CorvanePlayer(bool human, PlayerPosition pos, Shared<CorvaneBotBase> seatBot)
    : isHumanPlayer(human), bot(std::move(seatBot)), position(pos) {}

CorvanePlayer::~CorvanePlayer() = default;

// Until a controller is attached the answer is -1, so callers that use it as an array position
// must check it first.
int CorvanePlayer::index() const { return logic ? logic->GetPlayerIndex(this) : -1; }

int CorvanePlayer::seat() const { return logic ? logic->GetPlayerSeat(this) : -1; }

// Without a model player the result is -1, the same as for a bid not yet made; callers cannot tell
// the two apart.
int CorvanePlayer::corvaneBidOne() const { return playerModel ? playerModel->corvaneBid.bidOne : -1; }

int CorvanePlayer::corvaneBidTwo() const { return playerModel ? playerModel->corvaneBid.bidTwo : -1; }

bool CorvanePlayer::goingAlone() const { return playerModel && playerModel->goingAlone == 1; }

bool CorvanePlayer::hasPlacedBid() const {
    if (!playerModel) return false;
    // A bid of 0 names no suit and so does not count: bids 0 and -1 give false, 0 and 3 give true.
    auto isSuit = [](int bid) { return bid != -1 && bid != 0; };
    return isSuit(playerModel->corvaneBid.bidOne) || isSuit(playerModel->corvaneBid.bidTwo);
}

CorvaneModelStackHand* CorvanePlayer::handModel() const { return hand ? hand->handModel() : nullptr; }

bool CorvanePlayer::IsGoingAlone() const { return goingAlone(); }

bool CorvanePlayer::IsTeammateGoingAlone() const {
    auto mate = GetTeammate();
    return mate && mate->goingAlone();
}

Shared<CorvanePlayer> CorvanePlayer::GetTeammate() const {
    // The team lists its players while a seat refers back weakly, so the two do not keep each
    // other alive. An expired team simply means no partner.
    auto partnership = team.lock();
    if (!partnership) return nullptr;
    for (const auto& player : partnership->players)
        if (player && player.get() != this) return player;
    return nullptr;
}

int CorvanePlayer::GetTotalScore() const {
    auto partnership = team.lock();
    return partnership ? partnership->totalScore() : 0;
}

int CorvanePlayer::GetNumTricksTaken() const { return logic ? logic->GetNumTricksTakenByPlayer(this) : 0; }

int CorvanePlayer::GetUniqueID() const { return bot ? bot->GetUniqueID() : 0; }

bool CorvanePlayer::IsTrumpCard(const CorvaneCard& card, int trumpSuit) {
    // With Hearts as trump, the jack of Diamonds passes the second test, while the ten of Diamonds
    // fails both.
    return card.suit == trumpSuit ||
           (card.rank == CorvaneCard::RANK_JACK && card.suit == CorvaneCardList::GetLeftBowerSuit(trumpSuit));
}

void CorvanePlayer::SetHandStack(CorvaneHandCardStack* stack) {
    hand = stack;
    if (!stack || !logic) return;
    // The stack is given the shared pointer from the controller's list, since this is only a raw
    // pointer. A seat not in that list still keeps the stack, but the stack is told of no player.
    for (const auto& seat : logic->players)
        if (seat.get() == this) stack->SetPlayer(seat);
}

void CorvanePlayer::SetTrickStack(CorvaneTrickCardStack* stack) { trickStack = stack; }

void CorvanePlayer::SetCollectedStack(CorvaneCollectedCardStack* stack) { collectedStack = stack; }

void CorvanePlayer::setAvatar(Shared<Sprite> sprite) {
    // Stored before the HUD is looked up, so the picture is kept even when no HUD exists to show
    // it.
    avatar_ = std::move(sprite);
    if (CorvanePlayerHUDController* huds = CorvanePlayerHUDController::gameInstance()) {
        huds->SetPlayerAvatar(index(), avatar_);
        if (CorvaneAvatarManager* avatars = CorvaneAvatarManager::GameInstance())
            huds->SetPlayerAvatarName(index(), avatars->GetAvatarNameWithPlayerIndex(index()));
        // An id of 0 stands for no special opponent.
        huds->SetPlayerAvatarSpecialOpponent(
            index(), TavoSpecialOpponentManager::SpecialOpponentIdAtSeatOfCurrentDeal(index()) != 0);
        huds->SetPlayerAvatarReward(index(), avatarReward());
    }
}

// The source depends on the seat number: index 0 asks the unlockable rewards, 1 and 3 ask the
// podium competition. The partner at 2, and a seat without a controller at -1, get none.
Shared<TavoAvatarTrophyReward> CorvanePlayer::avatarReward() const {
    if (index() == 0) {
        Ref<TavoUnlockableRewardsManager> rewards = TavoUnlockableRewardsManager::instance();
        return rewards ? rewards->GetUnlockedRewardForChannel<TavoAvatarTrophyReward>(
                             TavoAvatarTrophyReward::REWARD_CHANNEL)
                       : nullptr;
    }
    // The opponents of an online game show the trophy their own race gave them.
    if (index() != 1 && index() != 3) return nullptr;
    TavoPodiumCompetitionManager* podium = TavoPodiumCompetitionManager::instance();
    return podium ? podium->GetAvatarTrophyRewardForPlayer(index()) : nullptr;
}

void CorvanePlayer::ResetForNewRound(bool resetSavedBids) {
    if (logic && logic->hintManager) logic->hintManager->ClearBowerHints();
    if (bot) bot->Reset();
    StopAllExecutionAndAnimations();
    // Pass false when bids read by LoadMyData must outlast the reset, because the fields cleared
    // here are where loading puts them.
    if (resetSavedBids) {
        lastSavedCorvaneBidOne = -1;
        lastSavedCorvaneBidTwo = -1;
        lastSavedCorvaneGoingAlone = 0;
    }
}

void CorvanePlayer::LoadGoingAloneFTUEThresholdFromRemoteConfig() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    if (!game || !game->firebaseRemoteConfig) return;
    // The current threshold is passed as the default, so a missing remote value leaves it
    // unchanged.
    GoingAloneFTUEHandScoreThreshold = game->firebaseRemoteConfig->GetRemoteConfigValueDouble(
        "going_alone_ftue_hand_score_threshold", GoingAloneFTUEHandScoreThreshold);
}

void CorvanePlayer::SaveMyData(KivoIStorageWriter& writer) {
    if (bot) writer.SaveMyDataWithPrefix(*bot, BOT_KEY);
    if (playerModel) {
        writer.SetInt(BID_ONE_KEY, playerModel->corvaneBid.bidOne);
        writer.SetInt(BID_TWO_KEY, playerModel->corvaneBid.bidTwo);
        // The player's own flag: the bid record's copy is never set by the rules.
        writer.SetInt(BID_GOING_ALONE_KEY, playerModel->goingAlone);
    } else {
        // Without a model the last loaded bids are written back, so saving before the model exists
        // does not lose them.
        writer.SetInt(BID_ONE_KEY, lastSavedCorvaneBidOne);
        writer.SetInt(BID_TWO_KEY, lastSavedCorvaneBidTwo);
        writer.SetInt(BID_GOING_ALONE_KEY, lastSavedCorvaneGoingAlone);
    }
    // The threshold is a double stored as a float. The default 4.5 survives this exactly, but a
    // value such as 4.6 comes back slightly rounded.
    writer.SetFloat(GOING_ALONE_FTUE_THRESHOLD_KEY, static_cast<float>(GoingAloneFTUEHandScoreThreshold));
    writer.SetBool(GOING_ALONE_FTUE_SHOWN_KEY, goingAloneFTUEShown);
}

void CorvanePlayer::LoadMyData(KivoIStorageReader& reader) {
    // Loaded bids go to the lastSaved fields and leave the model player alone. If a key is
    // missing, the live bid is used, or -1 without a model.
    lastSavedCorvaneBidOne = reader.GetInt(BID_ONE_KEY, corvaneBidOne());
    lastSavedCorvaneBidTwo = reader.GetInt(BID_TWO_KEY, corvaneBidTwo());
    lastSavedCorvaneGoingAlone = reader.GetInt(BID_GOING_ALONE_KEY, playerModel ? playerModel->goingAlone : 0);
    GoingAloneFTUEHandScoreThreshold =
        reader.GetFloat(GOING_ALONE_FTUE_THRESHOLD_KEY, static_cast<float>(GoingAloneFTUEHandScoreThreshold));
    goingAloneFTUEShown = reader.GetBool(GOING_ALONE_FTUE_SHOWN_KEY, goingAloneFTUEShown);
    // The bot's data is read only into a bot already seated, so SetBot has to come before loading.
    if (bot) reader.LoadMyDataWithPrefix(*bot, BOT_KEY);
}
