// The souvenir deal's coins and the airplane: tokens ride on their cards and are pooled between
// deals, a turned card's coin flies on game time and lands before its card turns up, an undo puts it
// back, and the airplane holds the transition for its flight before the map or deal comes up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "analytics/remote/FirebaseRemoteConfig.h"
#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/input/KivoTouchCardGroup.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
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
#include "events/framework/hub/rewards/KivoRewardCollectionData.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/souvenir/map/KivoTravelSouvenirEventsHubSagaMapScreenController.h"
#include "events/souvenir/rewards/KivoTravelSouvenirRewardCollectionReward.h"
#include "events/souvenir/scrapbook/KivoTravelSouvenirEventsHubSagaMapScreenElements.h"
#include "events/souvenir/scrapbook/KivoTravelSouvenirScrapbookAnimationConfig.h"
#include "events/souvenir/scrapbook/KivoTravelSouvenirScrapbookElements.h"
#include "events/souvenir/tokens/KivoTravelSouvenirAirplane.h"
#include "events/souvenir/tokens/KivoTravelSouvenirCardToken.h"
#include "goals/objective/KivoObjectiveHeaderDisplay.h"
#include "goals/objective/KivoObjectiveHeaderElements.h"
#include "goals/objective/KivoObjectiveHeaderTheme.h"
#include "platform/DesktopPlugins.h"
#include "support/Testing.h"
#include "support/ui/RecordingAudio.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/audio/KivoCoreAudioHooks.h"

namespace {

using Manager = KivoTravelSouvenirEventsManager;
using Side = KivoCard::Side;
using GoalState = KivoGoal::GoalState;

class SouvenirTokenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Time::Reset();
        clock = std::make_shared<ManualClock>(DateTime(2026, 3, 11, 10, 0, 0));
        Clock::Set(clock);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        Node* canvas = Node::Create("UI", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        // The coins need only the header and input of a UI manager: no screens of its own.
        auto* plain = canvas->AddComponent<TestUIManager>();
        plain->defs = nullptr;
        ui = plain;
        Node* bar = Node::Create("Header", canvas, &RectTransform::StaticType());
        ui->inGameHeader = Ref<KivoHeaderController>(bar->AddComponent<KivoHeaderController>());

        // The shipped weeks, for their souvenirs' pictures.
        auto definitions = DataAsset::Load<KivoTravelSouvenirEventDefinitionCollectionSO>(
            "data/events/souvenir/SouvenirEventDefinitions");
        ASSERT_TRUE(definitions);
        manager = Node::Create("Souvenir")->AddComponent<Manager>();
        manager->SetDefinitions(definitions);
        auto goal = DataAsset::Create<KivoDealObjectiveFindTravelTokenGoal>();
        goal->_goalID = 1;
        goal->stats.push_back(DataAsset::Create<KivoDealObjectiveStatFindTravelTokens>());
        manager->objectiveGoalsLibrary = {goal};
        auto schedule = DataAsset::Create<KivoTravelSouvenirEventObjectives>();
        for (int year = 0; year < 3; ++year) {
            KivoTravelSouvenirYearsEventObjectives years;
            for (int week = 0; week < 53; ++week) {
                KivoTravelSouvenirWeeksEventObjectives weeks;
                for (int deal = 0; deal < 30; ++deal)
                    weeks.weekObjectives.push_back(
                        MakeShared<KivoTravelSouvenirEventDealObjective>(1000 * year + deal, 1, "1,14,27"));
                years.yearObjectives.push_back(weeks);
            }
            schedule->scheduledObjectives.push_back(years);
        }
        manager->travelEventObjectives = {schedule};
        manager->latestDateTimeEver = clock->UtcNow();
        manager->tokenAnimationParameters = DataAsset::Load<KivoTravelSouvenirTokenAnimationParameters>(
            "data/events/souvenir/TokenAnimationParameters");
        manager->cardTokenTemplate = Template::Load("events/souvenir/CardToken");
        ASSERT_TRUE(manager->tokenAnimationParameters && manager->cardTokenTemplate);
        FirebaseRemoteConfig config;
        config.fallbackCache.Set(Manager::CONFIG_IS_ENABLED_KEY, AnalyticsValue("true"));
        manager->LoadFirebaseRemoteConfigData(&config);
        manager->DoFirstUpdate();
        ASSERT_TRUE(manager->activeEvent() && manager->currentDealObjective);
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }

