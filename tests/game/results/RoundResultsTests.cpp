// The round results after a seeded round that computer players play to its score: the reveal fills
// the pips one by one on its schedule and completes once, a skip jumps to the final state, Next
// hands over once, and the panel is drawn in each layout; each partnership's role button explains
// the role until Next.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "celebrations/banners/KivoVictoryAnimation.h"
#include "celebrations/banners/KivoVictoryAnimationSequence.h"
#include "celebrations/banners/KivoVictoryExperienceAnimation.h"
#include "celebrations/banners/KivoVictoryExperienceAnimationSequence.h"
#include "core/timers/KivoTimerManager.h"
#include "dynamicevents/ui/TavoDynamicEventAvatarRewardElement.h"
#include "dynamicevents/ui/TavoDynamicEventResultsBannerController.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "game/app/CorvaneAudioHooks.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/results/CorvaneGameResultsController.h"
#include "game/results/CorvaneMidGameScoreController.h"
#include "game/results/CorvaneRoundResultsAnimationParameters.h"
#include "game/results/CorvaneRoundResultsController.h"
#include "game/results/CorvaneTeamScorePip.h"
#include "game/results/CorvaneTeamScoreResultContainer.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneUtil.h"
#include "game/seats/CorvanePlayerBubble.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/ui/CorvaneTooltipView.h"
#include "game/ui/CorvaneUIManager.h"
#include "goals/progression/KivoGameWonExpResult.h"
#include "goals/rewards/TavoUnlockableReward.h"
#include "goals/rewards/TavoUnlockableRewardsManager.h"
#include "platform/DesktopPlugins.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "support/SharedHost.h"
#include "ui/progression/TavoResultsHeaderView.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {
// Plays a seeded four-bot round to its score without the engine loop, then drives the real results
// templates over that table and checks what they show. Step moves timers and tweens by hand;
// animators stand still unless a test runs AnimationSystem or the engine loop, so a pip counts as
// filled when its animator flag is set. PlayRound needs a table whose totals are zero and must
// come before a view is made, since it also creates the game manager through which views reach the
// logic. Tests wanting a second round rebuild the table first.
class RoundResultsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        // Fixes the draws made through CorvaneUtil, while the deal takes its own seed in
        // PlayRound; both must be fixed for a seed such as 1234 to give the same round again.
        CorvaneUtil::SetRandomSeed(7);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        logic->normalBotDefinitions = {DataAsset::Load<CorvaneBotDefinition>("data/bots/normal/Bram"),
                                       DataAsset::Load<CorvaneBotDefinition>("data/bots/normal/Tess")};
        // Seat i takes position i, all four with bot rules, and partners sit opposite: seats 0 and
        // 2 form teams[0], seats 1 and 3 teams[1]. Each player's link back to its team can only be
        // set once both teams exist; seat 3 gets teams[3 % 2], which is teams[1].
        for (int i = 0; i < 4; ++i)
            logic->players[static_cast<size_t>(i)] =
                MakeShared<CorvanePlayer>(false, static_cast<PlayerPosition>(i), MakeShared<CorvaneBotRules>());
        logic->teams[0] = MakeShared<CorvaneTeam>(logic->players[0], logic->players[2]);
        logic->teams[1] = MakeShared<CorvaneTeam>(logic->players[1], logic->players[3]);
        for (int i = 0; i < 4; ++i)
            logic->players[static_cast<size_t>(i)]->team = logic->teams[static_cast<size_t>(i % 2)];
    }
    // Also called in the middle of tests that need a fresh table, followed by SetUp. After the
    // reset the fixture's raw pointers refer to nodes that are gone, so nothing may be read
    // through them until they are assigned again.
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    // Advances timers first and tweens second by the same time. The game logic is not moved, so
    // once a round is scored a test can let seconds pass without the table dealing on.
    void Step(float dt = 0.05f) {
        timers->DoUpdate({dt, dt});
        tweens->DoUpdate({dt, dt});
    }
    /// A seeded round played by computer players up to its score.
    void PlayRound(int seed) {
        logic->DealGame(CorvaneDeal::CreateRandomDeal(seed, CorvaneDeal::BotsDifficulty::Normal), false);
        // Stops at the score: with no results view to wait for, the controller would deal on.
        auto scored = [this] {
            // Totals start at zero on a fresh table and a scored round adds points, so any sum
            // above zero means the round is over. On a table that has already scored this is true
            // at once and no cards would be played.
            return logic->GetAllyTeam()->totalScore() + logic->GetOpponentTeam()->totalScore() > 0;
        };
        // At most 6000 steps of 0.05 s, five simulated minutes, so a round that stalls fails at
        // the assertion below instead of hanging the test.
        for (int i = 0; i < 6000 && !scored(); ++i) {
            Step();
            logic->DoUpdate({0.05f, 0.05f});
        }
        ASSERT_TRUE(scored()) << "the round was not scored";
        // The views find the controller through the game manager, as in the app.
        gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
        gm->gameLogic = Ref<CorvaneGameLogic>(logic);
    }
    // Returns null when the template cannot be instantiated, which callers assert on before use.
    // With no parent it makes a bare UI node of its own, without a canvas; the tests that draw or
    // measure pass one that has a Canvas and scaler.
    CorvaneRoundResultsController* MakeView(const KivoLayout& layout, Node* parent = nullptr) {
        Node* root = parent ? parent : Node::Create("UI", nullptr, &RectTransform::StaticType());
        Node* made = Instantiate(Template::Load("game/results/RoundResults"), root);
        if (!made) return nullptr;
        auto* view = made->GetComponent<CorvaneRoundResultsController>();
        const KivoLayout phone{1, -1, -1, -1};
        view->Init(&layout, &phone);
        return view;
    }
    // Reads the pip's animator parameters, not its picture: the answer changes the moment either
    // flag is set, without an animation frame. Both flags count, so a pip marked special is filled
    // as well.
    static bool Filled(CorvaneTeamScoreResultContainer& box, int i) {
        Animator* a = box.scorePips[static_cast<size_t>(i)]->animator.get();
        return a->GetBool(CorvaneTeamScorePip::ANIM_ON) || a->GetBool(CorvaneTeamScorePip::ANIM_SPECIAL);
    }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    // Null until PlayRound has run, and after a rebuilt table it keeps pointing at the old manager
    // until PlayRound runs again, because SetUp does not touch it.
    CorvaneGameManager* gm = nullptr;
    CorvaneGameLogic* logic = nullptr;
    const KivoLayout portrait{1, 1, 2, 2};
};
}  // namespace

