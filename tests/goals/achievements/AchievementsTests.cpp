// Lifetime achievements: curves, levels and claims, locks by player level, the sort order, the
// save store and a second load, and the card-game goals manager feeding them finished rounds.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

#include "support/Testing.h"

#include "core/player/KivoPlayerProfile.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "goals/achievements/TavoAchievementsManager.h"
#include "goals/daily/TavoGoalsManager.h"
#include "goals/model/KivoGoalStats.h"
#include "goals/progression/KivoProgressionManager.h"
#include "services/notifications/KivoNotificationManager.h"
#include "services/notifications/KivoSmartNotificationScheduler.h"

namespace {

using S = TavoAchievement::AchievementState;

// Builds a requirement or reward curve. The listed values serve the first claims, and after them
// the increase is added per claim: Curve({2, 5}, 5) asks for 2, 5, 10, 15. A separate flag says
// whether the cap applies, so the 0 stored without a cap is just filler and the values go on
// growing.
Shared<TavoAchievementCurve> Curve(std::vector<int> values, int increase, std::optional<int> cap = {}) {
    auto curve = DataAsset::Create<TavoAchievementCurve>();
    curve->valuesPerTimesClaimed = std::move(values);
    curve->valueIncreasePerExtraClaimCount = increase;
    curve->useValueCap = cap.has_value();
    curve->valueCap = cap.value_or(0);
    return curve;
}

// Makes a template whose levels are measured in games won. With the default finalValue of 0 there
// is no final level, and with minLevel 0 the player's level does not lock it. A null requirement
// curve is accepted here, but the library then yields no achievement for the template.
Shared<TavoAchievement> Template(int id, Shared<TavoAchievementCurve> required, int finalValue = 0, int minLevel = 0) {
    auto a = DataAsset::Create<TavoAchievement>();
    a->setName(Format("Achievement{0}", id));
    a->_goalID = id;
    a->_finalValue = finalValue;
    // Stands apart from what xpAwardedCurve gives (10, 20, 30, 35 and so on), so a test can tell
    // the final reward from an ordinary one.
    a->_finalXPReward = 999;
    a->_minLvlRequired = minLevel;
    a->requirementCurve = std::move(required);
    a->xpAwardedCurve = Curve({10, 20, 30}, 5);
    auto stat = DataAsset::Create<KivoGoalStatWinCount>();
    // The library needs a progressive stat to measure levels with; a template whose stat has this
    // turned off yields nothing.
    stat->_isProgressive = true;
    // The comparison has to accept more than the target, since a total can jump past it: a pending
    // value of 3 reaches a level that requires 2.
    stat->setLogicOp(LogicalOperators::GreaterThanOrEqual);
    a->stats = {stat};
    return a;
}

// Gives access to the raw counter behind the displayed progress. The achievement must already have
// its progressStat, because the pointer is dereferenced unchecked; a stat of another type makes
// the reference cast throw std::bad_cast.
KivoGoalStatInt& Stat(TavoAchievement& a) { return dynamic_cast<KivoGoalStatInt&>(*a.progressStat); }

// Counts as if that many rounds had been finished, and lets the goal model judge the level.
void FinishRounds(TavoAchievement& a, int rounds) {
    // A round adds to the total while the level is in progress. Rounds after the level is reached
    // are not counted until it is claimed, so 3 rounds on a level of 2 leave the total at 2.
    // Locked achievements do not count rounds either.
    for (int i = 0; i < rounds; ++i) a.ProcessGameWon(nullptr);
}

// The game's goals manager offers lifetime achievements; the shipped one does not.
class AchievingGoalsManager : public TavoGoalsManager {
    // Goes with the REFLECT line at the end of the file, which stands outside the unnamed
    // namespace.
    CORVANE_OBJECT(AchievingGoalsManager, TavoGoalsManager)
  public:
    bool AreLifetimeAchievementsAvailable() override { return true; }
};

// Sets up a player at the start of the progression and a manager holding a library of two
// templates. The manager has loaded nothing yet: a test calls LoadMyData, usually with an empty
// storage, to fill currentAchievements, or assigns that list itself.
class AchievementsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs before anything is built, so that static state from an earlier test does not reach
        // the objects created below.
        StaticReset::RunAll();
        // The roots are given before the content is reloaded. Both the source content and the
        // built content are listed, for the tests that load the shipped goal libraries.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        progression = Node::Create("progression")->AddComponent<KivoProgressionManager>();
        auto levels = DataAsset::Create<KivoProgressionLevelData>();
        levels->levelData.clear();
        // Small steps keep the player's level easy to move: 300 experience is enough to reach at
        // least level 3, which the second template asks for.
        for (uint32_t t : {0u, 0u, 100u, 100u, 100u, 100u}) levels->levelData.push_back({t});
        progression->levelData = levels;
        progression->titles = DataAsset::Create<KivoProgressionTitleData>();
        profile = MakeShared<KivoPlayerProfile>();
        profile->ResetProgression();
        progression->SetProgressionProfile(profile);
        library = DataAsset::Create<TavoAchievementsLibrary>();
        // The order matters, as tests fetch the loaded achievements by position. Position 0 is id
        // 7 with levels 2, 5, 10 and a final 12; position 1 is id 3, locked below player level 3.
        library->_allAchievements = {Template(7, Curve({2, 5}, 5), 12), Template(3, Curve({4}, 4), 0, 3)};
        manager = Node::Create("achievements")->AddComponent<TavoAchievementsManager>();
        manager->_achievementsLibrary = library;
    }
    // Resets once more, so nothing set up here carries over to tests that do not use this fixture,
    // such as the curve test.
    void TearDown() override { StaticReset::RunAll(); }

    KivoProgressionManager* progression = nullptr;
    Shared<KivoPlayerProfile> profile;
    Shared<TavoAchievementsLibrary> library;
    TavoAchievementsManager* manager = nullptr;
};

