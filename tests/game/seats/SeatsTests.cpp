// The seats around the table, made from the shipped templates on a small canvas without a game:
// score-box markers that follow the tricks after an undo, seat countdowns that end only themselves,
// a bubble that survives an unknown emote, and the partnerships' entrance played step by step.
#include <gtest/gtest.h>

#include "support/FourSeats.h"
#include "support/Testing.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "core/timers/KivoTimerManager.h"
#include "dynamicevents/ui/TavoDynamicEventAvatarRewardElement.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/base/DateTime.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/results/CorvaneRoundResultsController.h"
#include "game/results/CorvaneTeamScorePip.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/seats/CorvaneMatchmakingAnimationSequence.h"
#include "game/seats/CorvanePlayerBubble.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/ui/CorvaneBiddingAnimationParameters.h"
#include "game/ui/CorvaneUIManager.h"
#include "game/ui/TurnTimerUIController.h"
#include "goals/rewards/TavoUnlockableReward.h"
#include "platform/DesktopPlugins.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoLayout.h"

namespace {
// Emote pictures come from the bundles; this one holds a single picture.
class OnePictureBundles : public TavoAssetBundleAssetManager {
    CORVANE_OBJECT(OnePictureBundles, TavoAssetBundleAssetManager)
  public:
    Shared<Texture> picture;
    std::string name;
    // The bundle's name is ignored and the texture's name must match exactly. Another name gives
    // an empty pointer, which is how the tests get an emote without a picture: with img_emote_1004
    // held, emote 99 finds nothing.
    Shared<Texture> LoadTextureFromBundle(const std::string&, const std::string& textureName) override {
        return textureName == name ? picture : Shared<Texture>{};
    }
};
REFLECT(OnePictureBundles) {}

// Runs the seats without the engine loop: the timers and tweens are made by hand in SetUp and move
// when a test calls Tick, so a test decides exactly how much time has passed between two checks.
class SeatsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        // Comes before anything is made, so that static state left by an earlier test is gone when
        // the managers below are created.
        StaticReset::RunAll();
        DesktopPlugins::Install();  // the texts ask the device for its region
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        // The same upright phone that Make describes in its layout; the two should be changed
        // together.
        Camera::SetScreenSize(540, 960);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        // Called by hand because no game manager is here to start the tweens, and before a test
        // can ask for one.
        tweens->DoFirstUpdate();
        root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
    }
    void TearDown() override {
        // The scene goes first, while its content is still in place; then the roots return to the
        // plain relative folders and are read again for the tests that follow.
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
        ::unsetenv("LC_ALL");
    }
    // Plays whole frames of the given step until the time is used up. The small margin keeps
    // rounding in the float sum from adding a frame: 0.1 s at 0.02 is five frames, not six.
    // Animators are not moved here; a test that reads what they drive must update the animation
    // system itself.
    void Tick(float seconds, float step = 0.02f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            // The clock moves before the timers and tweens, so that what they call sees the new
            // frame's time. The end of the frame comes last.
            Time::BeginFrame(step, Time::realtimeSinceStartup() + step);
            timers->DoUpdate({step, step});
            tweens->DoUpdate({step, step});
            SceneManager::instance().Update();
            SceneManager::instance().EndOfFrame();
        }
    }
    // Copies a template under the root and starts its controller on an upright phone. Gives null
    // when the copy or the component is missing, so callers check the result before using it.
    template <class T>
    T* Make(const char* path) {
        Node* copy = Instantiate(Template::Load(path), root);
        auto* controller = copy ? copy->GetComponent<T>() : nullptr;
        if (controller) {
            KivoLayout layout;
            layout.device = int32_t(LayoutDevices::Phone);
            layout.orientation = int32_t(LayoutOrientations::Portrait);
            // The same layout serves as both arguments, so the controller starts on it with no
            // change of layout to play.
            controller->Init(&layout, &layout);
        }
        return controller;
    }
    // Counts the markers by what their animators were told, not by the box's own index, so a test
    // can catch the two drifting apart. Special and ON are separate flags: a marker filled after
    // an undo has ON and not Special. A missing marker or animator counts as unfilled.
    static int Filled(const CorvaneTeamScoreBox& box, bool special) {
        int n = 0;
        for (const auto& pip : box.pips)
            if (pip && pip->animator && pip->animator->GetBool(special ? "Special" : "ON")) ++n;
        return n;
    }
    // Plain pointers to components of the scene, good until TearDown resets it.
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    Node* root = nullptr;
};

// ---- avatar trophies

TEST_F(SeatsTest, AnAvatarTrophyShowsBesideEverySeatAndScoreBoxOnlyWhileARewardIsGiven) {
    auto reward = MakeShared<TavoAvatarTrophyReward>();
    // The reward has a trophy and no frame picture, which the frame check further down depends on.
    reward->avatarTrophy = Sprite::Create(Texture::Create(4, 4), Rect{0, 0, 4, 4});
    std::vector<TavoDynamicEventAvatarRewardElement*> elements;
    for (const char* path :
         {"game/seats/SeatBottom", "game/seats/SeatLeft", "game/seats/SeatTop", "game/seats/SeatRight"}) {
        SCOPED_TRACE(path);
        Node* made = Instantiate(Template::Load(path), root);
        auto* seat = made ? made->GetComponent<CorvanePlayerHUD>() : nullptr;
        ASSERT_TRUE(seat && seat->specialEventAvatarRewardContainer);
        EXPECT_FALSE(seat->specialEventAvatarRewardContainer->node().activeSelf()) << "authored hidden";
        // A seat is given its reward through its own method, while the score boxes below get it
        // straight in the container; both ways must end in the same display.
        seat->SetAvatarReward(reward);
        elements.push_back(seat->specialEventAvatarRewardContainer.get());
    }
    for (const char* path : {"game/seats/ScoreBoxAlly", "game/seats/ScoreBoxOpponent"}) {
        SCOPED_TRACE(path);
        Node* made = Instantiate(Template::Load(path), root);
        auto* box = made ? made->GetComponent<CorvaneTeamScoreBox>() : nullptr;
        ASSERT_TRUE(box && box->leftAvatarRewardContainer && box->rightAvatarRewardContainer);
        EXPECT_FALSE(box->leftAvatarRewardContainer->node().activeSelf());
        box->leftAvatarRewardContainer->SetDisplayedReward(reward);
        elements.push_back(box->leftAvatarRewardContainer.get());
    }
    // Checked after the four seats and two boxes have their reward, so one that took the shared
    // reward away from another would show.
    for (auto* e : elements) {
        EXPECT_TRUE(e->node().activeSelf());
        EXPECT_EQ(e->currentRewardShown(), reward);
        ASSERT_TRUE(e->crownImage && e->frameImage);
        EXPECT_EQ(e->crownImage->sprite(), reward->avatarTrophy);
        EXPECT_TRUE(e->crownImage->enabled());
        EXPECT_FALSE(e->frameImage->enabled()) << "a reward without a frame picture shows none";
        // A null reward is the way to take the trophy off: the element hides and its crown picture
        // is switched off as well.
        e->SetDisplayedReward(nullptr);
        EXPECT_FALSE(e->node().activeSelf());
        EXPECT_FALSE(e->crownImage->enabled());
    }
}

