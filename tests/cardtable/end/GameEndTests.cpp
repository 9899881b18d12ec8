#include <gtest/gtest.h>

#include "support/Testing.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/end/EndTestLogic.h"
#include "cardtable/end/KivoGameEndSupport.h"
#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/TavoGameLogicState.h"
#include "celebrations/banners/KivoGoalCompletedSequence.h"
#include "celebrations/banners/KivoQuickVictoryAnimationSequence.h"
#include "celebrations/banners/KivoVictoryAnimationSequence.h"
#include "celebrations/banners/KivoVictoryExperienceAnimationSequence.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "celebrations/cards/KivoWinningAnimations.h"
#include "core/app/KivoGameManagerBase.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "engine/base/Digest.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/model/KivoGoal.h"
#include "goals/progression/KivoGameWonExpResult.h"
#include "goals/progression/KivoProgressionManager.h"
#include "platform/DesktopPlugins.h"
#include "platform/PlatformSettings.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "ui/tweens/KivoSequenceSteps.h"
#include "util/localization/KivoLocalization.h"

REFLECT(EndLogic) {}

/// Keeps the parameters the game-won event is about to send to the tracking service.
class TrackedEndLogic : public EndLogic {
    CORVANE_OBJECT(TrackedEndLogic, EndLogic)
  public:
    std::optional<AnalyticsParams> tracked;
    void AddCustomTreasureDataEndGameParameters(ParamSet& parameters, const Shared<KivoDealBase>& deal,
                                                const KivoGameWonResult* result) override {
        EndLogic::AddCustomTreasureDataEndGameParameters(parameters, deal, result);
        tracked = parameters;
    }
};

class StreakOn : public KivoDailyStreakManager {
    CORVANE_OBJECT(StreakOn, KivoDailyStreakManager)
  public:
    bool IsFeatureEnabled() const override { return true; }
};

REFLECT(TrackedEndLogic) {}
REFLECT(StreakOn) { r.OwnNode(false); }

namespace {

class GameEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();  // the texts ask the device for its region
        logic = Node::Create("logic")->AddComponent<EndLogic>();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    EndLogic* logic = nullptr;
};

TEST_F(GameEndTest, WinRecordsReportsThenQueuesAndEndsTheRun) {
    logic->StartDeal(DealType::Random, 12);
    logic->OnGameWon();
    EXPECT_FALSE(logic->player->gameInProgress);
    ASSERT_TRUE(logic->wonResult);
    EXPECT_EQ(logic->lastGameScoreInfo, "Won");
    EXPECT_TRUE(logic->currGameWonDateTime.has_value());
    // With no UI manager the chain holds nothing and ends at once in the skipped results path.
    EXPECT_EQ(logic->calls, (Calls{"GetGameWonResults", "ReportGameWonAnalytics", "DealCollection won",
                                   "HandleUIForGameWon", "ResultsSkipped menu"}));
    EXPECT_FALSE(logic->IsDoingWinningSequence());
    EXPECT_EQ(logic->dailyChallengeResults, KivoDailyChallengeResults{});
}

TEST_F(GameEndTest, WinDuringAReplayOrWithoutAGameRecordsNothing) {
    logic->StartDeal(DealType::Random, 5, true);
    logic->OnGameWon();
    EXPECT_TRUE(logic->calls.empty());
    EXPECT_FALSE(logic->wonResult);
    EXPECT_TRUE(logic->lastGameScoreInfo.empty());
}

TEST_F(GameEndTest, WinWithoutStatisticsStillShowsTheUiButReportsNothing) {
    logic->logStatistics = false;
    logic->dailyChallengeResults.crownEarned = KivoDailyChallengeStatus::CompletedOnTime;
    logic->StartDeal(DealType::Random, 3);
    logic->OnGameWon();
    EXPECT_EQ(logic->calls, (Calls{"GetGameWonResults", "HandleUIForGameWon", "ResultsSkipped menu"}));
    EXPECT_EQ(logic->dailyChallengeResults.crownEarned, KivoDailyChallengeStatus::CompletedOnTime);
}