TEST(AchievementCurveTest, ListedValuesThenASteadyIncreaseUnderTheCap) {
    struct Case {
        std::optional<int> cap;
        std::vector<int> expected;
    };
    for (const Case& c : {Case{{}, {0, 10, 25, 50, 100, 150, 200}}, Case{120, {0, 10, 25, 50, 100, 120, 120}}}) {
        auto curve = Curve({10, 25, 50}, 50, c.cap);
        // Starts at -1, the claim count before the first level, where the curve gives 0; hence the
        // shift by one when indexing the expected values. With the cap of 120, the value for 4
        // claims would be 150 and for 5 claims 200, and both come out as 120.
        for (int claims = -1; claims <= 5; ++claims)
            EXPECT_EQ(curve->GetValue(claims), c.expected[size_t(claims + 1)]) << claims;
    }
    // An empty list has no first value to grow from, so the curve throws instead of falling back
    // on the increase.
    EXPECT_THROW(Curve({}, 5)->GetValue(0), ArgumentException);
}

TEST_F(AchievementsTest, TemplatesWithoutCurvesOrAProgressStatYieldNothing) {
    auto noCurve = Template(1, nullptr);
    auto noStat = Template(2, Curve({1}, 1));
    noStat->stats[0].As<KivoGoalStatWinCount>()->_isProgressive = false;
    // Unusable templates keep their place: the good one is still found at index 2 rather than
    // moving up. Indexes outside the list, here 3 and -1, give null and do not throw.
    library->_allAchievements = {noCurve, noStat, Template(4, Curve({1}, 1))};
    EXPECT_FALSE(library->GetNewAchievementForIndex(0));
    EXPECT_FALSE(library->GetNewAchievementForIndex(1));
    EXPECT_TRUE(library->GetNewAchievementForIndex(2));
    EXPECT_FALSE(library->GetNewAchievementForIndex(3));
    EXPECT_FALSE(library->GetNewAchievementForIndex(-1));
}