// A relaxed game names no seat: the avatar, its trophy and the user's emote button stand in the
// middle of the plate, and go back over the name line when a league game names the seat again.
TEST_F(SeatsTest, ASeatWithoutANameCentresItsAvatarInThePlate) {
    // Corners 0 and 1 are the two ends of one upright side, so their mean is the middle height:
    // ends at 100 and 160 give 130. World positions let parts under different parents be compared.
    auto middleY = [](Component& c) {
        auto corners = c.node().transformAs<RectTransform>()->GetWorldCorners();
        return (corners[0].y + corners[1].y) / 2;
    };
    for (const char* path :
         {"game/seats/SeatBottom", "game/seats/SeatLeft", "game/seats/SeatTop", "game/seats/SeatRight"}) {
        SCOPED_TRACE(path);
        Node* made = Instantiate(Template::Load(path), root);
        auto* seat = made ? made->GetComponent<CorvanePlayerHUD>() : nullptr;
        ASSERT_TRUE(seat && seat->avatarContainer && seat->specialEventAvatarRewardContainer);
        const float plate = middleY(*seat);
        const float named = middleY(*seat->avatarContainer);
        const float reward = middleY(*seat->specialEventAvatarRewardContainer);
        // Not each seat has to have an emote button; the zero stands in for a missing one and is
        // not compared with anything.
        const float button = seat->emoteMenuButton ? middleY(*seat->emoteMenuButton) : 0;
        // Without a clear distance between the named place and the plate's middle, the centring
        // below could pass with nothing having moved.
        ASSERT_GT(named, plate + 20) << "the authored avatar stands over the name line";

        // The second pass catches a shift that adds up. If the seat moved from where it stands
        // instead of from its authored place, it would drift with each change of name.
        for (int pass = 0; pass < 2; ++pass) {
            seat->SetPlayerAvatarName("");
            EXPECT_NEAR(middleY(*seat->avatarContainer), plate, 0.5f);
            // Negative, since the avatar comes down to the middle. Trophy and button must move by
            // this same amount to keep their places on the avatar: from 150 to 120 the shift is
            // -30, and a button at 140 goes to 110.
            const float shift = middleY(*seat->avatarContainer) - named;
            EXPECT_NEAR(middleY(*seat->specialEventAvatarRewardContainer), reward + shift, 0.5f);
            if (seat->emoteMenuButton) EXPECT_NEAR(middleY(*seat->emoteMenuButton), button + shift, 0.5f);

            seat->SetPlayerAvatarName("Ada");
            EXPECT_NEAR(middleY(*seat->avatarContainer), named, 0.5f);
            EXPECT_NEAR(middleY(*seat->specialEventAvatarRewardContainer), reward, 0.5f);
            if (seat->emoteMenuButton) EXPECT_NEAR(middleY(*seat->emoteMenuButton), button, 0.5f);
        }
    }
}

// A month's special opponent and the longest nickname the user can type stay on the plate: the
// first shrinks until it fits whole, the second, too wide even then, ends in an ellipsis.
TEST_F(SeatsTest, ALongNameStaysOnItsPlate) {
    for (const char* path :
         {"game/seats/SeatBottom", "game/seats/SeatLeft", "game/seats/SeatTop", "game/seats/SeatRight"}) {
        Node* made = Instantiate(Template::Load(path), root);
        auto* seat = made ? made->GetComponent<CorvanePlayerHUD>() : nullptr;
        ASSERT_TRUE(seat && seat->avatarName) << path;
        // The plate's width is the limit for both names, and must be above zero for the bounds
        // below to mean anything.
        const float width = seat->avatarName->node().transformAs<RectTransform>()->size().x;
        ASSERT_GT(width, 0) << path;
        for (auto [name, whole] : {std::pair{"Professor Sage", true}, std::pair{"WWWWWWWWWWWWWWWW", false}}) {
            SCOPED_TRACE(std::string(path) + " " + name);
            seat->SetPlayerAvatarName(name);
            const TextLayout& laid = seat->avatarName->layout();
            // One line is asked for first: a name that wrapped could keep within the width and
            // still run off the plate downwards.
            ASSERT_EQ(laid.lines().size(), 1u);
            EXPECT_GE(laid.lines()[0].left, -0.01f);
            EXPECT_LE(laid.lines()[0].right, width + 0.01f);
            // A whole name shows as many characters as it has, the space included. The wide one
            // must show fewer, which proves it was cut and not merely shrunk.
            if (whole)
                EXPECT_EQ(laid.visibleCharacters(), std::string(name).size());
            else
                EXPECT_LT(laid.visibleCharacters(), std::string(name).size());
        }
    }
}

// ---- score boxes

TEST_F(SeatsTest, AfterAnUndoTheMarkersFollowTheTricksHeldAndTheNextTrickFillsTheNextMarker) {
    auto* boxes = Make<CorvaneTeamScoreBoxController>("game/seats/ScoreBoxes");
    ASSERT_NE(boxes, nullptr);
    CorvaneTeamScoreBox* ally = boxes->currentlyDisplayedElement()->allyScoreBox.get();
    ASSERT_NE(ally, nullptr);
    // Five markers, one for each trick of a round; the out-of-range index expected near the end
    // rests on that number.
    ASSERT_GE(ally->pips.size(), 5u);
    // Three collected tricks, each filling the marker at the current index with the special fill
    // and moving the index on by one.
    for (int i = 0; i < 3; ++i) boxes->UpdateTeamScoreBox(true, true, false, false, 0, true);
    EXPECT_EQ(ally->currentPipIndex, 3);
    EXPECT_EQ(Filled(*ally, true), 3);
    // The undo took one collected trick back: two stay, in the plain fill, and the replayed trick is the third.
    ally->SetPipsFromTricksTaken(2);
    // The index must follow the count down from 3 to 2. Left at 3, the replayed trick would fill
    // the fourth marker and leave a gap.
    EXPECT_EQ(ally->currentPipIndex, 2);
    EXPECT_EQ(Filled(*ally, false), 2);
    EXPECT_EQ(Filled(*ally, true), 0);
    // The replayed trick lands on the third marker. It is the one special fill, since the two kept
    // tricks were redrawn plain.
    boxes->UpdateTeamScoreBox(true, true, false, false, 0, true);
    EXPECT_EQ(ally->currentPipIndex, 3);
    EXPECT_EQ(Filled(*ally, true), 1);
    // A count beyond the markers fills them all and never runs past them.
    ally->SetPipsFromTricksTaken(9);
    // Nine is cut to the number of markers, so the index rests one past the last of them, which
    // means a full box.
    EXPECT_EQ(ally->currentPipIndex, static_cast<int>(ally->pips.size()));
    // Markers count from 0 to 4, so 5 is the first index outside. The error is announced before
    // the call that logs it, and the index must stay where it was.
    ExpectError("Accessing scorebox pip with invalid index: 5");
    ally->PlayPipOnAnim();
    EXPECT_EQ(ally->currentPipIndex, 5);
}

