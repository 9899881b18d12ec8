// The game results of a league game against the month's special opponent: while a reward the win earned
// is still to be shown, the ways on are held, and every way the screen can go releases them.
#include "../../leagues/LadderFixture.h"

#include <functional>
#include <optional>
#include <string>

#include "core/time/KivoServerTimeManager.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/results/CorvaneGameResultsController.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneUtil.h"
#include "game/specialopponent/CorvaneSpecialOpponentManager.h"
#include "goals/boosts/TavoBoostDefinition.h"
#include "goals/boosts/TavoBoostManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"
#include "leagues/specialopponent/TavoSpecialOpponentRewardDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentProgressionBarView.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentProgressionContentView.h"
#include "platform/DesktopPlugins.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {
// Lost changes how the game ends and ShownLater opens the screen outside the end-of-game flow;
// PageTurned and the two dismissals act on a screen already running, and RunsToTheEnd only lets
// time pass.
enum class Path { RunsToTheEnd, PageTurned, Dismissed, DismissedWhileTheCardFills, Lost, ShownLater };

// One way the screen goes, from a win that earned the track's first boost (or a loss, or the results
// opened after the game): whether the buttons are held at first and usable at the end, whether the boost
// was granted, and how often the screen's completion (the after-game prompts) ran.
struct Case {
    // Used as the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    Path path;
    // heldAtFirst is compared before any time has passed, usableAtEnd after the last step; granted
    // stands for a consumables count of exactly 1, or 0 when false.
    bool heldAtFirst, usableAtEnd, granted;
    int finished;
};
// The two dismissals differ only in the grant: leaving one step in grants nothing, while leaving
// once the bar is filling has already granted the boost. Both leave the buttons unusable and never
// run the completion.
const Case kCases[] = {
    {"RunsToTheEnd", Path::RunsToTheEnd, true, true, true, 1},
    {"PageTurnedMidway", Path::PageTurned, true, true, true, 0},
    {"DismissedBeforeTheyEnd", Path::Dismissed, true, false, false, 0},
    {"DismissedWhileTheCardFills", Path::DismissedWhileTheCardFills, true, false, true, 0},
    {"Lost", Path::Lost, false, true, false, 1},
    {"OpenedAfterTheGame", Path::ShownLater, false, true, false, 0},
};

Shared<TavoSpecialOpponentRewardDefinition> Boost(int wins) {
    auto reward = DataAsset::Create<TavoSpecialOpponentRewardDefinition>();
    reward->numberRequiredWins = wins;
    reward->rewardType = SpecialOpponentRewardType::XPBoost;
    return reward;
}

// SetUp takes the ladder to a dealt league game with the opponent seated. A test then calls
// EndGame before Show, so that the screen opens on the final scores and record, and moves time on
// with Step.
class GameResultsRewardTest : public LadderTest, public ::testing::WithParamInterface<Case> {
  protected:
    // Empty until SetUp adds the one definition; the opponent manager is built from it after that.
    Shared<TavoSpecialOpponentSystemConfiguration> opponents =
        DataAsset::Create<TavoSpecialOpponentSystemConfiguration>();
    // These point to components on scene nodes made in SetUp, so they are of no use once TearDown
    // has reset the scene.
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    CorvaneGameLogic* logic = nullptr;