// Follows id 7 through its whole life. Levels are 2, 5, 10 and 12, paying 10, 20, 30 and then the
// final 999. The total of rounds runs on across claims and is not set back to zero.
TEST_F(AchievementsTest, LevelsAreReachedByLifetimeProgressClaimedForExperienceUntilTheFinalValue) {
    KivoDictionaryStorage empty;
    manager->LoadMyData(empty);
    TavoAchievement& a = *manager->currentAchievements.at(0);
    ASSERT_EQ(a.goalID(), 7);
    EXPECT_EQ(a.GetProgressMaxValue(), 2);

    uint32_t xp = 0;
    // The return value says whether the id was found, not whether anything was paid; xp tells
    // that. An unknown id returns false.
    EXPECT_TRUE(manager->TryClaimAchievement(7, xp));  // found, but nothing to claim yet
    EXPECT_EQ(xp, 0u);
    EXPECT_EQ(manager->totalNumberAchievementsClaimedOverLifetime, 0);

    int achievedEvents = 0;
    manager->onAchievementWasAchieved.Subscribe(
        Delegate<void(TavoAchievement*)>::Unowned([&](TavoAchievement*) { ++achievedEvents; }));
    // The second round reaches the level and raises the event. The third finds it already
    // achieved, so the event count stays at 1 and the total at 2.
    FinishRounds(a, 3);
    EXPECT_EQ(a.currentAchievementState(), S::Achieved);
    EXPECT_EQ(achievedEvents, 1);
    EXPECT_EQ(manager->totalNumberAchievementsCompletedOverLifetime, 1);
    EXPECT_EQ(manager->GetNumberOfUnclaimedAchievements(), 1);
    EXPECT_EQ(a.GetProgressCurValue(false), 2);  // an achieved level shows as full

    EXPECT_TRUE(manager->TryClaimAchievement(7, xp));
    EXPECT_EQ(xp, 10u);
    EXPECT_EQ(a.currentAchievementState(), S::InProgress);
    EXPECT_EQ(a.GetProgressMaxValue(), 5);
    // The next level counts on from the total; the round played while claimable was not counted.
    EXPECT_EQ(a.GetProgressCurValue(false), 2);
    // The fraction is measured between the previous requirement and the next one, not from zero:
    // (2 - 2) / (5 - 2) is 0, and one more round makes it (3 - 2) / (5 - 2), a third.
    EXPECT_FLOAT_EQ(a.GetAchievementPercentageCompletedWithinCurrentTier(), 0.0f);
    EXPECT_EQ(manager->achievementsProgressionDeltas.size(), 1u);

    // 5, then 10, then the curve's 15 passes the final 12: that level is the last and pays the final reward.
    FinishRounds(a, 1);
    EXPECT_FLOAT_EQ(a.GetAchievementPercentageCompletedWithinCurrentTier(), 1.0f / 3.0f);
    FinishRounds(a, 2);
    manager->TryClaimAchievement(7, xp);
    // The xp argument is overwritten by a claim, not added to: it held 10 from the first claim and
    // now holds 20, not 30.
    EXPECT_EQ(xp, 20u);
    FinishRounds(a, 5);
    manager->TryClaimAchievement(7, xp);
    EXPECT_EQ(xp, 30u);
    EXPECT_TRUE(a.IsNextClaimMax());
    EXPECT_EQ(a.GetProgressMaxValue(), 12);
    // Two rounds take the total from 10 to the final 12. Claiming that level pays _finalXPReward
    // in place of the curve's fourth value, 35, and leaves the achievement maxed, after which
    // further rounds change nothing.
    FinishRounds(a, 2);
    manager->TryClaimAllAchievements(xp);
    EXPECT_EQ(xp, 999u);
    EXPECT_EQ(a.currentAchievementState(), S::Maxed);
    FinishRounds(a, 5);
    EXPECT_EQ(a.currentAchievementState(), S::Maxed);
    EXPECT_EQ(manager->totalNumberAchievementsClaimedOverLifetime, 4);
    EXPECT_EQ(manager->totalAchievementRewardAmountOverLifetime, 10 + 20 + 30 + 999);

    manager->DequeueAllAchievementProgressionDeltas();
    EXPECT_TRUE(manager->achievementsProgressionDeltas.empty());
}