// A league game's points take the total's place in both partnerships' boxes, played in or jumped to their end:
// a box whose points never played (the layout a turn of the device brings in) shows them all the same.
TEST_F(SeatsTest, LeaguePointsReplaceTheTotalWhetherPlayedOrJumpedToTheirEnd) {
    // Each box is made twice, once with its animation started and once without, and the checks
    // after the jump are the same for both.
    for (const char* path : {"game/seats/ScoreBoxAlly", "game/seats/ScoreBoxOpponent"})
        for (bool played : {true, false}) {
            SCOPED_TRACE(std::string(path) + (played ? " played" : " jumped"));
            Node* made = Instantiate(Template::Load(path), root);
            auto* box = made ? made->GetComponent<CorvaneTeamScoreBox>() : nullptr;
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(box->leaguesPointsContainer && box->leaguesPointsLabel && box->leaguesPointsAnimation);
            EXPECT_FALSE(box->leaguesPointsContainer->activeSelf()) << "hidden until a league game's end";
            box->SetLeaguesPointsText("+24");
            if (played) {
                // The value returned is the animation's length, so zero would mean that nothing
                // was played.
                EXPECT_GT(box->PlayLeaguesPointsAnimation(), 0);
                EXPECT_FALSE(box->totalScoreText->node().activeSelf()) << "the points stand in for the total at once";
                // Five frames leave the animation begun, so the jump to the end is made from
                // partway in.
                Tick(0.1f);
            }
            box->SetLeaguesPointsAnimationEnd();
            EXPECT_TRUE(box->leaguesPointsContainer->activeInHierarchy());
            // A container that is active can still be invisible through its group, so its alpha is
            // checked as well.
            EXPECT_FLOAT_EQ(box->leaguesPointsContainer->GetComponent<CanvasGroup>()->alpha(), 1.0f);
            EXPECT_EQ(box->leaguesPointsLabel->text(), "+24");
            EXPECT_FALSE(box->totalScoreText->node().activeSelf());
            // The node goes at the end of the frame, so one is ended here before the next pass
            // makes its own box.
            Destroy(made);
            SceneManager::instance().EndOfFrame();
        }
}

// Covered and shown again mid-game, a box on the table takes its partnership's markers back, while a
// popup's box (the score popup, the results) keeps the markers it showed.
TEST_F(SeatsTest, ABoxShownAgainRefillsTheTablesMarkersButNotAPopups) {
    auto* logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
    SeatFourPlayers(*logic);
    // The count that a box on the table has to find again when it is shown; the 4 comes back in
    // the check below.
    logic->teams[0]->lastSerializedLastRoundTricksTaken = 4;
    ASSERT_TRUE(logic->playerLogicState);
    logic->playerLogicState->gameInProgress = true;
    // The box is handed no game by the test, so the game manager is what connects it with the
    // logic made above.
    Node::Create("GameManager")->AddComponent<CorvaneGameManager>()->gameLogic = Ref<CorvaneGameLogic>(logic);
    for (auto state : {CorvaneScoreBoxState::Default, CorvaneScoreBoxState::MidGameScore,
                       CorvaneScoreBoxState::RoundResults, CorvaneScoreBoxState::GameResults}) {
        SCOPED_TRACE(EnumName(state));
        Node* made = Instantiate(Template::Load("game/seats/ScoreBoxAlly"), root);
        auto* box = made ? made->GetComponent<CorvaneTeamScoreBox>() : nullptr;
        ASSERT_NE(box, nullptr);
        // The state is set before the box is hidden, because it decides whether showing the box
        // again refills it.
        box->Init(true, state, nullptr);
        EXPECT_EQ(Filled(*box, false), 0);
        // Off and on again stands for a screen that covered the table and went away.
        made->SetActive(false);
        made->SetActive(true);
        // The Default state is the box on the table and takes the 4 tricks back. The other three
        // belong to popups and keep the 0 they had, though the same game is in progress.
        EXPECT_EQ(Filled(*box, false), state == CorvaneScoreBoxState::Default ? 4 : 0);
        Destroy(made);
        SceneManager::instance().EndOfFrame();
    }
}

TEST_F(SeatsTest, DealingResetsTheMarkersAndNamesBothSidesWhileOtherStatesOnlyRecordThemselves) {
    auto* boxes = Make<CorvaneTeamScoreBoxController>("game/seats/ScoreBoxes");
    ASSERT_NE(boxes, nullptr);
    CorvaneTeamScoreBoxElement* e = boxes->currentlyDisplayedElement();
    // One trick moves the index to 1, and the name is then set to a text the game would not write,
    // so a state that resets either of them is found out.
    boxes->UpdateTeamScoreBox(false, false, false, false, 0, true);
    e->opponentScoreBox->teamNameText->setText("x");
    for (auto state : {CorvaneScoreBoxState::Bidding, CorvaneScoreBoxState::BidMet, CorvaneScoreBoxState::Penalty,
                       CorvaneScoreBoxState::BiddingLate, CorvaneScoreBoxState::Default}) {
        boxes->SetOpponentScoreBoxState(state);
        EXPECT_EQ(e->opponentScoreBox->currentState, state);
        EXPECT_EQ(e->opponentScoreBox->currentPipIndex, 1);
        EXPECT_EQ(e->opponentScoreBox->teamNameText->text(), "x");
    }
    // Dealing is the state that does more than record itself: the index returns to 0 and both
    // names are written afresh.
    boxes->SetTeamScoreBoxState(false, CorvaneScoreBoxState::Dealing);
    boxes->SetTeamScoreBoxState(true, CorvaneScoreBoxState::Dealing);
    EXPECT_EQ(e->opponentScoreBox->currentPipIndex, 0);
    EXPECT_EQ(e->opponentScoreBox->teamNameText->text(), "Them");
    EXPECT_EQ(e->allyScoreBox->teamNameText->text(), "Us");
}

TEST_F(SeatsTest, TheEndOfRoundSequenceRunsOnlyFromAMadeOrFailedBidAndLastsItsLongestTween) {
    auto* boxes = Make<CorvaneTeamScoreBoxController>("game/seats/ScoreBoxes");
    ASSERT_NE(boxes, nullptr);
    // From a state other than a met or failed bid there is nothing to play, and the length
    // returned is zero, so a caller that waits for it goes on at once.
    EXPECT_EQ(boxes->PerformEndOfRoundAnimation(true, CorvaneScoreBoxState::EndOfRound, 0.3f), 0.0f);
    EXPECT_EQ(boxes->PerformEndOfRoundAnimation(true, CorvaneScoreBoxState::Default, 0.3f), 0.0f);
    // Passing 0.3 gives 0.55: the length is that of the longest tween, not the argument handed
    // back.
    EXPECT_FLOAT_EQ(boxes->PerformEndOfRoundAnimation(true, CorvaneScoreBoxState::BidMet, 0.3f), 0.55f);
    // Runs past the 0.55 s, since the box takes its EndOfRound state in the course of the
    // sequence.
    Tick(0.7f);
    CorvaneTeamScoreBox* ally = boxes->currentlyDisplayedElement()->allyScoreBox.get();
    EXPECT_EQ(ally->currentState, CorvaneScoreBoxState::EndOfRound);
    // Zero is written with a plus sign like a gain, while a loss has its own minus and gets no
    // second sign.
    EXPECT_EQ(CorvaneTeamScoreBox::FormatRisingPoints(0), "+0");
    EXPECT_EQ(CorvaneTeamScoreBox::FormatRisingPoints(-2), "-2");
}