    KivoCard* Card(KivoCard::Rank rank, KivoCard::Suit suit) {
        Node* node = Node::Create("card");
        auto* card = node->AddComponent<KivoCard>();
        card->Init(rank, suit);
        card->cardComponents.renderer = Ref<MeshRenderer>(node->AddComponent<MeshRenderer>());
        card->FlipToSide(Side::Back, false);
        return card;
    }
    /// The objective's token cards laid as the deal would deal them, with their tokens on.
    std::vector<KivoCard*> DealTokens() {
        std::vector<KivoCard*> cards{Card(KivoCard::Rank::Ace, KivoCard::Suit::Spades),
                                     Card(KivoCard::Rank::Ace, KivoCard::Suit::Diamonds),
                                     Card(KivoCard::Rank::Ace, KivoCard::Suit::Clubs)};
        KivoDealObjectiveStatFindTravelTokens* stat = manager->currentDealObjective->tokenGoal()->tokenStat();
        stat->tokenCardInstances.emplace();
        for (KivoCard* card : cards) stat->tokenCardInstances->emplace(manager->GetUniqueCardId(*card), card);
        manager->AttachTokensToCards();
        return cards;
    }
    /// Turns a card up as a move would, and lets the statistic see it.
    void TurnUp(KivoCard& card) {
        card.FlipToSide(Side::Front, false);
        manager->currentDealObjective->tokenGoal()->tokenStat()->Evaluate(nullptr);
    }
    void Frames(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds; t += dt) {
            elapsed += dt;
            Time::BeginFrame(dt, elapsed);
            timers->DoUpdate({dt, dt});
            tweens->DoUpdate({dt, dt});
        }
    }
    KivoTravelSouvenirCardToken* TokenOf(const KivoCard& card) {
        auto it = manager->cardTokenInstances.find(manager->GetUniqueCardId(card));
        return it == manager->cardTokenInstances.end() ? nullptr : it->second.get();
    }
    static bool ShowsBack(const KivoCard& card) {
        return std::abs(card.transform().localEulerAngles().y - 180.0f) < 1.0f;
    }

    std::shared_ptr<ManualClock> clock;
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    KivoUIManager* ui = nullptr;
    Manager* manager = nullptr;
    double elapsed = 0;
};

TEST_F(SouvenirTokenTest, TokensRideOnTheBacksOfTheirCardsAndArePooledUpToFive) {
    std::vector<KivoCard*> cards = DealTokens();
    ASSERT_EQ(manager->cardTokenInstances.size(), 3u);
    for (KivoCard* card : cards) {
        KivoTravelSouvenirCardToken* token = TokenOf(*card);
        ASSERT_TRUE(token);
        EXPECT_EQ(token->attachedCard.get(), card);
        EXPECT_EQ(token->node().parent(), &card->node());
        EXPECT_TRUE(token->tokenCoin->activeSelf());
        EXPECT_FALSE(token->flareSprite->node().activeSelf());
    }
    // A second token for the same card replaces the first, and the first going leaves it riding
    // on the card.
    ExpectError("Travel token already exists for card");
    manager->AttachToken(1, *cards[0]);
    EXPECT_EQ(manager->cardTokenInstances.size(), 3u);
    SceneManager::instance().EndOfFrame();
    cards[0]->SetVisibility(false);
    EXPECT_FALSE(TokenOf(*cards[0])->node().activeSelf());
    cards[0]->SetVisibility(true);
    EXPECT_TRUE(TokenOf(*cards[0])->node().activeSelf());

    // Seven tokens: five go to the pool, two are destroyed; the next deal takes its tokens from the pool.
    for (int id = 2; id <= 5; ++id) manager->AttachToken(id, *Card(KivoCard::Rank(id), KivoCard::Suit::Spades));
    ASSERT_EQ(manager->cardTokenInstances.size(), 7u);
    std::vector<Ref<KivoTravelSouvenirCardToken>> all;
    for (auto& [id, token] : manager->cardTokenInstances) all.push_back(token);
    manager->RemoveAllTokens(false);
    EXPECT_TRUE(manager->cardTokenInstances.empty());
    ASSERT_EQ(manager->cardTokenPool.size(), Manager::CARD_TOKEN_POOL_CAPACITY);
    int destroyed = 0;
    for (auto& token : all) destroyed += token ? 0 : 1;
    EXPECT_EQ(destroyed, 2);
    for (auto& token : manager->cardTokenPool) {
        ASSERT_TRUE(token);
        EXPECT_FALSE(token->node().activeSelf());
        EXPECT_FALSE(token->attachedCard);
    }
    Ref<KivoTravelSouvenirCardToken> reused = manager->cardTokenPool.back();
    manager->AttachToken(1, *cards[0]);
    EXPECT_EQ(manager->cardTokenInstances[1], reused);
    EXPECT_EQ(manager->cardTokenPool.size(), 4u);

    // Clearing the pool destroys every token, pooled or not.
    manager->RemoveAllTokens(true);
    EXPECT_TRUE(manager->cardTokenPool.empty());
    EXPECT_FALSE(reused);

    // Without a template the card gets no token.
    manager->cardTokenTemplate = nullptr;
    ExpectError("Failed to create travel card token");
    manager->AttachToken(1, *cards[0]);
    EXPECT_TRUE(manager->cardTokenInstances.empty());
}

