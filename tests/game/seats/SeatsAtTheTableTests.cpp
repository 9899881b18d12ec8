// The seat displays beside a real round: the trump caller keeps its badge when its display is shown
// again mid-round, and every other seat loses it; a score box shown again while a trick is gathered
// fills that trick's marker once; the dealer's coin pulses through the bids on every layout; a seat's glow
// goes out as the turn moves on; no seat glows once the round is over; the user's displays stay under the open emote
// menu; a score box's role tag explains the role.
#include <gtest/gtest.h>

#include "support/FourSeats.h"
#include "support/LogicGameManager.h"
#include "support/Testing.h"

#include <cstdlib>
#include <functional>
#include <vector>

#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "game/app/CorvaneLazyLoadingDefinitions.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneModelConsts.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneUtil.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/ui/CorvaneTooltipView.h"
#include "game/ui/CorvaneUIManager.h"
#include "platform/DesktopPlugins.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoLayout.h"
#include "util/localization/KivoLocalization.h"

REFLECT(LogicGameManager) {}

namespace {
// The shipped content, a table's logic with its timers and tweens, and a canvas for the seats' templates.
class SeatsAtTheTable : public ::testing::Test {
  protected:
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    CorvaneGameLogic* logic = nullptr;
    Node* root = nullptr;

    void SetUp() override {
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        StaticReset::RunAll();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        CorvaneUtil::SetRandomSeed(7);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        Node::Create("GameManager")->AddComponent<LogicGameManager>()->logic = logic;
        root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
    }
    // The seats whose display glows for their turn.
    static std::vector<int> Lit(CorvanePlayerHUDController& huds) {
        std::vector<int> seats;
        auto turn = [](const AnimatorStateInfo& s) {
            return s.IsName(CorvanePlayerHUD::kAvatarTurnState) || s.IsName(CorvanePlayerHUD::kAvatarTurnHoldState);
        };
        for (int seat = 0; seat < 4; ++seat) {
            Animator* animator = huds.GetActiveHUDByIndex(seat)->avatarAnimator.get();
            if (turn(animator->GetCurrentStateInfo(0)) || turn(animator->GetNextStateInfo(0))) seats.push_back(seat);
        }
        return seats;
    }

    // Plays the dealt round for the user by the rules (the upcard ordered up, the last playable card), a
    // frame at a time with the table's clocks and animators, calling `frame` after each, until `done`.
    void PlayTheRound(const std::function<void()>& frame, const std::function<bool()>& done) {
        for (int i = 0; i < 6000 && !done(); ++i) {
            CorvaneModelRound* r = logic->round();
            if (r && logic->model->IsWaitingForInput() && r->currentTurnPlayerIndex == 0 &&
                logic->GetHumanPlayer()->isTakingTurn) {
                if (r->IsWaitingForInputOfType<CorvaneModelPhaseBid>()) {
                    logic->SendInput(
                        CorvaneModelInput::MakeBid(r->IsInOrderUpPhase() ? r->GetUpcard()->suit : 0, false));
                } else {
                    CorvaneCardSlot card;
                    for (auto& c : r->GetActiveHand()->playableCards)
                        if (c) card = c;
                    const bool discard = r->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>();
                    logic->SendInput(CorvaneModelInput::MakeCard(
                        *card, CorvaneModelConsts::STACK_TYPE_HAND(0),
                        discard ? CorvaneModelConsts::STACK_TYPE_DISCARD(0) : CorvaneModelConsts::STACK_TYPE_TRICK(0)));
                }
            }
            timers->DoUpdate({0.05f, 0.05f});
            tweens->DoUpdate({0.05f, 0.05f});
            logic->DoUpdate({0.05f, 0.05f});
            AnimationSystem::Update(0.05f, 0.05f);
            frame();
        }
    }

    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
        ::unsetenv("LC_ALL");
    }
};