// ---- seat displays and their countdowns
}  // namespace

namespace {

// Answers the question of the current phase from a field instead of the game, so countdowns can be
// run with no game in progress. An empty phase stands for a moment in which nothing is timed.
class TimedHUDs : public CorvanePlayerHUDController {
    CORVANE_OBJECT(TimedHUDs, CorvanePlayerHUDController)
  public:
    std::optional<TimerPhase> CurrentTimerPhase() const override { return phase; }
    std::optional<TimerPhase> phase = TimerPhase::Turn;
};

}  // namespace
REFLECT(TimedHUDs) {}
namespace {

// Two countdowns overlap on different seats and a third is started from inside the first one's
// ending, so clearing too much or too late shows as a lost timer.
TEST_F(SeatsTest, ACountdownThatEndsCancelsOnlyItselfSoTheOneItsCallbackStartsRuns) {
    auto* huds = Make<CorvanePlayerHUDController>("game/seats/PlayerHUDs");
    ASSERT_NE(huds, nullptr);
    // The shipped controller with the model's phase answered by the test.
    Node* node = Node::Create("Timed", root, &RectTransform::StaticType());
    auto* timed = node->AddComponent<TimedHUDs>();
    // Taken from the controller made from the template, and before Init, which builds its layouts
    // from these prefabs.
    timed->layoutPrefabs = huds->layoutPrefabs;
    KivoLayout layout;
    timed->Init(&layout, &layout);
    int ends = 0;
    // The callback starts a new countdown on the same seat. If the ended one cleared its slot
    // after calling back, it would take the new one with it.
    timed->StartTurnTimer(
        1, 0.5f, 0.5f,
        [&] {
            ++ends;
            timed->StartTurnTimer(
                1, 1.0f, 1.0f, [&] { ++ends; }, 0, 1);
        },
        0, 1);
    timed->StartTurnTimer(
        3, 2.0f, 2.0f, [&] { ++ends; }, 0, 1);
    // At 0.6 s the first countdown is over and its successor has run for about 0.1 s, while seat 3
    // still has 1.4 s to go.
    Tick(0.6f);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(timed->turnCountdownTimers[1]) << "the countdown its callback started";
    EXPECT_TRUE(timed->turnCountdownTimers[3]);
    // At 1.6 s the successor, begun at about 0.5 s and one second long, has ended too. Seat 3 ends
    // at 2 s and must still be running.
    Tick(1.0f);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(timed->turnCountdownTimers[1]);
    EXPECT_TRUE(timed->turnCountdownTimers[3]);
    // In no timed state the callback runs at once and nothing is started.
    timed->phase.reset();
    ExpectError("Calling turn timer during invalid state.");
    timed->StartTurnTimer(
        2, 5, 5, [&] { ++ends; }, 0, 1);
    // The third end comes from the refused countdown, which calls back at once so that whoever
    // waits on it is not left waiting. Seat 3 has not ended and adds nothing.
    EXPECT_EQ(ends, 3);
    EXPECT_FALSE(timed->turnCountdownTimers[2]);
}

// Between rounds the count shows on the round's results, flagged in its last five seconds and turned
// into the waiting line at zero; a computer seat that bids under a countdown says so in its bubble.
TEST_F(SeatsTest, ACountdownSpeaksThroughTheResultsBetweenRoundsAndTheBiddersBubble) {
    // The manager is given its controllers by hand, because a countdown reaches the results and
    // the bubbles through it.
    auto* ui = root->AddComponent<CorvaneUIManager>();
    auto* results = Make<CorvaneRoundResultsController>("game/results/RoundResults");
    auto* bubbles = Make<CorvanePlayerBubblesController>("game/seats/Bubbles");
    ASSERT_TRUE(results && bubbles);
    ui->corvaneRoundResultsControllerV2 = Ref<CorvaneRoundResultsController>(results);
    ui->playerBubblesController = Ref<CorvanePlayerBubblesController>(bubbles);
    ui->turnTimerUIController = Ref<TurnTimerUIController>(Make<TurnTimerUIController>("game/ui/TurnTimer"));
    ASSERT_TRUE(ui->turnTimerUIController);
    CorvaneRoundResultsElement* shown = results->currentlyDisplayedElement();
    ASSERT_TRUE(shown);
    // The test gives the results a label of its own for the count, so the text can be read
    // whatever the template has there.
    shown->onlineReadyTimerText =
        Ref<Label>(Node::Create("ready", root, &RectTransform::StaticType())->AddComponent<Label>());

    Node* node = Node::Create("Timed", root, &RectTransform::StaticType());
    auto* timed = node->AddComponent<TimedHUDs>();
    timed->layoutPrefabs = Make<CorvanePlayerHUDController>("game/seats/PlayerHUDs")->layoutPrefabs;
    KivoLayout layout;
    timed->Init(&layout, &layout);
    CorvanePlayerHUD* hud = timed->GetActiveHUDByIndex(0);
    ASSERT_TRUE(hud);
    struct Case {
        float completion;
        const char* text;
        bool almostOut;
    };
    // The completion is the part already used up of 10 seconds: 0.4 leaves 6 and no flag, 0.5
    // leaves 5 and is the first to be flagged, and 1.0 leaves 0, where the words replace the
    // digits. The order is that of a real countdown, since the cases share one element.
    for (Case c : {Case{0.4f, "0:06", false}, Case{0.5f, "0:05", true}, Case{1.0f, "Waiting for the others…", true}}) {
        SCOPED_TRACE(c.text);
        hud->SetTimerCompletion(c.completion, 10, CorvanePlayerHUD::TimerPhase::Round);
        EXPECT_EQ(shown->onlineReadyTimerText->text(), c.text);
        // The flashing animation exists once the time is flagged as low, so its presence is the
        // sign to test.
        EXPECT_EQ(shown->lowOnTimeFlashingAnimation != nullptr, c.almostOut);
    }

    // The phase changes before the countdown starts, as it decides which words the seat's bubble
    // gets.
    timed->phase = CorvanePlayerHUD::TimerPhase::Bidding;
    timed->StartTurnTimer(1, 5, 5, {}, 0, 1);
    // The bubbles of seat 1 in each layout carry the text, so a turn of the device would not lose
    // it.
    for (TavoPlayerBubble* bubble : bubbles->GetBubblesAssociatedWithPlayerIndex(1))
        EXPECT_EQ(bubble->emoteText->text(), "Thinking…");
    // The five-second countdown is stopped here and does not outlive the test's local controller
    // setup.
    timed->CancelAllTurnTimers(true);
}

TEST_F(SeatsTest, TheUserSeatTicksOncePerLastSecondOnlyAfterTheCheckpointsAreSet) {
    Node* node = Node::Create("Timed", root, &RectTransform::StaticType());
    auto* timed = node->AddComponent<TimedHUDs>();
    // Five flags set to false mean that no tick is due, so the first run down to zero is silent.
    timed->timerIntervalCheckpoints.assign(5, false);
    // A quarter of a second is exact in binary, so the sweep meets the whole seconds exactly and
    // calls four times within each, which would sound repeated ticks if a second were not marked
    // as played.
    for (float left = 15; left >= 0; left -= 0.25f) timed->PlayCountdownSound(left);
    EXPECT_EQ(timed->countdownTicksPlayed, 0);
    // Makes the five checkpoints due again. The sweep after it plays one tick for each and uses
    // them up, so a further sweep without a reset leaves the count at 5.
    timed->ResetCountdownTimerBools();
    for (float left = 15; left >= 0; left -= 0.25f) timed->PlayCountdownSound(left);
    EXPECT_EQ(timed->countdownTicksPlayed, 5);
    for (float left = 15; left >= 0; left -= 0.25f) timed->PlayCountdownSound(left);
    EXPECT_EQ(timed->countdownTicksPlayed, 5);
    struct Case {
        int seconds;
        const char* text;
    };
    // Minutes are written without a leading zero and seconds with two digits: 125 is 2 minutes and
    // 5 seconds, hence 2:05.
    for (Case c : {Case{125, "2:05"}, Case{65, "1:05"}, Case{9, "0:09"}, Case{0, "0:00"}})
        EXPECT_EQ(CorvanePlayerHUD::FormatTimerText(c.seconds), c.text);
}

TEST_F(SeatsTest, SeatsFadeOnlyOnTheShownLayoutAndCancellingLeavesEachFadeAtItsEnd) {
    auto* huds = Make<CorvanePlayerHUDController>("game/seats/PlayerHUDs");
    ASSERT_NE(huds, nullptr);
    // Two layouts are needed, one shown and one hidden, for the difference between fading and
    // switching to be seen.
    ASSERT_EQ(huds->instancedLayouts.size(), 2u);
    for (int seat = 0; seat < 4; ++seat) ASSERT_NE(huds->GetActiveHUDByIndex(seat), nullptr) << seat;
    // The seats are first put in a known state without a fade, so that the fade out on the next
    // line starts from fully shown.
    huds->SetVisibilityForAllHUDs(true, false);
    huds->SetVisibilityForAllHUDs(false, true);
    CorvanePlayerHUD* shown = huds->GetActiveHUDByIndex(1);
    CorvanePlayerHUD* other = nullptr;
    // The same seat in the layout that is not on display.
    for (CorvanePlayerHUD* h : huds->GetHUDsByIndex(1))
        if (h != shown) other = h;
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->node().activeSelf()) << "hidden layouts switch at once";
    // Partway through the fade the shown seat is still active; it is switched off when the fade
    // ends.
    Tick(0.1f);
    EXPECT_TRUE(shown->node().activeSelf());
    // Cancelling jumps to the end of the fade and does not stop it where it is: the seat is off
    // with alpha 0. The same is then tried in the other direction, which must end on with alpha 1.
    huds->CancelAllCurrentAnimations(false);
    EXPECT_FALSE(shown->node().activeSelf());
    EXPECT_EQ(shown->rootAlphaLayer->alpha(), 0.0f);
    huds->SetVisibilityForAllHUDs(true, true);
    Tick(0.1f);
    huds->CancelAllCurrentAnimations(false);
    EXPECT_TRUE(shown->node().activeSelf());
    EXPECT_EQ(shown->rootAlphaLayer->alpha(), 1.0f);
    // The dealer's badge pulses only when it is shown.
    shown->SetAvatarDealerState(false);
    EXPECT_EQ(shown->GetDealerContainerAnimator(), nullptr);
    // With the badge hidden there is no animator, and the call must neither fail nor be
    // remembered: the badge shown next starts without the highlight.
    shown->PlayDealerHighlightAnimation();
    shown->SetAvatarDealerState(true);
    ASSERT_NE(shown->GetDealerContainerAnimator(), nullptr);
    EXPECT_FALSE(shown->GetDealerContainerAnimator()->GetBool("Highlight"));
    shown->PlayDealerHighlightAnimation();
    EXPECT_TRUE(shown->GetDealerContainerAnimator()->GetBool("Highlight"));
}