TEST_F(RoundResultsTest, TheRevealFillsPipAfterPipOnScheduleAndCompletesOnce) {
    PlayRound(1234);
    CorvaneTeam* ally = logic->GetAllyTeam();
    CorvaneTeam* them = logic->GetOpponentTeam();
    CorvaneTeam* winner = ally->wonRound() ? ally : them;
    const int n = winner->combinedTricksTaken();
    // A side needs three of the five tricks to win a round, and the schedule below has its turning
    // point at the third pip.
    ASSERT_GE(n, 3);

    auto* view = MakeView(portrait);
    ASSERT_NE(view, nullptr);
    CorvaneRoundResultsElement* e = view->currentlyDisplayedElement();
    ASSERT_NE(e, nullptr);
    int completions = 0;
    // Starts as the opposite of what is expected, so the check at the end passes only if the
    // callback has written it.
    bool cancelled = true;
    const CorvaneRoundResultsAnimationParameters params;
    e->PerformRoundResultsTweenSequence(params, [&](bool c, bool) {
        ++completions;
        cancelled = c;
    });
    CorvaneTeamScoreResultContainer& box = ally->wonRound() ? *e->allyTeamScoreResult : *e->opponentTeamScoreResult;
    // Both rows start from the score before this round.
    EXPECT_EQ(box.score, winner->totalScore() - winner->roundScore());

    // Pip i fills at S + 0.5 (i + 1), the fourth one a second later; nothing fills early.
    float t = 0;
    // -1 marks a pip that has not filled. Only the first sighting is stored, so a pip that stays
    // on keeps its start time.
    std::vector<float> filledAt(5, -1);
    // Ends on the completion or after 12 simulated seconds, whichever comes first; the count of 1
    // checked below therefore also tells that the reveal finished by itself.
    while (t < 12 && completions == 0) {
        Step(0.01f);
        t += 0.01f;
        for (int i = 0; i < 5; ++i)
            if (filledAt[static_cast<size_t>(i)] < 0 && Filled(box, i)) filledAt[static_cast<size_t>(i)] = t;
    }
    // With the start at 0.5 s, pips 0, 1 and 2 are due at 1.0, 1.5 and 2.0 s. Pip 3 is due at 0.5
    // + 2.0 + 1.0 + 0.5 = 4.0 s and pip 4 at 4.5 s, so the pause after the third pip is 2 s where
    // the others are half a second.
    for (int i = 0; i < n; ++i) {
        // The third pip scores for makers and defenders alike: its rack-up and increment delay the rest.
        const float expected = 0.5f + 0.5f * static_cast<float>(i + 1) + (i >= 3 ? 1.0f : 0.0f) + (i > 2 ? 0.5f : 0.0f);
        // The tolerance equals five steps of this loop, room for the step size and the float sum,
        // yet a tenth of the usual gap between pips, so a pip taken out of turn fails.
        EXPECT_NEAR(filledAt[static_cast<size_t>(i)], expected, 0.05f) << "pip " << i;
    }
    // Pips beyond the tricks taken must never have turned on: with four tricks the fifth keeps its
    // -1.
    for (int i = n; i < 5; ++i) EXPECT_LT(filledAt[static_cast<size_t>(i)], 0) << "pip " << i;
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(cancelled);
    // The winners' points have been counted in.
    EXPECT_EQ(box.score, winner->totalScore());
    for (int i = 0; i < 200; ++i) Step();
    EXPECT_EQ(completions, 1);
}

// The recap line tells how the winners scored, with their role's icon in their side's colour; the game's
// end and a side one point short come before the role's own lines.
TEST_F(RoundResultsTest, TheRecapTellsHowTheWinnersScored) {
    // The round only supplies a team object, because the description reads the total from it;
    // role, side and outcome come from each row. That is why winners stays the ally team even in
    // rows where the opponents won.
    PlayRound(1234);
    CorvaneTeam* winners = logic->GetAllyTeam();
    using T = TeamType;
    // The rows follow the order of precedence. Total 10 with the game over beats everything, total
    // 9 comes next even for defenders, and a total of 4 keeps both out of the way so that role,
    // lone hand and trick count decide. Makers get the crown and defenders the shield, blue when
    // the user's side won and red when it lost.
    struct Case {
        int tricks;
        bool alone;
        T type;
        bool allyWon, over;
        int total;
        const char* icon;
        const char* says;
    } cases[] = {
        {3, false, T::Maker, true, true, 10, "crownBlue", "Ten points: the game is over."},
        {4, false, T::Defender, false, false, 9, "shieldRed", "One point from winning the game."},
        {3, false, T::Defender, true, false, 4, "shieldBlue", "You stopped the makers with 3 tricks: 2 points."},
        {4, false, T::Defender, false, false, 4, "shieldRed", "They stopped your team with 4 tricks: 2 points."},
        {5, true, T::Maker, true, false, 4, "crownBlue", "A lone hand took all five tricks: 4 points."},
        {5, true, T::Maker, false, false, 4, "crownRed", "A lone hand took all five tricks: 4 points."},
        {5, false, T::Maker, true, false, 4, "crownBlue", "Your team took all five tricks: 2 points."},
        {5, false, T::Maker, false, false, 4, "crownRed", "They took all five tricks: 2 points."},
        {3, false, T::Maker, true, false, 4, "crownBlue", "Your team made trump with 3 tricks: 1 point."},
        {4, false, T::Maker, false, false, 4, "crownRed", "They made trump with 4 tricks: 1 point."},
    };
    for (const Case& c : cases) {
        winners->SetTotalScore(c.total);
        // The second argument stays 1 in every row while the sentences speak of 1, 2 and 4 points,
        // so the points named follow from role, tricks and the lone flag.
        EXPECT_EQ(
            CorvaneRoundResultsElement::GetRecapDescription(c.tricks, 1, c.alone, c.type, winners, c.allyWon, c.over),
            std::string("<sprite=\"TMP-Corvane_Icons\" name=\"ico-") + c.icon + "\"> " + c.says)
            << c.says;
    }
}

// Skipping must do in one call what the reveal does over seconds, and must leave nothing running
// behind it.
TEST_F(RoundResultsTest, SkipCancelsTheRevealAndShowsTheFinalStateAndNextHandsOverOnce) {
    PlayRound(1234);
    auto* view = MakeView(portrait);
    ASSERT_NE(view, nullptr);
    CorvaneRoundResultsElement* e = view->currentlyDisplayedElement();
    int completions = 0;
    bool cancelled = false;
    e->PerformRoundResultsTweenSequence(CorvaneRoundResultsAnimationParameters{}, [&](bool c, bool) {
        ++completions;
        cancelled = c;
    });
    // The first pip is due at 1.0 s, so at 0.6 s none is on yet and each filled pip checked below
    // was set by the skip.
    Step(0.6f);
    e->OnSkipButtonPressed();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(cancelled);
    CorvaneTeam* ally = logic->GetAllyTeam();
    CorvaneTeam* them = logic->GetOpponentTeam();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Filled(*e->allyTeamScoreResult, i), i < ally->combinedTricksTaken()) << i;
        EXPECT_EQ(Filled(*e->opponentTeamScoreResult, i), i < them->combinedTricksTaken()) << i;
    }
    EXPECT_EQ(e->allyTeamScoreResult->scoreText->text(), std::to_string(ally->totalScore()));
    EXPECT_TRUE(e->animator->GetBool(CorvaneRoundResultsElement::ANIM_OPTIONS));
    EXPECT_FALSE(e->nextButton->label->text().empty());
    // The cancelled reveal's steps never run afterwards.
    for (int i = 0; i < 200; ++i) Step();
    EXPECT_EQ(completions, 1);

    int handedOver = 0;
    view->SetDismissCallback([&] { ++handedOver; });
    view->OnNextButton();
    view->OnNextButton();
    EXPECT_EQ(handedOver, 1);
}

// The panel closed and shown again at once, as an online table reloaded at a round's end shows it,
// keeps the pips of its final state: the closing's reset comes before that showing, not after it.
TEST_F(RoundResultsTest, ShownAgainRightAfterClosingThePanelKeepsItsFilledPips) {
    PlayRound(1234);
    auto* view = MakeView(portrait);
    ASSERT_NE(view, nullptr);
    CorvaneRoundResultsElement* e = view->currentlyDisplayedElement();
    // No reveal has been started here; the skip still brings the panel to its final state, which
    // gives the rows filled pips to lose.
    e->OnSkipButtonPressed();
    // Closing, showing and resuming follow each other without a step between. A reset put off to a
    // timer or tween would run during the second of steps below and empty the pips that
    // ResumeRoundResultsScreen has just filled.
    view->ViewWillBeDismissed();
    view->ViewWillBeShown();
    view->ResumeRoundResultsScreen();
    for (int i = 0; i < 20; ++i) Step();
    CorvaneTeamScoreResultContainer& ally = *e->allyTeamScoreResult;
    CorvaneTeamScoreResultContainer& them = *e->opponentTeamScoreResult;
    // Guards the loop below: with both counts at zero, empty rows would match too.
    ASSERT_EQ(ally.pipsToFill() + them.pipsToFill(), 5) << "a round's five tricks";
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Filled(ally, i), i < ally.pipsToFill()) << i;
        EXPECT_EQ(Filled(them, i), i < them.pipsToFill()) << i;
    }
}