TEST_F(SouvenirTokenTest, ATurnedCardKeepsItsBackUntilItsCoinLandsAndTheHeaderCountsOnlyLandedCoins) {
    std::vector<KivoCard*> cards = DealTokens();
    KivoDealObjectiveStatFindTravelTokens* stat = manager->currentDealObjective->tokenGoal()->tokenStat();
    TurnUp(*cards[0]);
    TurnUp(*cards[1]);
    KivoTravelSouvenirCardToken* first = TokenOf(*cards[0]);
    ASSERT_TRUE(first && first->IsAnimating());
    // Face up by rule, still drawn face down with its coin until the coin has left.
    EXPECT_EQ(cards[0]->sideShown(), Side::Front);
    EXPECT_TRUE(ShowsBack(*cards[0]));
    EXPECT_EQ(manager->GetNumTokenAnimationsInProgress(), 2);
    EXPECT_EQ(stat->progressCurVal(), 0);
    const KivoTravelSouvenirTokenAnimationParameters& p = *manager->tokenAnimationParameters;
    const float flight = p.flareTapDelay + p.flareDuration + p.coinGrowTapDelay + p.coinGrowDuration + p.coinFlyDelay +
                         p.coinFlyDuration;
    EXPECT_NEAR(first->GetAnimationTimeRemaining(), flight, 1e-4f);
    EXPECT_NEAR(manager->GetObjectiveWinningSequenceDelay(), flight + p.gameWonDelay, 1e-4f);
    ASSERT_TRUE(first->flyingCoin());
    Ref<Node> coin(first->flyingCoin());

    // After the flash the coin leaves the card.
    Frames(p.flareTapDelay + p.flareDuration + 0.15f);
    EXPECT_FALSE(first->tokenCoin->activeSelf());
    EXPECT_TRUE(coin->activeSelf());
    Frames(flight);
    EXPECT_FALSE(first->IsAnimating());
    EXPECT_FALSE(coin);
    EXPECT_EQ(manager->GetNumTokenAnimationsInProgress(), 0);
    EXPECT_EQ(stat->progressCurVal(), 2);
    // The card turns up once its coin has landed.
    Frames(0.3f);
    EXPECT_FALSE(ShowsBack(*cards[0]));
    EXPECT_EQ(manager->cardTokenInstances.size(), 3u);

    // The last coin is the final one: longer, through the centre of the screen.
    TurnUp(*cards[2]);
    const float final = p.flareTapDelay + p.flareDuration + p.coinGrowTapDelay + p.finalCoinGrowDuration +
                        p.finalCoinShrinkDelay + p.finalCoinShrinkDuration + p.finalCoinFlyDelay + p.coinFlyDuration;
    EXPECT_NEAR(TokenOf(*cards[2])->GetAnimationTimeRemaining(), final, 1e-4f);
    // Once the goal is achieved and the last coin is in, the tokens come off the cards.
    manager->currentDealObjective->backingGoal->setCurrentGoalState(GoalState::Achieved);
    Frames(final + 0.1f);
    EXPECT_TRUE(manager->cardTokenInstances.empty());
    EXPECT_EQ(manager->cardTokenPool.size(), 3u);
}