// A seat's turn glow, read from the glow image the avatar animator drives.
TEST_F(SeatsTest, TheTurnGlowHoldsThroughALongTurnAndGoesOutWhenTheTurnMovesOn) {
    Node* made = Instantiate(Template::Load("game/seats/SeatBottom"), root);
    auto* seat = made ? made->GetComponent<CorvanePlayerHUD>() : nullptr;
    ASSERT_TRUE(seat && seat->avatarAnimator);
    // Found by its name below the avatar's animator, so the test needs the template to keep a node
    // called glow there.
    Node* glowNode = seat->avatarAnimator->node().Find("glow");
    auto* glow = glowNode ? glowNode->GetComponent<Image>() : nullptr;
    ASSERT_NE(glow, nullptr);
    // The frames as the engine runs them, animators included.
    auto play = [&](float seconds) {
        // One frame of Tick and one animation step of the same length, in turn, so timers, tweens
        // and animators stay in time with each other.
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) {
            Tick(0.02f);
            AnimationSystem::Update(0.02f, 0.02f);
        }
    };
    play(0.5f);
    EXPECT_EQ(glow->color().a, 0.0f) << "a seat at rest";

    // Telling a resting seat that it is not its turn must not start the animation for the end of a
    // turn, which would flash the glow.
    seat->SetAvatarActiveState(false);  // another seat's turn
    play(0.5f);
    EXPECT_EQ(glow->color().a, 0.0f);

    seat->SetAvatarActiveState(true);
    // The waits add up to 34.5 s of one turn, so a glow that faded after one pass of its animation
    // would be caught.
    for (float more : {0.5f, 4.0f, 30.0f}) {
        play(more);
        EXPECT_GT(glow->color().a, 0.5f) << "still the seat's turn";
    }
    seat->SetAvatarActiveState(false);
    play(0.5f);
    EXPECT_EQ(glow->color().a, 0.0f) << "the turn moved on";

    // The turn coming back before the glow had gone out lights it again.
    seat->SetAvatarActiveState(true);
    play(1.0f);
    seat->SetAvatarActiveState(false);
    // A tenth of a second is too short for the glow to go out, so the next turn begins in the
    // middle of the change. A signal left over from either change must not put the light out
    // again.
    play(0.1f);
    seat->SetAvatarActiveState(true);
    play(1.0f);
    EXPECT_GT(glow->color().a, 0.5f);
}

// ---- bubbles