TEST_F(SeatsAtTheTable, OnlyTheTrumpCallerKeepsItsBadgeWhenItsDisplayIsShownAgain) {
    auto* huds = Instantiate(Template::Load("game/seats/PlayerHUDs"), root)->GetComponent<CorvanePlayerHUDController>();
    ASSERT_NE(huds, nullptr);
    KivoLayout layout;
    huds->Init(&layout, &layout);
    huds->SetVisibilityForAllHUDs(true, false);

    SeatFourPlayers(*logic);
    auto deal = CorvaneDeal::CreateRandomDeal(2024, CorvaneDeal::BotsDifficulty::Normal);
    deal->dealerIndex = 3;  // the user bids first and orders the upcard up
    logic->DealGame(deal, false);
    for (int i = 0; i < 3000; ++i) {
        CorvaneModelRound* r = logic->round();
        if (r && r->IsTrumpSuitEstablished()) break;
        if (r && logic->model->IsWaitingForInput() && r->currentTurnPlayerIndex == 0 &&
            logic->GetHumanPlayer()->isTakingTurn && r->IsWaitingForInputOfType<CorvaneModelPhaseBid>())
            logic->SendInput(CorvaneModelInput::MakeBid(r->IsInOrderUpPhase() ? r->GetUpcard()->suit : 0, false));
        timers->DoUpdate({0.05f, 0.05f});
        tweens->DoUpdate({0.05f, 0.05f});
        logic->DoUpdate({0.05f, 0.05f});
    }
    CorvaneModelRound* r = logic->round();
    ASSERT_TRUE(r && r->IsTrumpSuitEstablished());
    const int caller = r->playerIndexThatCalledTrump;
    for (int seat = 0; seat < 4; ++seat) {
        CorvanePlayerHUD* hud = huds->GetActiveHUDByIndex(seat);
        hud->SetAvatarOrderUpState(true);  // as if every seat had shown it
        hud->node().SetActive(false);      // a covering view, the emote menu or a rotation
        hud->node().SetActive(true);
        EXPECT_EQ(hud->avatarOrderUpContainer->activeSelf(), seat == caller) << "seat " << seat;
    }
}

// A display shown again mid-turn (the emote menu closed, a turn of the screen) glows again for that turn, the
// trump caller's too, whose badge comes back without its pop.
TEST_F(SeatsAtTheTable, ADisplayShownAgainDuringItsTurnGlowsAgain) {
    auto* huds = Instantiate(Template::Load("game/seats/PlayerHUDs"), root)->GetComponent<CorvanePlayerHUDController>();
    ASSERT_NE(huds, nullptr);
    KivoLayout layout;
    huds->Init(&layout, &layout);
    huds->SetVisibilityForAllHUDs(true, false);
    SeatFourPlayers(*logic);
    auto deal = CorvaneDeal::CreateRandomDeal(2024, CorvaneDeal::BotsDifficulty::Normal);
    deal->dealerIndex = 3;
    logic->DealGame(deal, false);
    PlayTheRound([] {}, [&] { return logic->round() && logic->round()->IsTrumpSuitEstablished(); });
    CorvaneModelRound* r = logic->round();
    ASSERT_TRUE(r && r->IsTrumpSuitEstablished());
    auto frames = [](float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) AnimationSystem::Update(0.05f, 0.05f);
    };
    for (int seat : {r->playerIndexThatCalledTrump, (r->playerIndexThatCalledTrump + 1) % 4}) {
        CorvanePlayerHUD* hud = huds->GetActiveHUDByIndex(seat);
        hud->SetAvatarOrderUpState(seat == r->playerIndexThatCalledTrump);  // its bid, before its turn
        frames(1.5f);
        for (int other = 0; other < 4; ++other) huds->SetPlayerAvatarActiveState(other, other == seat);
        frames(1.5f);
        ASSERT_EQ(Lit(*huds), std::vector<int>{seat});
        hud->node().SetActive(false);
        hud->node().SetActive(true);
        frames(1.5f);
        EXPECT_EQ(Lit(*huds), std::vector<int>{seat}) << "seat " << seat;
        EXPECT_EQ(hud->avatarOrderUpContainer->activeSelf(), seat == r->playerIndexThatCalledTrump);
    }
}