// The shipped goal counts its coins in the header: the deal's tokens from the start, and one more
// as each coin lands there, never while it flies.
TEST_F(SouvenirTokenTest, TheShippedGoalsHeaderCountsEachCoinAsItLands) {
    manager->objectiveGoalsLibrary = {DataAsset::Load<KivoObjectiveGoal>("data/events/souvenir/FindSouvenirTokens")};
    manager->currentDealObjective = std::make_unique<KivoTravelSouvenirEventDealObjective>(500000, 9101, "1,14,27");
    manager->currentDealObjective->RetrieveBackingGoal(false);
    ASSERT_TRUE(manager->currentDealObjective->tokenGoal());
    KivoObjectiveGoal& goal = *manager->currentDealObjective->backingGoal;
    Node* bar = Instantiate(Template::Load("ui/menus/Header"), &ui->node());
    ASSERT_TRUE(bar);
    ui->inGameHeader = Ref<KivoHeaderController>(bar->GetComponent<KivoHeaderController>());
    ui->inGameHeader->Init(&ui->currentLayout(), &ui->supportedLayouts());
    ASSERT_TRUE(ui->inGameHeader->currentlyDisplayedElement());
    KivoObjectiveHeaderElements* objective =
        ui->inGameHeader->currentlyDisplayedElement()->objectiveHeaderElements.get();
    ASSERT_TRUE(objective);
    manager->defaultHeaderTheme = DataAsset::Load<KivoObjectiveHeaderTheme>("data/weekly/WeeklyHeaderTheme");
    manager->InitializeUIForCurrentDealObjective();
    auto* shown = dynamic_cast<KivoObjectiveHeaderDisplayStat*>(objective->activeObjectiveHeader());
    ASSERT_TRUE(shown && shown->objectiveProgressLabel);
    const Label& count = *shown->objectiveProgressLabel;
    EXPECT_EQ(shown->objectiveDescription->descriptionCentered->text(),
              "Win the game, finding every hidden souvenir coin");
    EXPECT_EQ(count.text(), "0/3");

    std::vector<KivoCard*> cards = DealTokens();
    TurnUp(*cards[0]);
    KivoTravelSouvenirCardToken* first = TokenOf(*cards[0]);
    ASSERT_TRUE(first->IsAnimating());
    // Each evaluation refreshes the count; the coin on its way is not in it yet.
    ui->inGameHeader->UpdateObjectiveProgressDisplay(goal);
    EXPECT_EQ(count.text(), "0/3");
    Frames(first->GetAnimationTimeRemaining() - 0.1f);
    ASSERT_TRUE(first->IsAnimating());
    EXPECT_EQ(count.text(), "0/3");
    Frames(0.2f);
    EXPECT_FALSE(first->IsAnimating());
    EXPECT_EQ(count.text(), "1/3");
    // It landed on the count itself.
    ASSERT_TRUE(first->headerParticleInstance);
    EXPECT_EQ(first->headerParticleInstance->parent(), &count.node());

    TurnUp(*cards[1]);
    TurnUp(*cards[2]);
    ui->inGameHeader->UpdateObjectiveProgressDisplay(goal);
    EXPECT_EQ(count.text(), "1/3");
    Frames(4.0f);
    EXPECT_EQ(count.text(), "3/3");
}

// A seat's card played to the trick counts as face up from the start of its move, while it still
// lies among the cards the seat holds: its coin must leave it where it lands, not from the hand.
TEST_F(SouvenirTokenTest, ACardOnItsWayFaceUpGivesUpItsCoinOnlyOnceItHasLanded) {
    std::vector<KivoCard*> cards = DealTokens();
    KivoCard& played = *cards[0];
    played.transform().setLocalPosition({-4, 0, 0});
    KivoPositionTweener::GetPooledTween({-4, 0, 0}, {0, 0, 0}, Ref<Transform>(&played.transform()), false, 0.4f, 0,
                                        KivoTweenerBase::TweenEasing::Linear)
        ->Start();
    ASSERT_TRUE(played.IsMoving());
    TurnUp(played);
    KivoTravelSouvenirCardToken* token = TokenOf(played);
    EXPECT_FALSE(token->IsAnimating());
    EXPECT_TRUE(manager->currentDealObjective->tokenGoal()->GetFoundTokens().empty());

    Frames(0.5f);
    ASSERT_FALSE(played.IsMoving());
    manager->currentDealObjective->tokenGoal()->tokenStat()->Evaluate(nullptr);
    ASSERT_TRUE(token->IsAnimating());
    EXPECT_EQ(manager->currentDealObjective->tokenGoal()->GetFoundTokens(), std::set<int32_t>{1});
    ASSERT_TRUE(token->flyingCoin());
    EXPECT_NEAR(played.transform().localPosition().x, 0.0f, 1e-4f);

    // Taken back to the hand while on its way, it is hidden again at once.
    played.FlipToSide(Side::Back, false);
    KivoPositionTweener::GetPooledTween({0, 0, 0}, {-4, 0, 0}, Ref<Transform>(&played.transform()), false, 0.4f, 0,
                                        KivoTweenerBase::TweenEasing::Linear)
        ->Start();
    manager->currentDealObjective->tokenGoal()->tokenStat()->Evaluate(nullptr);
    EXPECT_FALSE(token->IsAnimating());
    EXPECT_TRUE(manager->currentDealObjective->tokenGoal()->GetFoundTokens().empty());
}

TEST_F(SouvenirTokenTest, AnUndoWhileTheCoinFliesPutsTheCoinBackOnTheCardAtOnce) {
    std::vector<KivoCard*> cards = DealTokens();
    TurnUp(*cards[0]);
    KivoTravelSouvenirCardToken* token = TokenOf(*cards[0]);
    Frames(0.5f);
    ASSERT_TRUE(token->IsAnimating());
    Ref<Node> coin(token->flyingCoin());
    cards[0]->FlipToSide(Side::Back, false);
    manager->currentDealObjective->tokenGoal()->tokenStat()->Evaluate(nullptr);
    EXPECT_FALSE(token->IsAnimating());
    EXPECT_FALSE(coin);
    EXPECT_TRUE(token->tokenCoin->activeSelf());
    EXPECT_TRUE(ShowsBack(*cards[0]));
    EXPECT_EQ(token->GetAnimationTimeRemaining(), 0.0f);
    EXPECT_EQ(manager->GetNumTokenAnimationsInProgress(), 0);
}