TEST_F(GameEndTest, AbandonedDealCountsAsLostOnlyAfterAMove) {
    logic->StartDeal(DealType::Random, 0);
    EXPECT_FALSE(logic->CanGameBeLost(logic->player.get()));
    logic->LoseGame(false);
    EXPECT_TRUE(logic->calls.empty());
    EXPECT_TRUE(logic->player->gameInProgress);

    logic->player->movesMade = 1;
    logic->LoseGame(false);
    EXPECT_EQ(logic->calls, (Calls{"OnGameLost", "DealCollection lost"}));
    EXPECT_FALSE(logic->player->gameInProgress);
    EXPECT_EQ(logic->lastGameScoreInfo, "lost");
}

TEST_F(GameEndTest, ReplayingTheSameDealSendsNoLossButStillTheCollectionReport) {
    logic->StartDeal(DealType::Random, 4);
    logic->CheckForLostGame(logic->player.get(), true);
    EXPECT_EQ(logic->calls, (Calls{"DealCollection lost"}));
    EXPECT_TRUE(logic->lastGameScoreInfo.empty());
}

TEST_F(GameEndTest, NewSolutionsAreNeverReportedWhileTheirSwitchIsOff) {
    for (DealType type : {DealType::Random, DealType::Winning, DealType::Numbered}) {
        logic->StartDeal(type, 4);
        EXPECT_FALSE(logic->ShouldReportNewDealsOrSolutions(logic->player.get())) << EnumName(type);
    }
}

TEST_F(GameEndTest, OnlyOneAfterGamePromptPerRunWhileTheNicknameCheckStillRuns) {
    EXPECT_TRUE(logic->CheckForEndGamePrompts());
    EXPECT_TRUE(logic->CheckForEndGamePrompts());
    EXPECT_EQ(logic->calls, (Calls{"Nickname", "AfterGamePrompt", "Nickname"}));

    logic->calls.clear();
    logic->showedAfterGamePrompt = false;
    logic->afterGamePromptShows = false;
    EXPECT_FALSE(logic->CheckForEndGamePrompts());
    EXPECT_FALSE(logic->CheckForEndGamePrompts());  // nothing shown yet, so it may try again
    EXPECT_EQ(logic->calls, (Calls{"Nickname", "AfterGamePrompt", "Nickname", "AfterGamePrompt"}));
}

TEST_F(GameEndTest, ResultsButtonsFollowTheDealType) {
    struct Case {
        DealType type;
        std::string second;
        bool daily;
    } cases[] = {
        {DealType::Daily, "Next", true}, {DealType::Numbered, "Next", false}, {DealType::Random, "New deal", false}};
    for (const Case& c : cases) {
        auto [menu, second] = logic->GetResultScreenButtonConfigs(MakeShared<EndDeal>(c.type));
        EXPECT_EQ(menu.first, "Menu");
        EXPECT_EQ(second.first, c.second) << EnumName(c.type);
        logic->StartDeal(c.type, 1);
        logic->calls.clear();
        second.second();
        // Both deal the next game; only the new-deal button reports it first.
        EXPECT_EQ(logic->calls.back(), "DealNextGame");
        EXPECT_EQ(logic->pendingDealEntryPoint, "NextDeal");
    }
}

TEST_F(GameEndTest, LocalRankTakesTheWidestScopeThenTheLargestRank) {
    using Scope = KivoLocalLeaderboardResult::TimeScope;
    auto result = [](int rank, Scope scope) {
        KivoLocalLeaderboardResult r;
        r.rank = rank;
        r.timeScope = scope;
        return r;
    };
    EXPECT_EQ(logic->GetLocalLeaderboardRankMessage(
                  {result(2, Scope::Week), result(5, Scope::Month), result(7, Scope::Month)}),
              "You ranked #7 this month!");
    EXPECT_EQ(logic->GetLocalLeaderboardRankMessage({result(9, Scope::Week), result(1, Scope::AllTime)}),
              "You ranked #1 of all time!");
    EXPECT_EQ(logic->GetLocalLeaderboardRankMessage({}), "");
}