// The seat that has just acted fades out as the next turn lights its successor: no seat but the one on turn,
// or the one whose card is still on its way, glows longer than that fade; the dealer that took the upcard is out
// by the time the user, who leads, has thought about the first card.
TEST_F(SeatsAtTheTable, OnlyTheSeatOnTurnGlowsOnceTheLastOnesGlowHasFaded) {
    auto* huds = Instantiate(Template::Load("game/seats/PlayerHUDs"), root)->GetComponent<CorvanePlayerHUDController>();
    ASSERT_NE(huds, nullptr);
    KivoLayout layout;
    huds->Init(&layout, &layout);
    huds->SetVisibilityForAllHUDs(true, false);
    SeatFourPlayers(*logic);
    auto deal = CorvaneDeal::CreateRandomDeal(2024, CorvaneDeal::BotsDifficulty::Normal);
    deal->dealerIndex = 3;  // the user bids first and orders the upcard up to a computer dealer
    logic->DealGame(deal, false);
    constexpr float kFade = CorvanePlayerHUD::kAvatarGlowOutSeconds + 0.1f;
    int holder = -1;
    float clock = 0, endedAt[4] = {0, 0, 0, 0};
    bool dealerDiscarded = false;
    auto frame = [&] {
        clock += 0.05f;
        CorvaneModelRound* r = logic->round();
        if (!r) return;
        if (r->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>() && r->currentTurnPlayerIndex == 3)
            dealerDiscarded = true;
        // The seat on turn, or the last one while its card or bid is still being shown.
        if (r->currentTurnPlayerIndex >= 0 && r->currentTurnPlayerIndex != holder) {
            if (holder >= 0) endedAt[holder] = clock;
            holder = r->currentTurnPlayerIndex;
        }
        if (holder < 0) return;
        for (int seat : Lit(*huds))
            EXPECT_TRUE(seat == holder || clock - endedAt[seat] < kFade)
                << "seat " << seat << " glows " << clock - endedAt[seat] << " s after its turn, seat " << holder
                << " on turn in trick " << r->trickHistory.size();
    };
    PlayTheRound(frame, [&] {
        CorvaneModelRound* r = logic->round();
        return r && r->state == CorvaneModelRoundState::TrickTaking && r->currentTurnPlayerIndex == 0 &&
               logic->GetHumanPlayer()->isTakingTurn;
    });
    ASSERT_TRUE(dealerDiscarded) << "the dealer took the upcard";
    ASSERT_EQ(logic->round()->currentTurnPlayerIndex, 0) << "the user leads";
    for (int i = 0; i < 20; ++i) AnimationSystem::Update(0.05f, 0.05f);
    EXPECT_EQ(Lit(*huds), std::vector<int>{0}) << "the user's first card";
    PlayTheRound(frame, [&] { return logic->round() && logic->round()->trickHistory.size() >= 2; });
    EXPECT_GE(logic->round()->trickHistory.size(), 2u);
}

