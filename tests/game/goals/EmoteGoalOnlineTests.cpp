// An emote goal that asks for an online game: a match against recorded opponents is played offline,
// so the emotes seen in it do not count.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "engine/base/StaticReset.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "game/app/CorvaneGameManager.h"
#include "game/goals/CorvaneGoalStats.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "social/emotes/TavoEmoteRequest.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatchReplayer.h"

namespace {
// A ghost match's replayer, standing for one being played: only its presence matters here.
class StillReplayer : public KivoMultiplayerGhostMatchReplayer {
  public:
    void HandlePlayerMove(const KivoMoveData&) override {}
    void HandleOpponentMove(const KivoMoveData&) override {}
    Shared<KivoWinningAnimationBase> GetPlayerWonAnimation() override { return nullptr; }
    void ShowResultsScreen() override {}
    KivoMultiplayerPlayerState GetPlayerState() override { return {}; }
    float GetMultiplayerMatchDuration() override { return 0; }
};
}  // namespace

TEST(EmoteGoalOnlineTest, AGhostMatchIsNoOnlineGame) {
    StaticReset::RunAll();
    auto* logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
    logic->playerLogicState = MakeShared<CorvaneGameLogicState>();
    logic->playerLogicState->setCurrDealBase(CorvaneDeal::CreateRandomDeal(5, CorvaneDeal::BotsDifficulty::Normal));
    auto* gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
    gm->gameLogic = Ref<CorvaneGameLogic>(logic);
    logic->multiplayerReplayer = MakeShared<StillReplayer>();

    TavoEmoteRequest request;
    request.emoteId = 3;
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online);
        auto stat = DataAsset::Create<CorvaneGoalStatEmote>();
        stat->playersToLookFor = "1";
        stat->requireOnlineGame = online;
        stat->DetermineDynamicGoalInfo();
        stat->OnEmoteShown(1, request);
        EXPECT_EQ(stat->pendingValue, online ? 0 : 1);
    }
    logic->multiplayerReplayer = nullptr;
    StaticReset::RunAll();
}