TEST_F(AchievementsTest, FinalValuesOutOfRangeMeanNoFinalLevelAndACapStopsTheRequirement) {
    // A final value of zero or below, or one of 99999 or more, is read as MAX_POSSIBLE_VALUE.
    for (int finalValue : {0, -3, 99999, 150000}) {
        auto a = Template(1, Curve({1}, 1), finalValue);
        EXPECT_EQ(a->finalValue(), TavoAchievement::MAX_POSSIBLE_VALUE) << finalValue;
    }
    // The third requirement would be 4 + 10 = 14, but the cap holds it at 6. The final value of 50
    // is therefore not reached, and the achievement goes on repeating its level of 6 instead of
    // becoming maxed.
    library->_allAchievements = {Template(1, Curve({2, 4}, 10, 6), 50)};
    auto a = library->GetNewAchievementForIndex(0);
    for (int level = 0; level < 5; ++level) {
        FinishRounds(*a, 6);
        uint32_t xp = 0;
        // Claims the object directly: it came straight from the library and is not in the
        // manager's list, so a claim by id would not find it.
        manager->ClaimAchievement(*a, xp, false);
    }
    EXPECT_EQ(a->requiredValueForClaimLevel(), 6);
    EXPECT_EQ(a->currentAchievementState(), S::InProgress);
}

TEST_F(AchievementsTest, PlayerLevelLocksAndUnlocksWhateverTheState) {
    KivoDictionaryStorage empty;
    manager->LoadMyData(empty);
    TavoAchievement& open = *manager->currentAchievements.at(0);
    TavoAchievement& gated = *manager->currentAchievements.at(1);  // level 3
    // Locks follow the player's level when this is called, so the test calls it again after each
    // change of level or of _minLvlRequired.
    manager->UpdateLockedStatusOnAchievements();
    EXPECT_EQ(gated.currentAchievementState(), S::Locked);
    EXPECT_EQ(gated.GetProgressCurValue(false), 0);
    EXPECT_EQ(gated.GetGoalDisplayDescription(false), "Reach a higher level to unlock");
    FinishRounds(gated, 9);
    EXPECT_EQ(Stat(gated).GetTotalTrackedValues(), 0) << "a locked achievement is not evaluated";

    progression->AddExpToPlayer(300, false, false);
    ASSERT_GE(TavoAchievementsManager::GetPlayerLevel(), 3u);
    // Brings the open achievement to Achieved before the next update, to show that unlocking one
    // entry leaves a claimable one alone.
    FinishRounds(open, 2);
    manager->UpdateLockedStatusOnAchievements();
    EXPECT_EQ(gated.currentAchievementState(), S::InProgress);
    EXPECT_EQ(open.currentAchievementState(), S::Achieved);

    // Raises both requirements above the player's level. The lock wins over InProgress and
    // Achieved alike, so even a level waiting to be claimed becomes locked.
    gated._minLvlRequired = 50;
    open._minLvlRequired = 50;
    manager->UpdateLockedStatusOnAchievements();
    EXPECT_EQ(gated.currentAchievementState(), S::Locked);
    EXPECT_EQ(open.currentAchievementState(), S::Locked);
}