    void SetUp() override {
        LadderTest::SetUp();
        DesktopPlugins::Install();
        // The results template and the bots load from these roots, so the content is reloaded
        // right after the switch; TearDown puts the relative roots back.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        // The date must lie in the month and year given to the definition below, March 2025, for
        // the opponent to be the current one.
        clock->SetUtcNow(DateTime(2025, 3, 16, 10, 0, 0));
        Node::Create("Time")->AddComponent<KivoServerTimeManager>()->setLastRequestSucceeded(true);
        auto* boosts = Node::Create("Boosts")->AddComponent<TavoBoostManager>();
        auto xp = DataAsset::Create<TavoBoostDefinition>();
        xp->boostTypeKey = "XP_BOOST";
        xp->durationInMinutes = 60;
        boosts->boostDefinitions = {xp};
        auto participant = DataAsset::Create<TavoSpecialOpponentLeaguesParticipantDefinition>();
        participant->uniqueId = 100003;
        participant->setName("Marguerite");
        auto definition = DataAsset::Create<TavoSpecialOpponentDefinition>();
        definition->participantDefinition = participant;
        definition->monthToAppear = TavoSpecialOpponentMonth::MAR;
        definition->yearToAppear = 2025;
        // One win reaches the first threshold but not the second, so a won game earns exactly one
        // boost, which is the 1 expected of the granted count.
        definition->specialOpponentRewards = {Boost(1), Boost(3)};
        opponents->specialOpponentConfigurations = {definition};

        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        CorvaneUtil::SetRandomSeed(7);
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        logic->normalBotDefinitions = {DataAsset::Load<CorvaneBotDefinition>("data/bots/normal/Bram"),
                                       DataAsset::Load<CorvaneBotDefinition>("data/bots/normal/Tess")};
        for (int i = 0; i < 4; ++i)
            logic->players[static_cast<size_t>(i)] =
                MakeShared<CorvanePlayer>(false, static_cast<PlayerPosition>(i), MakeShared<CorvaneBotRules>());
        logic->teams[0] = MakeShared<CorvaneTeam>(logic->players[0], logic->players[2]);
        logic->teams[1] = MakeShared<CorvaneTeam>(logic->players[1], logic->players[3]);
        // Seats 0 and 2 belong to team 0, seats 1 and 3 to team 1. The link back from player to
        // team needs its own loop because the teams are built from the players.
        for (int i = 0; i < 4; ++i)
            logic->players[static_cast<size_t>(i)]->team = logic->teams[static_cast<size_t>(i % 2)];
        auto* gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
        gm->gameLogic = Ref<CorvaneGameLogic>(logic);

        // The opponent is announced at the hub and seated in the next league game, which is dealt.
        ladder = Node::Create("Leagues")->AddComponent<CorvaneLeaguesManager>();
        ladder->leaguesConfiguration = config;
        // The configuration and the opponent manager are in place before the ladder loads its
        // data; the tier is set after the load, so loading cannot replace it.
        ladder->specialOpponentManager = MakeShared<CorvaneSpecialOpponentManager>(opponents);
        ladder->specialOpponentManager->LoadFirebaseRemoteCallback(false);
        store.SetBool("HasOnlySeenPositivePoints", false);
        ladder->LoadMyData(store);
        ladder->SetHumanPlayerCurrentLeagueTier(2);
        // Two calls are made, with 0 and then 1 as the last argument; only the first must report
        // that it acted, and the opponent must be among the active players after both.
        ASSERT_TRUE(Manager().AttemptToDoSpecialOpponentActionsWhileHubIsOpen([] {}, {}, 0));
        Manager().AttemptToDoSpecialOpponentActionsWhileHubIsOpen([] {}, {}, 1);
        ASSERT_TRUE(Manager().IsSpecialOpponentInActiveLeaguesPlayers());
        auto deal = CorvaneDeal::CreateRandomDeal(1234, CorvaneDeal::BotsDifficulty::Normal);
        // Marked as a league deal before it is dealt; the manager is then told of the deal by
        // hand.
        deal->isLeaguesDeal = true;
        logic->DealGame(deal, false);
        Manager().OnLeaguesGameDealt();
    }
    void TearDown() override {
        // The scene goes first, while the content it was built from is still in place, and the
        // base fixture is torn down last.
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
        LadderTest::TearDown();
    }
    // Valid only once SetUp has given the ladder its opponent manager.
    TavoSpecialOpponentManager& Manager() { return *ladder->specialOpponentManager; }
    Shared<TavoSpecialOpponentProgressArchive> Archive() { return Manager().GetActiveSpecialOpponentProgressArchive(); }
    // One frame, timers before tweens, both with the same time. At the default 0.05 seconds, 400
    // steps make 20 seconds.
    void Step(float dt = 0.05f) {
        timers->DoUpdate({dt, dt});
        tweens->DoUpdate({dt, dt});
    }
    /// The game ends: the user's partnership ahead or behind, the opponent's record told.
    void EndGame(bool userWins) {
        // A win sets 10 to 6 and a loss 6 to 10. The archive is told separately, as the scores
        // alone do not go into the opponent's record here.
        logic->GetAllyTeam()->SetTotalScore(userWins ? 10 : 6);
        logic->GetOpponentTeam()->SetTotalScore(userWins ? 6 : 10);
        userWins ? Archive()->OnSpecialOpponentGameWon() : Archive()->OnSpecialOpponentGameLost();
    }
    // Returns null when the template cannot be instantiated. The completion action keeps a
    // reference to `finished`, so the caller's counter must outlive every later step of the
    // screen.
    CorvaneGameResultsController* Show(bool endGameFlow, int& finished) {
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        Node* made = Instantiate(Template::Load("game/results/GameResults"), root);
        if (!made) return nullptr;
        auto* view = made->GetComponent<CorvaneGameResultsController>();
        // Static because Init receives their addresses, which must stay valid after this function
        // returns.
        static const KivoLayout portrait{1, 1, 2, 2}, phone{1, -1, -1, -1};
        view->Init(&portrait, &phone);
        view->SetDisplayContext(endGameFlow);
        view->SetPodiumAnimationCompleteAction([&finished] { ++finished; });
        view->ViewWillBeShown();
        view->ViewWasShown();
        return view;
    }
    // A missing next button counts as not usable, while a missing back button is ignored. With
    // both present, one button held is enough to make the result false.
    static bool Usable(const CorvaneGameResultsElements& e) {
        return e.nextButton && e.nextButton->interactable() && (!e.backButton || e.backButton->interactable());
    }
};
}  // namespace