// A phone keeps an upright and a sideways panel and both show the options when the count ends, but the
// call to action is one sound, heard once whether the count ran out or was skipped.
TEST_F(RoundResultsTest, TheCallToActionIsHeardOnceWhenTheCountEnds) {
    auto* audio = Node::Create("Audio")->AddComponent<CorvaneAudioManager>();
    audio->audioHooks = DataAsset::Load<CorvaneAudioHooks>("audio/CorvaneAudioHooks");
    ASSERT_TRUE(audio->audioHooks);
    // Counts the requests filed under the address of this one hook; a hook never asked for has no
    // entry, which counts as zero. It measures requests to play, not sound coming out.
    auto heard = [audio] {
        auto it = audio->hookRequests.find(&audio->audioHooks->roundResultsCTAButton);
        return it == audio->hookRequests.end() ? size_t(0) : it->second.size();
    };
    PlayRound(1234);
    // The settings hang on the game manager, which exists only once PlayRound has made it, so
    // audio is enabled here.
    gm->gameSettings().isAudioEnabled = true;
    auto* view = MakeView(portrait);
    ASSERT_NE(view, nullptr);
    // With a single layout one request would prove nothing: the sound could still be asked for
    // once per layout.
    ASSERT_GE(view->GetInstancedLayouts().size(), 2u);
    CorvaneRoundResultsElement* e = view->currentlyDisplayedElement();
    auto onDone = [view](bool c, bool u) { view->OnRoundResultsAnimationCompleted(c, u); };

    // The sequence's steps read the parameters until they end, as the game's own live for the run.
    const CorvaneRoundResultsAnimationParameters params{};
    e->PerformRoundResultsTweenSequence(params, onDone);
    for (int i = 0; i < 300; ++i) Step();
    EXPECT_EQ(heard(), 1u);
    view->ForEachLayout([](CorvaneRoundResultsElement& layout) {
        EXPECT_TRUE(layout.animator->GetBool(CorvaneRoundResultsElement::ANIM_OPTIONS));
    });

    // Emptied so that the skipped run is counted from zero; otherwise the request of the first run
    // would be added to its own.
    audio->hookRequests.clear();
    e->PerformRoundResultsTweenSequence(params, onDone);
    Step(0.6f);
    e->OnSkipButtonPressed();
    EXPECT_EQ(heard(), 1u);
}

// Every variant plays the outro when the results close, the hidden ones too; a turn of the screen at the
// next round's count brings one of those in, and it must come in with the results, not fade out again.
TEST_F(RoundResultsTest, TurnedDuringTheNextCountTheResultsShowInTheNewShape) {
    PlayRound(1234);
    const KivoLayout landscape{1, 2, 2, 2};
    auto* view = MakeView(landscape);
    ASSERT_NE(view, nullptr);
    CorvaneRoundResultsElement* wide = view->currentlyDisplayedElement();
    // Only the variant on show can be asked for, so the screen is turned once and back to get hold
    // of both. Each must stay the same object when its shape returns, as the later check against
    // upright relies on.
    view->HandleScreenSizeChanged(portrait);
    CorvaneRoundResultsElement* upright = view->currentlyDisplayedElement();
    ASSERT_NE(upright, wide);
    view->HandleScreenSizeChanged(landscape);
    // Animators move only through AnimationSystem here, apart from the timers and tweens that Step
    // moves. 30 frames are half a second.
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i) AnimationSystem::Update(1.0f / 60, 1.0f / 60);
    };
    // The canvas group's alpha alone could read 1 on a variant that is switched off, so an
    // inactive panel counts as fully transparent.
    auto drawn = [](CorvaneRoundResultsElement* e) {
        return e->node().activeInHierarchy() ? e->canvasGroup->alpha() : 0.0f;
    };

    // A first round, shown and closed in the wide shape, as the view stack does it.
    view->ViewWillBeShown();
    view->ViewWasShown();
    view->ResumeRoundResultsScreen();
    frames(30);
    EXPECT_NEAR(drawn(wide), 1, 0.01f);
    // The outro gets its frames while the node is still active; only then is the node switched off
    // and the dismissal reported.
    view->ViewWillBeDismissed();
    frames(30);
    view->node().SetActive(false);
    view->ViewWasDismissed();

    // The next round's count, turned upright halfway.
    view->node().SetActive(true);
    view->ViewWillBeShown();
    view->ViewWasShown();
    // The count is started on the wide variant alone, while its completion goes to the view, which
    // brings the options up on the other variants too.
    wide->PerformRoundResultsTweenSequence(CorvaneRoundResultsAnimationParameters{},
                                           [view](bool c, bool u) { view->OnRoundResultsAnimationCompleted(c, u); });
    // Each turn moves tweens and animators by the same 0.05 s, one Step and three frames of 1/60
    // s. Forty turns make 2.0 s, about when the winners' third pip fills, so the count is still
    // under way when the screen turns.
    for (int i = 0; i < 40; ++i) {
        Step();
        frames(3);
    }
    view->HandleScreenSizeChanged(portrait);
    ASSERT_EQ(view->currentlyDisplayedElement(), upright);
    frames(30);
    EXPECT_NEAR(drawn(upright), 1, 0.01f) << "the upright panel fades out as it comes in";
    EXPECT_TRUE(upright->animator->GetCurrentStateInfo(0).IsName("Options"));
    Node* next = upright->canvasGroup->node().Find("next");
    ASSERT_NE(next, nullptr);
    // A canvas group that does not block raycasts lets taps through, so a Next button that is
    // visible could still be dead.
    EXPECT_TRUE(next->GetComponent<CanvasGroup>()->blocksRaycasts()) << "Next cannot be tapped";
}

TEST_F(RoundResultsTest, TheSkipButtonSaysSkipAndGoesWhenTheCountEnds) {
    PlayRound(1234);
    for (const KivoLayout& layout : {portrait, KivoLayout{1, 2, 2, 2}}) {
        auto* view = MakeView(layout);
        ASSERT_NE(view, nullptr);
        CorvaneRoundResultsElement* e = view->currentlyDisplayedElement();
        ASSERT_TRUE(e && e->skipButton);
        e->SetSkipButtonVisible(true);
        Node* label = e->skipButton->node().Find("skipLabel");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetComponent<Label>()->text(), "Skip");
        view->OnRoundResultsAnimationCompleted(false, false);
        EXPECT_FALSE(e->skipButton->node().activeSelf()) << "nothing is left to skip once the count is over";
    }
}