TEST_F(AchievementsTest, SortPutsClaimableFirstThenProgressAndNearerTargetsLockedAndMaxedLast) {
    // Builds a runtime achievement in a chosen state without playing rounds. Progress and state
    // are written directly, so the two have to be kept consistent by the caller, for example 5 of
    // 5 for an achieved one.
    auto make = [&](int id, S state, int progress, int max, bool low = false, int minLevel = 0) {
        auto a = KivoGoalLibrary::CreateRuntimeGoalFromTemplateBase(Template(id, Curve({max}, 1), 0, minLevel))
                     .As<TavoAchievement>();
        a->Initialize();
        a->_lowPriority = low;
        Stat(*a).storedValue = progress;
        a->_curAchievementState = state;
        return a;
    };
    manager->currentAchievements = {
        make(1, S::Maxed, 5, 5),       make(2, S::Locked, 0, 5, false, 9), make(3, S::Locked, 0, 5, false, 4),
        make(4, S::InProgress, 0, 5),  make(5, S::InProgress, 1, 10),      make(6, S::InProgress, 4, 5, true),
        make(7, S::InProgress, 2, 4),  make(8, S::Achieved, 5, 5),         make(9, S::InProgress, 1, 2),
        make(10, S::InProgress, 0, 5),
    };
    std::vector<int> ids;
    // Low priority outweighs progress: 6 stands at 4/5 yet comes after 4 and 10, which have none.
    // Among the locked ones the lower level requirement goes first, so 3 (level 4) precedes 2
    // (level 9).
    for (const auto& a : manager->SortAchievements(false)) ids.push_back(a->goalID());
    // Equal halves (7: 2/4, 9: 1/2): the nearer target first. Low priority after the others,
    // no progress after progress, ids break the last ties.
    EXPECT_EQ(ids, (std::vector<int>{8, 9, 7, 5, 4, 10, 6, 3, 2, 1}));
    std::vector<int> backwards;
    // The reversed order is the exact mirror, ties included: 10 now comes before 4.
    for (const auto& a : manager->SortAchievements(true)) backwards.push_back(a->goalID());
    EXPECT_EQ(backwards, (std::vector<int>{1, 2, 3, 6, 10, 4, 5, 7, 9, 8}));

    // The three nearest in-progress achievements that are not low priority: 9, 7, 5.
    EXPECT_EQ(manager->GetNumberTopAchievementsAlmostCompleted(0.5f), 2);
    // The threshold is inclusive: 9 and 7 stand at exactly 0.5 and both count above. Lowering it
    // to 0.05 lets in 5, at 1/10.
    EXPECT_EQ(manager->GetNumberTopAchievementsAlmostCompleted(0.05f), 3);
}

TEST_F(AchievementsTest, ALevelRequiringNoMoreThanThePreviousOneIsPassedOverByTheAlmostCompleteCount) {
    // Both listed levels require 3, so after the first claim the current tier has no width and its
    // fraction is (3 - 3) / (3 - 3), which is NaN. Code that compares or sorts by this fraction
    // has to allow for that, since NaN compares false even with itself.
    library->_allAchievements = {Template(1, Curve({3, 3}, 0), 100)};
    KivoDictionaryStorage empty;
    manager->LoadMyData(empty);
    TavoAchievement& a = *manager->currentAchievements.at(0);
    FinishRounds(a, 3);
    uint32_t xp = 0;
    manager->TryClaimAchievement(1, xp);
    EXPECT_TRUE(std::isnan(a.GetAchievementPercentageCompletedWithinCurrentTier()));
    EXPECT_EQ(manager->GetNumberTopAchievementsAlmostCompleted(0.0f), 0);
}