// Lifting the cards off a face-down token card announces its token; only a tableau pile hides
// cards that way, and a drag that uncovers nothing flashes nothing.
TEST_F(SouvenirTokenTest, ADragThatUncoversATokenCardOnATableauFlashesItsToken) {
    std::vector<KivoCard*> cards = DealTokens();
    auto pile = [&](KivoCardStack::StackType type, KivoCard* under) {
        auto* stack = Node::Create("pile")->AddComponent<KivoCardStack>();
        stack->type = type;
        KivoCard* lifted = Card(KivoCard::Rank::King, KivoCard::Suit::Hearts);
        lifted->FlipToSide(Side::Front, false);
        for (KivoCard* card : {under, lifted})
            if (card) stack->cards.emplace_back(card), card->myStack = Ref<KivoCardStack>(stack);
        return KivoTouchCardGroup(lifted);
    };
    for (auto type : {KivoCardStack::StackType::WASTE, KivoCardStack::StackType::FOUNDATION}) {
        KivoTouchCardGroup group = pile(type, cards[1]);
        manager->OnCardsDragStarted(group);
        EXPECT_FALSE(TokenOf(*cards[1])->flashAnimation) << int(type);
    }
    KivoTouchCardGroup alone = pile(KivoCardStack::StackType::TABLEAU, nullptr);
    manager->OnCardsDragStarted(alone);
    for (KivoCard* card : cards) EXPECT_FALSE(TokenOf(*card)->flashAnimation);

    KivoTouchCardGroup group = pile(KivoCardStack::StackType::TABLEAU, cards[0]);
    manager->OnCardsDragStarted(group);
    KivoTravelSouvenirCardToken* token = TokenOf(*cards[0]);
    ASSERT_TRUE(token->flashAnimation);
    EXPECT_TRUE(token->flareSprite->node().activeSelf());
    Frames(2.0f);
    EXPECT_FALSE(token->flashAnimation);
    EXPECT_FALSE(token->flareSprite->node().activeSelf());
    // The flash only announces: nothing is found until the card lies face up.
    EXPECT_TRUE(manager->currentDealObjective->tokenGoal()->GetFoundTokens().empty());
}

// A new layout moves the header the coins fly to: the coins in flight land at once and count.
TEST_F(SouvenirTokenTest, ALayoutChangeLandsTheCoinsInFlight) {
    std::vector<KivoCard*> cards = DealTokens();
    KivoDealObjectiveStatFindTravelTokens* stat = manager->currentDealObjective->tokenGoal()->tokenStat();
    TurnUp(*cards[0]);
    Frames(0.5f);
    ASSERT_EQ(manager->GetNumTokenAnimationsInProgress(), 1);
    ui->onScreenSizeChanged(KivoLayout{});
    EXPECT_EQ(manager->GetNumTokenAnimationsInProgress(), 0);
    EXPECT_EQ(stat->progressCurVal(), 1);
}

// Cancelling coins runs their end action, and the last one's asks for every token to go while the
// tokens are being removed: each token must be pooled or destroyed once, the pool never past five.
TEST_F(SouvenirTokenTest, RemovingTokensWhoseCoinsFlyForAnAchievedGoalTakesEachTokenOnce) {
    std::vector<KivoCard*> cards = DealTokens();
    for (int id = 2; id <= 5; ++id) manager->AttachToken(id, *Card(KivoCard::Rank(id), KivoCard::Suit::Spades));
    for (auto& [id, token] : manager->cardTokenInstances)
        token->AnimateCoinToObjectiveHeader(*manager->tokenAnimationParameters,
                                            {manager, [this] { manager->OnTokenAnimationComplete(); }}, false, 1, 7);
    ASSERT_EQ(manager->GetNumTokenAnimationsInProgress(), 7);
    manager->currentDealObjective->backingGoal->setCurrentGoalState(GoalState::Achieved);
    std::vector<Ref<KivoTravelSouvenirCardToken>> all;
    for (auto& [id, token] : manager->cardTokenInstances) all.push_back(token);

    manager->RemoveAllTokens(false);
    EXPECT_TRUE(manager->cardTokenInstances.empty());
    ASSERT_EQ(manager->cardTokenPool.size(), Manager::CARD_TOKEN_POOL_CAPACITY);
    int alive = 0;
    for (auto& token : all) alive += token ? 1 : 0;
    EXPECT_EQ(alive, 5);
    for (auto& token : manager->cardTokenPool) {
        ASSERT_TRUE(token);
        EXPECT_FALSE(token->IsAnimating());
        EXPECT_EQ(std::count(manager->cardTokenPool.begin(), manager->cardTokenPool.end(), token), 1);
    }
    Frames(3);
}