TEST_F(SeatsTest, AnUnknownEmoteIsDroppedWithItsCallbackAndTheSeatStillShowsTheNextOne) {
    auto* bubbles = Make<CorvanePlayerBubblesController>("game/seats/Bubbles");
    ASSERT_NE(bubbles, nullptr);
    CorvanePlayerBubble* bubble = bubbles->GetActiveBubble(1);
    ASSERT_NE(bubble, nullptr);
    // The picture the template comes with is borrowed as the one picture the bundles hold, so no
    // emote art has to be loaded.
    Shared<Sprite> known = bubble->emoteImage->sprite();
    ASSERT_TRUE(known);
    Node::Create("Emotes", root)->AddComponent<CorvaneEmoteManager>();
    auto* pictures = Node::Create("Bundles", root)->AddComponent<OnePictureBundles>();
    pictures->picture = known->texture();
    // The name ties the picture to emote 1004; number 99 has none and is the unknown one.
    pictures->name = "img_emote_1004";
    int finished = 0;
    auto unknown = CorvaneEmoteRequest::GetBotRequest(99);
    // The callback refers to a local counter, which has to live for as long as the request can
    // still call it.
    unknown->WithEmoteFinishedShowingCallback(Delegate<void()>::Unowned([&] { ++finished; }));
    // The request is accepted although it has no picture; that is found out when the queued emote
    // is played.
    ASSERT_TRUE(bubble->TryPlayEmote(unknown));
    // Played directly here, without waiting for the frame that would otherwise do it.
    bubble->PlayQueuedGameSpecificEmote();
    // A dropped emote still reports its end and leaves no pending request. Without that, whoever
    // waits on it would wait on and the seat would stay busy.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(bubble->pendingCorvaneEmoteRequest());
    EXPECT_EQ(bubble->emoteImage->sprite(), known) << "the picture stays for the next emote";
    EXPECT_FALSE(bubble->shouldBeShowing);

    auto next = CorvaneEmoteRequest::GetBotRequest(1004);
    next->duration = 0.5f;
    next->WithAudioIf(false);  // no sound table here
    ASSERT_TRUE(bubble->TryPlayEmote(next));
    bubble->PlayQueuedGameSpecificEmote();
    EXPECT_TRUE(bubble->shouldBeShowing);
    EXPECT_TRUE(bubble->node().activeSelf());
    // The bundle hands out a texture, so the textures are compared and not the sprites around
    // them.
    EXPECT_EQ(bubble->emoteImage->sprite()->texture(), known->texture());
    EXPECT_FALSE(bubble->TryPlayEmote(CorvaneEmoteRequest::GetBotRequest(1004))) << "busy while it shows";
    // Long enough for the half second of the emote and the closing of the bubble. Once it is
    // closed, the seat accepts a request again.
    Tick(1.5f);
    EXPECT_FALSE(bubble->shouldBeShowing);
    EXPECT_FALSE(bubble->node().activeSelf());
    EXPECT_TRUE(bubble->TryPlayEmote(CorvaneEmoteRequest::GetBotRequest(1004)));
}

TEST_F(SeatsTest, APersistentEmoteStaysUntilClearedAndABidWidensOnlyTheShownLayout) {
    auto* bubbles = Make<CorvanePlayerBubblesController>("game/seats/Bubbles");
    ASSERT_NE(bubbles, nullptr);
    CorvanePlayerBubble* bubble = bubbles->GetActiveBubble(2);
    Shared<Sprite> known = bubble->emoteImage->sprite();
    Node* node = Node::Create("Emotes", root);
    auto* emotes = node->AddComponent<CorvaneEmoteManager>();
    auto* pictures = Node::Create("Bundles", root)->AddComponent<OnePictureBundles>();
    pictures->picture = known->texture();
    pictures->name = "img_emote_1000";
    int finished = 0;
    auto request = CorvaneEmoteRequest::GetDefaultRequest(1000);
    // Persistent means that the passing of time does not end it, as the five seconds below try
    // out.
    request->WithPersistent().SetIsScoreBoxEmote();
    ASSERT_TRUE(bubble->TryPlayEmote(request));
    bubble->PlayQueuedGameSpecificEmote();
    Tick(5);
    EXPECT_TRUE(bubble->IsShowingPersistentEmote());
    // The request is put back as the pending one and given its callback after it was shown, so the
    // cancel has somebody to tell.
    bubble->pendingEmoteRequest = request;
    request->WithEmoteFinishedShowingCallback(Delegate<void()>::Unowned([&] { ++finished; }));
    bubble->CancelCurrentEmote(false);  // routes through the plain clear
    EXPECT_FALSE(bubble->IsShowingPersistentEmote());
    EXPECT_EQ(finished, 1);

    {
        // Without the UI manager's templates the emote views are not made; the bids still show.
        ExpectErrors guard{"Could not create or get playerBubblesController!",
                           "Could not create or get playerEmoteMenuController!"};
        emotes->DoFirstUpdate();
    }
    // Set after the first update, which could not get a controller by itself, so the requests
    // below reach real bubbles.
    emotes->playerBubblesController = Ref<CorvanePlayerBubblesController>(bubbles);
    // Two requests for one seat before the next update: the later one replaces the earlier, so
    // Pass is not what the bubble shows.
    emotes->MakeBidBubbleTextRequest(3, "Pass", false, 0);
    emotes->MakeBidBubbleTextRequest(3, "Order up ♠", true, 0);
    EXPECT_FALSE(bubbles->GetActiveBubble(3)->shouldBeShowing) << "never inside the request";
    // The requests are carried out here, in the manager's update, and not when they are made.
    emotes->DoUpdate({0.016f, 0.016f});
    for (CorvanePlayerBubble* b : bubbles->GetCorvaneBubblesOfSeat(3)) {
        EXPECT_EQ(b->emoteText->text(), "Order up ♠");
        const float width = b->node().transformAs<RectTransform>()->sizeDelta().x;
        // The text goes to the seat's bubble in each layout, but the wide shape is for the one on
        // display. The others keep their default width.
        EXPECT_EQ(width, b == bubbles->GetActiveBubble(3) ? b->expandedWidth : b->defaultWidth);
    }
    // The reset has to undo the widening as well as hide the contents, or the next short bid would
    // sit in a wide bubble.
    emotes->ResetAllPlayerBubbles();
    for (CorvanePlayerBubble* b : bubbles->GetCorvaneBubblesOfSeat(3)) {
        EXPECT_EQ(b->node().transformAs<RectTransform>()->sizeDelta().x, b->defaultWidth);
        EXPECT_EQ(b->emoteText->color().a, 0.0f);
        EXPECT_EQ(b->emoteImage->color().a, 0.0f);
    }
}

// Hiding a seat's bubble ends the emote it was showing: that emote's timers must not later close a bid
// the seat shows next.
TEST_F(SeatsTest, AHiddenEmoteNeverClosesTheBidShownAfterIt) {
    auto* bubbles = Make<CorvanePlayerBubblesController>("game/seats/Bubbles");
    ASSERT_NE(bubbles, nullptr);
    CorvanePlayerBubble* bubble = bubbles->GetActiveBubble(0);
    Shared<Sprite> known = bubble->emoteImage->sprite();
    Node::Create("Emotes", root)->AddComponent<CorvaneEmoteManager>();
    auto* pictures = Node::Create("Bundles", root)->AddComponent<OnePictureBundles>();
    pictures->picture = known->texture();
    pictures->name = "img_emote_1004";
    int finished = 0;
    auto emote = CorvaneEmoteRequest::GetDefaultRequest(1004);
    // One second, so the emote's own end falls well inside the wait after the bid is shown.
    emote->duration = 1;
    emote->WithAudioIf(false);
    emote->WithEmoteFinishedShowingCallback(Delegate<void()>::Unowned([&] { ++finished; }));
    // Hiding at once and hiding with a fade end the emote by different paths, and each of them
    // must stop its timers.
    for (bool animate : {false, true}) {
        SCOPED_TRACE(animate ? "animated" : "at once");
        ASSERT_TRUE(bubble->TryPlayEmote(emote));
        bubble->PlayQueuedGameSpecificEmote();
        Tick(0.5f);
        // Hidden at half its time, with its own end still half a second away.
        bubble->Hide(animate);
        // Gives the animated hide time to finish before the bid appears in the same bubble.
        Tick(0.3f);
        EXPECT_FALSE(bubble->node().activeSelf());
        bubble->ShowBidText("Pass");
        // The emote would have ended one second after its start. By now 2.8 s have gone by, so a
        // timer left behind would have closed the bid.
        Tick(2);  // well past the hidden emote's own end
        EXPECT_TRUE(bubble->node().activeSelf()) << "the bid still shows";
        EXPECT_TRUE(bubble->shouldBeShowing);
        EXPECT_EQ(bubble->emoteText->text(), "Pass");
    }
    // One end for each of the two passes. A third would mean that a hidden emote's timer had still
    // called back.
    EXPECT_EQ(finished, 2) << "each hidden emote is over once";
}