TEST_F(RoundResultsTest, ThePanelIsDrawnInEachLayout) {
    ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context";
    // A round that earns a medal, so that the picture shows one.
    for (int seed = 1; seed < 40; ++seed) {
        // Goes through the seeds until a round earns a celebration. PlayRound must start from zero
        // totals, so after each round without one the scene is cleared and SetUp builds a new
        // table; the pointers ally and them are read afresh in each turn.
        PlayRound(seed);
        CorvaneTeam* ally = logic->GetAllyTeam();
        CorvaneTeam* them = logic->GetOpponentTeam();
        auto medal = CorvaneRoundResultsElement::GetCelebrationType(ally, them, ally->wonRound() ? ally : them, false);
        if (medal.second != CorvaneRoundResultsElement::CelebrationType::None) break;
        SceneManager::instance().Reset();
        SetUp();
    }
    // The engine loop must not start the bare game manager and controller as the app would.
    gm->node().SetActive(false);
    logic->node().SetActive(false);
    // The views look the manager up, so it has to be found even while its node is inactive.
    ASSERT_EQ(CorvaneGameManager::AsGM(), gm);
    struct Shape {
        const char* name;
        int w, h;
        KivoLayout layout;
    } shapes[] = {{"round_results_portrait", 540, 960, {1, 1, 2, 2}},
                  {"round_results_landscape", 960, 540, {1, 2, 2, 2}},
                  {"round_results_tablet", 1024, 768, {2, 2, 2, 2}}};
    for (const Shape& s : shapes) {
        SharedHost()->SetSize(s.w, s.h);
        Camera::SetScreenSize(s.w, s.h);
        Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        auto* scaler = canvas->AddComponent<CanvasScaler>();
        scaler->referenceResolution = {2048, 2732};
        auto* view = MakeView(s.layout, canvas);
        ASSERT_NE(view, nullptr);
        // Goes straight to the resumed final state; no count has to run out before the picture is
        // taken.
        view->ResumeRoundResultsScreen();
        for (int i = 0; i < 40; ++i) EngineLoop::instance().Tick(1.0 / 60);
        EngineLoop::instance().RequestRedraw();
        EngineLoop::instance().Tick(1.0 / 60);
        TempFolder dir;
        EXPECT_TRUE(Graphics::Screenshot((dir / "frame.png").string()));
        // With the variable set, a copy goes to the folder it names, for example
        // round_results_portrait.png; the temporary picture above is what the test checks.
        if (const char* keep = std::getenv("CORVANE_KEEP_SHOTS"))
            Graphics::Screenshot((std::filesystem::path(keep) / (std::string(s.name) + ".png")).string());
        // Destroy takes effect later, so one more frame removes the canvas before the next shape's
        // is made.
        Destroy(canvas);
        EngineLoop::instance().Tick(1.0 / 60);
    }
}

// In every layout a tap on a partnership's role button opens the layout's one tooltip with that role's
// heading and text, on screen, beside the button and clear of it; Next closes an open tooltip as the
// results go.
TEST_F(RoundResultsTest, ARoleButtonExplainsTheRoleUntilNext) {
    struct Shape {
        const char* name;
        int w, h;
        KivoLayout layout;
    } shapes[] = {{"portrait", 540, 960, {1, 1, 2, 2}},
                  {"landscape", 960, 540, {1, 2, 2, 2}},
                  {"tablet", 1024, 768, {2, 2, 2, 2}}};
    // Corners 0 and 2 are opposite ones, lower left and upper right: (10, 20) and (110, 60) give a
    // box at (10, 20) that is 100 wide and 40 high.
    auto worldBox = [](const Node& n) {
        auto c = n.transformAs<RectTransform>()->GetWorldCorners();
        return Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        // A fresh round each: the results' closing moves the table on to the next one.
        if (&s != shapes) {
            // The loop's first shape uses the table SetUp has already made; the comparison with
            // the array's address is true for each later one.
            TearDown();
            SetUp();
        }
        PlayRound(1234);
        // Screen size first, then the scaler, then the canvases: the checks below compare world
        // boxes, which depend on the scale worked out here.
        Camera::SetScreenSize(s.w, s.h);
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        auto* scaler = root->AddComponent<CanvasScaler>();
        scaler->referenceResolution = {2048, 2732};
        scaler->Apply();
        Canvas::ForceUpdateCanvases();
        auto* ui = root->AddComponent<CorvaneUIManager>();
        ui->uiRoot = Ref<RectTransform>(root->transformAs<RectTransform>());
        // Runs hand-made frames of 0.05 s: time first, then timers and tweens, then the UI
        // manager, and the end of the frame last, where destroyed nodes are dropped. tick(0.5f)
        // runs about ten of them.
        auto tick = [&](float seconds) {
            for (float t = 0; t < seconds; t += 0.05f) {
                Time::BeginFrame(0.05f, Time::realtimeSinceStartup() + 0.05f);
                Step();
                // Named with its class, the call goes to KivoUIManagerBase's own DoUpdate even if
                // CorvaneUIManager overrides it.
                ui->KivoUIManagerBase::DoUpdate({0.05f, 0.05f});
                SceneManager::instance().EndOfFrame();
            }
        };
        auto* view = MakeView(s.layout, root);
        ASSERT_NE(view, nullptr);
        ui->corvaneRoundResultsControllerV2 = Ref<CorvaneRoundResultsController>(view);
        int handedOver = 0;
        ui->ShowView(view, {}, {}, false, true, false);
        view->ResumeRoundResultsScreen();
        view->SetDismissCallback([&] { ++handedOver; });
        tick(0.5f);
        Canvas::ForceUpdateCanvases();
        CorvaneRoundResultsElement* e = view->currentlyDisplayedElement();
        ASSERT_NE(e, nullptr);
        CorvaneTooltipView* tip = e->allyTeamScoreResult->tooltipView.get();
        ASSERT_NE(tip, nullptr);
        ASSERT_NE(tip->headinglabel, nullptr);
        EXPECT_EQ(e->opponentTeamScoreResult->tooltipView.get(), tip) << "one tooltip per layout";
        EXPECT_TRUE(tip->node().IsChildOf(e->node())) << "the layout's own tooltip";
        for (CorvaneTeamScoreResultContainer* box : {e->allyTeamScoreResult.get(), e->opponentTeamScoreResult.get()}) {
            const bool ally = box == e->allyTeamScoreResult.get();
            SCOPED_TRACE(ally ? "ally" : "opponents");
            ASSERT_NE(box->tooltipButton, nullptr);
            ASSERT_NE(box->tooltipBounds, nullptr);
            ASSERT_NE(box->sharedTooltipDimmer, nullptr);
            const TeamType role = (ally ? logic->GetAllyTeam() : logic->GetOpponentTeam())->teamType();
            // The expected heading hangs on the real role of each side, so after a scored round
            // neither may be None; without this the test would take None for Defenders.
            ASSERT_NE(role, TeamType::None);
            EXPECT_EQ(box->teamType(), role);
            const Rect area = worldBox(box->tooltipBounds->node());
            box->tooltipButton->onClick.Invoke();
            tick(0.5f);
            ASSERT_EQ(CorvaneTooltipView::currentActiveTooltipView(), tip);
            EXPECT_TRUE(ui->IsViewDisplayed(tip));
            EXPECT_TRUE(tip->headinglabel->node().activeSelf());
            const bool maker = role == TeamType::Maker;
            EXPECT_EQ(tip->headinglabel->text(), maker ? "Makers" : "Defenders");
            EXPECT_EQ(tip->label->text(), maker
                                              ? "This team named trump. It needs 3 of the 5 tricks to score; all 5 "
                                                "score double."
                                              : "This team tries to stop the makers. Taking 3 tricks scores 2 points.");
            // On screen, beside the button and clear of it.
            const Rect t = worldBox(tip->node()), b = worldBox(box->tooltipButton->node());
            EXPECT_GE(t.xMin(), area.xMin() - 0.01f);
            EXPECT_LE(t.xMax(), area.xMax() + 0.01f);
            EXPECT_GE(t.yMin(), area.yMin() - 0.01f);
            EXPECT_LE(t.yMax(), area.yMax() + 0.01f);
            EXPECT_FALSE(t.Overlaps(b));
            // The tooltip may stand above or below its button, so the smaller of the two gaps
            // counts. With a button from 200 to 300 and a tooltip starting at 320 the gap is 20,
            // under half the button's height of 100.
            EXPECT_LT(std::min(std::abs(t.yMin() - b.yMax()), std::abs(b.yMin() - t.yMax())), b.height * 0.5f);
            EXPECT_TRUE(b.xMin() >= t.xMin() && b.xMax() <= t.xMax()) << "the tooltip stands over its button";
            // Only the ally's tooltip is closed by its button. The opponents' one comes second in
            // the loop and stays open, which is the state the Next check after the loop needs.
            if (ally) {
                // The button's second tap closes it.
                box->tooltipButton->onClick.Invoke();
                tick(0.5f);
                EXPECT_EQ(CorvaneTooltipView::currentActiveTooltipView(), nullptr);
                EXPECT_FALSE(tip->node().activeSelf());
                EXPECT_FALSE(box->sharedTooltipDimmer->node().activeSelf());
            }
        }
        // Next with the opponents' tooltip open: it closes, and the results hand over once.
        ASSERT_EQ(CorvaneTooltipView::currentActiveTooltipView(), tip);
        view->OnNextButton();
        tick(1.5f);
        EXPECT_EQ(CorvaneTooltipView::currentActiveTooltipView(), nullptr);
        EXPECT_FALSE(tip->node().activeSelf());
        EXPECT_TRUE(tip->node().IsChildOf(e->node())) << "the tooltip went back to its layout";
        EXPECT_FALSE(ui->IsViewDisplayed(tip));
        EXPECT_FALSE(ui->IsViewDisplayed(view));
        EXPECT_EQ(handedOver, 1);
        Destroy(root);
        SceneManager::instance().EndOfFrame();
    }
}

