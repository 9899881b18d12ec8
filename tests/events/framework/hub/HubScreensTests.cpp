/*
 * Runs the hub's screens in a small scene: the table button, the event cards, the reward
 * collection, the prompt and the ways in and out of the hub through links, buttons and closing
 * slides. Templates come from the game's content, so the expectations cover the shipped layouts as
 * well as the code behind them. A common fixture resets the statics, pins the clock and loads the
 * content; derived fixtures add the layout or the managers their tests need. Where screens slide
 * in and out, time passes only when a test calls Tick, so a result that depends on a slide is
 * checked after enough ticks.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "HubTestEvents.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/badges/KivoEventHubBadgeWidget.h"
#include "events/framework/hub/badges/KivoEventIconWidget.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "events/framework/hub/prompt/KivoEventsPromptController.h"
#include "events/framework/hub/rewards/KivoEventsRewardCollectionController.h"
#include "events/framework/hub/rewards/KivoEventsRewardCollectionPrefabsSO.h"
#include "events/framework/hub/rewards/KivoRewardCollectionData.h"
#include "events/framework/hub/screen/KivoEventsHubController.h"
#include "events/framework/hub/screen/KivoEventsHubEventCard.h"
#include "events/framework/hub/screen/KivoIEventsHubEventView.h"
#include "events/framework/maps/screens/KivoSagaMapScreenElementsBase.h"
#include "support/ScreenShapes.h"
#include "support/Testing.h"
#include "support/ui/TestUIManager.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/KivoPopupPlacement.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {
const DateTime kNow(2026, 3, 10, 12, 0, 0);

// Gives each screen test a fresh scene, loaded content and a clock that moves only when the test
// moves it. It makes no hub, so tests that need one create it themselves.
class HubScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>(kNow);
        Clock::Set(clock);
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
    }
    // Clearing the scene precedes clearing the clock, so components are torn down under the same
    // time they ran with.
    void TearDown() override {
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
    }
    static Shared<HubTestInstance> Event(int id, double startDays, double endDays, int levels = 10) {
        return MakeShared<HubTestInstance>(
            HubTestDefinition::Make(id, kNow.AddDays(startDays), kNow.AddDays(endDays), levels));
    }
    std::shared_ptr<ManualClock> clock;
};

// ---------------------------------------------------------------- the playfield button

// The button's timer is made again only as the seconds move on, but it must still count down
// with the clock and end with the event.
TEST_F(HubScreensTest, PlayfieldButtonTimerCountsDownWithTheClock) {
    Node::Create("Events")->AddComponent<KivoEventsHubManager>();
    Node* node = Instantiate(Template::Load("events/hub/PlayfieldButton"));
    auto* button = node ? node->GetComponent<KivoEventsPlayfieldButtonController>() : nullptr;
    ASSERT_TRUE(button);
    // An unrestricted layout is passed both as the one to display and as the ones supported, so
    // the choice is not narrowed.
    KivoLayout any;
    button->Init(&any, &any);
    ASSERT_TRUE(button->currentlyDisplayedElement());
    KivoEventIconWidget* icon = button->currentlyDisplayedElement()->iconWidget.get();
    ASSERT_TRUE(icon && icon->timerLabel);
    button->SetEvent(MakeShared<HubTestInstance>(HubTestDefinition::Make(1, kNow.AddDays(-1), kNow.AddSeconds(90))));
    const std::string start = icon->timerLabel->text();
    EXPECT_FALSE(start.empty());
    std::vector<std::string> seen{start};
    // The end is 90 seconds off and part seconds are cut. The steps leave 89.5, 89, 88.5 and 88
    // seconds, so the texts read 1m 29s twice and then 1m 28s twice. With the starting 1m 30s that
    // makes three different texts from four updates.
    for (int step = 0; step < 4; ++step) {
        clock->Advance(TimeSpan::FromMilliseconds(500));
        // The update is given empty time values, so the countdown can move only by reading the
        // clock.
        button->DoUpdate({});
        if (icon->timerLabel->text() != seen.back()) seen.push_back(icon->timerLabel->text());
    }
    EXPECT_EQ(seen.size(), 3u);  // two seconds gone, two new texts
    // With the two seconds already gone this is 122 seconds past the start, well beyond the
    // event's 90.
    clock->Advance(TimeSpan::FromSeconds(120));
    button->DoUpdate({});
    EXPECT_FALSE(icon->timerContainer->activeSelf());  // ended: the timer is put away
}

// ---------------------------------------------------------------- the hub's cards

class HubCardsTest : public HubScreensTest {
  protected:
    void SetUp() override {
        // The base set-up has to come first, since it sets the roots that the card template is
        // loaded from.
        HubScreensTest::SetUp();
        // The layout is built by hand with just a card template and a container, so these tests
        // see the handling of cards without the rest of the screen.
        Node* root = Node::Create("Layout", nullptr, &RectTransform::StaticType());
        layout = root->AddComponent<KivoEventsHubElements>();
        layout->hubEventCardPrefab = Template::Load("events/hub/EventCard");
        layout->hubCardsContainer = Ref<Node>(Node::Create("Cards", root, &RectTransform::StaticType()));
    }
    // Reads the order as the player sees it, by the cards' places among their siblings, instead of
    // trusting the order of activeCards. Each pair holds the place first, so sorting the pairs
    // sorts by place. Cards put away stay children of the container, which is why inactive ones
    // are skipped.
    std::vector<int> ShownOrder() const {
        std::vector<std::pair<int, int>> placed;
        for (auto& [instance, card] : layout->activeCards())
            if (card->node().activeSelf())
                placed.emplace_back(card->node().siblingIndex(), instance->eventDefinitionId());
        std::sort(placed.begin(), placed.end());
        std::vector<int> ids;
        for (auto& p : placed) ids.push_back(p.second);
        return ids;
    }
    KivoEventsHubElements* layout = nullptr;
};

// The first list makes three cards. The second drops event 2 and adds event 4, so one card is
// freed and one is needed, and the container must still hold three.
TEST_F(HubCardsTest, CardsFollowTheListAndAreReusedForNewEvents) {
    auto a = Event(1, -1, 3), b = Event(2, -1, 2), c = Event(3, -1, 1);
    layout->Configure({c, b, a});
    EXPECT_EQ(ShownOrder(), (std::vector<int>{3, 2, 1}));
    ASSERT_EQ(layout->hubCardsContainer->children().size(), 3u);

    auto d = Event(4, -1, 4);
    layout->Configure({c, a, d});
    EXPECT_EQ(ShownOrder(), (std::vector<int>{3, 1, 4}));
    // B's card went back on the stack and came out again for D: no card was made.
    EXPECT_EQ(layout->hubCardsContainer->children().size(), 3u);

    // The list names the events to keep, not those to remove: event 1 stays on show and the cards
    // of the other two go to the stack.
    layout->CleanUpEvents({a});
    EXPECT_EQ(ShownOrder(), (std::vector<int>{1}));
    EXPECT_EQ(layout->eventCardsStack.size(), 2u);
    // Clearing stacks the last card as well, so all three are ready for the next list.
    layout->ClearAllEventCards();
    EXPECT_TRUE(ShownOrder().empty());
    EXPECT_EQ(layout->eventCardsStack.size(), 3u);
}

TEST_F(HubCardsTest, ACardShowsItsEventsTimeMarksAndProgress) {
    // The day fractions are hours: 2 days and 5/24 gives "2d 5h" to the start, and 22.5/24 further
    // down gives 22 hours 30 minutes to the end.
    auto upcoming = Event(1, 2.0 + 5.0 / 24, 9);
    auto completed = Event(2, -3, 2, 4);
    // Four of four levels completes the event although it still has two days to run.
    completed->SetEventProgress(4);
    auto running = Event(3, -1, 22.5 / 24, 8);
    running->SetEventProgress(2);
    layout->Configure({running, completed, upcoming});
    KivoEventsHubEventCard *upcomingCard = nullptr, *completedCard = nullptr, *runningCard = nullptr;
    // Cards are matched by their event, so the checks do not depend on the order in which
    // activeCards holds them.
    for (auto& [instance, card] : layout->activeCards()) {
        if (instance == upcoming) upcomingCard = card;
        if (instance == completed) completedCard = card;
        if (instance == running) runningCard = card;
    }
    ASSERT_TRUE(upcomingCard && completedCard && runningCard);

    EXPECT_EQ(runningCard->eventTimerText->text(), "Ends in 22h 30m");
    EXPECT_TRUE(runningCard->playButton->node().activeSelf());
    EXPECT_EQ(runningCard->progressionText->text(), "2/8");
    // Two levels of eight fill a quarter of the slider, in step with the "2/8" beside it.
    EXPECT_FLOAT_EQ(runningCard->progressionSlider->value(), 0.25f);

    EXPECT_EQ(upcomingCard->eventTimerText->text(), "Starts in 2d 5h");
    EXPECT_TRUE(upcomingCard->eventComingSoonImage->activeSelf());
    EXPECT_FALSE(upcomingCard->eventCompletedImage->activeSelf());
    // An event still to come shows the lock and the coming-soon mark but no play button and no
    // progress, because there is nothing to play yet.
    EXPECT_TRUE(upcomingCard->previewLock->node().activeSelf());
    EXPECT_FALSE(upcomingCard->playButton->node().activeSelf());
    EXPECT_FALSE(upcomingCard->progressionSlider->node().activeSelf());

    // The completed mark takes the place of the play button. The lock and the coming-soon mark
    // belong to events that have not started, so both stay hidden.
    EXPECT_TRUE(completedCard->eventCompletedImage->activeSelf());
    EXPECT_FALSE(completedCard->eventComingSoonImage->activeSelf());
    EXPECT_FALSE(completedCard->previewLock->node().activeSelf());
    EXPECT_FALSE(completedCard->playButton->node().activeSelf());
}

TEST(HubBadgeWidgetTest, WhiteLeavesThePictureAsDrawnAnyOtherColourRecolours) {
    // This test has no fixture, so it resets the statics, sets the roots and loads the content
    // itself, and clears the scene at its end.
    StaticReset::RunAll();
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    Node* node = Instantiate(Template::Load("events/hub/HubBadgeWidget"));
    ASSERT_TRUE(node);
    auto* widget = node->GetComponent<KivoEventHubBadgeWidget>();
    ASSERT_TRUE(widget && widget->icon() && widget->badgeBorderImage());
    // The first property switches the recolouring on or off in the material, and the second holds
    // the colour used when it is on.
    const int toggle = KivoEventHubBadgeWidget::BADGE_SHADER_ENABLED_PROPERTY();
    const int tint = KivoEventHubBadgeWidget::BADGE_TINT_SHADER_PROPERTY();

    // The icon's colour is pure white, so its recolouring is off. The border's is not, so its
    // switch is on even though the empty handles leave the border with no picture to draw.
    widget->SetEvent({}, {}, Color{1, 1, 1, 1}, Color{0.9f, 0.7f, 0.2f, 1}, "2026");
    EXPECT_EQ(widget->icon()->material()->GetFloat(toggle), 0.0f);
    EXPECT_EQ(widget->badgeBorderImage()->material()->GetFloat(toggle), 1.0f);
    EXPECT_FALSE(widget->badgeBorderImage()->enabled());  // no border picture
    EXPECT_FALSE(widget->yearLabel->node().activeSelf());

    // The same icon that was left as drawn now recolours: any colour other than white turns the
    // switch on and is stored as the tint.
    widget->SetBadgeColor(Color{0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(widget->icon()->material()->GetFloat(toggle), 1.0f);
    EXPECT_EQ(widget->icon()->material()->GetColor(tint), (Color{0.5f, 0.5f, 0.5f, 1}));
    // Each badge tints its own copy, never the shared recolour material.
    EXPECT_NE(widget->icon()->material(), widget->recolorEffectMaterial);

    widget->ToggleGleamEffect(true);
    EXPECT_EQ(widget->icon()->material(), widget->gleamEffectMaterial);
    widget->ToggleGleamEffect(false);
    EXPECT_EQ(widget->icon()->material(), widget->recolorEffectMaterial);
    SceneManager::instance().Reset();
}

// ---------------------------------------------------------------- the reward collection

class RewardCollectionTest : public HubScreensTest {
  protected:
    // Builds a reward layout whose row template is an ordinary node holding two rewards. Only the
    // badge template is set among the prefabs, so a record that offers no badge has nothing to be
    // drawn with.
    void SetUp() override {
        HubScreensTest::SetUp();
        Node* root = Node::Create("Layout", nullptr, &RectTransform::StaticType());
        layout = root->AddComponent<KivoEventsRewardCollectionElements>();
        Node* row = Node::Create("Row", root, &RectTransform::StaticType());
        auto* group = row->AddComponent<KivoEventsRewardCollectionGroup>();
        group->rewardsInGroup = 2;
        layout->rewardsCollectionGroupPrefab = Ref<KivoEventsRewardCollectionGroup>(group);
        layout->rewardScreenEmptyContainer = Ref<Node>(Node::Create("Empty", root));
        prefabs = DataAsset::Create<KivoEventsRewardCollectionPrefabsSO>();
        prefabs->badgeRewardPrefab = Template::Load("events/hub/BadgeReward");
    }
    /// An earned record of an event that started on that day; earned on `earnedDay` unless none.
    Shared<KivoRewardCollectionData> Record(int id, DateTime start, std::optional<DateTime> earned = {},
                                            bool badge = true) {
        auto definition = HubTestDefinition::Make(id, start, start.AddDays(7));
        // The badge flag decides whether the one template set in this fixture can draw the record.
        definition->ownRewards.badge = badge;
        definitions.push_back(definition);
        auto instance = MakeShared<HubTestInstance>(definition);
        // The status is marked on the instance before the collection record is built from it, so
        // the record is made from an event already earned.
        auto status = instance->GetRewardsStatus().As<HubTestStatus>();
        status->earned = true;
        // Left unset, the earned date is missing and the record has only its start time to be
        // placed by.
        if (earned) status->earnedDate = *earned;
        // Definitions and instances are kept in the fixture for the whole test, so what the
        // records were made from outlives them on the layout.
        instances.push_back(instance);
        return Shared<KivoRewardCollectionData>(MakeShared<KivoEventsRewardCollectionData>(*instance));
    }
    // Turns the layout's rows into event ids that can be compared at a glance. A record of another
    // kind would come out as -1, which no expected row contains.
    std::vector<std::vector<int>> Rows() const {
        std::vector<std::vector<int>> rows;
        for (const auto& row : layout->currentYearGroupsOfRewardData) {
            rows.emplace_back();
            for (const auto& record : row) {
                auto* e = dynamic_cast<KivoEventsRewardCollectionData*>(record.get());
                rows.back().push_back(e ? e->eventDefinition->definitionId() : -1);
            }
        }
        return rows;
    }
    KivoEventsRewardCollectionElements* layout = nullptr;
    Shared<KivoEventsRewardCollectionPrefabsSO> prefabs;
    std::vector<Shared<HubTestDefinition>> definitions;
    std::vector<Shared<HubTestInstance>> instances;
};

// The earned days of events 1 to 5 are 15, 40, 33, 60 and 8, so newest first gives 4, 2, 3, 1, 5.
// At two to a row that makes three rows, the last with a single record.
TEST_F(RewardCollectionTest, AYearIsShownNewestEarnedFirstInRowsOfTheTemplatesWidth) {
    const DateTime y = DateTime(2026, 1, 1, 0, 0, 0);
    layout->SetRewardCollectionData(prefabs,
                                    {Record(1, y.AddDays(10), y.AddDays(15)), Record(2, y.AddDays(20), y.AddDays(40)),
                                     Record(3, y.AddDays(30), y.AddDays(33)), Record(4, y.AddDays(2), y.AddDays(60)),
                                     Record(5, y.AddDays(5), y.AddDays(8))});
    // Only the year of the given date matters here; the records were earned in 2026, as the
    // fixture's clock also reads.
    layout->SetRewardsPageYearToShow(kNow);
    EXPECT_EQ(Rows(), (std::vector<std::vector<int>>{{4, 2}, {3, 1}, {5}}));
    EXPECT_FALSE(layout->rewardScreenEmptyContainer->activeSelf());
}

TEST_F(RewardCollectionTest, MixedEarnedDatesStillListEveryRecordOnce) {
    // Without an earned date a record compares by start time, which makes no consistent order over
    // these three (start 1 < 2 < 3, earned 3 before 1): the sort must still keep each record once.
    const DateTime y = DateTime(2026, 1, 1, 0, 0, 0);
    std::vector<Shared<KivoRewardCollectionData>> records;
    // In the first round event 1 starts on day 1 and is earned on day 30, event 2 starts on day 2
    // with no earned date, and event 3 starts on day 3 and is earned on day 4. By start, 3 goes
    // before 2 and 2 before 1; by earned date, 1 goes before 3. Six such rounds give 18 records.
    for (int round = 0; round < 6; ++round) {
        records.push_back(Record(10 * round + 1, y.AddDays(round * 10 + 1), y.AddDays(round * 10 + 30)));
        records.push_back(Record(10 * round + 2, y.AddDays(round * 10 + 2)));
        records.push_back(Record(10 * round + 3, y.AddDays(round * 10 + 3), y.AddDays(round * 10 + 4)));
    }
    layout->SetRewardCollectionData(prefabs, records);
    layout->SetRewardsPageYearToShow(kNow);
    // A multiset keeps repeats, so a record listed twice fails the comparison just as a lost one
    // does. The order is left open, since the records have no single right one.
    std::multiset<int> seen;
    for (const auto& row : Rows())
        for (int id : row) seen.insert(id);
    std::multiset<int> expected;
    for (int round = 0; round < 6; ++round)
        for (int k = 1; k <= 3; ++k) expected.insert(10 * round + k);
    EXPECT_EQ(seen, expected);
}

// Events 2 and 4 carry no badge and cannot be drawn. They are dropped before the rows are cut, so
// 3 and 1 share one full row instead of leaving gaps in two.
TEST_F(RewardCollectionTest, RecordsNoEntryCanDrawAreLeftOutBeforeTheRows) {
    const DateTime y = DateTime(2026, 1, 1, 0, 0, 0);
    layout->SetRewardCollectionData(
        prefabs, {Record(1, y.AddDays(1), y.AddDays(2)), Record(2, y.AddDays(3), y.AddDays(4), false),
                  Record(3, y.AddDays(5), y.AddDays(6)), Record(4, y.AddDays(7), y.AddDays(8), false)});
    layout->SetRewardsPageYearToShow(kNow);
    EXPECT_EQ(Rows(), (std::vector<std::vector<int>>{{3, 1}}));
    // The rows of templates run beside the rows of records, and no place in them may be empty.
    for (const auto& row : layout->currentYearGroupsOfRewardPrefabs)
        for (const auto& prefab : row) EXPECT_TRUE(prefab);
}

// Neither record has an earned date, so the range comes from their start years, 2024 and 2027. The
// later bound lies past the clock's own year, 2026.
TEST_F(RewardCollectionTest, YearsPageBetweenTheOldestAndNewestEarned) {
    layout->SetRewardCollectionData(
        prefabs, {Record(1, DateTime(2024, 5, 1, 0, 0, 0)), Record(2, DateTime(2027, 2, 1, 0, 0, 0))});
    EXPECT_EQ(layout->oldestViewableYear.year(), 2024);
    EXPECT_EQ(layout->newestViewableYear.year(), 2027);
    // 2025 lies between the bounds and holds no record: it can still be shown, with the empty
    // notice in place of rows.
    layout->SetRewardsPageYearToShow(DateTime(2025, 6, 1, 0, 0, 0));
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(layout->rewardScreenEmptyContainer->activeSelf());

    // Nothing earned: only this year, and it is empty.
    layout->SetRewardCollectionData(prefabs, {});
    EXPECT_EQ(layout->oldestViewableYear.year(), 2026);
    EXPECT_EQ(layout->newestViewableYear.year(), 2026);
}

TEST(RewardPrefabsTest, TheEntryTemplateFollowsTheKindOfReward) {
    auto prefabs = DataAsset::Create<KivoEventsRewardCollectionPrefabsSO>();
    // Bare templates are enough, because the test compares which one is returned and never makes
    // anything from it.
    prefabs->badgeRewardPrefab = MakeShared<Template>();
    prefabs->jigsawRewardPrefab = MakeShared<Template>();
    prefabs->travelSouvenirRewardPrefab = MakeShared<Template>();
    prefabs->royalGardenRewardPrefab = MakeShared<Template>();
    // Jigsaw puzzles and travel souvenirs use their own template even when there is a badge. A
    // royal garden uses the badge template if it has a badge and its own only without one. Any
    // other kind has the badge template or none at all.
    struct Case {
        KivoEventRewardsKind kind;
        bool badge;
        Shared<Template> expected;
    } cases[] = {
        {KivoEventRewardsKind::JigsawPuzzle, true, prefabs->jigsawRewardPrefab},
        {KivoEventRewardsKind::TravelSouvenir, true, prefabs->travelSouvenirRewardPrefab},
        {KivoEventRewardsKind::RoyalGarden, true, prefabs->badgeRewardPrefab},
        {KivoEventRewardsKind::RoyalGarden, false, prefabs->royalGardenRewardPrefab},
        {KivoEventRewardsKind::Other, true, prefabs->badgeRewardPrefab},
        {KivoEventRewardsKind::Other, false, {}},
    };
    for (const Case& c : cases) {
        HubTestRewards rewards;
        rewards.kind = c.kind;
        rewards.badge = c.badge;
        EXPECT_EQ(prefabs->GetPrefabForRewardType(&rewards), c.expected) << static_cast<int>(c.kind) << c.badge;
    }
    // No rewards at all is a valid question and gives an empty template.
    EXPECT_FALSE(prefabs->GetPrefabForRewardType(nullptr));
}
}  // namespace

namespace {
// ---------------------------------------------------------------- the prompt

class PromptTest : public HubScreensTest {
  protected:
    // Makes the prompt from its template with every layout present, so a test can tell what
    // reaches all three from what happens only in the one on show. The assertions stop a test
    // early if the template did not yield them.
    void SetUp() override {
        HubScreensTest::SetUp();
        Node* node = Instantiate(Template::Load("events/hub/Prompt"));
        prompt = node ? node->GetComponent<KivoEventsPromptController>() : nullptr;
        ASSERT_TRUE(prompt);
        // Every layout, as on a device that turns between them.
        KivoLayout any;
        prompt->Init(&any, &any);
        ASSERT_EQ(prompt->instancedLayouts.size(), 3u);
        // Callbacks are handed over together with an owner node, and this one lives for the whole
        // test.
        owner = Node::Create("Owner");
    }
    KivoEventsPromptElements& Layout(size_t i) { return *prompt->instancedLayouts[i]; }
    KivoEventsPromptController* prompt = nullptr;
    Node* owner = nullptr;
    std::vector<std::string> calls;
};

// Ticking the box runs nothing by itself. Its state is reported when a button is pressed, ahead of
// that button's own callback, so the receiver knows the choice before it acts.
TEST_F(PromptTest, TheCheckBoxIsToldBeforeTheButtonAndTicksInEveryLayout) {
    prompt->Configure("Title", "Body", "Play", "", {}, false, false, {}, {owner, [this] { calls.push_back("play"); }},
                      {owner, [this] { calls.push_back("close"); }}, {}, false, true, "Do not show",
                      {owner, [this](bool ticked) { calls.push_back(ticked ? "ticked" : "clear"); }});
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Layout(i).playButton->node().activeSelf());
        EXPECT_FALSE(Layout(i).closeButton->node().activeSelf());  // no text, no button
        // The countdown is hidden through its parent node, which takes the surroundings of the
        // text away with it.
        EXPECT_FALSE(Layout(i).textCountdownTimer->node().parent()->activeSelf());
    }
    // The tick is made in the second layout and must show in the other two, so the choice survives
    // a change of layout. The call log, checked after the press, holds a single "ticked" for all
    // three.
    Layout(1).checkBoxToggle->setIsOn(true);
    EXPECT_TRUE(Layout(0).checkBoxToggle->isOn());
    EXPECT_TRUE(Layout(2).checkBoxToggle->isOn());
    // Only the layout on show takes taps.
    prompt->currentlyDisplayedElement()->playButton->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"ticked", "play"}));
}

// An empty play text hides the play button and an empty close text would hide the other, so here
// only closing is offered. The box has a callback too, but with the box switched off that callback
// must not run.
TEST_F(PromptTest, WithoutTheCheckBoxOnlyTheButtonsCallbackRuns) {
    prompt->Configure("Title", "Body", "", "Later", {}, true, false, {}, {owner, [this] { calls.push_back("play"); }},
                      {owner, [this] { calls.push_back("close"); }}, {}, true, false, "",
                      {owner, [this](bool) { calls.push_back("box"); }});
    EXPECT_FALSE(Layout(0).playButton->node().activeSelf());
    // The decoration is shown or hidden apart from the button: it stands here while the button is
    // gone.
    EXPECT_TRUE(Layout(0).playButtonDecoration->node().activeSelf());
    EXPECT_FALSE(Layout(0).checkBoxToggleRect->node().activeSelf());
    prompt->currentlyDisplayedElement()->closeButton->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"close"}));
    // Neither the back key nor the dimmer closes it.
    EXPECT_FALSE(prompt->HandleBackButtonPressed());
    EXPECT_FALSE(prompt->clickingDimmerDismissesView());
}

// In the first case the open area is 1160 high and the panel 1000, so it takes the middle, -80. In
// the second, 1200 does not fit in 1100: half its height below 700 is 100, and 76 leaves a gap of
// 24 under the band. In the third that rule would put the foot at -1724, so the panel stands on
// the screen's edge, -1000 + 900 = -100. The last is taller than the screen and is centred on it.
TEST(PromptPlacementTest, ThePanelStandsInTheOpenAreaOrJustUnderTheBandAboveIt) {
    struct Case {
        float height, openBottom, openTop, centre;
    };
    // A screen from -1000 to 1000.
    for (const Case& c : {Case{1000, -660, 500, -80},   // fits: the open area's middle
                          Case{1200, -400, 700, 76},    // too tall for it: just under the band
                          Case{1800, -900, 100, -100},  // there its foot would leave the screen
                          Case{2400, -660, 500, 0}}) {  // taller than the screen: the screen's middle
        EXPECT_FLOAT_EQ(KivoPopupPlacement::PanelCentre(c.height, -1000, 1000, c.openBottom, c.openTop), c.centre)
            << c.height << " in " << c.openBottom << ".." << c.openTop;
    }
}

// Over a map the prompt stands between the map's header and footer, clear of the experience band,
// at every size and whatever the map.
TEST_F(PromptTest, OverAMapThePanelStandsClearOfItsHeaderAndFooter) {
    prompt->Configure("Level 6 is closed",
                      "The road ahead opens when the countdown on the map runs out, or watch a short video to go "
                      "on now.",
                      "Watch video", "Close", {}, false, false, {}, {}, {}, {}, true, false, "", {});
    // These names complete the template paths and must stay in the same order as kShapes, because
    // one index picks from both.
    const std::string shapes[] = {"Portrait", "Landscape", "Tablet"};
    for (const char* map : {"MapScreen", "SouvenirMapScreen"}) {
        for (size_t i = 0; i < std::size(kShapes); ++i) {
            const ScreenShape& shape = kShapes[i];
            SCOPED_TRACE(std::string(map) + " " + shape.name);
            // The game's canvas: 2048 units across the screen's shorter side.
            Camera::SetScreenSize(shape.width, shape.height);
            Node* screen = Node::Create("Screen", nullptr, &RectTransform::StaticType());
            screen->AddComponent<Canvas>();
            auto* scaler = screen->AddComponent<CanvasScaler>();
            scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
            // With a square reference and Expand the shorter side always measures 2048: a 1080 by
            // 1920 screen is scaled by 1080/2048, which leaves a canvas 2048 wide and about 3641
            // high.
            scaler->referenceResolution = {2048, 2048};
            scaler->screenMatchMode = ScreenMatchMode::Expand;
            Canvas::ForceUpdateCanvases();
            Node* layout = Instantiate(*Template::Load("events/maps/screens/" + std::string(map) + shapes[i]), screen);
            auto* elements = layout ? layout->GetComponent<KivoSagaMapScreenElementsBase>() : nullptr;
            ASSERT_TRUE(elements && elements->scrollArea);
            // One prompt serves every map and shape. It is moved under the new screen and told of
            // the new size, which brings up the layout for that shape; only then is the panel
            // looked up.
            prompt->node().SetParent(screen, false);
            prompt->HandleScreenSizeChanged(shape.layout);
            Canvas::ForceUpdateCanvases();
            KivoEventsPromptElements* shown = prompt->currentlyDisplayedElement();
            ASSERT_TRUE(shown);
            auto* panel = dynamic_cast<RectTransform*>(shown->GetPresentationTarget());
            ASSERT_TRUE(panel);
            // The placement measures both the panel and the scroll area, so the canvases are
            // brought up to date before it, and once more after it so the corners read below are
            // the final ones.
            KivoPopupPlacement::StandInOpenArea(*shown->node().transformAs<RectTransform>(), *panel,
                                                *elements->scrollArea);
            Canvas::ForceUpdateCanvases();
            // Corner 0 is at the bottom and corner 1 at the top, so one pair of heights compares
            // the upper edges and the other the lower.
            const auto box = panel->GetWorldCorners();
            const auto open = elements->scrollArea->GetWorldCorners();
            EXPECT_LE(box[1].y, open[1].y);  // below the header's bands
            EXPECT_GE(box[0].y, open[0].y);  // above the footer
            // The prompt is taken out from under the screen before the screen is destroyed. Left
            // there it would go with it, and the next shape would have no prompt to test.
            prompt->node().SetParent(nullptr, false);
            DestroyImmediate(screen);
        }
    }
}
}  // namespace

// ---------------------------------------------------------------- launch links and the hub's doorways

namespace {
/// An event's own screen, as an event map is: no link opens the hub over it.
class EventOwnView : public Behaviour, public KivoIPresentableUIView, public KivoIEventsHubEventView {
    // Implementing KivoIEventsHubEventView is what sets this view apart from other screens: the
    // hub's link is dropped over it, where over a message box it waits.
    CORVANE_OBJECT(EventOwnView, Behaviour)
  public:
    // The view owns the parameters and hands out a bare pointer to them, so they live exactly as
    // long as the view does.
    Shared<KivoPresentationParams> params = MakeShared<KivoPresentationParams>();
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override {}
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override { return params.get(); }
    Transform* GetPresentationTarget() override { return nullptr; }
};
}  // namespace
REFLECT(EventOwnView) {}

namespace {
/// A game manager with the user's settings and no game logic.
class SettingsGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(SettingsGameManager, KivoGameManagerBase)
  public:
    KivoUserSettings settings;
    KivoGameLogic* gameLogicBase() const override { return nullptr; }
    // The base declares this const yet returns a pointer through which settings can be changed.
    // The cast bridges the two; the member itself is not const, so writing through the pointer is
    // allowed.
    KivoUserSettings* baseSettings() const override { return const_cast<KivoUserSettings*>(&settings); }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};
}  // namespace
REFLECT(SettingsGameManager) {}

namespace {
class HubLinksTest : public HubScreensTest {
  protected:
    // Puts together the least the hub needs to open for real: timers, tweens, a canvas with the UI
    // manager and the play menu, and a hub with one event manager whose event has three days left.
    void SetUp() override {
        HubScreensTest::SetUp();
        Camera::SetScreenSize(540, 960);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<TestUIManager>();
        // The path, the message box template and the play menu are all assigned before the UI
        // manager's first update, so it starts with them in place.
        ui->defs->eventHubControllerPath._assetPath = "Resources/events/hub/EventsHub.xml";
        ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
        Node* menu = Instantiate(Template::Load("ui/menus/PlayMenu"), root);
        ASSERT_TRUE(menu);
        ui->playMenu = menu->GetComponent<KivoPlayMenuController>();
        ASSERT_TRUE(ui->playMenu);
        ui->DoFirstUpdate();
        hub = Node::Create("Events")->AddComponent<KivoEventsHubManager>();
        // The event manager hangs under the hub's node and is also registered with the hub, as
        // with real event types.
        events = Node::Create("Voyages", &hub->node())->AddComponent<HubEventsA>();
        events->activeList = {Event(1, -1, 3)};
        events->Fill();
        hub->RegisterEventManager(events);
    }
    // Plays out the given time in small frames, by default 0.05 seconds, so one second is about
    // twenty. Each frame moves the engine's time on first, then the timers, the tweens and the UI,
    // so the UI sees what the other two did in that frame. Nothing else is updated, and the manual
    // clock stands still.
    void Tick(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds; t += step) {
            Time::BeginFrame(step, Time::realtimeSinceStartup() + step);
            timers->DoUpdate({step, step});
            tweens->DoUpdate({step, step});
            ui->DoUpdate({step, step});
        }
    }
    bool HubShowing() const { return ui->IsShowingUI<KivoEventsHubController>(); }
    // The empty parameters name no particular target, so the answer depends only on what is on
    // screen.
    LinkStatus HubLink() { return hub->AttemptHandleLink({}, HandlingContext::LinkReceived); }
    LinkStatus EventLink() { return events->AttemptHandleLink({}, HandlingContext::LinkReceived); }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    TestUIManager* ui = nullptr;
    KivoEventsHubManager* hub = nullptr;
    HubEventsA* events = nullptr;
};

// The hub's link opens it only over the play menu or nothing; over the hub itself or an event's
// own screen it is dropped, and over any other screen it waits.
TEST_F(HubLinksTest, TheHubsLinkOpensItOverThePlayMenuWaitsUnderOtherScreensAndIsDroppedOverEvents) {
    ui->ShowPlayMenu();
    Tick(1.0f);
    // The answer comes at once, but the screen still has to slide in, so what is showing is
    // checked a second later.
    EXPECT_EQ(HubLink(), LinkStatus::Handle);
    Tick(1.0f);
    EXPECT_TRUE(HubShowing());
    EXPECT_FALSE(ui->IsViewDisplayed(ui->playMenu.get()));
    EXPECT_EQ(HubLink(), LinkStatus::Cancel) << "the hub is open already";

    hub->DismissEventsHub(false);
    Tick(1.0f);
    EXPECT_FALSE(hub->eventsHubController()) << "a dismissed hub is made anew";
    KivoMessageBoxController* box = ui->CreateMessageBox();
    ASSERT_TRUE(box);
    ui->ShowMessageBox(box);
    Tick(1.0f);
    // A message box is neither the play menu nor a screen of an event, so the link is kept for
    // later instead of being lost.
    EXPECT_EQ(HubLink(), LinkStatus::Wait);
    ui->DismissMessageBox(box);
    Tick(1.0f);

    auto* own = Node::Create("Map", &ui->node(), &RectTransform::StaticType())->AddComponent<EventOwnView>();
    ui->ShowView(own);
    Tick(1.0f);
    // The event's own screen drops the link altogether, and the hub must not appear afterwards.
    EXPECT_EQ(HubLink(), LinkStatus::Cancel);
    EXPECT_FALSE(HubShowing());
}

// An event type's link opens its own screen while its event runs, else the hub, over the play menu
// or the hub; under other screens it waits, and with its screen open already it is dropped.
TEST_F(HubLinksTest, AnEventsLinkOpensTheEventOrTheHubOnlyOverThePlayMenuOrTheHub) {
    KivoMessageBoxController* box = ui->CreateMessageBox();
    ASSERT_TRUE(box);
    ui->ShowMessageBox(box);
    Tick(1.0f);
    EXPECT_EQ(EventLink(), LinkStatus::Wait);
    ui->DismissMessageBox(box);
    Tick(1.0f);

    ui->ShowPlayMenu();
    Tick(1.0f);
    // The event is running, so its own view is asked for, with "DeepLink" recorded as the source,
    // and the hub stays shut. The stub only notes the request; the play menu still has to leave.
    EXPECT_EQ(EventLink(), LinkStatus::Handle);
    EXPECT_EQ(events->eventViewsShown, (std::vector<std::string>{"DeepLink"}));
    EXPECT_FALSE(HubShowing());
    Tick(1.0f);
    EXPECT_FALSE(ui->IsViewDisplayed(ui->playMenu.get()));

    // Nothing running: the hub, once, over the hub as over the play menu.
    events->activeList.clear();
    events->Fill();
    EXPECT_EQ(EventLink(), LinkStatus::Handle);
    Tick(1.0f);
    EXPECT_TRUE(HubShowing());
    KivoEventsHubController* shown = hub->eventsHubController();
    // The same link over the open hub is still answered as handled, but it must leave the very
    // same controller in place and not build a second one. The count of one below shows that the
    // event's own view was not asked for again.
    EXPECT_EQ(EventLink(), LinkStatus::Handle);
    Tick(1.0f);
    EXPECT_EQ(hub->eventsHubController(), shown);
    EXPECT_EQ(events->eventViewsShown.size(), 1u);

    // The event's own screen counts as open from here, and that alone turns the answer from
    // handled to dropped.
    events->eventViewDisplayed = true;
    EXPECT_EQ(EventLink(), LinkStatus::Cancel);
}

// Closing the hub away from a game brings the play menu back and then runs the close callback
// given when the screen was made.
TEST_F(HubLinksTest, ClosingTheHubAwayFromAGameReturnsToThePlayMenuAndRunsItsCallback) {
    // The callback adds to a local counter, so a callback run twice would show as well as one that
    // never ran.
    int closed = 0;
    Node* owner = Node::Create("Owner");
    ASSERT_TRUE(hub->ShowEventsHub(true, {owner, [&closed] { ++closed; }}));
    Tick(1.0f);
    ASSERT_TRUE(HubShowing());
    // This call brings an empty callback. The count of one at the end shows that it does not
    // replace the callback given when the screen was made.
    EXPECT_EQ(hub->ShowEventsHub(false, {}), hub->eventsHubController()) << "open already: the same screen";
    // Pressing the real close button takes the whole path a player would, through the layout on
    // show to the hub.
    hub->eventsHubController()->currentlyDisplayedElement()->buttonClose->Press();
    Tick(1.0f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(HubShowing());
    EXPECT_TRUE(ui->IsViewDisplayed(ui->playMenu.get()));
}

// The table's button shows the soonest unfinished event, only with events switched on, and to a new
// user only once the first days are over; once every event is finished it keeps its last event and
// hides.
TEST_F(HubLinksTest, TheTableButtonHidesFromNewUsersAtFirstAndOnceEveryEventIsFinished) {
    auto* game = Node::Create("Game")->AddComponent<SettingsGameManager>();
    game->setEnabled(false);
    game->settings.eventsEnabled = true;
    KivoDictionaryStorage fresh;
    hub->LoadMyData(fresh);  // a first run: the new-user window is the coming week
    // Both events outlast the jump to day 7 further down, ending on days 9 and 12, so the button
    // is never hidden there for want of a running event. The later one is listed first so that
    // list order cannot decide.
    auto soon = Event(2, -1, 9), later = Event(3, -1, 12);
    events->activeList = {later, soon};
    events->Fill();
    ui->defs->eventPlayfieldButtonPath._assetPath = "Resources/events/hub/PlayfieldButton.xml";
    hub->CreateEventsPlayfieldButton();
    KivoEventsPlayfieldButtonController* button = hub->eventsPlayfieldButton();
    ASSERT_TRUE(button);
    // The event is chosen even while the button has to stay hidden: choosing and showing are
    // judged apart.
    EXPECT_EQ(button->eventToShow(), soon);
    EXPECT_FALSE(hub->ShouldShowPlayfieldButton()) << "a new user's first week";

    // Each condition is tried alone. An existing user gets past the first week, switching events
    // off hides the button even then, and a new user sees it as soon as the clock reaches the end
    // of the window.
    game->isExistingUser = true;
    EXPECT_TRUE(hub->ShouldShowPlayfieldButton());
    game->settings.eventsEnabled = false;
    EXPECT_FALSE(hub->ShouldShowPlayfieldButton());
    game->settings.eventsEnabled = true;
    game->isExistingUser = false;
    clock->SetUtcNow(kNow.AddDays(7));
    EXPECT_TRUE(hub->ShouldShowPlayfieldButton()) << "the window is over";

    // Ten of ten levels finishes the sooner event. The button takes up the other one only when it
    // is told to update.
    soon->SetEventProgress(10);
    hub->UpdatePlayfieldButton();
    EXPECT_EQ(button->eventToShow(), later);
    later->SetEventProgress(10);
    hub->UpdatePlayfieldButton();
    // With no unfinished event left the update does not clear the button. Hiding it is the
    // business of the check that follows, not of an empty event.
    EXPECT_EQ(button->eventToShow(), later) << "nothing left to show: the last event stays";
    EXPECT_FALSE(hub->ShouldShowPlayfieldButton());
}

// A screen asked for again while it still slides out opens once more: it used to vanish when its
// slide ended, the tap that asked for it lost although the hub logged it as shown.
TEST_F(HubLinksTest, AScreenAskedForWhileItClosesOpensAgain) {
    ui->defs->eventsRewardCollectionPath._assetPath = "Resources/events/hub/RewardCollection.xml";
    ASSERT_TRUE(hub->ShowEventsHub(true, {}));
    Tick(1.0f);
    hub->DismissEventsHub(true);
    // A tenth of a second is too short for the slide to end, so the request below arrives while
    // the screen is still on its way out. A full second here would test an ordinary opening
    // instead.
    Tick(0.1f);
    hub->HandlePlayfieldButtonPressed();
    Tick(1.0f);
    EXPECT_TRUE(HubShowing());

    // The reward collection has a closing slide of its own and is put through the same sequence:
    // open, dismiss, a short wait, ask again.
    ASSERT_TRUE(hub->ShowEventsRewardCollection(DateTime()));
    Tick(1.0f);
    hub->DismissEventsRewardCollection();
    Tick(0.1f);
    hub->ShowEventsRewardCollection(DateTime());
    // A full second lets both the old slide and the new opening run out, so a screen that vanished
    // at the end of its slide would be found missing.
    Tick(1.0f);
    EXPECT_TRUE(ui->IsShowingUI<KivoEventsRewardCollectionController>());
}
}  // namespace