// A computer player's pass held while a screen covered the table is made as the screen goes, just before
// the deal it belonged to is replaced: the new deal opens with no bid bubble of the old one.
TEST_F(SeatsTest, ANewDealShowsNoBidTheReplacedDealHadStillToShow) {
    auto* bubbles = Make<CorvanePlayerBubblesController>("game/seats/Bubbles");
    ASSERT_NE(bubbles, nullptr);
    auto* emotes = Node::Create("Emotes", root)->AddComponent<CorvaneEmoteManager>();
    {
        ExpectErrors guard{"Could not create or get playerBubblesController!",
                           "Could not create or get playerEmoteMenuController!"};
        emotes->DoFirstUpdate();
    }
    // The bubbles are set by hand after the first update, so a bid that was still waiting would
    // really be shown.
    emotes->playerBubblesController = Ref<CorvanePlayerBubblesController>(bubbles);
    auto* logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
    SeatFourPlayers(*logic);
    // The request stays queued until the manager's update, and the new deal is dealt in that gap.
    emotes->MakeBidBubbleTextRequest(1, "Pass", false, 0);
    logic->DealGame(CorvaneDeal::CreateRandomDeal(55, CorvaneDeal::BotsDifficulty::Normal), false);
    // The update that would have shown the old bid. The seat's bubbles must stay hidden in each
    // layout, not just on the one displayed.
    emotes->DoUpdate({0.016f, 0.016f});
    for (CorvanePlayerBubble* b : bubbles->GetCorvaneBubblesOfSeat(1)) {
        EXPECT_FALSE(b->shouldBeShowing);
        EXPECT_FALSE(b->node().activeSelf());
    }
}

// Whoever waits on an emote (the user's menu stays shut while the user's own emote shows) hears from it
// once it has run its course, whether it is a plain request or the game's.
TEST_F(SeatsTest, AnEmoteThatRunsItsCourseCallsBackOnce) {
    auto* bubbles = Make<CorvanePlayerBubblesController>("game/seats/Bubbles");
    ASSERT_NE(bubbles, nullptr);
    CorvanePlayerBubble* bubble = bubbles->GetActiveBubble(0);
    Shared<Sprite> known = bubble->emoteImage->sprite();
    Node::Create("Emotes", root)->AddComponent<CorvaneEmoteManager>();
    auto* pictures = Node::Create("Bundles", root)->AddComponent<OnePictureBundles>();
    pictures->picture = known->texture();
    pictures->name = "img_emote_1004";
    for (bool game : {false, true}) {
        SCOPED_TRACE(game ? "the game's request" : "a plain request");
        // The same emote as a plain request and as the game's own kind, since the bubble shows
        // them by different paths.
        Shared<TavoEmoteRequest> emote = game ? Shared<TavoEmoteRequest>(CorvaneEmoteRequest::GetDefaultRequest(1004))
                                              : MakeShared<TavoEmoteRequest>(1004, 1.0f, false, false, 0, nullptr);
        emote->duration = 1;
        emote->WithAudioIf(false);
        // The counter is shared with the callback and not borrowed from the loop, so it stays good
        // even if the request outlives this pass.
        auto finished = std::make_shared<int>(0);
        emote->WithEmoteFinishedShowingCallback(Delegate<void()>::Unowned([finished] { ++*finished; }));
        ASSERT_TRUE(bubble->TryPlayEmote(emote));
        // Two frames, so the showing is left to the normal update here instead of being called by
        // the test.
        Tick(0.04f);  // shown on the next frame, by the kind of request
        EXPECT_TRUE(bubble->shouldBeShowing);
        EXPECT_EQ(*finished, 0);
        // Well past the one second of the emote and its closing, so a second callback would have
        // had time to arrive.
        Tick(3);
        EXPECT_FALSE(bubble->shouldBeShowing);
        EXPECT_FALSE(bubble->node().activeSelf());
        EXPECT_EQ(*finished, 1);
    }
}

// ---- the dealer's badge

// A deal cut short while its dealer token is on its way (an event's deal taken from the first lesson's
// entrance) must not badge its dealer beside the next deal's.
TEST_F(SeatsTest, ATokenOfADealCutShortNeverBadgesItsDealerBesideTheNextDeals) {
    auto* logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
    SeatFourPlayers(*logic);
    logic->normalBotDefinitions = {MakeShared<CorvaneBotDefinition>(), MakeShared<CorvaneBotDefinition>()};
    Node::Create("GameManager")->AddComponent<CorvaneGameManager>()->gameLogic = Ref<CorvaneGameLogic>(logic);
    auto* ui = Node::Create("UIManager")->AddComponent<CorvaneUIManager>();
    // The parameters that time the dealer token's way come from the game's own data, so the waits
    // below are tied to that asset.
    ui->biddingAnimationParameters = DataAsset::Load<CorvaneBiddingAnimationParameters>("data/table/BiddingAnimation");
    auto* huds = Make<CorvanePlayerHUDController>("game/seats/PlayerHUDs");
    ASSERT_TRUE(huds && ui->biddingAnimationParameters);
    ui->playerHUDs = Ref<CorvanePlayerHUDController>(huds);
    auto lesson = CorvaneDeal::CreateRandomDeal(11, CorvaneDeal::BotsDifficulty::Normal);
    // The two deals have different dealers, 3 and 0, so a badge on the wrong seat can be told from
    // the right one.
    lesson->dealerIndex = 3;
    // An event's deal is a game of its own: its first round opens with the seats' entrance.
    auto event = MakeShared<CorvaneDeal>(KivoDealBase::Type::TravelSouvenirEvent, DateTime::Now(), false);
    event->CreateRandomShuffle(12);
    event->dealerIndex = 0;
    // Lists the seats whose dealer badge is on, so that a second badge fails the test as surely as
    // a missing one.
    auto badged = [&] {
        std::vector<int> seats;
        for (int s = 0; s < 4; ++s)
            if (huds->GetActiveHUDByIndex(s)->avatarDealerContainer->activeSelf()) seats.push_back(s);
        return seats;
    };
    // Without the game manager's own start, which wants the whole app: timers, tweens and routines.
    auto run = [&](float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) {
            Time::BeginFrame(0.02f, Time::realtimeSinceStartup() + 0.02f);
            timers->DoUpdate({0.02f, 0.02f});
            tweens->DoUpdate({0.02f, 0.02f});
            SceneManager::instance().RunRoutines();
            SceneManager::instance().EndOfFrame();
        }
    };
    logic->DealGame(lesson, false);
    run(0.3f);  // the first round's short pause: the token sets off for seat 3
    // Confirms that the deal is cut short in the middle of its entrance; with the token already
    // landed the test would prove nothing.
    ASSERT_FALSE(logic->IntroAnimationFinished);
    // The first deal is cleared away while its token is under way, and the next one is dealt with
    // no frame in between.
    logic->CleanupGameToEmptyState();
    logic->DealGame(event, false);
    ASSERT_EQ(logic->playerLogicState->currentRoundIndex, 1);
    run(3.0f);
    // Three seconds let either token land. One left over from the first deal would give seats 0
    // and 3.
    EXPECT_EQ(badged(), std::vector<int>{0});
}

