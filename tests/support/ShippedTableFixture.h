#pragma once
// The game's table built from the shipped template on a small scene: content from the source tree,
// a phone upright, the timers and tweens stepped by hand, four seats in two teams and a seeded
// shuffle. Header only: engine tests link none of it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameplayTimingParameters.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneUtil.h"
#include "game/table/CorvaneCollectTrickAnimationSequence.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/table/CorvanePlayfield.h"
#include "platform/DesktopPlugins.h"
#include "support/FourSeats.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"

class ShippedTableFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        CorvaneUtil::SetRandomSeed(7);
        Camera::SetScreenSize(540, 960);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        logic->gameplayTimingParameters = DataAsset::Load<CorvaneGameplayTimingParameters>("data/table/GameplayTiming");
        logic->collectTrickAnimationParameters =
            DataAsset::Load<CorvaneCollectTrickAnimationParameters>("data/table/CollectTrick");
        logic->InitializeInGameAnimationsHandlers();
        Shared<Template> asset = Template::Load("game/table/Table");
        ASSERT_TRUE(asset);
        root = Instantiate(asset);
        table = root->GetComponentInChildren<CorvanePlayfield>();
        ASSERT_TRUE(table);
        table->gameLogic = logic;
        table->DoFirstUpdate();
        auto suits = std::make_shared<const std::vector<KivoCard::Suit>>(logic->supportedSuits());
        table->InitializeDeck(nullptr, suits, logic->supportedRanks());
        table->ChangeLayout(CorvaneGameLogic::CORVANE_LAYOUT_ID);
        SeatFourPlayers(*logic);
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }

    /// One frame of the table: timers, tweens, then the game, which holds still while a won game
    /// waits for its animation.
    void Frame(float dt = 0.05f) {
        timers->DoUpdate({dt, dt});
        tweens->DoUpdate({dt, dt});
        if (!logic->gameWonPendingAnim) logic->DoUpdate({dt, dt});
    }

    /// `frame` until `done`: on the user's turn `bid` answers its bidding, and its first playable card is played.
    bool UserPlaysUntil(const std::function<bool()>& done, const std::function<void(CorvaneModelRound&)>& bid,
                        const std::function<void()>& frame) {
        for (int i = 0; i < 6000; ++i) {
            if (done()) return true;
            CorvaneModelRound* r = logic->round();
            if (r && logic->model->IsWaitingForInput() && r->currentTurnPlayerIndex == 0 &&
                logic->GetHumanPlayer()->isTakingTurn) {
                if (r->IsWaitingForInputOfType<CorvaneModelPhaseBid>()) {
                    bid(*r);
                } else {
                    CorvaneCardSlot card;
                    for (auto& c : r->GetActiveHand()->playableCards)
                        if (c && !card) card = c;
                    logic->SendInput(CorvaneModelInput::MakeCard(*card, table->handStacks()[0]->stackIndex,
                                                                 table->trickStacks()[0]->stackIndex));
                }
            }
            frame();
        }
        return done();
    }
    /// A random deal dealt by the seat on the user's left, so that a user who passes never names trump or discards.
    void DealFromTheLeft(int seed) {
        auto deal = CorvaneDeal::CreateRandomDeal(seed, CorvaneDeal::BotsDifficulty::Normal);
        deal->dealerIndex = 1;
        logic->DealGame(deal, false);
    }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    CorvaneGameLogic* logic = nullptr;
    Node* root = nullptr;
    CorvanePlayfield* table = nullptr;
};