TEST_P(GameResultsRewardTest, TheWaysOnAreHeldOnlyWhileAnEarnedRewardWaitsAndEveryPathReleasesThem) {
    const Case& c = GetParam();
    // The test content has no titles for its tiers, nor sounds for the opponent or the ladder, whose
    // animations play only in the end-of-game flow.
    std::optional<ExpectErrors> unvoiced;
    // The optional lets one of two differently built guards be chosen here and still last to the
    // end of the test, covering the steps as well as the opening.
    if (c.path == Path::ShownLater)
        unvoiced.emplace("no translation for 0");
    else
        unvoiced.emplace(
            std::initializer_list<std::string_view>{"audio hooks are not defined", "no translation for 0"});
    EndGame(c.path != Path::Lost);
    // The reward is pending after a win even for ShownLater, whose buttons are nevertheless free
    // at first: the hold depends on the end-of-game flow too.
    EXPECT_EQ(Manager().IsPendingReward(), c.path != Path::Lost);
    int finished = 0;
    CorvaneGameResultsController* view = Show(c.path != Path::ShownLater, finished);
    ASSERT_NE(view, nullptr);
    // Taken before any page turn or dismissal, so the later checks look at the same element
    // throughout.
    CorvaneGameResultsElements* e = view->currentlyDisplayedElement();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->IsSpecialOpponentGame());
    EXPECT_EQ(!Usable(*e), c.heldAtFirst);
    // A single step, so the page turn and the plain dismissal come 0.05 seconds in, while the
    // reward is still waiting.
    Step();
    if (c.path == Path::PageTurned) view->OnPageButtonDown(true);
    if (c.path == Path::Dismissed) view->ViewWillBeDismissed();
    if (c.path == Path::DismissedWhileTheCardFills) {
        TavoSpecialOpponentProgressionBarView* bar = e->specialOpponentProgressionWidget->progressionBar.get();
        ASSERT_NE(bar, nullptr);
        // Stops at the first step on which the bar moves; the assertion after it tells that apart
        // from running out of the 400 tries.
        for (int i = 0; i < 400 && !bar->isAnimatingProgress(); ++i) Step();
        ASSERT_TRUE(bar->isAnimatingProgress());
        EXPECT_FALSE(Usable(*e));
        view->ViewWillBeDismissed();
    }
    // Runs the full count even after a dismissal, so that a late grant or a second completion
    // would still show in the checks below.
    for (int i = 0; i < 400; ++i) Step();
    EXPECT_EQ(Usable(*e), c.usableAtEnd);
    EXPECT_EQ(Archive()->totalConsumablesGranted, c.granted ? 1 : 0);
    // Holds on every path, also where nothing was granted.
    EXPECT_FALSE(Archive()->isRewardPending);
    EXPECT_EQ(finished, c.finished);
}

// Each case runs as its own test with a fresh fixture, named for example
// Paths/GameResultsRewardTest, then the test's name, then /Lost.
INSTANTIATE_TEST_SUITE_P(Paths, GameResultsRewardTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