TEST_F(GameEndTest, PersonalBestOnlyWithoutLeaderboardNews) {
    auto best = MakeShared<KivoGameWonResult>(false, 1, 1, 1, 0, 0, false, true, false);
    EXPECT_TRUE(logic->ShouldShowPersonalBest(best));
    best->localLeaderboardResults.push_back({});
    EXPECT_FALSE(logic->ShouldShowPersonalBest(best));
    EXPECT_FALSE(
        logic->ShouldShowPersonalBest(MakeShared<KivoGameWonResult>(false, 1, 1, 1, 0, 0, false, false, false)));
}

TEST_F(GameEndTest, PackRestoreNeedsAConfiguredSaltAndAMatchingHash) {
    {
        ExpectErrors guard{"Pack restore hash code does not match. Packs to restore = 2"};
        EXPECT_FALSE(logic->AttemptWinningAnimPackRestoreFromUrl("2", Md5Hex("2")));  // no salt: refused
    }
    PlatformSettings::SetCurrent(PlatformSettings::FromText(
        R"({"saveCipherKey":"Cv4n3Kq9","salts":{"winningAnimPacksRestore":"0a1b2c3d4e5f60"}})"));
    {
        ExpectErrors guard{"Pack restore hash code does not match"};
        EXPECT_FALSE(logic->AttemptWinningAnimPackRestoreFromUrl("2", Md5Hex("3" + std::string("0a1b2c3d4e5f60"))));
    }
    for (std::string packs : {"0", "x", "99"}) {
        ExpectErrors guard{"Skipping Pack Restore: Number of packs to restore is out of range"};
        EXPECT_FALSE(logic->AttemptWinningAnimPackRestoreFromUrl(packs, Md5Hex(packs + "0a1b2c3d4e5f60")));
    }

    // With a catalogue of three packs, two restore the celebrations of the first two.
    auto list = DataAsset::Create<KivoWinningAnimationsList>();
    for (const char* name : {"A", "B", "C"}) {
        auto entry = DataAsset::Create<KivoWinningAnimationObject>();
        entry->setName(name);
        list->winningAnimationObjects.push_back(entry);
        list->winningAnimationPacks.push_back({name, {entry}});
    }
    logic->winningAnimationsList = list;
    logic->CreateWinningAnimations();
    EXPECT_TRUE(logic->AttemptWinningAnimPackRestoreFromUrl("2", Md5Hex("2" + std::string("0a1b2c3d4e5f60"))));
    EXPECT_TRUE(logic->winningAnimations->HasWinningAnimationBeenCollected("B"));
    EXPECT_FALSE(logic->winningAnimations->HasWinningAnimationBeenCollected("C"));
    EXPECT_TRUE(logic->winningAnimations->hasShownWinningAnimationCollectionNewFeaturePrompt);
}

}  // namespace

/// A game manager over the end-of-game table, for the launch links it hands on.
class LinkGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(LinkGameManager, KivoGameManagerBase)
  public:
    KivoGameLogic* logic = nullptr;
    KivoGameLogic* gameLogicBase() const override { return logic; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};

REFLECT(LinkGameManager) {}