// A resumed round badges the trump caller after lighting the seat to play: when that is the caller, its badge
// comes without the pop that would end the glow of its turn. A bid's own pop, once its turn is over, still
// ends its glow.
TEST_F(SeatsAtTheTable, TheTrumpCallersBadgeLeavesTheGlowOfItsTurn) {
    auto* huds = Instantiate(Template::Load("game/seats/PlayerHUDs"), root)->GetComponent<CorvanePlayerHUDController>();
    ASSERT_NE(huds, nullptr);
    KivoLayout layout;
    huds->Init(&layout, &layout);
    huds->SetVisibilityForAllHUDs(true, false);
    SeatFourPlayers(*logic);
    auto deal = CorvaneDeal::CreateRandomDeal(2024, CorvaneDeal::BotsDifficulty::Normal);
    deal->dealerIndex = 3;
    logic->DealGame(deal, false);
    PlayTheRound([] {},
                 [&] {
                     CorvaneModelRound* r = logic->round();
                     return r && r->IsTrumpSuitEstablished() && r->currentTurnPlayerIndex >= 0 &&
                            !r->trickHistory.empty();
                 });
    CorvaneModelRound* r = logic->round();
    ASSERT_TRUE(r && r->currentTurnPlayerIndex >= 0);
    const int toPlay = r->currentTurnPlayerIndex, other = (toPlay + 1) % 4;
    auto frames = [](float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) AnimationSystem::Update(0.05f, 0.05f);
    };
    huds->SetPlayerAvatarActiveState(toPlay, true);
    huds->SetPlayerAvatarActiveState(other, true);  // a bidder whose turn is over and was not put out
    huds->GetActiveHUDByIndex(toPlay)->SetAvatarOrderUpState(true);
    huds->GetActiveHUDByIndex(other)->SetAvatarOrderUpState(true);
    frames(0.1f);
    EXPECT_TRUE(huds->GetActiveHUDByIndex(other)->avatarAnimator->GetCurrentStateInfo(0).IsName("OrderUp"));
    frames(2.0f);
    EXPECT_EQ(Lit(*huds), std::vector<int>{toPlay});
    EXPECT_TRUE(huds->GetActiveHUDByIndex(toPlay)->avatarOrderUpContainer->activeSelf());
    // Shown again, the bidder stays at rest.
    huds->GetActiveHUDByIndex(other)->node().SetActive(false);
    huds->GetActiveHUDByIndex(other)->node().SetActive(true);
    frames(1.0f);
    EXPECT_EQ(Lit(*huds), std::vector<int>{toPlay});
}

TEST_F(SeatsAtTheTable, AScoreBoxShownAgainWhileATrickIsGatheredFillsItsMarkerOnce) {
    auto* boxes =
        Instantiate(Template::Load("game/seats/ScoreBoxes"), root)->GetComponent<CorvaneTeamScoreBoxController>();
    ASSERT_NE(boxes, nullptr);
    KivoLayout layout;
    boxes->Init(&layout, &layout);
    CorvaneTeamScoreBoxElement* shown = boxes->currentlyDisplayedElement();
    ASSERT_NE(shown, nullptr);

    SeatFourPlayers(*logic);
    logic->DealGame(CorvaneDeal::CreateRandomDeal(2024, CorvaneDeal::BotsDifficulty::Normal), false);
    ASSERT_TRUE(logic->IsGameInProgress());
    int seen[2] = {0, 0}, toggled = 0, afterLastTrick = 0;
    // The round's five tricks, then a few seconds for the last to be gathered.
    PlayTheRound(
        [&] {
            if (seen[0] + seen[1] == 5) ++afterLastTrick;
            // A trick just won and not yet gathered: its partnership's box is covered and shown again.
            for (int team = 0; team < 2; ++team) {
                const int tricks = logic->teams[size_t(team)]->combinedTricksTaken();
                if (tricks > seen[team]) {
                    CorvaneTeamScoreBox* box = shown->GetBox(team == 0);
                    box->node().SetActive(false);
                    box->node().SetActive(true);
                    ++toggled;
                }
                seen[team] = std::max(seen[team], tricks);
            }
        },
        [&] { return afterLastTrick >= 100; });
    ASSERT_EQ(toggled, 5) << "the round did not end";
    EXPECT_EQ(shown->allyScoreBox->currentPipIndex + shown->opponentScoreBox->currentPipIndex, 5);
    EXPECT_EQ(shown->allyScoreBox->currentPipIndex, seen[0]);
    EXPECT_EQ(shown->opponentScoreBox->currentPipIndex, seen[1]);
}

