// Daily goals over days: starter goals, rolls from the library, skips and easing, game events and
// awards, the refresh at local midnight and after the clock is set back, and the save store.
#include <gtest/gtest.h>

#include <set>

#include "support/Testing.h"

#include "core/player/KivoPlayerProfile.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "goals/achievements/TavoAchievementsManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/daily/TavoGoalsManager.h"
#include "goals/model/KivoGoalStats.h"
#include "goals/progression/KivoProgressionManager.h"
#include "services/notifications/KivoNotificationManager.h"
#include "services/notifications/KivoSmartNotificationScheduler.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "ui/views/KivoToastVariants.h"

namespace {

using State = KivoGoal::GoalState;
using Difficulty = KivoGoal::GoalDifficulty;

// Gives each test a goals manager over the real goal library, on a clock that starts at 09:00 on
// 10 March 2026. The manager has no goals yet: a test gets them by loading a store, running frames
// or forcing a refresh. The profile and library are held here, so they outlive a manager that a
// test destroys.
class DailyGoalsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset drops the clock and the singletons, so all that follows has to be set up after
        // it.
        StaticReset::RunAll();
        // The roots are set before the reload, and both before the library is loaded below, since
        // that is read from this content.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        clock = std::make_shared<ManualClock>(DateTime(2026, 3, 10, 9, 0, 0, DateTimeKind::Utc));
        Clock::Set(clock);
        progression = Node::Create("progression")->AddComponent<KivoProgressionManager>();
        auto levels = DataAsset::Create<KivoProgressionLevelData>();
        levels->levelData.clear();
        // A short table replaces the default one. Its first two entries ask for no experience, so
        // the first goal's award can be found whole in the profile.
        for (uint32_t t : {0u, 0u, 1000u, 1000u}) levels->levelData.push_back({t});
        progression->levelData = levels;
        progression->titles = DataAsset::Create<KivoProgressionTitleData>();
        profile = MakeShared<KivoPlayerProfile>();
        profile->ResetProgression();
        progression->SetProgressionProfile(profile);
        library = DataAsset::Load<KivoGoalLibrary>("data/goals/GoalLibrary");
        ASSERT_TRUE(library);
        manager = MakeManager();
    }
    // Takes the clock out and clears the singletons, so the next test starts without this one's
    // time or managers.
    void TearDown() override {
        Clock::Set(nullptr);
        StaticReset::RunAll();
    }

    // Builds a manager the way content would, on the library held by the fixture. The library must
    // be loaded before this is called.
    KivoGoalsManager* MakeManager() {
        Node* node = Node::Create("goals");
        auto* m = node->AddComponent<KivoGoalsManager>();
        // Content sets the library before creation; here it comes just after.
        m->_goalLibrary = library;
        // The starter controller is built by hand because the library was not there yet when the
        // component was created.
        m->starterGoals = std::make_unique<KivoStarterGoalsController>(library->starterGoals);
        return m;
    }
    // Two frames: the first computes the countdown, the second refreshes when it is due.
    void Tick(float seconds = 0.1f) {
        manager->DoUpdate(KivoTimeVals(seconds, seconds));
        manager->DoUpdate(KivoTimeVals(seconds, seconds));
    }
    // The tests leave the clock's offset alone, so the UTC reading doubles as local time and a
    // midnight given here is a local midnight.
    void SetLocal(DateTime local) { clock->SetUtcNow(local); }
    // Names come in slot order: easy, medium, hard.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (KivoGoal* g : manager->GetActiveGoals()) out.push_back(g->name());
        return out;
    }
    // Saves, tears everything down and loads again, as closing and reopening the app would. The
    // clock does not move meanwhile. The goals manager is a new object afterwards, so goal
    // pointers taken before the call must not be used.
    void Restart() {
        KivoDictionaryStorage store;
        manager->SaveMyData(store);
        Node* old = &manager->node();
        // The node goes before the reset, and the new manager is made after it, so two goals
        // managers never exist side by side.
        DestroyImmediate(old);
        StaticReset::RunAll();
        // The reset dropped the test's clock and the progression singleton: bring both back.
        Clock::Set(clock);
        progression = Node::Create("progression")->AddComponent<KivoProgressionManager>();
        progression->SetProgressionProfile(profile);
        // This is the default level table, not the short one from SetUp, so checks after a restart
        // should not lean on level thresholds.
        progression->levelData = DataAsset::Create<KivoProgressionLevelData>();
        progression->titles = DataAsset::Create<KivoProgressionTitleData>();
        manager = MakeManager();
        manager->LoadMyData(store);
    }

    std::shared_ptr<ManualClock> clock;
    KivoProgressionManager* progression = nullptr;
    Shared<KivoPlayerProfile> profile;
    Shared<KivoGoalLibrary> library;
    // The node owns the component; this is a plain pointer. A test that destroys the node must
    // replace it or leave it alone.
    KivoGoalsManager* manager = nullptr;
};