TEST_F(SouvenirTokenTest, TheAirplaneHoldsTheTransitionForItsFlightThenShowsWhatItCovered) {
    auto* screen = ui->node().transformAs<RectTransform>();
    screen->setSizeDelta({1000, 1600});
    Node* node = Instantiate(Template::Load("events/maps/souvenir/Airplane"), &ui->node());
    ASSERT_TRUE(node);
    auto* airplane = node->GetComponent<KivoTravelSouvenirAirplane>();
    ASSERT_TRUE(airplane && airplane->mapBlocker() && airplane->canvasGroup() && airplane->particles());
    // The sky is made as wide as the screen.
    airplane->mapBlocker()->setSizeDelta({1000, airplane->mapBlocker()->sizeDelta().y});
    node->SetActive(false);
    int shown = 0;
    bool covered = false;
    Ref<Node> plane(node);
    manager->StartAirplaneTransition(*airplane, *node->transformAs<RectTransform>(), 0.25f, 1000,
                                     {manager, [&] {
                                          ++shown;
                                          // What changes now is hidden behind the sky.
                                          const auto sky = airplane->mapBlocker()->GetWorldCorners();
                                          const auto all = screen->GetWorldCorners();
                                          covered = sky[0].x <= all[0].x + 0.5f && sky[0].y <= all[0].y + 0.5f &&
                                                    sky[2].x >= all[2].x - 0.5f && sky[2].y >= all[2].y - 0.5f;
                                      }});
    EXPECT_TRUE(manager->IsTransitionPlaying());
    EXPECT_TRUE(manager->IsEventViewDisplayed());
    EXPECT_TRUE(manager->ShouldHidePlayfieldButton());
    // Input stays on through the delay and goes while the airplane crosses.
    Frames(0.2f);
    EXPECT_FALSE(node->activeSelf());
    EXPECT_TRUE(ui->IsInputEnabled());
    Frames(0.3f);
    EXPECT_TRUE(node->activeSelf());
    EXPECT_FALSE(ui->IsInputEnabled());
    EXPECT_LT(node->transformAs<RectTransform>()->anchoredPosition().x, 2000.0f);
    Frames(0.75f);
    EXPECT_TRUE(manager->IsTransitionPlaying());
    // Then the flight is over; what it covered comes up a frame later, and the airplane fades out.
    Frames(0.1f);
    EXPECT_FALSE(manager->IsTransitionPlaying());
    EXPECT_TRUE(ui->IsInputEnabled());
    Frames(0.1f);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(covered) << "the sky does not cover the screen when the flight ends";
    EXPECT_TRUE(plane);
    Frames(0.4f);
    EXPECT_FALSE(plane);
    EXPECT_EQ(shown, 1);
}

