// The special opponent's progress bar and card and its three popups, built from their content: the
// bar's fill and presents, the last win's animation and its single callback, the popups' closing
// rules, and pictures at phone portrait, phone landscape and tablet sizes (kept with
// CORVANE_KEEP_SHOTS=dir).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/storage/KivoDictionaryStorage.h"
#include "core/time/KivoServerTimeManager.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/Clock.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "game/leagues/CorvaneLeaguesManager.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"
#include "leagues/specialopponent/TavoSpecialOpponentRewardDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"
#include "leagues/specialopponent/ui/TavoSpecialGoalsUICardSpecialOpponents.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentAppearsController.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentEquipRewardController.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentLeaguesHubLeaderboardLineItemView.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentOptOutController.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentProgressionBarPresentView.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentProgressionBarView.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentProgressionContentView.h"
#include "support/DrawnScreenFixture.h"
#include "support/SummerTimeClock.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/layout/KivoHorizontalFill.h"

namespace {

// Without a special-opponent manager there is no sound table: every sound asks and logs.
constexpr const char* kNoSounds = "Special Opponent | audio hooks are not defined.";

using Reward = Shared<TavoSpecialOpponentRewardDefinition>;

/// The hub's row with the state the test gives it in place of the manager's.
class TestOpponentRow : public TavoSpecialOpponentLeaguesHubLeaderboardLineItemView {
    CORVANE_OBJECT(TestOpponentRow, TavoSpecialOpponentLeaguesHubLeaderboardLineItemView)
  public:
    SpecialOpponentState state = SpecialOpponentState::DEFAULT;

  protected:
    SpecialOpponentState ReadState() const override { return state; }
};

Reward Boost(int wins) {
    auto reward = DataAsset::Create<TavoSpecialOpponentRewardDefinition>();
    reward->numberRequiredWins = wins;
    reward->rewardType = SpecialOpponentRewardType::XPBoost;
    return reward;
}

Shared<TavoSpecialOpponentDefinition> Opponent(std::vector<Reward> rewards) {
    auto participant = DataAsset::Create<TavoSpecialOpponentLeaguesParticipantDefinition>();
    participant->uniqueId = 100003;
    participant->setName("Marguerite");
    auto definition = DataAsset::Create<TavoSpecialOpponentDefinition>();
    definition->participantDefinition = participant;
    definition->monthToAppear = TavoSpecialOpponentMonth::MAR;
    definition->avatarAssetID = 42;
    definition->specialOpponentRewards = std::move(rewards);
    return definition;
}

/// An archive of boosts alone: a boost is granted by count, so `granted` boosts are open.
Shared<TavoSpecialOpponentProgressArchive> Archive(std::vector<Reward> rewards, int wins, int granted) {
    auto definition = Opponent(std::move(rewards));
    auto archive = MakeShared<TavoSpecialOpponentProgressArchive>(
        100003, definition, DataAsset::Create<TavoSpecialOpponentSystemConfiguration>());
    archive->totalWins = wins;
    archive->totalConsumablesGranted = granted;
    archive->startedForUserDate = DateTime(2025, 3, 16, 10, 0, 0);
    return archive;
}
}  // namespace

REFLECT(TestOpponentRow) {}

class SpecialOpponentViewsTest : public DrawnScreenFixture {
  protected:
    std::shared_ptr<ManualClock> clock;