TEST_F(DailyGoalsTest, TheLibraryHasEnoughGoalsOfEveryDifficultyWithUniqueNamesAndIds) {
    std::set<std::string> names;
    std::set<int> ids;
    // Counted by difficulty for the checks below. With three skipped and three current goals shut
    // out of a roll, a seventh Easy template is what leaves it something to pick.
    std::map<Difficulty, int> counts;
    for (const auto& g : library->allGoals()) {
        ASSERT_TRUE(g);
        // A save refers to a goal by its template's name, so two templates with one name could not
        // be told apart on loading. The insert reports false for a duplicate.
        EXPECT_TRUE(names.insert(g->name()).second) << g->name();
        EXPECT_NE(g->goalID(), 0);
        // The ring of skipped goals holds ids, and a shared id would shut out a template nobody
        // skipped.
        EXPECT_TRUE(ids.insert(g->goalID()).second) << g->goalID();
        EXPECT_FALSE(g->stats.empty()) << g->name();
        EXPECT_EQ(g->maxExpRequired, 0);
        ++counts[g->difficulty];
        // The text is asked of a runtime copy, the form in which a goal is handed to the player.
        EXPECT_FALSE(KivoGoalLibrary::CreateRuntimeGoalFromTemplate(g)->GetGoalDisplayDescription(false).empty());
    }
    // A roll excludes three skipped and three current goals, and easing sends every slot to Easy.
    EXPECT_GE(counts[Difficulty::Easy], 7);
    EXPECT_GE(counts[Difficulty::Medium], 6);
    EXPECT_GE(counts[Difficulty::Hard], 2);
    auto starters = library->starterGoals;
    ASSERT_TRUE(starters);
    // With lists of equal length the three slots run out of starter goals on the same day.
    EXPECT_EQ(starters->easyGoals.size(), starters->mediumGoals.size());
    EXPECT_EQ(starters->easyGoals.size(), starters->hardGoals.size());
}

// A goal with a progress bar reads its count against its target: no statistic may count past the
// maximum the bar shows.
TEST_F(DailyGoalsTest, GoalsShownWithAProgressBarCountTowardsTheirTarget) {
    for (const auto& g : library->allGoals()) {
        ASSERT_TRUE(g);
        if (!g->showProgressBar) continue;
        Shared<KivoGoal> goal = KivoGoalLibrary::CreateRuntimeGoalFromTemplate(g);
        // Each statistic is held against the goal's maximum by itself, not their sum, and empty
        // entries are passed over.
        for (const auto& stat : goal->stats)
            if (stat) EXPECT_LE(stat->GetGoalStatMaxProgress(), goal->GetProgressMaxValue()) << g->name();
    }
}

TEST_F(DailyGoalsTest, AFreshInstallGetsStarterGoalsOnTheSecondFrameThenLibraryGoalsOnLaterDays) {
    // An empty store stands for a first start: there is no refresh date and no goal to read.
    KivoDictionaryStorage empty;
    manager->LoadMyData(empty);
    // The first frame just computes the countdown, so the slots are still empty after it.
    manager->DoUpdate(KivoTimeVals(0.1f, 0.1f));
    EXPECT_TRUE(manager->GetActiveGoals().empty());
    manager->DoUpdate(KivoTimeVals(0.1f, 0.1f));
    EXPECT_EQ(Names(), (std::vector<std::string>{"FinishOneRound", "FinishFourRounds", "FinishEightRounds"}));
    for (KivoGoal* g : manager->GetActiveGoals()) {
        EXPECT_EQ(g->currentGoalState(), State::InProgress);
        EXPECT_TRUE(g->isStarterGoal());
    }
    // The refresh is due at the next local midnight, not 24 hours after the goals were dealt at
    // 09:00.
    EXPECT_EQ(manager->nextGoalRefreshTime(), DateTime(2026, 3, 11, 0, 0, 0));

    // Later the same day nothing changes; the next local midnight brings the second starter set.
    SetLocal(DateTime(2026, 3, 10, 23, 59, 0));
    Tick(11);
    EXPECT_EQ(Names()[0], "FinishOneRound");
    // One second past midnight is enough for the new set; a minute before it the old one still
    // stood.
    SetLocal(DateTime(2026, 3, 11, 0, 0, 1));
    Tick(11);
    EXPECT_EQ(Names(), (std::vector<std::string>{"FinishTwoRounds", "FourRoundsInARow", "SixRoundsInARow"}));
    // The set that was replaced is kept as the old goals, slot by slot.
    EXPECT_TRUE(manager->hasOldGoals());
    EXPECT_EQ(manager->GetOldGoalAtIndex(0)->name(), "FinishOneRound");

    // Once the starter lists are used up the slots roll from the library by difficulty.
    for (int day = 12; day < 20; ++day) {
        // The starter sets went on the 10th and 11th, so from the 12th to the 19th each pass is a
        // new day dealt from the library.
        SetLocal(DateTime(2026, 3, day, 8, 0, 0));
        Tick(11);
        std::vector<KivoGoal*> goals = manager->GetActiveGoals();
        ASSERT_EQ(goals.size(), 3u);
        std::set<int> ids;
        for (int slot = 0; slot < 3; ++slot) {
            // Slot numbers match the difficulty values: 0 is Easy, 1 Medium and 2 Hard.
            EXPECT_EQ(goals[size_t(slot)]->difficulty, Difficulty(slot));
            EXPECT_FALSE(goals[size_t(slot)]->isStarterGoal());
            EXPECT_FALSE(goals[size_t(slot)]->isEased);
            ids.insert(goals[size_t(slot)]->goalID());
        }
        EXPECT_EQ(ids.size(), 3u) << "no template fills two slots";
        EXPECT_EQ(manager->nextGoalRefreshTime(), DateTime(2026, 3, day + 1, 0, 0, 0));
    }
}