// The scrapbook of the second souvenir: the sticker stands on its page, the stamp's holder waits for
// it; the page fits a 2000 x 2500 design into the space given.
TEST_F(SouvenirTokenTest, TheScrapbookShowsTheSouvenirsWonBeforeAndFitsItsPageIntoItsSpace) {
    Node* space = Node::Create("space", &ui->node(), &RectTransform::StaticType());
    space->transformAs<RectTransform>()->setSizeDelta({1040, 2040});
    Node* made = Instantiate(Template::Load("events/maps/souvenir/Scrapbook"), space);
    auto* book = made ? made->GetComponent<KivoTravelSouvenirScrapbookElements>() : nullptr;
    ASSERT_TRUE(book && book->_rewardList.size() == 3 && book->_rewardImageList.size() == 3);
    book->Configure(2);
    EXPECT_NEAR(book->scrapbookParentTransform->localScale().x, 0.5f, 1e-4f);
    EXPECT_TRUE(book->_rewardList[0]->parent()->activeSelf());
    EXPECT_FALSE(book->_rewardList[1]->parent()->activeSelf());
    EXPECT_FALSE(book->_rewardList[2]->parent()->activeSelf());
    auto definition = manager->activeEvent()->eventDefinition();
    const auto& reward = definition->travelSouvenirEventRewards().travelSouvenirEventBadgeReward();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(book->_rewardImageList[i]->sprite()) << i;
        EXPECT_EQ(book->_rewardImageList[i]->sprite(),
                  reward.GetBadgeSpriteForCustomStatusIndex(definition.get(), i + 1));
    }
    EXPECT_FALSE(book->_rewardImageList[2]->sprite());
    EXPECT_EQ(book->GetNewBadgeTransform(), book->_rewardList[1].get());
    EXPECT_FALSE(book->IsKeychainBadge());

    // The slide-in: the dimmer and the page wait half a second, the sparkle follows the landing.
    made->SetActive(false);
    const auto& config = book->animationConfig();
    const Vector3 rest = book->scrapbookParentTransform->localPosition();
    int done = 0;
    book->AnimateScrapbookIn({manager, [&done] { ++done; }});
    Frames(config.scrapbookSlideInDelay - 0.1f);
    EXPECT_FALSE(made->activeSelf());
    Frames(config.dimmerDuration + 0.15f);
    EXPECT_TRUE(made->activeSelf());
    EXPECT_NEAR(book->dimmer->color().a, config.dimmerEndColor.a, 1e-3f);
    Frames(config.scrapbookSlideInDuration);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(book->scrapbookParentTransform->localPosition().x, rest.x, 1e-3f);
    EXPECT_EQ(book->_tokenParticle->node().parent(), book->_rewardList[1].get());
    EXPECT_FALSE(book->_tokenParticle->isPlaying());
    Frames(config.badgeParticlesDelay + 0.1f);
    EXPECT_TRUE(book->_tokenParticle->isPlaying());

    // A status that names no slot has no new souvenir and slides in at once.
    book->Configure(0);
    ExpectError("Badge index invalid");
    EXPECT_FALSE(book->GetNewBadgeTransform());
    book->AnimateScrapbookIn({manager, [&done] { ++done; }});
    EXPECT_EQ(done, 2);
}

// A finished week in the reward collection shows the set of the status it reached, with as many
// souvenirs, and its name and date; a week without a souvenir shows none.
TEST_F(SouvenirTokenTest, ARewardEntryShowsTheSetOfTheBadgeStatusReached) {
    Node* made = Instantiate(Template::Load("events/souvenir/RewardEntry"), &ui->node());
    auto* entry = made ? made->GetComponent<KivoTravelSouvenirRewardCollectionReward>() : nullptr;
    ASSERT_TRUE(entry && entry->rewardContainersList.size() == 3);
    auto active = manager->activeEvent();
    auto definition = active->eventDefinition();
    const auto& reward = definition->travelSouvenirEventRewards().travelSouvenirEventBadgeReward();
    for (int status : {0, 3, 1}) {
        active->rewardsStatus()->badgeStatus = KivoTravelSouvenirEventBadgeStatus(status);
        entry->Init(MakeShared<KivoEventsRewardCollectionData>(*active));
        for (int i = 0; i < 3; ++i) {
            KivoTravelSouvenirRewardCollectionRewardSet& set = *entry->rewardContainersList[i];
            EXPECT_EQ(set.node().activeSelf(), status == i + 1) << status << " " << i;
            if (status != i + 1) continue;
            ASSERT_EQ(set.rewardImagesList().size(), size_t(i + 1));
            for (int j = 0; j <= i; ++j)
                EXPECT_EQ(set.rewardImagesList()[j]->sprite(),
                          reward.GetBadgeSpriteForCustomStatusIndex(definition.get(), j + 1));
        }
    }
    EXPECT_EQ(entry->eventNameText->text(), definition->GetEventName().Get());
    EXPECT_FALSE(entry->dateText->text().empty());
    ExpectError("Provided reward data is not event reward data");
    entry->Init(MakeShared<KivoRewardCollectionData>(nullptr, nullptr, DateTime(), DateTime()));
}

// The banner closing a finished week plays once in a layout, and not at all without its parts: the
// manager then gives the map back at once instead of waiting for its end.
TEST_F(SouvenirTokenTest, TheEventCompletedBannerPlaysOnceAndOnlyWithItsParts) {
    Node* made = Instantiate(Template::Load("events/maps/screens/SouvenirMapScreenPortrait"), &ui->node());
    auto* layout = made ? made->GetComponent<KivoTravelSouvenirEventsHubSagaMapScreenElements>() : nullptr;
    ASSERT_TRUE(layout && layout->eventCompletedContainer);
    ASSERT_TRUE(layout->CanPlayEventCompleted());
    int done = 0;
    layout->AnimateEventCompletedSequence({manager, [&done] { ++done; }});
    EXPECT_TRUE(layout->eventCompletedContainer->activeSelf());
    EXPECT_FALSE(layout->CanPlayEventCompleted());
    Frames(2.0f);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(layout->eventCompletedCanvasGroup->alpha(), 1.0f, 1e-3f);
    layout->AnimateEventCompletedSequence({manager, [&done] { ++done; }});
    Frames(2.0f);
    EXPECT_EQ(done, 1);

    Node* bare = Instantiate(Template::Load("events/maps/screens/SouvenirMapScreenPortrait"), &ui->node());
    auto* plain = bare->GetComponent<KivoTravelSouvenirEventsHubSagaMapScreenElements>();
    plain->eventCompletedText = nullptr;
    EXPECT_FALSE(plain->CanPlayEventCompleted());
}