    void MakeManagers() override {
        // The opponent's dates run on the trusted server clock: mid-March, a day after it arrived.
        clock = std::make_shared<ManualClock>();
        clock->SetUtcNow(DateTime(2025, 3, 16, 10, 0, 0));
        Clock::Set(clock);
        Node::Create("Time")->AddComponent<KivoServerTimeManager>()->setLastRequestSucceeded(true);
    }
    void TearDown() override {
        Clock::Set(nullptr);
        DrawnScreenFixture::TearDown();
    }
    template <class T>
    T* MakePopup(const char* path) {
        T* popup = Make<T>(path);
        KivoLayout supported = Supported();
        if (popup) popup->Init(&GetParam().layout, &supported);
        return popup;
    }
    TavoSpecialOpponentProgressionContentView* Card() {
        auto* card = Make<TavoSpecialOpponentProgressionContentView>("leagues/specialopponent/ProgressCard");
        EngineLoop::instance().Tick(1.0 / 60);
        return card;
    }
    static std::vector<TavoSpecialOpponentProgressionBarPresentView*> Shown(
        TavoSpecialOpponentProgressionBarView& bar) {
        std::vector<TavoSpecialOpponentProgressionBarPresentView*> list;
        for (const auto& p : bar.presents) list.push_back(p.get());
        return list;
    }
};

