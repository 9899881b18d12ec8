// A daily deal won at the table: the crown its day earns by the server's day it was dealt on, the
// trophy it completes, a day won again earning nothing new, and the cache moving on.
#include "support/ShippedTableFixture.h"

#include "DailyTestSupport.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/deals/KivoStatistics.h"
#include "core/app/KivoDailyChallengesIntroPrompter.h"
#include "core/time/KivoDateTime.h"
#include "daily/challenges/prompts/KivoDailyChallengeStuckPrompt.h"
#include "engine/base/Clock.h"
#include "engine/scene/Reflect.h"
#include "game/logic/CorvaneDeal.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "game/stats/CorvaneStatistics.h"

using Status = KivoDailyChallengeStatus;
using Trophy = KivoDailyChallengeTrophyType;

namespace {

// Stands in for the running game's manager: whatever asks it for the game logic gets the table a
// test has put in `table`. Until then the answer is null, so a test assigns it before dealing or
// prompting.
class TableGameManager : public DailyTestGameManager {
    CORVANE_OBJECT(TableGameManager, DailyTestGameManager)
  public:
    KivoGameLogic* table = nullptr;
    KivoGameLogic* gameLogicBase() const override { return table; }
};

}  // namespace

// The unnamed namespace is closed around this macro so that it expands at global scope. The class
// can still be named here because an unnamed namespace is visible throughout its own source file.
REFLECT(TableGameManager) {}