TEST_F(DailyGoalsTest, RoundsAdvanceGoalsAndAwardExperienceWithOneBonusForTheThirdGoal) {
    // Passing true forces a set at once, without the two frames. The goal pointers taken next stay
    // good because nothing in this test refreshes or skips.
    manager->RefreshGoalsIfNeeded(true);
    KivoGoal* easy = manager->GetActiveGoalAtIndex(0);    // one round
    KivoGoal* medium = manager->GetActiveGoalAtIndex(1);  // four rounds
    KivoGoal* hard = manager->GetActiveGoalAtIndex(2);    // eight rounds
    std::vector<KivoGoal*> achieved;
    // The delegate writes into the local list by reference, so the list has to outlive each award
    // made here.
    manager->onGoalWasAchieved.Subscribe(
        Delegate<void(KivoGoal*)>::Unowned([&](KivoGoal* g) { achieved.push_back(g); }));

    manager->GameDealt();
    manager->GameWon();
    EXPECT_EQ(easy->currentGoalState(), State::Awarded);
    EXPECT_EQ(achieved, std::vector<KivoGoal*>{easy});
    // Adding 0u makes both sides unsigned, so the comparison does not mix signs.
    EXPECT_EQ(profile->progressionExp + 0u, 0u + easy->xpAwarded()) << "level 1 needs no experience";
    EXPECT_EQ(manager->goalsProgressionDeltas.size(), 1u);
    EXPECT_EQ(manager->numEasyGoalsWon, 1);
    // The round that completed the easy goal counts for the other two as well.
    EXPECT_EQ(medium->GetProgressCurValue(false), 1);
    EXPECT_EQ(medium->GetProgressMaxValue(), 4);

    // A lost (forfeited) game ends the round but awards nothing by itself.
    manager->GameLost(false);
    EXPECT_EQ(medium->GetProgressCurValue(false), 1);

    // With the win above these make eight rounds. The four-round goal is done on the third pass
    // and the eight-round goal on the last, and that third award brings the bonus.
    for (int round = 0; round < 7; ++round) manager->GameWon();
    EXPECT_EQ(medium->currentGoalState(), State::Awarded);
    EXPECT_EQ(hard->currentGoalState(), State::Awarded);
    EXPECT_EQ(manager->numTimesBonusEarned, 1);
    EXPECT_EQ(manager->totalXPEarnedFromGoals,
              easy->xpAwarded() + medium->xpAwarded() + hard->xpAwarded() + manager->bonusExperience());
    EXPECT_EQ(manager->goalsProgressionDeltas.size(), 4u) << "three goals and the bonus";
    // The bonus is written out as 300, so this check also fails when the configured bonus changes,
    // which the one through bonusExperience would not notice.
    EXPECT_EQ(manager->GetPlayerExperience(),
              uint32_t(easy->xpAwarded() + medium->xpAwarded() + hard->xpAwarded() + 300));

    // Further rounds the same day give nothing more.
    manager->GameWon();
    // Once the three goals are awarded, a further round must not bring the bonus again.
    EXPECT_EQ(manager->numTimesBonusEarned, 1);
    EXPECT_TRUE(manager->AreAllNormalGoalsAwarded());
    // Marking moves awarded goals on to AwardedAndSeen, the state that tells they need no more
    // showing.
    manager->MarkAllAwardedGoalsAsShown();
    EXPECT_EQ(easy->currentGoalState(), State::AwardedAndSeen);
}

TEST_F(DailyGoalsTest, SettingTheClockBackGainsNothing) {
    SetLocal(DateTime(2026, 3, 10, 22, 0, 0));
    manager->RefreshGoalsIfNeeded(true);
    manager->GameWon();
    ASSERT_EQ(manager->GetActiveGoalAtIndex(0)->currentGoalState(), State::Awarded);
    uint64_t exp = manager->GetPlayerExperience();
    std::vector<std::string> before = Names();

    // Back within the same day: the set stays.
    SetLocal(DateTime(2026, 3, 10, 7, 0, 0));
    manager->OnAppResume();
    Tick(11);
    EXPECT_EQ(Names(), before);

    // Back across a midnight: the set is replaced on return to the app, but nothing is awarded
    // again and the next refresh is the next midnight of the clock as it now reads.
    SetLocal(DateTime(2026, 3, 8, 12, 0, 0));
    // No frame is run here: the return to the app replaces the set by itself.
    manager->OnAppResume();
    EXPECT_NE(Names(), before);
    // The old plan was midnight on the 11th, more than two days ahead of noon on the 8th. It gives
    // way to midnight on the 9th.
    EXPECT_EQ(manager->nextGoalRefreshTime(), DateTime(2026, 3, 9, 0, 0, 0));
    EXPECT_EQ(manager->GetPlayerExperience(), exp);
    EXPECT_EQ(manager->numEasyGoalsWon, 1);
    // The awarded goal moves to the old set in the state it had, so it cannot be earned a second
    // time.
    EXPECT_EQ(manager->GetOldGoalAtIndex(0)->currentGoalState(), State::Awarded);
}