namespace {

TEST_F(GameEndTest, APackRestoreLinkWaitsForTheFirstUpdateAndNeedsALogicThatCollects) {
    const std::string salt = "0a1b2c3d4e5f60";
    PlatformSettings::SetCurrent(PlatformSettings::FromText(
        R"({"saveCipherKey":"Cv4n3Kq9","salts":{"winningAnimPacksRestore":"0a1b2c3d4e5f60"}})"));
    auto list = DataAsset::Create<KivoWinningAnimationsList>();
    for (const char* name : {"A", "B"}) {
        auto entry = DataAsset::Create<KivoWinningAnimationObject>();
        entry->setName(name);
        list->winningAnimationObjects.push_back(entry);
        list->winningAnimationPacks.push_back({name, {entry}});
    }
    logic->winningAnimationsList = list;
    logic->CreateWinningAnimations();
    auto* manager = Node::Create("GameManager")->AddComponent<LinkGameManager>();
    manager->logic = logic;
    const std::string link = "corvane://launch?lrst=1&lrsth=" + Md5Hex("1" + salt);

    // A game that keeps no collection ignores the link.
    manager->LaunchUrl(link);
    EXPECT_TRUE(manager->pendingWinningAnimPackRestoreCode.empty());

    logic->collectsCelebrations = true;
    manager->LaunchUrl(link);
    EXPECT_EQ(manager->pendingWinningAnimPackRestoreCode, "1");
    EXPECT_FALSE(logic->winningAnimations->HasWinningAnimationBeenCollected("A"));
    manager->_isInitialized = true;
    manager->AttemptPendingRestore();
    EXPECT_TRUE(logic->winningAnimations->HasWinningAnimationBeenCollected("A"));
    EXPECT_FALSE(logic->winningAnimations->HasWinningAnimationBeenCollected("B"));
    EXPECT_TRUE(manager->pendingWinningAnimPackRestoreCode.empty());

    // Once the app has started a link applies at once.
    manager->LaunchUrl("corvane://launch?lrst=2&lrsth=" + Md5Hex("2" + salt));
    EXPECT_TRUE(logic->winningAnimations->HasWinningAnimationBeenCollected("B"));
}

TEST_F(GameEndTest, AWinQueuesThePreparedCelebrationOnceAndForgetsIt) {
    logic->winningAnimationsList = DataAsset::Create<KivoWinningAnimationsList>();
    logic->CreateWinningAnimations();
    auto prepared = MakeShared<KivoWinningAnimationEmpty>(nullptr, 1.0f);
    logic->winningAnimations->cachedAnimation = prepared;
    logic->winningAnimations->cachedAnimationName = "Prepared";
    logic->StartDeal(DealType::Random, 3);
    auto list = logic->GetWinningSequences(logic->currDealBase(), nullptr, {}, true);
    ASSERT_EQ(list.size(), 1u);  // no UI manager, so no banner
    EXPECT_EQ(list[0].get(), static_cast<KivoIWinningSequence*>(prepared.get()));
    EXPECT_FALSE(logic->winningAnimations->cachedAnimation);
    EXPECT_EQ(logic->winningAnimations->cachedAnimationName, "");
    // Without a playfield nothing can be picked on the spot, so the next win has no celebration.
    EXPECT_TRUE(logic->GetWinningSequences(logic->currDealBase(), nullptr, {}, true).empty());
}
// A banner that stays up until it is cancelled.
class HeldBanner : public KivoVictoryAnimationSequence {
  public:
    HeldBanner() : KivoVictoryAnimationSequence(nullptr, "", "", false, {}, {}) {}
    void StartSequence(Action) override {}
};

TEST_F(GameEndTest, ASkippedBannerIsReportedByItsKindAndOtherStepsAreNot) {
    Node::Create("Analytics")->AddComponent<KivoAnalyticsManager>();
    auto reports = [] {
        int n = 0;
        for (const std::string& line : KivoFirebaseCrashlyticsHandler::pendingLogMessages())
            if (line.ends_with("] SkipWinText")) ++n;
        return n;
    };
    struct Case {
        const char* name;
        Shared<KivoIWinningSequence> step;
        int reported;
    };
    // Neither is the banner the logic keeps: a banner is known by its kind.
    const Case cases[] = {
        {"banner", MakeShared<HeldBanner>(), 1},
        {"plain step", MakeShared<KivoSequenceableAction>([](KivoSequenceableAction::Action) {}), 0},
    };
    for (const Case& c : cases) {
        logic->QueueWinningSequences({c.step}, {});
        ASSERT_TRUE(logic->IsDoingWinningSequence()) << c.name;
        const int before = reports();
        logic->CancelWinningAnimations();
        EXPECT_EQ(reports() - before, c.reported) << c.name;
        EXPECT_FALSE(logic->IsDoingWinningSequence()) << c.name;
    }
}
TEST_F(GameEndTest, ARunCutShortGivesBackTheDeltasOfItsUnplayedSteps) {
    // Left in the progression queue, an award already counted would be the next bar's: it would show
    // an earlier level and miss the level-up that the next game brings.
    auto* progression = Node::Create("progression")->AddComponent<KivoProgressionManager>();
    auto* goals = Node::Create("goals")->AddComponent<KivoGoalsManager>();
    auto experience = [] {
        return MakeShared<KivoVictoryExperienceAnimationSequence>(
            nullptr, nullptr, 200, KivoVictoryExperienceAnimationSequence::ClipType::Standard, false, KivoIntTuple{},
            nullptr);
    };
    auto quick = [] {
        return MakeShared<KivoQuickVictoryAnimationSequence>(nullptr, nullptr, "", "", false, KivoIntTuple{},
                                                             KivoIntTuple{}, 0.0f, "", 0.0f);
    };
    struct Case {
        const char* name;
        std::function<void()> cut;
    };
    const Case cuts[] = {
        {"a goal's deal", [&] { logic->ForceCancelWinningSequences(false); }},
        {"a new run", [&] { logic->QueueWinningSequences({MakeShared<HeldBanner>()}, {}); }},
    };
    for (const Case& c : cuts) {
        progression->ClearProgressionDeltaQueue();
        goals->goalsProgressionDeltas.clear();
        progression->AddExpToPlayer(200, true, true);  // the game's, for the experience bar
        progression->AddExpToPlayer(100, true, true);  // the quick banner's
        goals->goalsProgressionDeltas.push_back(progression->AddExpToPlayer(50, true, true));
        logic->QueueWinningSequences(
            {MakeShared<HeldBanner>(), experience(), quick(), MakeShared<KivoGoalCompletedSequence>()}, {});
        ASSERT_TRUE(logic->IsDoingWinningSequence()) << c.name;
        c.cut();
        EXPECT_FALSE(progression->PeekProgressionDeltaQueue()) << c.name;
        EXPECT_TRUE(goals->goalsProgressionDeltas.empty()) << c.name;
        // A run that plays out takes its own deltas: nothing is given back twice.
        progression->AddExpToPlayer(10, true, true);
        logic->QueueWinningSequences(std::vector<Shared<KivoIWinningSequence>>{}, {});
        EXPECT_TRUE(progression->PeekProgressionDeltaQueue()) << c.name;
    }
}

TEST_F(GameEndTest, ARunReplacedGivesBackOnlyWhatItsOwnGameLeftWaiting) {
    // Each step takes the award at the front of the queues. A run replaced by another for the same game
    // (a ghost match's own after the game's) leaves the new run the awards it shows, even one a played
    // step took, and gives back those it does not; one replaced after a later game's awards were
    // queued gives back its own and leaves the later game's where they are.
    auto* progression = Node::Create("progression")->AddComponent<KivoProgressionManager>();
    auto* goals = Node::Create("goals")->AddComponent<KivoGoalsManager>();
    using Deltas = std::deque<Shared<KivoProgressionDelta>>;
    using Steps = std::vector<Shared<KivoIWinningSequence>>;
    using State = KivoGoal::GoalState;
    struct Game {
        Shared<KivoProgressionDelta> experience, goal;
        Shared<KivoGoal> awarded;
    };
    auto win = [&](uint32_t xp) {
        logic->wonResult = MakeShared<KivoGameWonResult>(false, 120, 60, 20, 0, 0, true, false, false);
        Game g{progression->AddExpToPlayer(xp, true, true), progression->AddExpToPlayer(50, true, true),
               MakeShared<KivoGoal>()};
        goals->goalsProgressionDeltas.push_back(g.goal);
        g.awarded->setCurrentGoalState(State::Awarded);
        goals->currentGoals.push_back(g.awarded);
        return g;
    };
    auto banner = [] { return MakeShared<HeldBanner>(); };
    // Without its view the bar takes its award as it starts and ends at once.
    auto experience = [] {
        return MakeShared<KivoVictoryExperienceAnimationSequence>(
            nullptr, nullptr, 200, KivoVictoryExperienceAnimationSequence::ClipType::Standard, false, KivoIntTuple{},
            MakeShared<KivoGameWonExpResult>(200));
    };
    // A quick banner takes its award when its outro ends or it is cut short: held by its card delay, or
    // (with no delay) handed over to the next step with its outro still to come.
    auto quick = [](int delay) {
        auto q = MakeShared<KivoQuickVictoryAnimationSequence>(nullptr, nullptr, "", "", false, KivoIntTuple{},
                                                               KivoIntTuple{}, 0.0f, "", 0.0f);
        q->setCardAnimationDelay(delay);
        return q;
    };
    auto goalStep = [] { return MakeShared<KivoGoalCompletedSequence>(); };
    struct Case {
        const char* name;
        std::function<Steps()> first, second;
        bool sameGame, keepsExperience, keepsGoals;
    };
    const Case cases[] = {
        {"same game, banner playing",
         [&] {
             return Steps{banner(), experience(), goalStep()};
         },
         [&] {
             return Steps{banner(), experience(), goalStep()};
         },
         true, true, true},
        {"same game, quick banner playing",
         [&] {
             return Steps{quick(30), goalStep()};
         },
         [&] {
             return Steps{quick(30), goalStep()};
         },
         true, true, true},
        {"same game, quick banner handed over",
         [&] {
             return Steps{quick(0), banner(), goalStep()};
         },
         [&] {
             return Steps{quick(30), goalStep()};
         },
         true, true, true},
        {"same game, bar played",
         [&] {
             return Steps{experience(), banner(), goalStep()};
         },
         [&] {
             return Steps{banner(), experience(), goalStep()};
         },
         true, true, true},
        {"same game, lost match",
         [&] {
             return Steps{banner(), experience(), goalStep()};
         },
         [&] { return Steps{banner()}; }, true, false, false},
        {"a later game",
         [&] {
             return Steps{banner(), experience(), goalStep()};
         },
         [&] {
             return Steps{banner(), experience(), goalStep()};
         },
         false, true, true},
    };
    for (const Case& c : cases) {
        progression->ClearProgressionDeltaQueue();
        goals->goalsProgressionDeltas.clear();
        goals->currentGoals.clear();
        const Game first = win(200);
        const Steps firstRun = c.first();
        logic->QueueWinningSequences(firstRun, {});
        ASSERT_TRUE(logic->IsDoingWinningSequence()) << c.name;
        const Game later = c.sameGame ? first : win(300);
        logic->QueueWinningSequences(c.second(), {});
        // The first run's quick banner ending later (its outro, a skip) takes nothing more.
        for (const Shared<KivoIWinningSequence>& step : firstRun)
            if (step.As<KivoQuickVictoryAnimationSequence>()) step->CancelSequence(false, true);
        Deltas left;
        if (c.keepsExperience) left.push_back(later.experience);
        if (c.keepsGoals) left.push_back(later.goal);
        EXPECT_EQ(progression->progressionDeltaQueue, left) << c.name;
        EXPECT_EQ(goals->goalsProgressionDeltas.size(), c.keepsGoals ? 1u : 0u) << c.name;
        EXPECT_EQ(first.awarded->currentGoalState(),
                  c.sameGame && c.keepsGoals ? State::Awarded : State::AwardedAndSeen)
            << c.name;
        EXPECT_EQ(later.awarded->currentGoalState(), c.keepsGoals ? State::Awarded : State::AwardedAndSeen) << c.name;
        logic->ForceCancelWinningSequences(false);
    }
}

TEST_F(GameEndTest, TheKeptBannerIsForgottenWhenAnyCelebrationEnds) {
    // The pause that follows a banner is a celebration too: once it ends, a later skip must not
    // reach back to the banner.
    logic->victorySequenceInstance = MakeShared<HeldBanner>();
    logic->OnWinningSequenceEnded(MakeShared<KivoSequenceableAction>([](KivoSequenceableAction::Action) {}));
    EXPECT_TRUE(logic->victorySequenceInstance);
    logic->OnWinningSequenceEnded(MakeShared<KivoWinningAnimationEmpty>(nullptr, 4.0f));
    EXPECT_FALSE(logic->victorySequenceInstance);
}

TEST_F(GameEndTest, TheWonEventNamesAPerfectWeekOnlyWhenThereIsOne) {
    Node::Create("streak")->AddComponent<StreakOn>();
    auto* tracked = Node::Create("tracked")->AddComponent<TrackedEndLogic>();
    tracked->StartDeal(DealType::Random, 3);
    tracked->ReportGameWonAnalytics(tracked->currDealBase(), tracked->GetGameWonResults(nullptr), {});
    ASSERT_TRUE(tracked->tracked);
    EXPECT_TRUE(tracked->tracked->Contains("parameter_current_daily_streak"));
    EXPECT_FALSE(tracked->tracked->Contains("parameter_daily_streak_perfect_week"))
        << "a week that is not perfect leaves the key out";
}
}  // namespace