INSTANTIATE_TEST_SUITE_P(Shapes, SpecialOpponentViewsTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SpecialOpponentViewsTest, TheBarFillsEachSegmentByTheWinsBetweenItsPresents) {
    auto* card = Card();
    ASSERT_TRUE(card && card->progressionBar);
    TavoSpecialOpponentProgressionBarView& bar = *card->progressionBar;
    // Requirements 2, 4, 4, 8: four equal segments, the third one empty (equal requirements).
    card->Populate(Opponent({Boost(2), Boost(4), Boost(4), Boost(8)}),
                   Archive({Boost(2), Boost(4), Boost(4), Boost(8)}, 3, 1));
    ASSERT_EQ(bar.presents.size(), 4u);
    const struct {
        int wins;
        float fill;
    } cases[] = {{0, 0}, {1, 0.125f}, {2, 0.25f}, {3, 0.375f}, {4, 0.5f}, {6, 0.875f}, {8, 1}, {12, 1}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(bar.GetIntendedBarFillForWins(c.wins), c.fill) << c.wins;
    EXPECT_FLOAT_EQ(bar.movingBar->FillAmount(), 0.375f);

    // Evenly spaced, the last at the bar's right end, each as wide as its template, and the last
    // standing on the track rather than past its end.
    auto* last = bar.presents.back()->node().transformAs<RectTransform>();
    EXPECT_NEAR((last->anchorMin().x + last->anchorMax().x) / 2, 1.0f, 1e-4f);
    const float presentWidth =
        Template::Load("leagues/specialopponent/Present")->root().transformAs<RectTransform>()->rect().width;
    for (auto* p : Shown(bar)) EXPECT_NEAR(p->node().transformAs<RectTransform>()->rect().width, presentWidth, 0.5f);
    auto* track = bar.node().FindDeep("track")->transformAs<RectTransform>();
    EXPECT_GE(track->GetWorldCorners()[2].x, last->GetWorldCorners()[2].x);
    // Only a locked present takes taps; the notch is under all but the last.
    EXPECT_FALSE(bar.presents[0]->button->interactable());
    EXPECT_TRUE(bar.presents[1]->button->interactable());
    EXPECT_TRUE(bar.presents[0]->belowPresentNotch->node().activeSelf());
    EXPECT_FALSE(bar.presents.back()->belowPresentNotch->node().activeSelf());

    // Populated again with a shorter track, the bar reuses its presents and makes no new ones.
    card->Populate(Opponent({Boost(1), Boost(2)}), Archive({Boost(1), Boost(2)}, 0, 0));
    EXPECT_EQ(bar.presents.size(), 2u);
    for (auto* p : Shown(bar)) EXPECT_NEAR(p->node().transformAs<RectTransform>()->rect().width, presentWidth, 0.5f);
    EXPECT_EQ(bar.presents.size() + bar.presentPool.size(), 4u);
    // Without rewards there are no presents and nothing to fill.
    card->Populate(Opponent({}), Archive({}, 2, 0));
    EXPECT_TRUE(bar.presents.empty());
    EXPECT_FLOAT_EQ(bar.GetIntendedBarFillForWins(2), 0);
}

TEST_P(SpecialOpponentViewsTest, TheLastWinsRewardShowsLockedBeforeTheAnimationAndOpensAfterIt) {
    auto* card = Card();
    ASSERT_TRUE(card && card->progressionBar);
    TavoSpecialOpponentProgressionBarView& bar = *card->progressionBar;
    // Three wins earned the second boost, which is not granted yet.
    card->Populate(Opponent({Boost(1), Boost(3), Boost(5)}), Archive({Boost(1), Boost(3), Boost(5)}, 3, 1));
    EXPECT_EQ(bar.intendedToBeGrantedIndex(), 1);
    card->PopulateBeforeAnimatingProgress();
    EXPECT_FALSE(bar.presents[1]->unlockedIcon->node().activeSelf());
    // One win short of it: two wins on the second segment of 1..3.
    EXPECT_FLOAT_EQ(bar.movingBar->FillAmount(), (1 + 0.5f) / 3);

    int done = 0;
    {
        ExpectErrors noSounds(kNoSounds);
        card->AnimateLastWinProgress([&] { ++done; });
        EXPECT_TRUE(bar.isAnimatingProgress());
        // A tap on a present during the animation does nothing.
        bar.OnPresentButtonPressed(bar.presents[2].get());
        // The granted present's box grows as it shakes and bursts open.
        float largest = 0;
        for (int frame = 0; frame < 180; ++frame) {
            Run(1.0f / 60);
            largest = std::max(largest, bar.presents[1]->animationComponent->node().transform().localScale().x);
        }
        EXPECT_GT(largest, 1.2f);
    }
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(bar.isAnimatingProgress());
    EXPECT_FLOAT_EQ(bar.movingBar->FillAmount(), 2.0f / 3);
    EXPECT_TRUE(bar.presents[1]->unlockedIcon->node().activeSelf());
    card->DoUpdate({});
    EXPECT_FALSE(card->timerText->text().empty());
    Shot("special_opponent_card");
}

TEST_P(SpecialOpponentViewsTest, TheAnimationCallsBackOnceWhetherItEndsCancelledOrHasNothingToShow) {
    auto* card = Card();
    ASSERT_TRUE(card && card->progressionBar);
    TavoSpecialOpponentProgressionBarView& bar = *card->progressionBar;
    int done = 0;
    // No wins yet: at once, and nothing animates.
    card->Populate(Opponent({Boost(2)}), Archive({Boost(2)}, 0, 0));
    card->AnimateLastWinProgress([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(bar.isAnimatingProgress());
    // Every reward granted and the fill unchanged: the end step runs at once.
    card->Populate(Opponent({Boost(1)}), Archive({Boost(1)}, 2, 1));
    card->AnimateLastWinProgress([&] { ++done; });
    EXPECT_EQ(done, 2);
    // Cancelled half way: once, not once per report of the sequence.
    card->Populate(Opponent({Boost(1), Boost(4)}), Archive({Boost(1), Boost(4)}, 2, 1));
    {
        ExpectErrors noSounds(kNoSounds);
        card->AnimateLastWinProgress([&] { ++done; });
        Run(0.4f);
        card->CancelAnimations();
        Run(2);
    }
    EXPECT_EQ(done, 3);
    EXPECT_FALSE(bar.isAnimatingProgress());
    // A caller that fails is logged, and the failure goes no further than the callback.
    const auto fails = [] { throw std::runtime_error("caller failed"); };
    {
        ExpectErrors failures("Exception thrown by the delegate");
        card->Populate(Opponent({Boost(2)}), Archive({Boost(2)}, 0, 0));
        EXPECT_NO_THROW(card->AnimateLastWinProgress(fails));
        card->Populate(Opponent({Boost(1)}), Archive({Boost(1)}, 2, 1));
        EXPECT_NO_THROW(card->AnimateLastWinProgress(fails));
        EXPECT_EQ(failures.count(), 2);
    }
    EXPECT_FALSE(bar.isAnimatingProgress());
    // A card without a bar never keeps its caller waiting.
    card->progressionBar = {};
    card->AnimateLastWinProgress([&] { ++done; });
    EXPECT_EQ(done, 4);
    ExpectErrors failures("Exception thrown by the delegate");
    EXPECT_NO_THROW(card->AnimateLastWinProgress(fails));
}

TEST_P(SpecialOpponentViewsTest, TheNewOpponentPopupClosesOnceWhateverClosesIt) {
    auto* popup = MakePopup<TavoSpecialOpponentAppearsController>("leagues/specialopponent/NewOpponent");
    ASSERT_TRUE(popup && popup->currentlyDisplayedElement());
    auto& element = *popup->currentlyDisplayedElement();
    auto* panel = dynamic_cast<RectTransform*>(&element.bodyText->node().parent()->transform());
    ASSERT_TRUE(panel);
    // Each shape's layout has a panel of its own height.
    const float fullHeight = panel->rect().height;
    int closed = 0;
    popup->Populate(Opponent({Boost(1), Boost(2), Boost(3)}), [&] { ++closed; });
    EXPECT_FALSE(element.titleText->text().empty());
    EXPECT_NE(element.headerLabel->text().find("March"), std::string::npos) << element.headerLabel->text();
    // Not met yet, the opponent has no word about its rewards: the line is left out and the panel
    // closes up over it instead of leaving a gap above the button.
    EXPECT_FALSE(element.bodyText->node().activeSelf());
    EXPECT_FLOAT_EQ(panel->rect().height, fullHeight - element.bodyText->rectTransform()->rect().height);
    Run(0.5f);
    popup->DoUpdate({});
    Shot("special_opponent_new");
    popup->ViewDismissedByClickingDimmer();  // the dimmer leaves it open
    EXPECT_EQ(closed, 0);
    {
        ExpectErrors noSounds(kNoSounds);
        EXPECT_TRUE(popup->HandleBackButtonPressed());
        element.closeButton->Press();
    }
    EXPECT_EQ(closed, 1);
}

// At 23:30 on the eve of New York's clocks going forward, an opponent leaving at the next midnight
// but one has 23 and a half hours left, not the day and a half hour its clock faces make two days.
TEST_P(SpecialOpponentViewsTest, TheNewOpponentPopupCountsTheRealTimeToTheLeaveDate) {
    Clock::Set(SummerTimeClock::NewYorkSpring(DateTime(2027, 3, 14, 4, 30, 0, DateTimeKind::Utc)));
    auto* popup = MakePopup<TavoSpecialOpponentAppearsController>("leagues/specialopponent/NewOpponent");
    ASSERT_TRUE(popup && popup->currentlyDisplayedElement());
    Shared<TavoSpecialOpponentDefinition> opponent = Opponent({Boost(1)});
    opponent->monthToAppear = TavoSpecialOpponentMonth::FEB;
    popup->Populate(opponent, {});
    EXPECT_EQ(popup->currentlyDisplayedElement()->titleText->text(), "Marguerite leaves your league in 23h 30m");
    ExpectErrors noSounds(kNoSounds);
    popup->HandleBackButtonPressed();
}

TEST_P(SpecialOpponentViewsTest, TheEquipPopupShowsTheRewardKindAndClosesOnce) {
    auto* popup = MakePopup<TavoSpecialOpponentEquipRewardController>("leagues/specialopponent/EquipReward");
    ASSERT_TRUE(popup && popup->currentlyDisplayedElement());
    int completed = 0, equipped = 0;
    popup->Populate(
        "XP boost", -1, nullptr, [&] { ++completed; }, [&] { ++equipped; }, std::nullopt);
    auto& element = *popup->currentlyDisplayedElement();
    // An experience reward shows the coin and neither the picture nor the emote link.
    EXPECT_TRUE(element.xpRewardParent->activeSelf());
    EXPECT_FALSE(element.rewardImage->node().activeSelf());
    EXPECT_FALSE(element.linkbutton->node().activeSelf());
    // An emote without an id has no link either; with one it has.
    popup->Populate(
        "emote", -1, Resources::Load<Sprite>("art/kit/circle"), [&] { ++completed; }, [&] { ++equipped; },
        std::nullopt);
    EXPECT_FALSE(element.linkbutton->node().activeSelf());
    popup->Populate(
        "emote", 7, Resources::Load<Sprite>("art/kit/circle"), [&] { ++completed; }, [&] { ++equipped; }, std::nullopt);
    EXPECT_TRUE(element.linkbutton->node().activeSelf());
    EXPECT_NE(element.bodyText->text().find("emote"), std::string::npos);
    Run(0.5f);
    Shot("special_opponent_equip");
    {
        ExpectErrors noSounds(kNoSounds);
        element.equipButton->Press();
        EXPECT_TRUE(popup->HandleBackButtonPressed());
    }
    EXPECT_EQ(equipped, 1);
    EXPECT_EQ(completed, 1);
}

TEST_P(SpecialOpponentViewsTest, TheOptOutPopupConfirmsOnlyFromItsSkipButton) {
    int confirmed = 0, cancelled = 0;
    auto archive = Archive({Boost(1), Boost(2), Boost(4)}, 1, 1);
    {
        auto* popup = MakePopup<TavoSpecialOpponentOptOutController>("leagues/specialopponent/OptOut");
        ASSERT_TRUE(popup && popup->currentlyDisplayedElement());
        popup->Populate(
            archive, [&] { ++confirmed; }, [&] { ++cancelled; });
        auto& element = *popup->currentlyDisplayedElement();
        EXPECT_NE(element.bodyText->text().find("Marguerite"), std::string::npos);
        Run(0.5f);
        popup->DoUpdate({});
        Shot("special_opponent_optout");
        ExpectErrors noSounds(kNoSounds);
        element.optOutButton->Press();
        element.closeButton->Press();  // already closed
    }
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(cancelled, 0);
    {
        auto* popup = MakePopup<TavoSpecialOpponentOptOutController>("leagues/specialopponent/OptOut");
        ASSERT_TRUE(popup);
        popup->Populate(
            archive, [&] { ++confirmed; }, [&] { ++cancelled; });
        ExpectErrors noSounds(kNoSounds);
        // The back key cancels without running the opener's cancel action.
        EXPECT_TRUE(popup->HandleBackButtonPressed());
        popup->currentlyDisplayedElement()->closeButton->Press();
    }
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST_P(SpecialOpponentViewsTest, TheHubRowInvitesAChallengeOnlyOnceThePointsHaveMoved) {
    Node* n = Node::Create("Row", canvas, &RectTransform::StaticType());
    auto* row = n->AddComponent<TestOpponentRow>();
    Node* hit = Node::Create("hit", n, &RectTransform::StaticType());
    hit->AddComponent<Image>();
    row->lineItemButton = Ref<KivoTMPButton>(hit->AddComponent<KivoTMPButton>());
    Node* below = Node::Create("below", n, &RectTransform::StaticType());
    row->textContainerBelowSpecialOpponentName = Ref<Node>(below);
    row->textBelowSpecialOpponentName =
        Ref<Label>(Node::Create("text", below, &RectTransform::StaticType())->AddComponent<Label>());
    row->watchAdIcon = Ref<Image>(Node::Create("video", below, &RectTransform::StaticType())->AddComponent<Image>());
    row->clockObject = Ref<Node>(Node::Create("clock", below, &RectTransform::StaticType()));
    auto participant = MakeShared<TavoLeaguesParticipantData>(
        false, 120, TavoLeaguesParticipantDefinition::Make(100003, "Marguerite"));

    // At the end of a game a challenge waits, invisible and untappable, for the points animation.
    row->state = SpecialOpponentState::READY_TO_CHALLENGE_RV;
    row->isShowingFromEndGameFlow = true;
    row->Populate(nullptr, participant);
    EXPECT_FLOAT_EQ(row->textBelowSpecialOpponentName->color().a, 0);
    EXPECT_FALSE(row->lineItemButton->interactable());
    EXPECT_EQ(row->textBelowSpecialOpponentName->text(), "Tap to challenge");
    row->OnLeaguesHubPointsAnimationFinished();
    Run(0.1f);
    EXPECT_FALSE(row->lineItemButton->interactable());
    Run(0.3f);
    EXPECT_FLOAT_EQ(row->textBelowSpecialOpponentName->color().a, 1);
    EXPECT_TRUE(row->lineItemButton->interactable());

    // Cancelled half way, the invitation shows at once.
    row->Populate(nullptr, participant);
    row->OnLeaguesHubPointsAnimationFinished();
    Run(0.1f);
    row->CancelAnimations();
    EXPECT_FLOAT_EQ(row->watchAdIcon->color().a, 1);
    EXPECT_TRUE(row->lineItemButton->interactable());

    // Nothing to offer: the line under the name goes and the row takes no taps.
    row->state = SpecialOpponentState::DEFAULT;
    row->UpdateSpecialOpponentLeaderboardLineItemFromCurrentState();
    EXPECT_FALSE(below->activeSelf());
    EXPECT_FALSE(row->lineItemButton->interactable());
    // Without a special opponent the row keeps what it showed.
    row->state = SpecialOpponentState::NOT_SUPPORTED;
    row->UpdateSpecialOpponentLeaderboardLineItemFromCurrentState();
    EXPECT_FALSE(below->activeSelf());
    // An opponent without an emote never greets, so the greeting stays unspent.
    row->PlaySpecialOpponentEmote();
    EXPECT_FALSE(row->hasPlayedSpecialOpponentLineItemEmoteThisSession);
}

TEST_P(SpecialOpponentViewsTest, TheGoalsCardBelowTheUnlockingTierShowsOnlyItsLockedItems) {
    // The ladder names the tier that unlocks the opponent.
    auto* ladder = Node::Create("Leagues")->AddComponent<CorvaneLeaguesManager>();
    ladder->leaguesConfiguration = DataAsset::Load<TavoLeaguesConfiguration>("data/leagues/LeaguesConfiguration");
    KivoDictionaryStorage store;
    ladder->LoadMyData(store);
    auto* card = Make<TavoSpecialGoalsUICardSpecialOpponents>("leagues/specialopponent/GoalsCard");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetFixedPriority(), TavoSpecialGoalsUICard::SPECIAL_OPPONENTS_PRIORITY);
    {
        // Without a special opponent there is nothing to show.
        ExpectErrors missing("Special Opponent Definition is missing, unable to create goal screen.");
        card->Init();
    }
    EXPECT_FALSE(card->specialOpponentDefinition);
    EXPECT_EQ(card->GetExpirationDate(), DateTime::MaxValue);
    // An opponent the user cannot meet yet: no record, so the locked card alone.
    card->specialOpponentDefinition = Opponent({Boost(1), Boost(2)});
    card->Populate();
    EXPECT_FALSE(card->archive());
    EXPECT_FALSE(card->longSpecialOpponentWidget->node().activeSelf());
    EXPECT_TRUE(card->lockedSpecialOpponentWidget->node().activeInHierarchy());
    EXPECT_EQ(card->nameHeaderText->text(), "Marguerite");
    EXPECT_FALSE(card->lockedLeagueName->text().empty());
    EXPECT_LT(card->GetExpirationDate(), DateTime(2025, 4, 16));
    card->DoUpdate({});
    Run(0.2f);
    Shot("special_opponent_goals_locked");
}