TEST_F(DailyGoalsTest, SkipsEaseTheReplacementAndTheRingKeepsTheLastThreeIds) {
    manager->RefreshGoalsIfNeeded(true);
    // Index 2 lies past both starter sets, so the refresh that follows fills all three slots from
    // the library.
    manager->starterGoals->nextEasyGoal = manager->starterGoals->nextMediumGoal = manager->starterGoals->nextHardGoal =
        2;
    manager->RefreshGoalsIfNeeded(true);
    std::vector<Difficulty> hard;
    std::vector<int> skippedIds;
    for (int i = 0; i < 5; ++i) {
        // The id is noted before each skip, because the skip replaces the goal in the slot.
        skippedIds.push_back(manager->GetActiveGoalAtIndex(2)->goalID());
        int before = skippedIds.back();
        manager->SkipGoalAtIndex(2);
        KivoGoal* replacement = manager->GetActiveGoalAtIndex(2);
        EXPECT_NE(replacement->goalID(), before) << "a skipped goal never replaces itself";
        EXPECT_EQ(replacement->currentGoalState(), State::InProgress);
        hard.push_back(replacement->difficulty);
    }
    // The hard slot gives a Medium goal for the first three skips and an Easy one from the fourth
    // on.
    EXPECT_EQ(hard, (std::vector<Difficulty>{Difficulty::Medium, Difficulty::Medium, Difficulty::Medium,
                                             Difficulty::Easy, Difficulty::Easy}));
    EXPECT_TRUE(manager->GetActiveGoalAtIndex(2)->isEased);
    EXPECT_TRUE(manager->hasEverSkippedGoal());
    // Five skips: ring positions 0, 1, 2, 0, 1.
    EXPECT_EQ(std::vector<int>(manager->skippedGoals.begin(), manager->skippedGoals.end()),
              (std::vector<int>{skippedIds[3], skippedIds[4], skippedIds[2]}));
    std::set<int> ids;
    for (KivoGoal* g : manager->GetActiveGoals()) ids.insert(g->goalID());
    EXPECT_EQ(ids.size(), 3u);

    std::vector<Difficulty> medium;
    // Skips are counted for each slot. After five on the hard slot, the medium one still gives two
    // Medium goals and eases to Easy on its third skip.
    for (int i = 0; i < 3; ++i) {
        manager->SkipGoalAtIndex(1);
        medium.push_back(manager->GetActiveGoalAtIndex(1)->difficulty);
    }
    EXPECT_EQ(medium, (std::vector<Difficulty>{Difficulty::Medium, Difficulty::Medium, Difficulty::Easy}));

    // A new set clears the skip counts, and with them the easing.
    manager->RefreshGoalsIfNeeded(true);
    EXPECT_EQ(manager->numTotalGoalsSkipped(), 0);
    EXPECT_EQ(manager->GetActiveGoalAtIndex(2)->difficulty, Difficulty::Hard);
    // There are three slots, so index 7 is refused with an error. The expectation has to be in
    // place before the call.
    ExpectError("Index out of Range for HandleGoalWasSkipped(int).");
    manager->SkipGoalAtIndex(7);
}

TEST_F(DailyGoalsTest, AStarterGoalThatAnotherSlotHoldsWaitsForALaterDay) {
    // Three Medium skips on the first day ease that slot to an Easy library goal, which can be the
    // Easy starter list's next goal. Rolls are seeded by the clock: each attempt moves it.
    bool held = false;
    // Tries until the medium slot happens to hold the wanted goal; 60 attempts bound the search,
    // and the assertion after the loop tells if none succeeded.
    for (int attempt = 0; attempt < 60 && !held; ++attempt) {
        // Putting the lists back to their start deals the first starter set in each attempt, which
        // leaves the easy list's next index at 1.
        manager->starterGoals->ResetNextGoalIndexes();
        manager->RefreshGoalsIfNeeded(true);
        for (int i = 0; i < 3; ++i) {
            // The two factors give a different time, and so a different seed, to the skips. The
            // largest shift is 59 * 37 + 2 * 1013 = 4209 milliseconds, so the clock stays far from
            // midnight.
            SetLocal(DateTime(2026, 3, 10, 9, 0, 0).AddMilliseconds(attempt * 37 + i * 1013));
            manager->SkipGoalAtIndex(1);
        }
        held = manager->GetActiveGoalAtIndex(1)->name() == "FinishTwoRounds";
    }
    ASSERT_TRUE(held);
    // Index 1 of the easy list is FinishTwoRounds, the goal that the medium slot now holds.
    ASSERT_EQ(manager->starterGoals->nextEasyGoal, 1);

    // The easy slot would take its next starter goal here, but as another slot holds it the
    // replacement comes from the library.
    manager->SkipGoalAtIndex(0);
    KivoGoal* easy = manager->GetActiveGoalAtIndex(0);
    EXPECT_NE(easy->name(), "FinishTwoRounds") << "one template never fills two slots";
    EXPECT_EQ(easy->difficulty, Difficulty::Easy);
    EXPECT_FALSE(easy->isStarterGoal());
    EXPECT_EQ(manager->starterGoals->nextEasyGoal, 1) << "the starter list keeps its place";

    // With a new set the medium slot lets go of the goal, so the easy list can deal the one it
    // kept back.
    manager->RefreshGoalsIfNeeded(true);
    EXPECT_EQ(Names()[0], "FinishTwoRounds");
    EXPECT_TRUE(manager->GetActiveGoalAtIndex(0)->isStarterGoal());
}