// Shows a lost game twice: dismissing the view must drop the pending callback, while turning the
// page must let it fire once.
TEST_F(RoundResultsTest, AfterALossTheTrophyWaitEndsWithTheViewButNotWithAPageTurn) {
    PlayRound(1234);
    logic->GetAllyTeam()->SetTotalScore(6);
    logic->GetOpponentTeam()->SetTotalScore(10);
    for (bool dismiss : {true, false}) {
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        Node* made = Instantiate(Template::Load("game/results/GameResults"), root);
        ASSERT_NE(made, nullptr);
        auto* view = made->GetComponent<CorvaneGameResultsController>();
        const KivoLayout phone{1, -1, -1, -1};
        view->Init(&portrait, &phone);
        int finished = 0;
        view->SetDisplayContext(true);
        // Set before ViewWillBeShown, because that call starts the timer that leads to it.
        view->SetPodiumAnimationCompleteAction([&] { ++finished; });
        view->ViewWillBeShown();
        CorvaneGameResultsElements* e = view->currentlyDisplayedElement();
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->allyTeamWon);
        EXPECT_EQ(e->pageTwoTrophyImage->sprite(), e->secondPlaceTrophy);
        EXPECT_FALSE(e->pageTwoGodRayGroup->node().activeSelf());
        ASSERT_TRUE(e->animationsCompleteTimer);
        if (dismiss)
            view->ViewWillBeDismissed();
        else
            view->OnPageButtonDown(true);
        // Two simulated seconds, more than the wait lasts: the page-turn run needs the callback to
        // have come by then, and the dismissed run needs time in which it could have come.
        for (int i = 0; i < 40; ++i) Step();
        EXPECT_EQ(finished, dismiss ? 0 : 1) << (dismiss ? "dismissed" : "page turned");
        Destroy(root);
        SceneManager::instance().EndOfFrame();
    }
}

// An event's banner hangs under the results before it is pushed as a view of its own: a turn of the
// screen then reaches it only through the results, and it must take the new layout's variant.
TEST_F(RoundResultsTest, TurningTheScreenTurnsTheBannerUnderTheGameResults) {
    PlayRound(1234);
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    auto* view =
        Instantiate(Template::Load("game/results/GameResults"), root)->GetComponent<CorvaneGameResultsController>();
    ASSERT_NE(view, nullptr);
    const KivoLayout phone{1, -1, -1, -1};
    const KivoLayout landscape{1, 2, 2, 2};
    view->Init(&portrait, &phone);
    view->SetDisplayContext(true);
    view->ViewWillBeShown();

    auto* banner = Node::Create("Banner", root)->AddComponent<TavoDynamicEventResultsBannerController>();
    // Makes a variant without a template: a node under the banner whose element is given its
    // layout and added to instancedLayouts by hand. HandleScreenSizeChanged then picks among these
    // by layout.
    auto variant = [banner](const KivoLayout& layout) {
        auto* element = Node::Create("Variant", &banner->node())->AddComponent<TavoDynamicEventResultsBannerElement>();
        element->_layoutType = layout;
        banner->instancedLayouts.emplace_back(element);
        return element;
    };
    TavoDynamicEventResultsBannerElement* upright = variant(portrait);
    TavoDynamicEventResultsBannerElement* wide = variant(landscape);
    banner->HandleScreenSizeChanged(portrait);
    ASSERT_EQ(banner->currentlyDisplayedElement(), upright);
    view->specialEventBanner = Ref<TavoDynamicEventResultsBannerController>(banner);

    // Only the results are told of the turn; the banner must hear of it through
    // specialEventBanner.
    view->HandleScreenSizeChanged(landscape);
    EXPECT_EQ(banner->currentlyDisplayedElement(), wide);
    EXPECT_FALSE(upright->node().activeSelf()) << "the upright variant stays behind";
    view->specialEventBanner = {};
    Destroy(root);
    SceneManager::instance().EndOfFrame();
}

TEST_F(RoundResultsTest, TheGameResultsAndTheScorePopupAreDrawnInEachLayout) {
    ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context";
    PlayRound(99);
    logic->GetAllyTeam()->SetTotalScore(10);
    logic->GetOpponentTeam()->SetTotalScore(7);
    gm->node().SetActive(false);
    logic->node().SetActive(false);
    struct Shape {
        const char* name;
        int w, h;
        KivoLayout layout;
    } shapes[] = {{"portrait", 540, 960, {1, 1, 2, 2}}, {"landscape", 960, 540, {1, 2, 2, 2}}};
    const KivoLayout phone{1, -1, -1, -1};
    for (const char* which : {"game_results", "mid_game_score"}) {
        for (const Shape& s : shapes) {
            SharedHost()->SetSize(s.w, s.h);
            Camera::SetScreenSize(s.w, s.h);
            Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<CanvasScaler>()->referenceResolution = {2048, 2732};
            // Compared as a std::string, since == between two char pointers would compare
            // addresses and not the letters.
            if (std::string(which) == "game_results") {
                Node* made = Instantiate(Template::Load("game/results/GameResults"), canvas);
                ASSERT_NE(made, nullptr);
                auto* view = made->GetComponent<CorvaneGameResultsController>();
                view->Init(&s.layout, &phone);
                view->SetDisplayContext(false);
                view->ViewWillBeShown();
            } else {
                Node* made = Instantiate(Template::Load("game/results/MidGameScore"), canvas);
                ASSERT_NE(made, nullptr);
                auto* view = made->GetComponent<CorvaneMidGameScoreController>();
                view->Init(&s.layout, &phone);
                view->ConfigureScoreInfo(3, 10, logic->GetAllyTeam(), logic->GetOpponentTeam());
            }
            for (int i = 0; i < 40; ++i) EngineLoop::instance().Tick(1.0 / 60);
            EngineLoop::instance().RequestRedraw();
            EngineLoop::instance().Tick(1.0 / 60);
            TempFolder dir;
            EXPECT_TRUE(Graphics::Screenshot((dir / "frame.png").string()));
            // The kept file's name joins view and shape, as in game_results_landscape.png, so the
            // four pictures do not overwrite each other.
            if (const char* keep = std::getenv("CORVANE_KEEP_SHOTS"))
                Graphics::Screenshot(
                    (std::filesystem::path(keep) / (std::string(which) + "_" + s.name + ".png")).string());
            Destroy(canvas);
            EngineLoop::instance().Tick(1.0 / 60);
        }
    }
}