namespace {

// Puts a daily-challenge manager beside the shipped table, with the clock held at noon UTC on 15
// March 2025. Wins go through Win(), which sets the time of the deal itself, so a test can let
// that time and the clock disagree.
class DailyGameWonTest : public ShippedTableFixture {
  protected:
    void SetUp() override {
        // The base goes first because `logic`, used just below, comes from it.
        ShippedTableFixture::SetUp();
        // A day's deal starts a game of its own, which seats the shipped opponents as the main scene does.
        logic->normalBotDefinitions = DataAsset::LoadAll<CorvaneBotDefinition>("data/bots/normal");
        clock = std::make_shared<ManualClock>(DateTime(2025, 3, 15, 12, 0, 0, DateTimeKind::Utc));
        Clock::Set(clock);
        // Clock and settings are both in place before the manager is created, so it never runs on
        // the real time.
        DailyTest::UseSettings("local://daily-challenges", "");
        manager = Node::Create("Daily")->AddComponent<DailyTestManager>();
    }
    void TearDown() override {
        ShippedTableFixture::TearDown();
        // Settings and clock are set through static calls and would outlast this test, so both are
        // put back for whichever test runs next.
        PlatformSettings::SetCurrent(PlatformSettings::FromText(R"({"saveCipherKey":"Cv4n3Kq9"})"));
        Clock::Set(nullptr);
    }
    // Wins the daily deal of `day` as if it had been dealt at `dealtAt`. The time goes into the
    // manager first, because the results are worked out from the manager's record of the last deal
    // and not from an argument.
    KivoDailyChallengeResults Win(const DateTime& day, const DateTime& dealtAt) {
        manager->lastDailyChallengeDealtAtTime = dealtAt;
        auto deal = MakeShared<DailyTestDeal>(day);
        auto won = MakeShared<KivoGameWonResult>(false, 40, 300, 12, 0, 0, false, false, false);
        // Naming the class in the call switches off virtual dispatch, so KivoGameLogic's own
        // version runs even if the table's class overrides it.
        return logic->KivoGameLogic::GetGameWonDailyChallengeResults(deal, won);
    }
    std::shared_ptr<ManualClock> clock;
    DailyTestManager* manager = nullptr;
};

TEST_F(DailyGameWonTest, ADayWonOnItsDayEarnsAJeweledCrownAndTheTenthABronzeTrophy) {
    // Nine late crowns leave the month one short of ten, so the win below is the one that
    // completes the bronze trophy. Late crowns count towards it as well.
    for (int day = 1; day <= 9; ++day)
        manager->archives().SetDataForDay(DateTime(2025, 3, day), Status::CompletedLate, 0, 0, 0);
    const KivoDailyChallengeResults first = Win(DateTime(2025, 3, 15), DateTime(2025, 3, 15, 9, 0, 0));
    EXPECT_EQ(first.crownEarned, Status::CompletedOnTime);
    EXPECT_EQ(first.trophyEarned, Trophy::Bronze);
    EXPECT_TRUE(first.DidEarnCrown() && first.DidEarnTrophy());
    EXPECT_EQ(manager->archives().GetStatusForDay(DateTime(2025, 3, 15)), Status::CompletedOnTime);
    // 12 is the fourth argument Win() gives to KivoGameWonResult, so the archive took its moves
    // from the result of the win.
    EXPECT_EQ(manager->archives().GetArchiveForDay(DateTime(2025, 3, 15), false)->moves, 12);

    // The second win is dealt a day late. It reports Viewed instead of a crown, and the day keeps
    // CompletedOnTime: a later, lesser win does not lower what is stored.
    const KivoDailyChallengeResults again = Win(DateTime(2025, 3, 15), DateTime(2025, 3, 16, 9, 0, 0));
    EXPECT_EQ(again.crownEarned, Status::Viewed) << "the day was completed before";
    EXPECT_FALSE(again.DidEarnTrophy());
    EXPECT_EQ(manager->archives().GetStatusForDay(DateTime(2025, 3, 15)), Status::CompletedOnTime);
}

TEST_F(DailyGameWonTest, ADayDealtAfterItsDateEarnsAPlainCrown) {
    // The device's own clock says the day itself; the server's day of the deal decides.
    clock->SetUtcNow(DateTime(2025, 3, 14, 12, 0, 0));
    // The deal is dated half an hour past midnight, on the 15th, so the day of the 14th counts as
    // late even though the clock still reads the 14th.
    const KivoDailyChallengeResults late = Win(DateTime(2025, 3, 14), DateTime(2025, 3, 15, 0, 30, 0));
    EXPECT_EQ(late.crownEarned, Status::CompletedLate);
    EXPECT_TRUE(manager->needsToSeeNonJeweledPrompt);
    // The same date with a deal of type Random gives the default, empty results. That path also
    // takes a null win result.
    auto other = MakeShared<DailyTestDeal>(DateTime(2025, 3, 14));
    other->type = KivoDealBase::Type::Random;
    EXPECT_EQ(logic->KivoGameLogic::GetGameWonDailyChallengeResults(other, nullptr), KivoDailyChallengeResults{});
}

TEST_F(DailyGameWonTest, ADealtDayIsViewedAndUselessHintsForceTheStuckPromptOnTheThird) {
    auto* game = Node::Create("Game")->AddComponent<TableGameManager>();
    game->setEnabled(false);
    game->table = logic;
    manager->DoFirstUpdate();
    // After a load from an empty store the manager has its prompts, which the dereference of
    // `stuckPrompt` further down relies on.
    KivoDictionaryStorage none;
    manager->LoadMyData(none);
    auto deal = MakeShared<CorvaneDeal>(KivoDealBase::Type::Daily, DateTime(2025, 3, 15), false);
    deal->CreateRandomShuffle(5);
    logic->DealGame(deal, false);
    EXPECT_EQ(manager->archives().GetStatusForDay(DateTime(2025, 3, 15)), Status::Viewed);
    EXPECT_FALSE(manager->currentDailyChallengeIsReplay);
    // Only the date is compared, since the recorded value also carries a time of day.
    EXPECT_EQ(manager->lastDailyChallengeDealtAtTime.date(), DateTime(2025, 3, 15));

    // Declined once and shown for hints three times lately: only the third useless hint in a row forces it.
    KivoDailyChallengeStuckPrompt& stuck = *manager->stuckPrompt;
    stuck.hasBeenDismissed = true;
    // 300, 200 and 100 hours are 12.5, about 8.3 and about 4.2 days before the pinned noon, added
    // oldest first.
    for (int hours : {300, 200, 100}) stuck.AddShownForHintTime(KivoDateTime::Now().AddHours(-hours));
    // `true` marks an automatic hint. The calls run automatic, 1, automatic, 2, and the one after
    // the check makes 3. Automatic hints neither add to the count, or the prompt would already be
    // up at the check, nor reset it, or the last call would only reach 1.
    manager->CheckForStuckPrompt(true);
    manager->CheckForStuckPrompt(false);
    manager->CheckForStuckPrompt(true);
    manager->CheckForStuckPrompt(false);
    EXPECT_FALSE(manager->hasShownStuckPromptThisDeal) << "automatic hints do not count";
    manager->CheckForStuckPrompt(false);
    EXPECT_TRUE(manager->hasShownStuckPromptThisDeal);
    EXPECT_FALSE(stuck.AttemptToShow(KivoDailyChallengeStuckPrompt::Trigger::HintOverride)) << "once a deal";

    // The new deal is not a daily one, yet it clears both the shown flag and the count of failed
    // hints.
    logic->DealGame(CorvaneDeal::CreateRandomDeal(3, CorvaneDeal::BotsDifficulty::Normal), false);
    EXPECT_FALSE(manager->hasShownStuckPromptThisDeal) << "a new deal may show it again";
    EXPECT_EQ(manager->numConsecutiveFailedHints, 0);
}

TEST_F(DailyGameWonTest, TheIntroductionWaitsForThreeWinsAndNoChallengeYet) {
    auto* game = Node::Create("Game")->AddComponent<TableGameManager>();
    game->setEnabled(false);
    game->table = logic;
    // An empty set of records is enough: the prompter needs a statistics object to read, and the
    // number of wins is written straight into it below.
    logic->statistics = MakeShared<CorvaneStatistics>(std::vector<Shared<CorvaneStatistics::Record>>{});
    KivoStatistics* statistics = logic->statisticsBase();
    ASSERT_TRUE(statistics);
    KivoDailyChallengesIntroPrompter intro;
    statistics->numGamesEverWon = 2;
    EXPECT_FALSE(intro.AttemptToShowDailyChallengeIntroPrompt());
    statistics->numGamesEverWon = 3;
    EXPECT_TRUE(intro.AttemptToShowDailyChallengeIntroPrompt());
    EXPECT_FALSE(intro.AttemptToShowDailyChallengeIntroPrompt()) << "not again within the week";
    // Seven days and one second after the first showing at noon on the 15th, so the week has just
    // run out.
    clock->SetUtcNow(DateTime(2025, 3, 22, 12, 0, 1));
    EXPECT_TRUE(intro.AttemptToShowDailyChallengeIntroPrompt());
    // Almost eight days after the second showing, so the weekly wait is over again and only the
    // viewed challenge can be the reason for the refusal.
    clock->SetUtcNow(DateTime(2025, 3, 30, 12, 0, 0));
    manager->archives().MarkChallengeViewed(DateTime(2025, 3, 30));
    EXPECT_FALSE(intro.AttemptToShowDailyChallengeIntroPrompt()) << "a challenge was met";
}

}  // namespace