TEST_F(DailyGoalsTest, ARestartKeepsGoalsProgressCountersAndSkipsButReplaysNoAward) {
    SetLocal(DateTime(2026, 3, 10, 5, 30, 0));
    manager->RefreshGoalsIfNeeded(true);
    manager->GameWon();  // the easy goal is awarded, the others count one round
    manager->SkipGoalAtIndex(1);
    std::vector<std::string> names = Names();
    // The medium goal is the replacement from the skip, so its progress is read here and not
    // assumed to be one round.
    int mediumProgress = manager->GetActiveGoalAtIndex(1)->GetProgressCurValue(false);
    int hardProgress = manager->GetActiveGoalAtIndex(2)->GetProgressCurValue(false);
    // One skip so far, so its id is in the first position of the ring.
    int skippedId = manager->skippedGoals[0];

    Restart();
    EXPECT_EQ(Names(), names);
    // The goal was Awarded when it was saved and comes back one state further on.
    EXPECT_EQ(manager->GetActiveGoalAtIndex(0)->currentGoalState(), State::AwardedAndSeen)
        << "the award's deltas were not saved, so it is not shown again";
    EXPECT_EQ(manager->GetActiveGoalAtIndex(1)->GetProgressCurValue(false), mediumProgress);
    EXPECT_EQ(manager->GetActiveGoalAtIndex(2)->GetProgressCurValue(false), hardProgress);
    EXPECT_EQ(manager->GetActiveGoalAtIndex(2)->currentGoalState(), State::InProgress);
    EXPECT_EQ(manager->numEasyGoalsWon, 1);
    EXPECT_EQ(manager->numMediumGoalsSkipped, 1);
    EXPECT_EQ(manager->skippedGoals[0], skippedId);
    EXPECT_TRUE(manager->goalsProgressionDeltas.empty());
    // The date comes from the store, and loading at 05:30 does not push it to another day.
    EXPECT_EQ(manager->nextGoalRefreshTime(), DateTime(2026, 3, 11, 0, 0, 0));
    // The easy list had dealt its first goal, so it goes on from the second and does not start
    // over.
    EXPECT_EQ(manager->starterGoals->nextEasyGoal, 1);

    // Loaded goals keep counting.
    manager->GameWon();
    // The loaded goal still hears game events and goes on from its saved count, not from zero.
    EXPECT_EQ(manager->GetActiveGoalAtIndex(2)->GetProgressCurValue(false), hardProgress + 1);
}

TEST_F(DailyGoalsTest, LoadingMendsAMovedRefreshHourAMissingTemplateAndAnEmptyStore) {
    KivoDictionaryStorage store;
    // A refresh saved for 05:30, as after a change of time zone. Loading brings the hour back to
    // midnight and keeps the minutes, giving 00:30 on the same day.
    store.SetLong("KivoGoalsManager.RefreshDate", DateTime(2026, 3, 11, 5, 30, 0).ticks());
    // Three kinds of slot are set up: slot 0 names an unknown template, slot 1 a known one, and
    // slot 2 has no entry. The first and last are rolled anew.
    store.SetString("KivoGoalsManager.CurrentGoals.Slot0.TypeID", "NoSuchGoal");
    store.SetString("KivoGoalsManager.CurrentGoals.Slot1.TypeID", "FinishFiveRounds");
    // The state is stored as its number. Achieved means finished but not yet awarded.
    store.SetInt("KivoGoalsManager.CurrentGoals.Slot1.Status", int(State::Achieved));
    store.SetBool("KivoGoalsManager.HasOldGoals", true);
    store.SetString("KivoGoalsManager.OldGoals.Slot0.TypeID", "FinishOneRound");
    // One unknown name is enough to discard the old goals, although slot 0 could be restored. They
    // are not rolled anew as the current ones are.
    store.SetString("KivoGoalsManager.OldGoals.Slot1.TypeID", "Gone");
    manager->LoadMyData(store);
    EXPECT_EQ(manager->nextGoalRefreshTime(), DateTime(2026, 3, 11, 0, 30, 0));
    ASSERT_EQ(manager->GetActiveGoals().size(), 3u) << "missing templates roll anew";
    EXPECT_EQ(manager->GetActiveGoalAtIndex(0)->difficulty, Difficulty::Easy);
    EXPECT_EQ(manager->GetActiveGoalAtIndex(0)->currentGoalState(), State::InProgress);
    EXPECT_EQ(manager->GetActiveGoalAtIndex(1)->name(), "FinishFiveRounds");
    EXPECT_FALSE(manager->hasOldGoals()) << "a missing template drops the whole previous set";

    // The achieved goal is awarded by the next round.
    manager->GameWon();
    EXPECT_EQ(manager->GetActiveGoalAtIndex(1)->currentGoalState(), State::Awarded);
}

TEST_F(DailyGoalsTest, ParametersAndBadgeText) {
    manager->RefreshGoalsIfNeeded(true);
    manager->GameWon();
    std::map<std::string, std::string> params;
    manager->AddGoalsParameters(params);
    EXPECT_EQ(params["progression_goalscompletedeasy"], "1");
    EXPECT_EQ(params["progression_goalscompletedtotal"], "1");
    // Flags are written as the words True and False, and numbers as decimal text, so the values
    // are compared as strings.
    EXPECT_EQ(params["setting_goalanimations"], "True");
    EXPECT_EQ(params["setting_goalnotifications"], "False");
    std::map<std::string, std::string> player;
    manager->PopulatePlayerData(&player);
    EXPECT_EQ(player["parameter_badge_num_showed_toolbar"], "0");
    // A null map is accepted and the call simply returns.
    manager->PopulatePlayerData(nullptr);
}

