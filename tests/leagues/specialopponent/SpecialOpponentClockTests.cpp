// The special opponent on a clock that is put back: the server time here is the device's clock, so a
// clock that ran ahead and is then corrected must neither keep the opponent it brought early nor hold
// the game day until the clock catches up again.
#include "../LadderFixture.h"
#include "core/time/KivoServerTimeManager.h"
#include "game/specialopponent/CorvaneSpecialOpponentManager.h"
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"

namespace {
// Checks that opponent periods and game days follow the clock when it is moved backwards. Twelve
// monthly opponents, numbered 100001 to 100012, are built into one configuration that outlives
// ladder restarts. The first test goes through the ladder: it opens the hub, moves the clock,
// saves, restarts and opens the hub again to see who is active. The second works on a single
// progress archive and its daily reset. In both, a correction of an hour or less changes nothing,
// while a jump of days or months starts afresh.
Shared<TavoSpecialOpponentDefinition> MonthlyOpponent(int month) {
    auto participant = DataAsset::Create<TavoSpecialOpponentLeaguesParticipantDefinition>();
    participant->uniqueId = 100000 + month;
    participant->setName("Opponent" + std::to_string(month));
    auto definition = DataAsset::Create<TavoSpecialOpponentDefinition>();
    definition->participantDefinition = participant;
    definition->monthToAppear = static_cast<TavoSpecialOpponentMonth>(month);
    definition->yearToAppear = 2024;
    auto boost = DataAsset::Create<TavoSpecialOpponentRewardDefinition>();
    boost->numberRequiredWins = 5;
    boost->rewardType = SpecialOpponentRewardType::XPBoost;
    definition->specialOpponentRewards = {boost};
    return definition;
}
}  // namespace

class SpecialOpponentClockTest : public LadderTest {
  protected:
    Shared<TavoSpecialOpponentSystemConfiguration> opponents =
        DataAsset::Create<TavoSpecialOpponentSystemConfiguration>();
    // Registered by address as the game instance in SetUp, so TearDown has to unregister it before
    // the fixture is destroyed.
    KivoVisualCustomizationUnlockableRewards registry;

    void SetUp() override {
        LadderTest::SetUp();
        KivoVisualCustomizationUnlockableRewards::SetGameInstance(&registry);
        Node::Create("Time")->AddComponent<KivoServerTimeManager>()->setLastRequestSucceeded(true);
        for (int month = 1; month <= 12; ++month)
            opponents->specialOpponentConfigurations.push_back(MonthlyOpponent(month));
    }
    void TearDown() override {
        KivoVisualCustomizationUnlockableRewards::SetGameInstance(nullptr);
        LadderTest::TearDown();
    }
    // Also serves as a restart: an existing ladder is destroyed first, and the new one loads
    // whatever the store holds. State to be kept must therefore be saved before this call.
    void StartWithOpponents() {
        if (ladder) DestroyImmediate(&ladder->node());
        ladder = Node::Create("Leagues")->AddComponent<CorvaneLeaguesManager>();
        ladder->leaguesConfiguration = config;
        // Must be in place before LoadMyData, so that the opponent's saved state has a manager to
        // go to.
        ladder->specialOpponentManager = MakeShared<CorvaneSpecialOpponentManager>(opponents);
        ladder->specialOpponentManager->LoadFirebaseRemoteCallback(false);
        store.SetBool("HasOnlySeenPositivePoints", false);
        ladder->LoadMyData(store);
    }
    TavoSpecialOpponentManager& Manager() { return *ladder->specialOpponentManager; }
    // Runs the hub action twice, with 0 and then 1 as the last argument, and with a callback that
    // does nothing.
    void OpenHub() {
        Manager().AttemptToDoSpecialOpponentActionsWhileHubIsOpen([] {}, {}, 0);
        Manager().AttemptToDoSpecialOpponentActionsWhileHubIsOpen([] {}, {}, 1);
    }
};

TEST_F(SpecialOpponentClockTest, AnOpponentMetOnAClockSincePutBackMakesWayForThePeriodsOwn) {
    clock->SetUtcNow(DateTime(2026, 3, 16, 10, 0, 0));  // the clock runs ten months ahead
    StartWithOpponents();
    ladder->SetHumanPlayerCurrentLeagueTier(2);
    OpenHub();
    ASSERT_EQ(Manager().ActiveSpecialOpponentUniqueId(), 100003);

    // Ten minutes back is still inside the same period, so March's opponent stays.
    clock->SetUtcNow(DateTime(2026, 3, 16, 9, 50, 0));  // a small correction changes nothing
    OpenHub();
    EXPECT_EQ(Manager().ActiveSpecialOpponentUniqueId(), 100003);

    clock->SetUtcNow(DateTime(2025, 5, 20, 10, 0, 0));
    // Saved with March's opponent still active, so the restarted ladder meets it on a clock ten
    // months earlier.
    ladder->SaveMyData(store);
    StartWithOpponents();
    OpenHub();
    EXPECT_EQ(Manager().ActiveSpecialOpponentUniqueId(), 100005) << "May's, not March's until next April";
    EXPECT_TRUE(Manager().IsSpecialOpponentInActiveLeaguesPlayers());
    // Periods run from the 15th to the 15th: May 20 falls in the one that ends on June 15.
    EXPECT_EQ(Manager().GetActiveSpecialOpponentProgressArchive()->CalculateLeaveDate(), DateTime(2025, 6, 15));
}

TEST_F(SpecialOpponentClockTest, AClockPutBackDaysBehindTheLastGameDayStartsANewOne) {
    StartWithOpponents();
    // The configurations were added from January on, so index 2 is March.
    auto archive = opponents->specialOpponentConfigurations[2]->MakeProgressArchive();
    clock->SetUtcNow(DateTime(2025, 3, 20, 10, 0, 0));
    ASSERT_TRUE(archive->AttemptToResetForNextDay());
    // Two lost games put play on the day's record, so the free game found after the reset shows
    // that a new day really began.
    for (int game = 0; game < 2; ++game) {
        archive->OnSpecialOpponentGameDealt();
        archive->OnSpecialOpponentGameLost();
    }
    clock->SetUtcNow(DateTime(2025, 3, 20, 9, 0, 0));  // a small correction keeps the day
    EXPECT_FALSE(archive->AttemptToResetForNextDay());
    EXPECT_EQ(archive->CalculateNextDayResetDateTime(), DateTime(2025, 3, 21));
    clock->SetUtcNow(DateTime(2025, 3, 17, 10, 0, 0));  // put back three days: not a wait until the 21st
    EXPECT_TRUE(archive->AttemptToResetForNextDay());
    EXPECT_TRUE(archive->IsEligibleForAFreeGame());
    // The next reset follows the corrected clock, midnight after March 17, and not the 21st worked
    // out earlier.
    EXPECT_EQ(archive->CalculateNextDayResetDateTime(), DateTime(2025, 3, 18));
}