// ---- the partnerships' entrance

TEST_F(SeatsTest, TheEntranceGathersTheSeatsInTheirBoxesThenFliesThemHomeOpponentsFirst) {
    auto* huds = Make<CorvanePlayerHUDController>("game/seats/PlayerHUDs");
    auto* boxes = Make<CorvaneTeamScoreBoxController>("game/seats/ScoreBoxes");
    ASSERT_TRUE(huds && boxes);
    huds->SetVisibilityForAllHUDs(true, false);
    auto params = DataAsset::Load<CorvaneMatchmakingAnimationParameters>("game/seats/MatchmakingAnimation");
    ASSERT_TRUE(params);
    CorvaneMatchmakingAnimationSequence sequence(params);
    sequence.hudController = huds;
    sequence.scoreBoxController = boxes;
    // The flight begins at 1.8 s, the opponents land at 2.4 and the partnership at 3.1, and the
    // end comes at 3.6. The waits below are chosen around these times, so a change to the asset
    // means changing them too.
    EXPECT_FLOAT_EQ(sequence.FlightStartTime(), 1.8f);
    EXPECT_FLOAT_EQ(sequence.OpponentsLandTime(), 2.4f);
    EXPECT_FLOAT_EQ(sequence.AllyLandTime(), 3.1f);
    EXPECT_FLOAT_EQ(sequence.TotalDuration(), 3.6f);

    // Places and parents are noted before the start, because the sequence moves the seats into the
    // boxes and changes both.
    std::array<Vector2, 4> home{};
    std::array<Node*, 4> parents{};
    for (int s = 0; s < 4; ++s) {
        home[s] = huds->GetActiveHUDByIndex(s)->node().transformAs<RectTransform>()->anchorMin();
        parents[s] = huds->GetActiveHUDByIndex(s)->node().parent();
    }
    Node* allyBox = &boxes->GetTeamScoreBoxTransform(true)->node();
    Node* opponentBox = &boxes->GetTeamScoreBoxTransform(false)->node();

    sequence.PerformSequence();
    ASSERT_TRUE(sequence.isPlaying());
    // A second start is refused with an error and must not disturb the running one: places noted
    // again now would be those inside the boxes.
    ExpectError("Cannot start sequence when it's already playing.");
    sequence.PerformSequence();
    // 1: gathered, each partnership in its own box, the user and the left opponent on the left.
    for (int s = 0; s < 4; ++s) {
        auto* rect = huds->GetActiveHUDByIndex(s)->node().transformAs<RectTransform>();
        // Even seats are the user's partnership and odd ones the opponents: 0 and 2 go to our box,
        // 1 and 3 to theirs.
        EXPECT_EQ(rect->node().parent(), s % 2 == 0 ? allyBox : opponentBox) << s;
        // Seats 0 and 1 stand at a quarter of their box's width, 2 and 3 at three quarters.
        EXPECT_FLOAT_EQ(rect->anchorMin().x, s < 2 ? 0.25f : 0.75f) << s;
    }
    EXPECT_EQ(boxes->currentlyDisplayedElement()->allyScoreBox->currentState, CorvaneScoreBoxState::Matchmaking);
    // 2: the flight has begun; halfway through the opponents' flight the partnership has not left.
    Tick(2.1f);
    auto anchorOf = [&](int s) {
        return huds->GetActiveHUDByIndex(s)->node().transformAs<RectTransform>()->anchorMin();
    };
    // A seat is back under its own parent while still in the air, so its way home is flown in the
    // parent's space and just the anchor is left to arrive.
    EXPECT_EQ(huds->GetActiveHUDByIndex(1)->node().parent(), parents[1]);
    EXPECT_NE(anchorOf(1).x, home[1].x) << "on its way";
    const Vector2 userBefore = anchorOf(0);
    // Brings the time to 2.46 s, just after the opponents' landing, while the user's seat must
    // still be where it was at 2.1.
    Tick(0.36f);
    EXPECT_NEAR(anchorOf(1).x, home[1].x, 1e-3f) << "the opponents have landed";
    EXPECT_NEAR(anchorOf(0).x, userBefore.x, 1e-3f) << "the partnership waits its turn";
    // 3: everyone home, the sequence over.
    Tick(1.24f);
    EXPECT_FALSE(sequence.isPlaying());
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(huds->GetActiveHUDByIndex(s)->node().parent(), parents[s]) << s;
        EXPECT_NEAR(anchorOf(s).x, home[s].x, 1e-4f) << s;
        EXPECT_NEAR(anchorOf(s).y, home[s].y, 1e-4f) << s;
    }
}

TEST_F(SeatsTest, CancellingTheEntranceSendsEverySeatHomeAtOnce) {
    auto* huds = Make<CorvanePlayerHUDController>("game/seats/PlayerHUDs");
    auto* boxes = Make<CorvaneTeamScoreBoxController>("game/seats/ScoreBoxes");
    ASSERT_TRUE(huds && boxes);
    // Parameters with their default values instead of the asset, as this test is about the state
    // after a cancel and not about the times.
    CorvaneMatchmakingAnimationSequence sequence(MakeShared<CorvaneMatchmakingAnimationParameters>());
    sequence.hudController = huds;
    sequence.scoreBoxController = boxes;
    const Vector2 home = huds->GetActiveHUDByIndex(3)->node().transformAs<RectTransform>()->anchorMin();
    // The colour is noted with the place, because the cancel has to give back both.
    const Color colour = huds->GetActiveHUDByIndex(3)->GetBackgroundColor();
    sequence.PerformSequence();
    Tick(2.5f);
    // No frame is run after this, so the checks below hold the cancel to finishing its work within
    // the call.
    sequence.CancelSequence(false, false, false);
    EXPECT_FALSE(sequence.isPlaying());
    CorvanePlayerHUD* right = huds->GetActiveHUDByIndex(3);
    // Compared exactly, without the tolerance used after a flight: a cancelled seat is put back on
    // its noted place and not moved towards it.
    EXPECT_EQ(right->node().transformAs<RectTransform>()->anchorMin(), home);
    EXPECT_EQ(right->GetBackgroundColor(), colour);
    EXPECT_TRUE(right->node().activeSelf());
}
}  // namespace