// Uses no fixture: ShouldShow gets the time and the prompt's history as arguments and touches no
// clock or manager.
TEST(DailyGoalsPromptTest, ShowsAtMostThreeTimesSevenDaysApartAndNeverToSubscribers) {
    DateTime now(2026, 3, 10, 12, 0, 0);
    struct Case {
        int times;
        bool enabled;
        // No prompt is shown before earliest, nor within seven days of last. MinValue in either
        // leaves that rule without effect.
        DateTime earliest, last;
        bool show;
    } cases[] = {
        {0, false, DateTime::MinValue, DateTime::MinValue, true},
        {3, false, DateTime::MinValue, DateTime::MinValue, false},
        {1, true, DateTime::MinValue, DateTime::MinValue, false},
        {1, false, now.AddHours(1), DateTime::MinValue, false},
        {1, false, DateTime::MinValue, now.AddHours(-167), false},
        {2, false, DateTime::MinValue, now.AddHours(-168), true},
    };
    // Seven days are 168 hours, so a prompt shown 167 hours ago still blocks the next one and one
    // shown 168 hours ago does not.
    for (const Case& c : cases)
        EXPECT_EQ(KivoDailyGoalsNotificationPrompt::ShouldShow(c.times, c.enabled, now, c.earliest, c.last), c.show)
            << c.times << " " << c.enabled;
    KivoDailyGoalsNotificationPrompt prompt;
    prompt.ForbidPromptUntilDate(now);
    // The second date is the earlier of the two and must not shorten the ban already set.
    prompt.ForbidPromptUntilDate(now.AddDays(-1));
    EXPECT_EQ(prompt.earliestDisplayDate, now);
    KivoDictionaryStorage store;
    prompt.numTimesDisplayed = 2;
    prompt.lastTimeDisplayed = now;
    // The prefix is put straight before the field's name with nothing between, which gives the key
    // checked next.
    store.SaveMyDataWithPrefix(prompt, "KivoDailyGoalsNotificationPrompt");
    EXPECT_TRUE(store.HasKey("KivoDailyGoalsNotificationPromptNumTimesDisplayed"));
    KivoDailyGoalsNotificationPrompt loaded;
    store.LoadMyDataWithPrefix(loaded, "KivoDailyGoalsNotificationPrompt");
    EXPECT_EQ(loaded.numTimesDisplayed, 2);
    EXPECT_EQ(loaded.lastTimeDisplayed, now);
    EXPECT_EQ(loaded.earliestDisplayDate, now);
}

TEST_F(DailyGoalsTest, RemindersFallOnTheNextFiveReminderEveningsOnlyWhileSwitchedOn) {
    Node::Create("notifications")->AddComponent<KivoNotificationManager>();
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    ASSERT_TRUE(notifications);
    EXPECT_TRUE(notifications->notificationProviders().empty()) << "registration waits for the first update";
    // The manager registers as a provider in its first update, so notifications may be created
    // after it.
    manager->DoFirstUpdate();
    auto providers = notifications->notificationProviders();
    ASSERT_EQ(providers.size(), 1u);
    // The provider list holds interface pointers. The cast gives the manager's address as that
    // interface, which can differ from the object's own.
    EXPECT_EQ(providers[0], static_cast<KivoINotificationProvider*>(manager));

    EXPECT_TRUE(manager->GetLocalNotificationsToSchedule().empty()) << "the setting is off by default";
    manager->setGoalNotificationsEnabled(true);
    const std::array<int32_t, 5> codes{1, 3, 4, 5, 6};
    // Seen from 10 March these are 1, 2, 3, 7 and 30 days ahead, each at 20:00.
    const std::array<DateTime, 5> fires{DateTime(2026, 3, 11, 20, 0, 0), DateTime(2026, 3, 12, 20, 0, 0),
                                        DateTime(2026, 3, 13, 20, 0, 0), DateTime(2026, 3, 17, 20, 0, 0),
                                        DateTime(2026, 4, 9, 20, 0, 0)};
    // Late in the evening and just after midnight, the days count from the current local day.
    for (DateTime now : {DateTime(2026, 3, 10, 23, 59, 0), DateTime(2026, 3, 11, 0, 1, 0)}) {
        SetLocal(now);
        std::vector<KivoNotification> list = manager->GetLocalNotificationsToSchedule();
        ASSERT_EQ(list.size(), 5u);
        // Zero on the 10th and one on the 11th. Two minutes of real time move the whole list by a
        // day, because days are counted by date and not in spans of 24 hours.
        const int shift = now.day() - 10;
        for (size_t i = 0; i < list.size(); ++i) {
            const KivoNotification& n = list[i];
            EXPECT_EQ(n.requestCode, codes[i]);
            EXPECT_EQ(n.notificationID, -1);
            EXPECT_EQ(n.notificationChannelID, "NewGoalsNotificationChannelID");
            EXPECT_EQ(n.fireDate, fires[i].AddDays(shift)) << i;
            EXPECT_FALSE(n.title.empty());
            EXPECT_FALSE(n.body.empty());
            // A placeholder still in the text would mean that its value was not filled in.
            EXPECT_EQ(n.body.find("{0}"), std::string::npos) << n.body;
            EXPECT_EQ(n.badgeCount, 1);
            EXPECT_EQ(n.interval, KivoNotification::RepeatInterval::NoRepeat);
            ASSERT_TRUE(n.userInfo);
            // std::get throws when the entry holds another type, so these lines check the stored
            // type as well as the value.
            EXPECT_EQ(std::get<bool>(n.userInfo->Get("isNewGoalsReminder")), true);
            EXPECT_EQ(std::get<int32_t>(n.userInfo->Get("parameter_notification_id")), codes[i]);
            EXPECT_EQ(std::get<int32_t>(n.userInfo->Get("parameter_notification_time_interval")),
                      KivoGoalsManager::NOTIFICATION_DAYS[i]);
        }
    }
    manager->notificationHour = 9;
    // The loop left the clock at 00:01 on the 11th, so the first reminder falls on the 12th, now
    // at the changed hour.
    EXPECT_EQ(manager->GetLocalNotificationsToSchedule()[0].fireDate, DateTime(2026, 3, 12, 9, 0, 0));

    manager->setGoalNotificationsEnabled(false);
    EXPECT_TRUE(manager->GetLocalNotificationsToSchedule().empty());
}

