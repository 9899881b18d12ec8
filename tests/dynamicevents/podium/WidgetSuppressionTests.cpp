/*
 * Puts the race event through the two conditions that make its widget give way to a daily
 * tournament. The one test adds them in turn, first a deal of the tournament's type in the logic
 * state, then a tournament manager in the collection, and asks the event and its manager after
 * each step. With the manager still registered it then changes the deal, so neither condition can
 * carry the answer alone.
 */
#include <gtest/gtest.h>

#include "PodiumFixture.h"
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"

using namespace podium_test;

namespace {

class StandInTourneyManager : public TavoTimedTourneyManager {
  public:
    using TavoTimedTourneyManager::TavoTimedTourneyManager;
    bool allowsRVReplay() const override { return false; }
    int GetGamePlacementOnLastTournamentGame() override { return 0; }
    void CancelAndCleanupActiveTournamentGame() override {}
    const TavoIModelRules* GetTournamentRules() override { return nullptr; }
    std::string GetPlayfieldBannerSubText() override { return {}; }

  protected:
    Shared<TavoTimedTourneyEventInstance> CreateRunner(const std::string&) override { return nullptr; }
};

// The race's widget stands aside during a daily tournament's game: it takes both a tournament laid
// and the deal in play being the tournament's.
TEST_F(PodiumTest, TheWidgetStandsAsideOnlyForATournamentsDealWithTheTournamentLaid) {
    auto event = Start();
    ASSERT_TRUE(event);
    auto* logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
    Node::Create("GameManager")->AddComponent<CorvaneGameManager>()->gameLogic = Ref<CorvaneGameLogic>(logic);
    EXPECT_FALSE(event->ShouldSuppressWidget()) << "no deal in play";

    auto deal = MakeShared<CorvaneDeal>();
    deal->type = KivoDealBase::Type::TimedTourneyGame;
    logic->logicState()->setCurrDealBase(deal);
    EXPECT_FALSE(event->ShouldSuppressWidget()) << "a tournament's deal without the tournament laid";
    EXPECT_TRUE(manager->ShouldAutoShowStartPopup(event.get())) << "nor the start prompt held back";

    auto schedule = DataAsset::Create<TavoTimedTourneyScheduleDefinition>();
    // The schedule has no event definition set and CreateRunner returns null, so registering the
    // manager is what turns the answers here, with no tournament running.
    collection->AddEventManager(MakeShared<StandInTourneyManager>(schedule));
    EXPECT_TRUE(event->ShouldSuppressWidget());
    EXPECT_TRUE(manager->ShouldCurrentStateSuppressAllFeatureUI());
    EXPECT_FALSE(manager->ShouldAutoShowStartPopup(event.get()));

    // The logic state holds this same deal object, so writing its type changes the deal in play
    // without setting it again.
    deal->type = KivoDealBase::Type::Random;
    EXPECT_FALSE(event->ShouldSuppressWidget()) << "another deal with the tournament laid";
    deal->type = KivoDealBase::Type::TimedTourneyGame;
    EXPECT_TRUE(event->ShouldSuppressWidget());
    logic->logicState()->setCurrDealBase(MakeShared<CorvaneDeal>());
    EXPECT_FALSE(event->ShouldSuppressWidget()) << "the next deal dealt";
}

}  // namespace