TEST_F(RoundResultsTest, TheScorePopupPutsTheSideAheadFirstAndTiesFavourTheUser) {
    PlayRound(1234);
    // A tie at 4-4 in round 3 puts the user's side first, but the 0-0 of round 1 puts it second;
    // 4-6 and 7-2 simply put the leader first.
    struct Case {
        int round, ally, them;
        bool allyFirst;
    } cases[] = {{1, 0, 0, false}, {3, 4, 4, true}, {3, 4, 6, false}, {3, 7, 2, true}};
    const KivoLayout phone{1, -1, -1, -1};
    for (const Case& c : cases) {
        logic->GetAllyTeam()->SetTotalScore(c.ally);
        logic->GetOpponentTeam()->SetTotalScore(c.them);
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        Node* made = Instantiate(Template::Load("game/results/MidGameScore"), root);
        ASSERT_NE(made, nullptr);
        auto* view = made->GetComponent<CorvaneMidGameScoreController>();
        view->Init(&portrait, &phone);
        view->ConfigureScoreInfo(c.round, 10, logic->GetAllyTeam(), logic->GetOpponentTeam());
        CorvaneMidGameScoreElement* e = view->currentlyDisplayedElement();
        ASSERT_NE(e, nullptr);
        // The argument's type is only known when the lambda is used, so the template keyword is
        // needed for the compiler to read transformAs as a template call.
        auto pos = [](auto* c) { return c->node().template transformAs<RectTransform>()->anchoredPosition(); };
        const Vector2 first = e->scoreBoxPositions[0]->anchoredPosition();
        const Vector2 second = e->scoreBoxPositions[1]->anchoredPosition();
        EXPECT_EQ(pos(e->allyTeam.get()), c.allyFirst ? first : second) << c.round << " " << c.ally << "-" << c.them;
        EXPECT_EQ(pos(e->opponentTeam.get()), c.allyFirst ? second : first);
        EXPECT_EQ(e->scoringMessage->text(), "First team to 10 points wins.");
        EXPECT_TRUE(view->HandleBackButtonPressed());
        Destroy(root);
        SceneManager::instance().EndOfFrame();
    }
}

// The popup covers the table's boxes, so its boxes show the tricks the table's boxes show.
TEST_F(RoundResultsTest, TheScorePopupShowsTheTricksTheTableShows) {
    PlayRound(1234);
    const KivoLayout phone{1, -1, -1, -1};
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    auto* view =
        Instantiate(Template::Load("game/results/MidGameScore"), root)->GetComponent<CorvaneMidGameScoreController>();
    ASSERT_NE(view, nullptr);
    view->Init(&portrait, &phone);
    view->ConfigureScoreInfo(2, 10, logic->GetAllyTeam(), logic->GetOpponentTeam());
    CorvaneMidGameScoreElement* e = view->currentlyDisplayedElement();
    ASSERT_NE(e, nullptr);
    // A live count of zero falls back to the count kept from the last round, the same way for both
    // sides: 3 live tricks give 3, and 0 live with 2 kept gives 2.
    auto tricks = [](const CorvaneTeam* t) {
        return t->combinedTricksTaken() ? t->combinedTricksTaken() : t->lastSerializedLastRoundTricksTaken;
    };
    const int ally = tricks(logic->GetAllyTeam()), them = tricks(logic->GetOpponentTeam());
    // Without this a popup with no pips lit would pass against a table with no tricks.
    ASSERT_GT(ally + them, 0) << "the round took no tricks";
    ASSERT_FALSE(e->allyTeam->pips.empty());
    EXPECT_EQ(e->allyTeam->currentPipIndex, ally);
    EXPECT_EQ(e->opponentTeam->currentPipIndex, them);
    Destroy(root);
    SceneManager::instance().EndOfFrame();
}

// The rematch sequence swaps the trophy for the cheering jack, marks the points as at stake, keeps every
// button shut while it plays, ignores a second start, and ends once after its steps.
TEST_F(RoundResultsTest, TheRematchSequencePlaysItsStepsOnceWithTheButtonsShut) {
    PlayRound(1234);
    logic->GetAllyTeam()->SetTotalScore(6);
    logic->GetOpponentTeam()->SetTotalScore(10);
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    Node* made = Instantiate(Template::Load("game/results/GameResults"), root);
    ASSERT_NE(made, nullptr);
    auto* view = made->GetComponent<CorvaneGameResultsController>();
    const KivoLayout phone{1, -1, -1, -1};
    view->Init(&portrait, &phone);
    view->SetDisplayContext(true);
    view->ViewWillBeShown();
    CorvaneGameResultsElements* e = view->currentlyDisplayedElement();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->rematchButton && e->rematchSubtitleLabel);
    EXPECT_FALSE(e->rematchButton->node().activeSelf()) << "no ladder, no rematch offered";
    const Shared<Sprite> before = e->pageTwoTrophyImage->sprite();

    // Called directly, because the rematch button is hidden at a table without a ladder; the
    // sequence itself plays without it.
    view->PlayRematchAnimations();
    ASSERT_TRUE(e->isPlayingRematchAnimations);
    // A second start that was not ignored would add its tweens to the list, so an unchanged length
    // shows that nothing was added. Both calls come before any step, while the whole list is still
    // there.
    const size_t steps = e->rematchAnimationSequenceTweens.size();
    view->PlayRematchAnimations();
    EXPECT_EQ(e->rematchAnimationSequenceTweens.size(), steps) << "a second start is ignored";
    EXPECT_FALSE(e->nextButton->interactable());
    EXPECT_FALSE(e->backButton->interactable());
    for (int i = 0; i < 50; ++i) Step();  // past the first two steps
    EXPECT_NE(e->pageTwoTrophyImage->sprite(), before) << "the trophy became the jack";
    EXPECT_EQ(e->headerView->headerLabel->text(), "Rematch!");
    EXPECT_TRUE(e->isPlayingRematchAnimations);
    // Calls the handler past the disabled button, so the handler must refuse by itself and not
    // rely on interactable.
    e->OnNextButtonPressed();  // ignored while it plays
    EXPECT_TRUE(e->isPlayingRematchAnimations);
    // Eight seconds on top of the 2.5 above, more than the whole sequence takes.
    for (int i = 0; i < 160; ++i) Step();
    EXPECT_FALSE(e->isPlayingRematchAnimations) << "the sequence ended";
    EXPECT_TRUE(e->rematchAnimationSequenceTweens.empty());
    Destroy(root);
    SceneManager::instance().EndOfFrame();
}