// After the last souvenir the map waits for the week's banner before it gives play and input back;
// a screen whose banner cannot play gives them back at once rather than never.
TEST_F(SouvenirTokenTest, AfterTheLastSouvenirInputComesBackWithOrWithoutTheBanner) {
    // The screen plays the week's music; this scene has no music manager to play it.
    ExpectError("KivoMusicManager is null");
    while (manager->activeEvent()->GetEventProgress() < 30) manager->OnDealComplete();
    ASSERT_TRUE(manager->activeEvent()->IsEventCompleted());
    for (bool banner : {true, false}) {
        auto* screen = ui->InstantiateMultiLayoutUI<KivoTravelSouvenirEventsHubSagaMapScreenController>(
            "events/maps/screens/SouvenirMapScreen", &ui->node());
        ASSERT_TRUE(screen);
        int layouts = 0;
        screen->ForEachLayout([&](KivoEventsHubSagaMapScreenElements& layout) {
            ++layouts;
            if (!banner)
                static_cast<KivoTravelSouvenirEventsHubSagaMapScreenElements&>(layout).eventCompletedText = nullptr;
        });
        ASSERT_GT(layouts, 0);
        manager->sagaMapUIController = Ref<KivoTravelSouvenirEventsHubSagaMapScreenController>(screen);
        ui->DisableInput();
        manager->OnBadgeToScrapBookAnimationCompleted();
        EXPECT_EQ(ui->IsInputEnabled(), !banner) << banner;
        Frames(2.5f);
        EXPECT_TRUE(ui->IsInputEnabled()) << banner;
        Destroy(&screen->node());
        Frames(0.05f);
    }
}

// The rewards button is lifted above the dimmer while the scrapbook shrinks into it, and goes back
// into its bar afterwards: left beside the scrapbook it would lie hidden behind the bar.
TEST_F(SouvenirTokenTest, TheRewardsButtonGoesBackIntoItsBarOnceTheScrapbookHasShrunkIntoIt) {
    Node* made = Instantiate(Template::Load("events/maps/screens/SouvenirMapScreenPortrait"), &ui->node());
    auto* layout = made ? made->GetComponent<KivoTravelSouvenirEventsHubSagaMapScreenElements>() : nullptr;
    ASSERT_TRUE(layout && layout->GetRewardsButtonRectTransform());
    Node& button = layout->GetRewardsButtonRectTransform()->node();
    Node* bar = button.parent();
    const int index = button.siblingIndex();
    layout->CreateScrapbook(1);
    ASSERT_TRUE(layout->IsScrapbookShowing());
    int dismissed = 0;
    layout->DismissScrapbook(true, {manager, [&dismissed] { ++dismissed; }});
    Frames(1.5f);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(layout->IsScrapbookShowing());
    EXPECT_EQ(button.parent(), bar);
    EXPECT_EQ(button.siblingIndex(), index);
}

// Every layout of the map plays the week's banner, each with its confetti, but its sound is heard once.
TEST_F(SouvenirTokenTest, TheEventCompletedBannerIsHeardOnceThoughEveryLayoutPlaysIt) {
    auto* audio = Node::Create("Audio")->AddComponent<RecordingAudio>();
    audio->hooks = DataAsset::Load<KivoCoreAudioHooks>("audio/KivoCoreAudioHooks");
    ASSERT_TRUE(audio->hooks);
    ExpectError("KivoMusicManager is null");
    auto* screen = ui->InstantiateMultiLayoutUI<KivoTravelSouvenirEventsHubSagaMapScreenController>(
        "events/maps/screens/SouvenirMapScreen", &ui->node());
    ASSERT_TRUE(screen);
    int banners = 0;
    screen->ForEachLayout([&](KivoEventsHubSagaMapScreenElements& layout) {
        banners += static_cast<KivoTravelSouvenirEventsHubSagaMapScreenElements&>(layout).CanPlayEventCompleted();
    });
    ASSERT_GE(banners, 2);
    int done = 0;
    screen->StartEventCompletedAnimation({manager, [&done] { ++done; }});
    Frames(2.5f);
    EXPECT_GE(done, 1);
    EXPECT_EQ(audio->Times(audio->hooks->travelSouvenirEventCompleted), 1);
}

}  // namespace