// The dealer's coin pulses while the bids go round, on whichever layout a turn of the screen brings in,
// and rests once trump is fixed.
TEST_F(SeatsAtTheTable, ATurnOfTheScreenKeepsTheDealersCoinPulsingThroughTheBids) {
    auto* huds = Instantiate(Template::Load("game/seats/PlayerHUDs"), root)->GetComponent<CorvanePlayerHUDController>();
    ASSERT_NE(huds, nullptr);
    const KivoLayout portrait{1, 1, 2, 2}, landscape{1, 2, 2, 2}, any;
    huds->Init(&portrait, &any);
    huds->SetVisibilityForAllHUDs(true, false);
    CorvanePlayerHUDElement* upright = huds->currentlyDisplayedElement();

    SeatFourPlayers(*logic);
    auto deal = CorvaneDeal::CreateRandomDeal(2024, CorvaneDeal::BotsDifficulty::Normal);
    deal->dealerIndex = 3;
    logic->DealGame(deal, false);
    for (int i = 0; i < 3000 && !logic->model->IsBiddingPhase(); ++i) {
        timers->DoUpdate({0.05f, 0.05f});
        tweens->DoUpdate({0.05f, 0.05f});
        logic->DoUpdate({0.05f, 0.05f});
    }
    CorvaneModelRound* r = logic->round();
    ASSERT_TRUE(r && logic->model->IsBiddingPhase() && !r->IsTrumpSuitEstablished());
    const int dealer = r->GetDealerIndex();
    // The dealer announced, as the table does it: the coin on every layout, its pulse on the shown one.
    huds->SetPlayerAvatarDealerState(dealer, true);
    huds->GetActiveHUDByIndex(dealer)->PlayDealerHighlightAnimation();
    auto pulsing = [&] {
        Animator* coin = huds->GetActiveHUDByIndex(dealer)->GetDealerContainerAnimator();
        return coin && coin->GetBool("Highlight");
    };
    ASSERT_TRUE(pulsing());

    huds->HandleScreenSizeChanged(landscape);
    ASSERT_NE(huds->currentlyDisplayedElement(), upright);
    EXPECT_TRUE(pulsing()) << "the layout brought in at the first turn";
    huds->HandleScreenSizeChanged(portrait);
    EXPECT_TRUE(pulsing()) << "the layout shown again";

    // Trump fixed: the coin rests, and a turn of the screen does not wake it.
    r->currentTrumpSuit = 1;
    r->playerIndexThatCalledTrump = 0;
    if (Animator* coin = huds->GetActiveHUDByIndex(dealer)->GetDealerContainerAnimator())
        coin->SetBool("Highlight", false);
    huds->HandleScreenSizeChanged(landscape);
    EXPECT_FALSE(pulsing());
}

// The turn glow holds while a seat is to play; once the last card of the round is down no seat is to play,
// and none glows through the round's end.
TEST_F(SeatsAtTheTable, NoSeatGlowsOnceTheRoundIsOver) {
    auto* huds = Instantiate(Template::Load("game/seats/PlayerHUDs"), root)->GetComponent<CorvanePlayerHUDController>();
    ASSERT_NE(huds, nullptr);
    KivoLayout layout;
    huds->Init(&layout, &layout);
    huds->SetVisibilityForAllHUDs(true, false);
    auto lit = [&] { return Lit(*huds); };

    SeatFourPlayers(*logic);
    logic->DealGame(CorvaneDeal::CreateRandomDeal(2024, CorvaneDeal::BotsDifficulty::Normal), false);
    bool glowed = false;
    PlayTheRound([&] { glowed = glowed || !lit().empty(); },
                 [&] {
                     return logic->teams[0]->combinedTricksTaken() + logic->teams[1]->combinedTricksTaken() == 5 &&
                            !logic->IsRoundInProgress();
                 });
    ASSERT_FALSE(logic->IsRoundInProgress()) << "the round did not end";
    // The round's end on screen, a few seconds of it (the next deal waits on the results the table shows).
    for (int i = 0; i < 60; ++i) AnimationSystem::Update(0.05f, 0.05f);
    EXPECT_TRUE(glowed) << "the turns lit their seats";
    EXPECT_EQ(lit(), std::vector<int>{});
}