// The winners' boxes on both pages hold the cheering emote for as long as the screen shows, the losers'
// none; a rematch swaps the opponents' for the cross one, and leaving the screen clears them.
TEST_F(RoundResultsTest, TheWinnersBoxesKeepTheirEmoteUntilTheScreenGoes) {
    PlayRound(1234);
    logic->GetAllyTeam()->SetTotalScore(6);
    logic->GetOpponentTeam()->SetTotalScore(10);
    Node::Create("Bundles")->AddComponent<TavoAssetBundleAssetManager>();
    auto* emotes = Node::Create("Emotes")->AddComponent<CorvaneEmoteManager>();
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    auto* view =
        Instantiate(Template::Load("game/results/GameResults"), root)->GetComponent<CorvaneGameResultsController>();
    ASSERT_NE(view, nullptr);
    const KivoLayout phone{1, -1, -1, -1};
    view->Init(&portrait, &phone);
    view->SetDisplayContext(true);
    view->ViewWillBeShown();
    view->ViewWasShown();
    CorvaneGameResultsElements* e = view->currentlyDisplayedElement();
    ASSERT_NE(e, nullptr);
    // Null when a box or its bubble is missing; the loop below rules that out for all four boxes,
    // so later calls use the result unchecked.
    auto bubble = [](CorvaneTeamScoreBox* box) {
        return box && box->teamEmoteBubble ? box->teamEmoteBubble.get() : nullptr;
    };
    for (CorvaneTeamScoreBox* box : {e->pageOneAllyTeamBox.get(), e->pageOneOpponentTeamBox.get(),
                                     e->pageTwoAllyTeamBox.get(), e->pageTwoOpponentTeamBox.get()})
        ASSERT_NE(bubble(box), nullptr);
    for (int i = 0; i < 600; ++i) Step();  // half a minute: longer than any timed emote
    const Shared<Sprite> cheering = emotes->GetEmoteSprite(1010);
    ASSERT_TRUE(cheering);
    for (CorvaneTeamScoreBox* box : {e->pageOneOpponentTeamBox.get(), e->pageTwoOpponentTeamBox.get()}) {
        EXPECT_TRUE(bubble(box)->IsShowingPersistentEmote());
        EXPECT_EQ(bubble(box)->emoteImage->sprite(), cheering);
    }
    for (CorvaneTeamScoreBox* box : {e->pageOneAllyTeamBox.get(), e->pageTwoAllyTeamBox.get()})
        EXPECT_FALSE(bubble(box)->shouldBeShowing) << "the losers show nothing";

    // Held in a variable because it is checked again and again: cleared as the rematch starts,
    // showing once more after it with the other sprite, and cleared on leaving.
    CorvanePlayerBubble* opponents = bubble(e->pageTwoOpponentTeamBox.get());
    view->PlayRematchAnimations();
    EXPECT_FALSE(opponents->IsShowingPersistentEmote()) << "the rematch clears the cheer at once";
    for (int i = 0; i < 220; ++i) Step();
    EXPECT_FALSE(e->isPlayingRematchAnimations);
    EXPECT_TRUE(opponents->IsShowingPersistentEmote());
    EXPECT_EQ(opponents->emoteImage->sprite(), emotes->GetEmoteSprite(1016));

    view->ViewWillBeDismissed();
    EXPECT_FALSE(bubble(e->pageOneOpponentTeamBox.get())->IsShowingPersistentEmote());
    EXPECT_FALSE(opponents->IsShowingPersistentEmote());
    Destroy(root);
    SceneManager::instance().EndOfFrame();
}

// After a round the user's side took fewer than four tricks of, the banners of last place stand in
// for the winners'; without them the winners' serve.
TEST_F(RoundResultsTest, ARoundsBannersFollowHowTheUsersSideDid) {
    PlayRound(1234);
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    auto* ui = root->AddComponent<CorvaneUIManager>();
    auto banner = [root](const char* name) {
        return Ref<KivoVictoryAnimation>(
            Node::Create(name, root, &RectTransform::StaticType())->AddComponent<KivoVictoryAnimation>());
    };
    auto experience = [root](const char* name) {
        return Ref<KivoVictoryExperienceAnimation>(
            Node::Create(name, root, &RectTransform::StaticType())->AddComponent<KivoVictoryExperienceAnimation>());
    };
    ui->youWinVictoryAnimation = banner("Win");
    ui->corvaneRoundLastPlaceAnimation = banner("LastPlace");
    ui->experienceVictoryAnimation = experience("Experience");
    ui->corvaneRoundLastPlaceExperienceAnimation = experience("LastPlaceExperience");
    // While a game is still open the round's tricks decide the banner; in a finished one the
    // totals would.
    ASSERT_FALSE(logic->IsGameCompleted());
    // The line lies at four tricks, not at winning the round: makers who take three score, yet the
    // banner is last place's.
    const bool lastPlace = logic->GetAllyTeam()->combinedTricksTaken() < 4;
    ASSERT_EQ(logic->ShouldShowLastPlaceAnimation(), lastPlace);
    const KivoGameWonExpResult earned(20);
    auto shown = [&] {
        auto victory = ui->CreateVictorySequence("Round complete", "", false, "", 0).As<KivoVictoryAnimationSequence>();
        auto xp = ui->CreateExperienceVictorySequence(20, 0, true, &earned);
        EXPECT_TRUE(victory && xp);
        // EXPECT_TRUE does not stop the test, so a missing sequence gives a null banner here and a
        // failed comparison, not a crash.
        return std::pair{victory ? victory->victoryUI.get() : nullptr, xp ? xp->victoryUI.get() : nullptr};
    };
    auto [victory, xp] = shown();
    EXPECT_EQ(victory, lastPlace ? ui->corvaneRoundLastPlaceAnimation.get() : ui->youWinVictoryAnimation.get());
    EXPECT_EQ(xp,
              lastPlace ? ui->corvaneRoundLastPlaceExperienceAnimation.get() : ui->experienceVictoryAnimation.get());
    // With both references emptied the same round must fall back to the winners' banners.
    ui->corvaneRoundLastPlaceAnimation = {};
    ui->corvaneRoundLastPlaceExperienceAnimation = {};
    auto [plainVictory, plainXp] = shown();
    EXPECT_EQ(plainVictory, ui->youWinVictoryAnimation.get());
    EXPECT_EQ(plainXp, ui->experienceVictoryAnimation.get());
}

// The game logic picks the banner: over a finished game the totals decide, whatever the last round
// was; otherwise last place stands for a round the user's side took fewer than four tricks of.
TEST_F(RoundResultsTest, TheVictoryBannerIsLastPlaceForALostGameOrALostRound) {
    KivoVictoryAnimation* win = nullptr;
    KivoVictoryAnimation* last = nullptr;
    CorvaneUIManager* ui = nullptr;
    // Run again after each fresh table, because the reset takes the old UI with it; win, last and
    // ui are set anew to match.
    auto makeUI = [&] {
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        ui = root->AddComponent<CorvaneUIManager>();
        auto banner = [root](const char* name) {
            return Ref<KivoVictoryAnimation>(
                Node::Create(name, root, &RectTransform::StaticType())->AddComponent<KivoVictoryAnimation>());
        };
        ui->youWinVictoryAnimation = banner("Win");
        ui->corvaneRoundLastPlaceAnimation = banner("LastPlace");
        win = ui->youWinVictoryAnimation.get();
        last = ui->corvaneRoundLastPlaceAnimation.get();
    };

    // Rounds on a fresh table each, until the user's side has both lost one and taken four tricks of one.
    std::set<bool> roundsSeen;
    // Tries seeds 1234 to 1245, twelve rounds, and stops when the set holds both true and false; a
    // set keeps one of each, so its size counts the kinds seen.
    for (int seed = 1234; seed < 1246 && roundsSeen.size() < 2; ++seed) {
        if (seed > 1234) {
            TearDown();
            SetUp();
        }
        PlayRound(seed);
        makeUI();
        ASSERT_FALSE(logic->IsGameCompleted());
        const bool lost = logic->GetAllyTeam()->combinedTricksTaken() < 4;
        roundsSeen.insert(lost);
        EXPECT_EQ(logic->GetCorvaneVictoryAnimation().get(), lost ? last : win) << "seed " << seed;
    }
    EXPECT_EQ(roundsSeen.size(), 2u) << "twelve rounds gave the user's side one kind of result only";

    // A finished game: the totals decide, whichever way the last round went.
    logic->logicState()->isCurrentGameInForfeitedState = true;
    struct Case {
        int ally, them;
        bool lastPlace;
    };
    // Fewer points than the opponents means last place, even at 9 to 10; a tie at 7-7 is no loss
    // and keeps the winners' banner.
    for (const Case c : {Case{10, 4, false}, Case{4, 10, true}, Case{9, 10, true}, Case{7, 7, false}}) {
        logic->GetAllyTeam()->SetTotalScore(c.ally);
        logic->GetOpponentTeam()->SetTotalScore(c.them);
        ASSERT_TRUE(logic->IsGameCompleted());
        EXPECT_EQ(logic->GetCorvaneVictoryAnimation().get(), c.lastPlace ? last : win) << c.ally << "-" << c.them;
        auto shown = ui->CreateVictorySequence("", "", false, "", 0).As<KivoVictoryAnimationSequence>();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->victoryUI.get(), c.lastPlace ? last : win) << "the UI manager shows the logic's choice";
    }
    logic->GetOpponentTeam()->SetTotalScore(10);
    logic->GetAllyTeam()->SetTotalScore(4);
    ui->corvaneRoundLastPlaceAnimation = {};
    EXPECT_EQ(logic->GetCorvaneVictoryAnimation().get(), win) << "without a last-place banner the winners' serves";
}