// The reminder names claimable levels before nearly finished ones, and fires three days after the
// next 20:00 on the device clock; it waits for the smart scheduler while come-back reminders are on.
TEST_F(AchievementsTest, TheReminderNamesClaimableThenNearlyFinishedLevelsThreeEveningsOn) {
    // The device is two hours ahead of UTC: 19:30 there.
    auto clock =
        std::make_shared<ManualClock>(DateTime(2026, 5, 4, 17, 30, 0, DateTimeKind::Utc), TimeSpan::FromHours(2));
    Clock::Set(clock);
    library->_allAchievements = {Template(1, Curve({4}, 4)), Template(2, Curve({4}, 4)), Template(3, Curve({2}, 2))};
    KivoDictionaryStorage empty;
    manager->LoadMyData(empty);
    auto reminders = [&] {
        std::vector<KivoNotification> out;
        manager->AddAchievementNotifications(out);
        return out;
    };
    FinishRounds(*manager->currentAchievements.at(0), 3);  // three quarters of the way
    EXPECT_TRUE(reminders().empty()) << "no smart scheduler";

    // Added only now, because the check above needs progress that would earn a reminder while no
    // scheduler is there to allow it.
    auto* notifications = Node::Create("notifications")->AddComponent<KivoNotificationManager>();
    notifications->smartNotificationsScheduler = std::make_unique<KivoSmartNotificationScheduler>(
        DataAsset::Create<KivoSmartNotificationSystemConfiguration>(), nullptr);
    struct Case {
        int achievement, rounds;
        const char* flag;
        const char* body;
    };
    // The cases build on each other, so their order matters. The first plays no rounds and uses
    // the 3 of 4 already made; the second brings another achievement to 3 of 4; the third
    // completes a level of 2, and the claimable level then replaces the message about the two
    // nearly done.
    for (const Case& c : {Case{-1, 0, "OneAlmostAchievement", "An achievement is nearly done"},
                          Case{1, 3, "MultipleAlmostAchievements", "2 achievements are nearly done"},
                          Case{2, 2, "UnclaimedAchievements", "You have achievement rewards waiting"}}) {
        if (c.achievement >= 0) FinishRounds(*manager->currentAchievements.at(size_t(c.achievement)), c.rounds);
        std::vector<KivoNotification> out = reminders();
        ASSERT_EQ(out.size(), 1u) << c.flag;
        const KivoNotification& n = out[0];
        EXPECT_TRUE(n.userInfo && n.userInfo->ContainsKey(c.flag)) << c.flag;
        EXPECT_TRUE(n.body.starts_with(c.body)) << n.body;
        EXPECT_EQ(n.requestCode, 100);
        EXPECT_EQ(n.notificationChannelID, "NewGoalsNotificationChannelID");
        // At 19:30 device time the next 20:00 is still that evening, May 4, and three days on is
        // May 7.
        EXPECT_EQ(n.fireDate, DateTime(2026, 5, 7, 20, 0, 0)) << n.fireDate.ToString();
    }
    // From 20:00 on the evening counted is the next one.
    clock->SetUtcNow(DateTime(2026, 5, 4, 18, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(reminders().at(0).fireDate, DateTime(2026, 5, 8, 20, 0, 0));
    // The clock is shared by the whole process, so the manual one is taken out before the test
    // ends.
    Clock::Set(nullptr);
}

TEST_F(AchievementsTest, ClaimAllOverNothingClaimableEarnsNothing) {
    KivoDictionaryStorage empty;
    manager->LoadMyData(empty);
    // Starts at a value other than 0 to show that claiming over nothing writes 0 to xp instead of
    // leaving it untouched.
    uint32_t xp = 7;
    manager->TryClaimAllAchievements(xp);
    EXPECT_EQ(xp, 0u);
    EXPECT_FALSE(manager->TryClaimAchievement(12345, xp));
    EXPECT_EQ(manager->totalNumberAchievementsClaimedOverLifetime, 0);
}

TEST_F(AchievementsTest, TheStoreKeepsLevelsStatesProgressAndCountersAndASecondLoadDoesNotDouble) {
    KivoDictionaryStorage empty;
    manager->LoadMyData(empty);
    TavoAchievement& a = *manager->currentAchievements.at(0);
    FinishRounds(a, 2);
    uint32_t xp = 0;
    manager->TryClaimAchievement(7, xp);
    // The total goes from 2 to 5 with three of these rounds, and the fourth is not counted. Two
    // levels are now completed but one is claimed, so the two counters in the store differ.
    FinishRounds(a, 4);
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    // The keys are part of the save format and are matched letter for letter; renaming one would
    // make existing saves lose that value on load.
    EXPECT_EQ(store.GetInt("KivoAchievementsManager.CurrentAchievements.Id7.TimesClaimed", -1), 1);
    EXPECT_EQ(store.GetInt("KivoAchievementsManager.CurrentAchievements.Id7.Status", -1), int(S::Achieved));
    EXPECT_EQ(store.GetInt("totalLifetimeAchievements", -1), 1);
    EXPECT_EQ(store.GetInt("totaLifetimeAchievementsCompleted", -1), 2);

    manager->LoadMyData(store);
    manager->LoadMyData(store);  // a retried first update
    ASSERT_EQ(manager->currentAchievements.size(), 2u);
    // Fetched from the list again, since the earlier reference was taken before the loads.
    TavoAchievement& loaded = *manager->currentAchievements.at(0);
    EXPECT_EQ(loaded.timesClaimed, 1);
    EXPECT_EQ(loaded.currentAchievementState(), S::Achieved);
    EXPECT_EQ(loaded.GetProgressMaxValue(), 5);
    EXPECT_EQ(Stat(loaded).GetTotalTrackedValues(), 5);
    EXPECT_EQ(manager->totalNumberAchievementsCompletedOverLifetime, 2);

    // The loaded achievement still reaches the manager's event.
    int achievedEvents = 0;
    manager->onAchievementWasAchieved.Subscribe(
        Delegate<void(TavoAchievement*)>::Unowned([&](TavoAchievement*) { ++achievedEvents; }));
    manager->TryClaimAchievement(7, xp);
    // Claiming moves the requirement from 5 to 10, and five more rounds on the stored total of 5
    // reach it exactly once.
    FinishRounds(loaded, 5);
    EXPECT_EQ(achievedEvents, 1);
}

// A stat measured move by move reaches the level mid-round; the round then ends, and the next one
// starts, while the level waits to be claimed. What that round counted is not lost.
TEST_F(AchievementsTest, TheRoundThatReachedALevelStillCountsOnceTheLevelIsClaimed) {
    for (bool won : {true, false}) {
        KivoDictionaryStorage empty;
        manager->LoadMyData(empty);
        TavoAchievement& a = *manager->currentAchievements.at(0);  // levels at 2, then 5
        // A pending value of 3 overshoots the first level, which requires 2. The extra one is what
        // must survive the end of the round, the next deal, and saving and loading.
        Stat(a).SetPendingValue(3);
        a.ProcessCurrentGameState(nullptr, false);
        ASSERT_EQ(a.currentAchievementState(), S::Achieved);
        if (won)
            manager->GameWon();
        else
            manager->GameLost(false);
        manager->GameDealt();
        KivoDictionaryStorage store;
        manager->SaveMyData(store);
        manager->LoadMyData(store);
        TavoAchievement& loaded = *manager->currentAchievements.at(0);
        uint32_t xp = 0;
        manager->TryClaimAchievement(7, xp);
        manager->GameDealt();
        EXPECT_EQ(loaded.currentAchievementState(), S::InProgress) << won;
        // Still 3: not cut back to the 2 of the claimed level, and not 4 after a won round, since
        // that win came while the level was waiting. Two more rounds then reach 5.
        EXPECT_EQ(loaded.GetProgressCurValue(false), 3) << won;
        FinishRounds(loaded, 2);
        EXPECT_EQ(loaded.currentAchievementState(), S::Achieved) << won;
    }
}

TEST_F(AchievementsTest, PlayerDataCarriesTheThreeLifetimeCountersAsNumbers) {
    // Three different numbers, so that a counter written under another one's name would show.
    manager->totalNumberAchievementsCompletedOverLifetime = 4;
    manager->totalNumberAchievementsClaimedOverLifetime = 3;
    manager->totalAchievementRewardAmountOverLifetime = 120;
    // A null event has to be accepted without a crash.
    manager->PopulatePlayerData(nullptr);
    AnalyticsEvent data;
    manager->PopulatePlayerData(&data);
    EXPECT_EQ(data.Get("stat_total_achievements_completed"), AnalyticsValue(int32_t(4)));
    EXPECT_EQ(data.Get("stat_total_achievements_claimed"), AnalyticsValue(int32_t(3)));
    EXPECT_EQ(data.Get("stat_total_achievements_rewards"), AnalyticsValue(int32_t(120)));
}

TEST_F(AchievementsTest, StorageOnATemplateOnlyWarns) {
    KivoDictionaryStorage store;
    // Offers a claim count that must not be taken over. Templates are shared by whatever is
    // created from them, so a player's progress belongs on runtime copies.
    store.SetInt("TimesClaimed", 4);
    auto asset = library->_allAchievements[0];
    asset->LoadMyData(store);
    asset->SaveMyData(store);
    EXPECT_EQ(asset->timesClaimed, 0);
}

TEST_F(AchievementsTest, CatchingUpCountsEveryLevelReachedElsewhere) {
    KivoDictionaryStorage empty;
    manager->LoadMyData(empty);
    TavoAchievement& a = *manager->currentAchievements.at(0);
    a.CatchUpToExternalProgress(0, 0, false);
    EXPECT_EQ(manager->totalNumberAchievementsCompletedOverLifetime, 0);
    // A total of 7 covers the requirements 2 and 5, so the lifetime counter rises by two although
    // no round was processed here.
    a.CatchUpToExternalProgress(7, 2, false);  // two levels claimed elsewhere, the third (10) not yet
    EXPECT_EQ(a.timesClaimed, 2);
    EXPECT_EQ(a.currentAchievementState(), S::InProgress);
    EXPECT_EQ(manager->totalNumberAchievementsCompletedOverLifetime, 2);
    // No claims are passed this time, and the call leaves a level waiting to be claimed; reaching
    // it adds one more to the counter.
    a.CatchUpToExternalProgress(3, 0, false);
    EXPECT_EQ(a.currentAchievementState(), S::Achieved);
    EXPECT_EQ(manager->totalNumberAchievementsCompletedOverLifetime, 3);
}

// Two finished rounds through a card-game goals manager, with or without achievements on offer.
void PlayTwoRoundsThroughGoalsManager(TavoAchievementsManager& manager, KivoGoalsManager& goals, bool offered) {
    // Uses the shipped goal library, while the achievements manager keeps the fixture's two
    // templates. The library and starter goals are in place before the goals manager loads.
    goals._goalLibrary = DataAsset::Load<KivoGoalLibrary>("data/goals/GoalLibrary");
    goals.starterGoals = std::make_unique<KivoStarterGoalsController>(goals._goalLibrary->starterGoals);
    KivoDictionaryStorage empty;
    goals.LoadMyData(empty);
    ASSERT_EQ(manager.currentAchievements.size(), 2u) << "loaded through the goals manager";
    EXPECT_EQ(TavoAchievementsManager::IsAchievementsEnabled(), offered);
    goals.GameWon();
    goals.GameWon();
    // Two wins meet the first level of id 7. Id 3 does not count, as it needs player level 3 and
    // four wins. Without achievements on offer the wins are not passed on, yet the status is still
    // saved, as in progress.
    EXPECT_EQ(manager.GetNumberOfUnclaimedAchievements(), offered ? 1 : 0);
    KivoDictionaryStorage store;
    goals.SaveMyData(store);
    EXPECT_EQ(store.GetInt("KivoAchievementsManager.CurrentAchievements.Id7.Status", -1),
              int(offered ? S::Achieved : S::InProgress));
}

TEST_F(AchievementsTest, TheCardGameGoalsManagerLoadsSavesAndFeedsRoundsWhileAchievementsAreOffered) {
    PlayTwoRoundsThroughGoalsManager(*manager, *Node::Create("goals")->AddComponent<AchievingGoalsManager>(), true);
}

TEST_F(AchievementsTest, WithoutAchievementsOnOfferTheGoalsManagerStillLoadsThemButFeedsNothing) {
    PlayTwoRoundsThroughGoalsManager(*manager, *Node::Create("goals")->AddComponent<TavoGoalsManager>(), false);
}

TEST_F(AchievementsTest, TheShippedLibraryYieldsEveryAchievementWithAText) {
    auto shipped = DataAsset::Load<TavoAchievementsLibrary>("data/goals/achievements/AchievementsLibrary");
    ASSERT_TRUE(shipped);
    std::set<int> ids;
    for (int i = 0; i < int(shipped->allAchievements().size()); ++i) {
        auto a = shipped->GetNewAchievementForIndex(i);
        ASSERT_TRUE(a) << i;
        // The insert reports false for an id already seen. Ids have to be unique because claims
        // and save keys go by them.
        EXPECT_TRUE(ids.insert(a->goalID()).second);
        // The text must name the number required for the first level. A locked achievement would
        // show the text about reaching a higher level instead, so no lock update is run here.
        EXPECT_NE(a->GetGoalDisplayDescription(false).find(Format("{0}", a->requiredValueForClaimLevel())),
                  std::string::npos)
            << a->GetGoalDisplayDescription(false);
    }
}

}  // namespace

// The body is empty because the class adds an override and no fields.
REFLECT(AchievingGoalsManager) {}