// The open emote menu stands in for the user's displays: the table showing its seats (the bidding over,
// a round begun) leaves them to the menu, which gives back what the table asked for meanwhile.
TEST_F(SeatsAtTheTable, TheUsersDisplaysStayUnderTheOpenEmoteMenuUntilItCloses) {
    auto* huds = Instantiate(Template::Load("game/seats/PlayerHUDs"), root)->GetComponent<CorvanePlayerHUDController>();
    ASSERT_NE(huds, nullptr);
    KivoLayout layout;
    huds->Init(&layout, &layout);
    huds->SetVisibilityForAllHUDs(true, false);
    const std::vector<CorvanePlayerHUD*> users = huds->GetHUDsByIndex(0);
    ASSERT_FALSE(users.empty());
    auto open = [&] {
        for (CorvanePlayerHUD* hud : users) hud->OnEmoteMenuShown();
    };
    auto close = [&] {
        for (CorvanePlayerHUD* hud : users) hud->OnEmoteMenuHid();
    };
    auto shown = [&](const char* when, bool expected) {
        for (CorvanePlayerHUD* hud : users) EXPECT_EQ(hud->node().activeSelf(), expected) << when;
    };

    open();
    huds->SetVisibilityForAllHUDs(true, false);
    shown("shown at once under the menu", false);
    EXPECT_TRUE(huds->GetActiveHUDByIndex(1)->node().activeSelf());
    close();
    shown("the menu closed", true);

    open();
    huds->SetVisibilityForAllHUDs(true, true);
    for (int i = 0; i < 40; ++i) tweens->DoUpdate({0.05f, 0.05f});
    shown("faded in under the menu", false);
    huds->HideAll();
    close();
    shown("hidden while the menu was open", false);

    huds->SetVisibilityForAllHUDs(true, false);
    open();
    huds->SetVisibilityForAllHUDs(false, true);
    for (int i = 0; i < 40; ++i) tweens->DoUpdate({0.05f, 0.05f});
    close();
    shown("faded out while the menu was open", false);
}