// The user's avatar trophy stands beside the user's avatar only (never the partner's or the opponents'),
// on both results pages and in the score popup, follows an unlock or expiry while the view shows, and
// no longer once it has gone.
TEST_F(RoundResultsTest, TheUsersAvatarTrophyFollowsTheRewardsWhileTheViewShows) {
    PlayRound(1234);
    logic->GetAllyTeam()->SetTotalScore(10);
    logic->GetOpponentTeam()->SetTotalScore(4);
    const DateTime now(2026, 5, 1, 12, 0, 0, DateTimeKind::Utc);
    // A fixed moment replaces the real clock. It is set before the rewards are unlocked, so that
    // tomorrow's expiry and the jump of two days later in the test count from the same time.
    Clock::Set(std::make_shared<ManualClock>(now));
    auto* rewards = Node::Create("Rewards")->AddComponent<TavoUnlockableRewardsManager>();
    auto gold = DataAsset::Load<TavoAvatarTrophyReward>("UnlockableRewards/Trophy_Gold");
    auto silver = DataAsset::Load<TavoAvatarTrophyReward>("UnlockableRewards/Trophy_Silver");
    ASSERT_TRUE(gold && silver && gold->avatarTrophy && silver->avatarTrophy);
    rewards->AddRewardDefinitions({gold, silver});
    rewards->UnlockReward(gold.get(), now.AddDays(1));
    const KivoLayout phone{1, -1, -1, -1};
    // Gives the reward shown at the left or right avatar, or null when there is no container.
    // Along the way it checks that a container is active exactly when it holds a reward, so an
    // empty frame left on screen fails too.
    auto shown = [](const CorvaneTeamScoreBox* box, bool left) -> Shared<TavoAvatarTrophyReward> {
        const auto& container = left ? box->leftAvatarRewardContainer : box->rightAvatarRewardContainer;
        if (!container) return nullptr;
        EXPECT_EQ(container->node().activeSelf(), container->currentRewardShown() != nullptr);
        return container->currentRewardShown();
    };
    // The left place of the ally box is the user's; the other three must be empty. A null trophy
    // asks for all four to be empty, as after the expiry.
    auto expectOnlyTheUsers = [&](const CorvaneTeamScoreBox* ally, const CorvaneTeamScoreBox* them,
                                  const Shared<TavoAvatarTrophyReward>& trophy, const char* where) {
        ASSERT_TRUE(ally->leftAvatarRewardContainer && them->leftAvatarRewardContainer) << where;
        for (const CorvaneTeamScoreBox* box : {ally, them})
            EXPECT_TRUE(box->avatarsCanvasGroup && box->avatarsCanvasGroup->node().activeSelf()) << where;
        EXPECT_EQ(shown(ally, true), trophy) << where;
        EXPECT_EQ(shown(ally, false), nullptr) << where;
        EXPECT_EQ(shown(them, true), nullptr) << where;
        EXPECT_EQ(shown(them, false), nullptr) << where;
    };

    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    auto* results =
        Instantiate(Template::Load("game/results/GameResults"), root)->GetComponent<CorvaneGameResultsController>();
    ASSERT_NE(results, nullptr);
    results->Init(&portrait, &phone);
    results->SetDisplayContext(false);
    results->ViewWillBeShown();
    CorvaneGameResultsElements* e = results->currentlyDisplayedElement();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(shown(e->pageOneAllyTeamBox.get(), true), gold);
    EXPECT_EQ(e->pageOneAllyTeamBox->leftAvatarRewardContainer->crownImage->sprite(), gold->avatarTrophy);
    expectOnlyTheUsers(e->pageOneAllyTeamBox.get(), e->pageOneOpponentTeamBox.get(), gold, "page one");
    expectOnlyTheUsers(e->pageTwoAllyTeamBox.get(), e->pageTwoOpponentTeamBox.get(), gold, "page two");
    // No refresh is called on the view: the change has to arrive through the rewards manager's
    // event, and on both pages, the hidden one included.
    rewards->UnlockReward(silver.get(), now.AddDays(1));  // one trophy at a time: silver replaces gold
    expectOnlyTheUsers(e->pageOneAllyTeamBox.get(), e->pageOneOpponentTeamBox.get(), silver, "page one, changed");
    expectOnlyTheUsers(e->pageTwoAllyTeamBox.get(), e->pageTwoOpponentTeamBox.get(), silver, "page two, changed");
    results->ViewWillBeDismissed();
    // A listener left behind could still be called after the view is destroyed.
    EXPECT_EQ(rewards->onRewardUnlockedOrExpired.listenerCount(), 0u);
    Destroy(root);
    SceneManager::instance().EndOfFrame();

    root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    auto* score =
        Instantiate(Template::Load("game/results/MidGameScore"), root)->GetComponent<CorvaneMidGameScoreController>();
    ASSERT_NE(score, nullptr);
    score->Init(&portrait, &phone);
    score->ConfigureScoreInfo(3, 10, logic->GetAllyTeam(), logic->GetOpponentTeam());
    CorvaneMidGameScoreElement* m = score->currentlyDisplayedElement();
    ASSERT_NE(m, nullptr);
    expectOnlyTheUsers(m->allyTeam.get(), m->opponentTeam.get(), silver, "score popup");
    // The unlock ran for one day and the clock now jumps two ahead; the manager is then asked to
    // check, as no frame does it here.
    Clock::Set(std::make_shared<ManualClock>(now.AddDays(2)));
    rewards->CheckForExpiringRewards();
    expectOnlyTheUsers(m->allyTeam.get(), m->opponentTeam.get(), nullptr, "score popup, expired");
    rewards->UnlockReward(gold.get(), now.AddDays(3));
    expectOnlyTheUsers(m->allyTeam.get(), m->opponentTeam.get(), gold, "score popup, unlocked while open");
    score->ViewWillBeDismissed();
    EXPECT_EQ(rewards->onRewardUnlockedOrExpired.listenerCount(), 0u);
    rewards->RemoveReward(gold.get());
    // Silver is unlocked at the manager, but the box has stopped listening and must still show
    // gold.
    rewards->UnlockReward(silver.get(), now.AddDays(3));
    EXPECT_EQ(shown(m->allyTeam.get(), true), gold) << "a dismissed popup no longer follows";
    // The clock is shared by the whole process, so the manual one is taken out before another test
    // runs.
    Clock::Set(nullptr);
}