TEST_F(DailyGoalsTest, SwitchingRemindersOnWaitsForTheSystemsPermissionAndASystemRefusalSwitchesThemOff) {
    // Collects what each request told its caller, in order, for the check further down.
    std::vector<bool> answers;
    auto record = [&answers](bool allowed) { answers.push_back(allowed); };
    // Without a notification manager nothing refuses.
    manager->EnableDailyGoalNotifications(record, true);
    EXPECT_TRUE(manager->goalNotificationsEnabled());
    manager->SetGoalNotificationsEnabled(false);
    EXPECT_FALSE(manager->goalNotificationsEnabled());

    // Here the system has not allowed notifications: the setting stays off, the caller hears no.
    Node::Create("notifications")->AddComponent<KivoNotificationManager>();
    manager->EnableDailyGoalNotifications(record, true);
    EXPECT_FALSE(manager->goalNotificationsEnabled());
    // This setter is subject to the system's refusal too, unlike setGoalNotificationsEnabled with
    // a small s, which switches the setting on directly.
    manager->SetGoalNotificationsEnabled(true);
    EXPECT_FALSE(manager->goalNotificationsEnabled());
    // One answer for each of the two calls that passed the callback; the plain setter reports
    // nothing.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));

    // A setting left on while the system forbids notifications is switched off on resume.
    manager->EnableDailyGoalNotifications({}, false);
    EXPECT_TRUE(manager->goalNotificationsEnabled()) << "without the permission request it is taken as allowed";
    manager->OnAppResume();
    EXPECT_FALSE(manager->goalNotificationsEnabled());
}

}  // namespace

namespace {

TEST_F(DailyGoalsTest, AProgressToastStaysValidOnlyWhileItsGoalIsTheSlotsAchievedGoal) {
    manager->RefreshGoalsIfNeeded(true);
    KivoGoal* easy = manager->GetActiveGoalAtIndex(0);
    ASSERT_TRUE(easy);
    // The toast counts slots from 1, so slot 1 is the goal at index 0.
    const KivoGoalProgressToastConfig toast("Goal done", 1, easy, 2.0f);
    EXPECT_FALSE(toast.IsStillValid()) << "in progress, not achieved";
    easy->setCurrentGoalState(State::Achieved);
    EXPECT_TRUE(toast.IsStillValid());
    // The goal is achieved by now, but slot 2 holds the medium goal, so the toast's goal is not
    // the one found there.
    EXPECT_FALSE(KivoGoalProgressToastConfig("Goal done", 2, easy, 2.0f).IsStillValid()) << "another slot";
    EXPECT_FALSE(KivoGoalProgressToastConfig("Goal done", 9, easy, 2.0f).IsStillValid()) << "no such slot";
    easy->setCurrentGoalState(State::Awarded);
    // Validity ends with the award as well: it holds in the Achieved state, neither before nor
    // after it.
    EXPECT_FALSE(toast.IsStillValid());
    EXPECT_TRUE(KivoGoalProgressToastConfig("New goals", 0, nullptr, 2.0f).IsStillValid()) << "no goal to outlive";
}

TEST_F(DailyGoalsTest, TheCardGameManagerCountsRoundsAndRemembersTheTab) {
    // The fixture's manager is the base class, so there is an instance but not one of the derived
    // type.
    EXPECT_FALSE(TavoGoalsManager::tavoInstance()) << "the game's singleton is the framework's manager";
    EXPECT_TRUE(TavoGoalsManager::AreGoalsVisibleToTheUserThisSession());
    // From here on the fixture's manager pointer is dead and the test works with its own manager.
    // The reset also drops the fixture's clock, and nothing below compares dates.
    DestroyImmediate(&manager->node());
    StaticReset::RunAll();
    EXPECT_FALSE(TavoGoalsManager::AreGoalsVisibleToTheUserThisSession());

    auto* tavo = Node::Create("tavoGoals")->AddComponent<TavoGoalsManager>();
    tavo->_goalLibrary = library;
    tavo->starterGoals = std::make_unique<KivoStarterGoalsController>(library->starterGoals);
    EXPECT_EQ(TavoGoalsManager::tavoInstance(), tavo);
    tavo->RefreshGoalsIfNeeded(true);
    tavo->GameWon();
    // The cast succeeds because this manager deals goals of its own type, which also count rounds.
    auto* easy = dynamic_cast<TavoGoal*>(tavo->GetActiveGoalAtIndex(0));
    auto* hard = dynamic_cast<TavoGoal*>(tavo->GetActiveGoalAtIndex(2));
    ASSERT_TRUE(easy && hard);
    EXPECT_EQ(easy->numRoundsCompletedWhileInProgress, 1);
    EXPECT_EQ(hard->numRoundsCompletedWhileInProgress, 1);
    EXPECT_EQ(tavo->AddParamsToDictionaryForGoalCompletedEvent(*easy)["goal_rounds"], "1");

    tavo->SetLastKnownScreenTabContentType(1);
    KivoDictionaryStorage store;
    tavo->SaveMyData(store);
    // The fallback of -1 can be told from a stored value, so a key that was not written would
    // show.
    EXPECT_EQ(store.GetInt(TavoGoalsManager::LAST_KNOWN_SCREEN_TAB_INDEX_KEY, -1), 1);
    // Slot2 is the hard goal, whose round count is saved together with the goal.
    EXPECT_EQ(store.GetInt("KivoGoalsManager.CurrentGoals.Slot2.NumRoundsWhileInProgress", -1), 1);
}

// A card-game manager that offers lifetime achievements, as a game built on it would.
class OfferingGoalsManager : public TavoGoalsManager {
    // Gives the class its engine type, so AddComponent can create it. REFLECT below the namespace
    // is the other half of the pair.
    CORVANE_OBJECT(OfferingGoalsManager, TavoGoalsManager)
  public:
    bool AreLifetimeAchievementsAvailable() override { return true; }
};

TEST_F(DailyGoalsTest, TheCardGameManagerAddsTheAchievementsReminderAndTakesTheProfileSkipSetting) {
    // The fixture's manager has to go before the reset, so that the new one can take the
    // singleton's place.
    DestroyImmediate(&manager->node());
    StaticReset::RunAll();
    auto* tavo = Node::Create("tavoGoals")->AddComponent<OfferingGoalsManager>();
    tavo->_goalLibrary = library;
    tavo->starterGoals = std::make_unique<KivoStarterGoalsController>(library->starterGoals);
    tavo->RefreshGoalsIfNeeded(true);

    // One achievement of one round, finished and waiting to be claimed.
    auto curve = DataAsset::Create<TavoAchievementCurve>();
    // The first claim needs a value of 1, and each claim past the list adds 1 more. The same curve
    // serves for the requirement and for the experience awarded.
    curve->valuesPerTimesClaimed = {1};
    curve->valueIncreasePerExtraClaimCount = 1;
    auto achievement = DataAsset::Create<TavoAchievement>();
    achievement->setName("Achievement1");
    achievement->_goalID = 1;
    achievement->requirementCurve = curve;
    achievement->xpAwardedCurve = curve;
    auto stat = DataAsset::Create<KivoGoalStatWinCount>();
    // A progressive count compared with greater than or equal: one win reaches the requirement of
    // 1, and later wins would still meet it.
    stat->_isProgressive = true;
    stat->setLogicOp(LogicalOperators::GreaterThanOrEqual);
    achievement->stats = {stat};
    auto achievements = Node::Create("achievements")->AddComponent<TavoAchievementsManager>();
    achievements->_achievementsLibrary = DataAsset::Create<TavoAchievementsLibrary>();
    achievements->_achievementsLibrary->_allAchievements = {achievement};
    KivoDictionaryStorage empty;
    // The library is set before the load, which builds the current achievements from it even when
    // the store is empty.
    achievements->LoadMyData(empty);
    // The win goes straight to the achievement, not through the goals manager, so the daily goals
    // stay as they were.
    achievements->currentAchievements.at(0)->ProcessGameWon(nullptr);
    auto* notifications = Node::Create("notifications")->AddComponent<KivoNotificationManager>();
    notifications->smartNotificationsScheduler = std::make_unique<KivoSmartNotificationScheduler>(
        DataAsset::Create<KivoSmartNotificationSystemConfiguration>(), nullptr);

    // Counts the achievement reminders in a newly built list, told apart from the daily goal ones
    // by their key in userInfo.
    auto reminders = [&] {
        int found = 0;
        for (const KivoNotification& n : tavo->GetLocalNotificationsToSchedule())
            if (n.userInfo && n.userInfo->ContainsKey("UnclaimedAchievements")) ++found;
        return found;
    };
    tavo->setGoalNotificationsEnabled(true);
    EXPECT_EQ(reminders(), 1);
    EXPECT_FALSE(tavo->GetLocalNotificationsToSchedule().empty());
    // The achievement is still unclaimed, so the setting alone takes the reminder away.
    tavo->setGoalNotificationsEnabled(false);
    EXPECT_EQ(reminders(), 0) << "goal notifications are off";

    EXPECT_FALSE(tavo->allowSkipFirstLevelUpIfGoalsWillLevel()) << "no player profile";
    auto* profiles = Node::Create("profiles")->AddComponent<TavoPlayerProfileManager>();
    // The profile manager exists now, but its setting is off until it is changed, so the answer is
    // still no.
    EXPECT_FALSE(tavo->allowSkipFirstLevelUpIfGoalsWillLevel());
    profiles->firebaseSkipFirstLevelUpIfGoalsWillLevel = true;
    EXPECT_TRUE(tavo->allowSkipFirstLevelUpIfGoalsWillLevel());
}

}  // namespace