// A tap on a box's role tag says what its partnership's role means, beside the box on the side with room:
// the makers' or the defenders' heading and text, closed by a tap on the tag lifted above the dimmer, by the
// tag itself or after its time; nothing while the bid is asked.
TEST_F(SeatsAtTheTable, ARoleTagExplainsTheRoleUntilTappedAgainOrItsTimeRunsOut) {
    // The short side spans 2048 units, as the app's scaler makes it.
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->referenceResolution = Vector2(2048, 2732);
    scaler->matchWidthOrHeight = 0;
    scaler->Apply();
    Canvas::ForceUpdateCanvases();
    auto* boxes =
        Instantiate(Template::Load("game/seats/ScoreBoxes"), root)->GetComponent<CorvaneTeamScoreBoxController>();
    ASSERT_NE(boxes, nullptr);
    KivoLayout layout;
    boxes->Init(&layout, &layout);
    CorvaneTeamScoreBoxElement* shown = boxes->currentlyDisplayedElement();
    ASSERT_NE(shown, nullptr);
    SeatFourPlayers(*logic);
    logic->DealGame(CorvaneDeal::CreateRandomDeal(2024, CorvaneDeal::BotsDifficulty::Normal), false);
    PlayTheRound([] {}, [&] { return logic->GetAllyTeam()->teamType() != TeamType::None; });
    ASSERT_NE(logic->GetAllyTeam()->teamType(), TeamType::None) << "no bid fixed trump";

    auto* ui = root->AddComponent<CorvaneUIManager>();
    ui->wrenPrefabDefs = DataAsset::Load<CorvaneLazyLoadingDefinitions>("data/game/ui/LazyLoadingDefinitions");
    ui->uiRoot = Ref<RectTransform>(root->transformAs<RectTransform>());
    auto tick = [&](float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) {
            Time::BeginFrame(0.05f, Time::realtimeSinceStartup() + 0.05f);
            timers->DoUpdate({0.05f, 0.05f});
            tweens->DoUpdate({0.05f, 0.05f});
            ui->KivoUIManagerBase::DoUpdate({0.05f, 0.05f});
            SceneManager::instance().EndOfFrame();
        }
    };
    auto worldBox = [](Node& n) {
        auto c = n.transformAs<RectTransform>()->GetWorldCorners();
        return Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    };
    CorvaneTooltipView* tip = shown->tooltipView.get();
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(tip->headinglabel, nullptr);
    ASSERT_NE(tip->label, nullptr);
    // The ally box above the table's middle, the opponents' below it, each where a tooltip in the middle
    // would cover it.
    shown->SetScoreBoxAnchorPositions({0.8f, 0.6f}, {0.2f, 0.4f});
    Canvas::ForceUpdateCanvases();
    for (bool ally : {true, false}) {
        SCOPED_TRACE(ally ? "ally" : "opponents");
        CorvaneTeamScoreBox* box = shown->GetBox(ally);
        ASSERT_NE(box->tooltipButton, nullptr);
        const bool maker = (ally ? logic->GetAllyTeam() : logic->GetOpponentTeam())->teamType() == TeamType::Maker;
        box->tooltipButton->onClick.Invoke();
        tick(0.5f);
        ASSERT_EQ(CorvaneTooltipView::currentActiveTooltipView(), tip);
        EXPECT_TRUE(ui->IsViewDisplayed(tip));
        EXPECT_EQ(tip->headinglabel->text(), maker ? "Makers" : "Defenders");
        EXPECT_EQ(tip->label->text(),
                  KivoLocalization::Get(LocKey::GameKey(maker ? "TOOLTIP_SUBTEXT_MAKER" : "TOOLTIP_SUBTEXT_DEFENDER")));
        EXPECT_FALSE(tip->label->text().empty());
        // Just under the high box and just over the low one, clear of it and inside the bounds.
        const Rect t = worldBox(tip->node()), b = worldBox(box->node()), area = worldBox(shown->tooltipBounds->node());
        const float gap = ally ? b.yMin() - t.yMax() : t.yMin() - b.yMax();
        EXPECT_GT(gap, 0);
        EXPECT_LT(gap, b.height * 0.2f);
        EXPECT_GE(t.xMin(), area.xMin() - 0.01f);
        EXPECT_LE(t.xMax(), area.xMax() + 0.01f);
        EXPECT_GE(t.yMin(), area.yMin() - 0.01f);
        EXPECT_LE(t.yMax(), area.yMax() + 0.01f);
        // The tag lifted above the dimmer takes the second tap.
        ASSERT_NE(tip->aboveDimmerCopy, nullptr);
        auto* copy = tip->aboveDimmerCopy->GetComponent<Button>();
        ASSERT_NE(copy, nullptr);
        copy->onClick.Invoke();
        tick(0.5f);
        EXPECT_EQ(CorvaneTooltipView::currentActiveTooltipView(), nullptr);
        EXPECT_FALSE(ui->IsViewDisplayed());
        EXPECT_FALSE(tip->node().activeSelf());
    }
    // The tag's own tap closes it too, and left alone it goes after its time.
    CorvaneTeamScoreBox* ally = shown->allyScoreBox.get();
    ally->tooltipButton->onClick.Invoke();
    tick(0.5f);
    ally->tooltipButton->onClick.Invoke();
    tick(0.5f);
    EXPECT_EQ(CorvaneTooltipView::currentActiveTooltipView(), nullptr);
    ally->tooltipButton->onClick.Invoke();
    tick(4.0f);
    EXPECT_EQ(CorvaneTooltipView::currentActiveTooltipView(), tip);
    tick(1.5f);
    EXPECT_EQ(CorvaneTooltipView::currentActiveTooltipView(), nullptr);
    EXPECT_FALSE(ui->IsViewDisplayed());

    // While the bid is asked a tap does nothing.
    ui->ShowBiddingPhaseView([](int) {}, 4);
    tick(0.5f);
    ally->tooltipButton->onClick.Invoke();
    tick(0.5f);
    EXPECT_EQ(CorvaneTooltipView::currentActiveTooltipView(), nullptr);
    EXPECT_FALSE(tip->node().activeSelf());
}
}  // namespace
