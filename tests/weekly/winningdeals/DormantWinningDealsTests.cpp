// Winning deals and ghost matches laid as the driver lays them, answered by the in-process servers:
// the first update caches a deal in the property-list form, and a batch request brings matches.
#include "support/DormantFixture.h"

#include "../../services/net/ServicesTestSupport.h"

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "engine/net/Http.h"
#include "engine/net/MainThread.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatch.h"
#include "weekly/ghosts/KivoMultiplayerManager.h"
#include "weekly/winningdeals/KivoPlayableWinningDealsManager.h"
#include "weekly/winningdeals/KivoWinningDealsLocalService.h"

namespace {

// Runs the winning-deals and ghost-match managers from a laid scene through a request to the
// stored answer. LayDormant brings a manager into being, an update or a direct call sends its
// request, and PumpUntil keeps the test going until the reply has been handled. The replies
// therefore need the main thread named in SetUp, and each test must pump before it looks at a
// result.
class DormantWinningDealsTest : public DormantFixture {
  protected:
    void SetUp() override {
        DormantFixture::SetUp();
        MainThread::SetMainThread();
    }
    void TearDown() override {
        // The order matters: networking stops first so no further reply is queued, the queued work
        // then runs while the scene still exists, and the base fixture takes the scene down last.
        Http::Shutdown();
        MainThread::RunPending();
        MainThread::Clear();
        DormantFixture::TearDown();
    }
};

TEST_F(DormantWinningDealsTest, TheFirstUpdateCachesTheStandInsDeal) {
    LayDormant("winningdeals");
    Ref<KivoPlayableWinningDealsManager> manager = KivoPlayableWinningDealsManager::instance();
    ASSERT_TRUE(manager);
    FirstUpdate();
    ASSERT_TRUE(PumpUntil([&] { return manager->HasCachedWinningDeals(0); }));
    Shared<KivoDealBase> deal = manager->winningDealsCache[0].front();
    EXPECT_EQ(deal->gameId, KivoWinningDealsLocalService::FIRST_GAME_ID);
    EXPECT_EQ(deal->type, KivoDealBase::Type::Winning);
    // The server derives the deck from the game id, so the expected order is computed by the same
    // function instead of being written out.
    EXPECT_EQ(deal->GetEncodedDealOrder(), KivoWinningDealsLocalService::DeckForGame(deal->gameId));
    // Every board has its players: the game names no tabs, so its screen shows the first plays alone.
    for (const auto& board : {deal->scoreLeaderboard, deal->movesLeaderboard, deal->firstPlayLeaderboard}) {
        ASSERT_TRUE(board);
        EXPECT_EQ(board->entries.size(), 2u) << EnumName(board->leaderboardType);
        // The number of slots is a board's capacity, apart from the two entries that fill it.
        EXPECT_EQ(board->numSlots, 10);
    }
    EXPECT_EQ(deal->movesLeaderboard->entries[0].moves(), 40);
    EXPECT_EQ(deal->firstPlayLeaderboard->entries[0].name, "Wren");

    bool answered = false;
    Shared<KivoDealBase> fetched;
    // The delegate has no owner to guard it, and the lambda refers to locals; the wait below keeps
    // them alive until the answer is in.
    manager->GetWinningDealForGameID(
        77, Delegate<void(const Shared<KivoDealBase>&)>::Unowned([&](const Shared<KivoDealBase>& d) {
            fetched = d;
            answered = true;
        }));
    ASSERT_TRUE(PumpUntil([&] { return answered; }));
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->gameId, 77);
    // Still the one deal from the first update: a deal fetched by id is handed over without being
    // cached.
    EXPECT_EQ(manager->GetCurrentCacheSize(0), 1);
}

TEST_F(DormantWinningDealsTest, TheGhostMatchServerAnswersABatch) {
    LayDormant("ghosts");
    Ref<KivoMultiplayerManager> manager = KivoMultiplayerManager::instance();
    ASSERT_TRUE(manager);
    manager->DoRequestMultiplayerMatch();
    // The matches pointer stays empty until a batch has arrived, so it serves as the sign of an
    // answer.
    ASSERT_TRUE(PumpUntil([&] { return static_cast<bool>(manager->multiplayerMatches); }));
    ASSERT_EQ(manager->multiplayerMatches->numTotalMatches(), 3);
    Shared<KivoMultiplayerGhostMatch> first = manager->multiplayerMatches->PeekMatch();
    EXPECT_EQ(first->numOpponentMoves(), 24);
    EXPECT_FALSE(first->deckString.empty());
}

}  // namespace