// Stands outside the unnamed namespace. The body is empty because the class adds no fields of its
// own.
REFLECT(OfferingGoalsManager) {}

// The goals screen holds its goals while it awards them: an award cut short as the app closes, after
// the manager has gone, still marks its goal seen, with no listener left on a destroyed manager.
TEST_F(DailyGoalsTest, AGoalHeldPastItsManagerChangesStateWithoutADeadListener) {
    Tick();
    // A shared reference of the test's own keeps the goal alive once the manager is destroyed.
    Shared<KivoGoal> goal = manager->currentGoals[0];
    ASSERT_TRUE(goal);
    goal->setCurrentGoalState(State::Awarded);
    std::vector<std::string> warnings;
    // Collects whatever is logged at warning level or above. The sink writes into a local by
    // reference, so it is removed before the test ends.
    const int sink = Log::AddSink([&](const LogEntry& e) {
        if (e.level >= LogLevel::Warning) warnings.push_back(e.message);
    });
    DestroyImmediate(&manager->node());
    // Cleared at once, so that nothing can reach the destroyed component through the fixture.
    manager = nullptr;
    // The change of state notifies the goal's listeners. The manager must have taken its own off
    // by now, or the call would go to a destroyed object.
    goal->setCurrentGoalState(State::AwardedAndSeen);
    Log::RemoveSink(sink);
    EXPECT_EQ(goal->currentGoalState(), State::AwardedAndSeen);
    // Compared with an empty list instead of asking empty(), so that a failure prints the warnings
    // themselves.
    EXPECT_EQ(warnings, std::vector<std::string>{});
}
