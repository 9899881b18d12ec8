/*
 * Checks dynamic-event views built by hand on bare nodes: the ranking of goal cards, a paged
 * screen's button, the widget tracker, the results banner and the countdown widget. Each test
 * wires up the parts its view reads, drives the view through its public calls and looks at the
 * returned values, labels and nodes. The clock, the screen size and the network state are shared
 * by the whole process, so the fixture sets a fixed clock before each test, and a test that
 * changes the other two sets them again at its end.
 */
#include <gtest/gtest.h>

#include "TestEventType.h"
#include "core/time/KivoServerTimeManager.h"
#include "dynamicevents/ui/TavoDynamicEventResultsBannerContent.h"
#include "dynamicevents/ui/TavoDynamicEventResultsBannerController.h"
#include "dynamicevents/ui/TavoDynamicEventScreenPagedButtonView.h"
#include "dynamicevents/ui/TavoDynamicEventWidgetTrackerDynamic.h"
#include "dynamicevents/ui/TavoDynamicEventWidgetUI.h"
#include "dynamicevents/ui/TavoSpecialGoalsEventUICard.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Label.h"
#include "goals/screens/special/TavoSpecialGoalsTabView.h"
#include "support/Testing.h"
#include "ui/widgets/buttons/KivoButton.h"

/// A card that draws nothing.
class TestEventCard : public TavoSpecialGoalsEventUICard {
    CORVANE_OBJECT(TestEventCard, TavoSpecialGoalsEventUICard)
  public:
    void Populate() override {}
};
REFLECT(TestEventCard) {}

/// A banner's content that may or may not be populated again.
class TestBannerContent : public TavoDynamicEventResultsBannerContent {
    CORVANE_OBJECT(TestBannerContent, TavoDynamicEventResultsBannerContent)
  public:
    // Read negated by ResetForAnotherPopulate: while true the content turns the refill down, and
    // the banner around it has to turn down its own reset as well.
    bool refuses = false;
    // Counts of calls, so that a test can tell one fill or dismissal from two.
    int populated = 0, dismissed = 0;
    void Populate(TavoIDynamicEventInstance*) override { ++populated; }
    void Dismiss() override { ++dismissed; }
    // Calls back before returning, so whatever waits for the animations goes on at once and no
    // frames have to pass.
    void DoEventAnimations(std::function<void()> callback) override { callback(); }
    void SkipAnimations() override {}
    bool ResetForAnotherPopulate(TavoIDynamicEventInstance*) override { return !refuses; }
};
REFLECT(TestBannerContent) {}

namespace {

class ViewBaseTest : public ::testing::Test {
  protected:
    // The clock is set after the static reset, so nothing the reset does can replace it. It stands
    // still until a test moves it, which makes every date below exact.
    void SetUp() override {
        StaticReset::RunAll();
        Clock::Set(
            std::make_shared<ManualClock>(DateTime(2024, 3, 6, 4, 30, 0, DateTimeKind::Utc), TimeSpan::FromHours(5.5)));
    }
    // The clock is process-wide; taking the manual one out keeps it from outliving its test.
    void TearDown() override { Clock::Set(nullptr); }
};

// Sorting goes by falling priority, then by rising end date. Priorities 50, 200, 400, 100, 400
// become 400, 400, 200, 100, 50, and the two active cards are told apart by their ends, one day
// and two days from now.
TEST_F(ViewBaseTest, EventCardsRankByStateThenByTheEarlierEnd) {
    auto schedule = MakeShared<TestDynamicSchedule>();
    // A card shows an occurrence its manager holds: each is held by a manager of its own.
    TestDynamicManager manager(schedule), other(schedule);
    auto definition = TestDynamicDefinition::Make("weekly");
    auto soonHeld = MakeShared<TestDynamicInstance>(&manager, definition, schedule);
    auto laterHeld = MakeShared<TestDynamicInstance>(&other, definition, schedule);
    TestDynamicInstance &soon = *soonHeld, &later = *laterHeld;
    const DateTime now = Clock::current().Now();
    soon.StartNewEvent(now, now.AddDays(1), now);
    later.StartNewEvent(now, now.AddDays(2), now);
    // Finishing hands the occurrence to its manager. The card takes its state from the text given
    // to Init, so the same finished occurrence can stand behind an "Active" card too.
    manager.FinishEvent(soonHeld);
    other.FinishEvent(laterHeld);

    // The active card with the later end comes before the one with the earlier end, so a sort that
    // merely kept the order of equal priorities would fail. Locked and upcoming cards have no
    // occurrence.
    struct Case {
        std::string_view state;
        TavoIDynamicEventInstance* instance;
        int priority;
    } cases[] = {{"Locked", nullptr, 50},
                 {"Finished", &later, 200},
                 {"Active", &later, 400},
                 {"Upcoming", nullptr, 100},
                 {"Active", &soon, 400}};
    std::vector<Ref<TavoSpecialGoalsUICard>> cards;
    for (const Case& c : cases) {
        auto* card = Node::Create("Card")->AddComponent<TestEventCard>();
        card->Init(definition, c.instance, c.state);
        EXPECT_EQ(card->GetFixedPriority(), c.priority) << c.state;
        cards.emplace_back(card);
    }
    // Card 0 is the locked one: without an occurrence its end is the smallest date. This has to be
    // read before the sort, which reorders the vector in place.
    EXPECT_EQ(cards[0]->GetExpirationDate(), DateTime::MinValue);
    auto* tab = Node::Create("Tab")->AddComponent<TavoSpecialGoalsTabView>();
    tab->SortUICards(cards);
    std::vector<int> order;
    for (const auto& card : cards) order.push_back(card->GetFixedPriority());
    EXPECT_EQ(order, (std::vector<int>{400, 400, 200, 100, 50}));
    // Both leading cards have priority 400, so the list of priorities cannot show which came
    // first; the date can.
    EXPECT_EQ(cards[0]->GetExpirationDate(), now.AddDays(1)) << "the earlier end first";
}

// Setting a callback replaces the one before it. If it added a listener instead, one click would
// raise both counters.
TEST_F(ViewBaseTest, AFooterButtonKeepsOnlyItsLatestAction) {
    Node* node = Node::Create("Close");
    auto* view = node->AddComponent<TavoDynamicEventScreenPagedButtonView>();
    view->button = Ref<KivoButton>(node->AddComponent<KivoButton>());
    int first = 0, second = 0;
    view->SetCallback([&] { ++first; });
    view->SetCallback([&] { ++second; });
    view->button->onClick.Invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // An empty callback takes the action away: the click that follows must leave the count at 1.
    view->SetCallback({});
    view->button->onClick.Invoke();
    EXPECT_EQ(second, 1);
}

TEST_F(ViewBaseTest, ATrackerKeepsTheWidgetOfTheEventItShowsAndMakesOneOnlyFromItsLocation) {
    auto schedule = MakeShared<TestDynamicSchedule>();
    TestDynamicManager manager(schedule);
    auto root = Node::CreateDetached("Widget");
    root->AddComponent<TavoDynamicEventWidgetUI>();
    auto definition = TestDynamicDefinition::Make("weekly");
    // The node moves into the template, so `root` is not to be used afterwards. The first location
    // has an entry with no template in it, while the tracker below is made for the second.
    definition->prefabLocationPairs = {{"XP_BAR", {}}, {"PLAYFIELD", MakeShared<Template>(std::move(root), "Widget")}};
    // Two occurrences of one definition share a template, so a widget kept for the wrong one could
    // not be excused by a different prefab.
    TestDynamicInstance first(&manager, definition, schedule), second(&manager, definition, schedule);
    auto elsewhere = TestDynamicDefinition::Make("elsewhere");
    TestDynamicInstance unplaced(&manager, elsewhere, schedule);

    Node* parent = Node::Create("Playfield");
    TavoDynamicEventWidgetTrackerDynamic tracker("PLAYFIELD", &parent->transform());
    TavoDynamicEventWidgetUI* shown = tracker.AssignDynamicEvent(&first);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->eventInstance, &first);
    EXPECT_EQ(shown->node().parent(), parent);
    EXPECT_EQ(tracker.AssignDynamicEvent(&first), shown) << "the same event keeps its widget";
    // Null returns no widget yet leaves the present one in place, unlike an event without a
    // template, which clears the tracker further down.
    EXPECT_EQ(tracker.AssignDynamicEvent(nullptr), nullptr);
    EXPECT_TRUE(tracker.HasDynamicEvent()) << "no event leaves the widget as it is";

    TavoDynamicEventWidgetUI* next = tracker.AssignDynamicEvent(&second);
    ASSERT_TRUE(next);
    EXPECT_NE(next, shown);
    // The old widget is still read here after its replacement, so a destroyed node has to stay
    // readable at least this long.
    EXPECT_TRUE(shown->node().isDestroyed());
    EXPECT_EQ(tracker.AssignDynamicEvent(&unplaced), nullptr) << "no template for the location";
    EXPECT_FALSE(tracker.HasDynamicEvent());
}

// Three things decide: an event has been given, its manager lets events be viewed, and the screen
// fits. Each refusal is tried on its own so that the cause is clear.
TEST_F(ViewBaseTest, AResultsBannerShowsOnTallUprightPhonesAndTabletsWhileItsEventMayBeViewed) {
    auto schedule = MakeShared<TestDynamicSchedule>();
    TestDynamicManager manager(schedule);
    auto definition = TestDynamicDefinition::Make("weekly");
    definition->AttachToEventManager(&manager);
    TestDynamicInstance instance(&manager, definition, schedule);
    auto* banner = Node::Create("Banner")->AddComponent<TavoDynamicEventResultsBannerController>();
    // The three layouts differ in device and orientation alone; the screen's real size comes from
    // the camera.
    const KivoLayout portrait(static_cast<int>(LayoutDevices::Phone), static_cast<int>(LayoutOrientations::Portrait),
                              -1, -1);
    const KivoLayout landscape(static_cast<int>(LayoutDevices::Phone), static_cast<int>(LayoutOrientations::Landscape),
                               -1, -1);
    const KivoLayout tablet(static_cast<int>(LayoutDevices::Tablet), static_cast<int>(LayoutOrientations::Portrait), -1,
                            -1);
    // This size passes once an event is there, so the refusal that follows can come just from the
    // missing event.
    Camera::SetScreenSize(540, 1080);
    EXPECT_FALSE(banner->IsSupportedInCurrentLayout(portrait)) << "no event yet";
    banner->Populate(&instance);
    // On an upright phone the height must be long enough against the width: 800/500 = 1.6 is
    // refused and 1080/540 = 2 is accepted, so the limit lies between them. A tablet passes both
    // at 600x800 and at 800x600. Layouts are held by reference and must outlive the table.
    struct Case {
        int width, height;
        const KivoLayout& layout;
        bool shown;
    } cases[] = {{500, 800, portrait, false},
                 {540, 1080, portrait, true},
                 {1080, 540, landscape, false},
                 {600, 800, tablet, true},
                 {800, 600, tablet, true}};
    for (const Case& c : cases) {
        Camera::SetScreenSize(c.width, c.height);
        EXPECT_EQ(banner->IsSupportedInCurrentLayout(c.layout), c.shown) << c.width << "x" << c.height;
    }
    // Back to the phone size that passed in the table, so that permission is the one thing that
    // differs.
    manager.SetEventsViewable(false);
    Camera::SetScreenSize(540, 1080);
    EXPECT_FALSE(banner->IsSupportedInCurrentLayout(portrait)) << "its manager forbids it";
    // The camera keeps its size beyond the test, so a last size is set for whatever runs next.
    Camera::SetScreenSize(540, 960);
}

// The round results keep their hidden banner from one round to the next: it may serve again only once
// dismissed, under the same parent, for the same event and template, and while its content can be filled anew.
TEST_F(ViewBaseTest, AKeptResultsBannerServesAgainOnlyForWhatItWasMadeFor) {
    auto schedule = MakeShared<TestDynamicSchedule>();
    TestDynamicManager manager(schedule);
    auto definition = TestDynamicDefinition::Make("weekly");
    // Both occurrences come from one definition, so the banner has to compare the occurrence
    // itself. The two templates below likewise share a name and a shape.
    TestDynamicInstance instance(&manager, definition, schedule), another(&manager, definition, schedule);
    auto prefab = MakeShared<Template>(Node::CreateDetached("Banner"), "Banner");
    auto otherPrefab = MakeShared<Template>(Node::CreateDetached("Banner"), "Banner");
    Node* results = Node::Create("Results");
    Node* elsewhere = Node::Create("Elsewhere");
    auto* banner = Node::Create("Banner")->AddComponent<TavoDynamicEventResultsBannerController>();
    banner->node().SetParent(results, false);
    Node* layout = Node::Create("Layout");
    layout->SetParent(&banner->node(), false);
    auto* element = layout->AddComponent<TavoDynamicEventResultsBannerElement>();
    auto* content = layout->AddComponent<TestBannerContent>();
    element->contentView = Ref<TavoDynamicEventResultsBannerContent>(content);
    element->button = Ref<KivoButton>(layout->AddComponent<KivoButton>());
    // The banner reaches its content through this list of elements; without the entry neither the
    // fill counts nor the content's refusal would reach it.
    banner->instancedLayouts.emplace_back(element);
    // Set by hand, as the banner was built here and not copied from the template; the reset
    // compares against it.
    banner->madeFrom = prefab;
    banner->Populate(&instance);
    Transform* parent = &results->transform();
    // Template, event and parent all match, so this refusal is due to the missing dismissal.
    EXPECT_FALSE(banner->ResetForAnotherPopulate(prefab, &instance, parent)) << "not dismissed yet";

    ASSERT_TRUE(banner->DismissToKeep());
    EXPECT_EQ(content->dismissed, 1);
    EXPECT_FALSE(banner->node().isDestroyed());
    // Each case changes one argument of the call that is accepted later, so each refusal has a
    // single cause.
    struct Case {
        const char* what;
        Shared<Template> prefab;
        TavoIDynamicEventInstance* instance;
        Transform* parent;
    } refused[] = {{"another template", otherPrefab, &instance, parent},
                   {"no template", nullptr, &instance, parent},
                   {"another event", prefab, &another, parent},
                   {"another parent", prefab, &instance, &elsewhere->transform()}};
    for (const Case& c : refused)
        EXPECT_FALSE(banner->ResetForAnotherPopulate(c.prefab, c.instance, c.parent)) << c.what;
    content->refuses = true;
    EXPECT_FALSE(banner->ResetForAnotherPopulate(prefab, &instance, parent)) << "its content cannot be filled anew";
    content->refuses = false;

    // Succeeds after five refusals since the dismissal: a refused reset must leave the banner
    // ready for a matching one.
    ASSERT_TRUE(banner->ResetForAnotherPopulate(prefab, &instance, parent));
    EXPECT_FALSE(banner->isBeingDismissed);
    banner->Populate(&instance);
    // One fill for each of the two Populate calls; the reset between them does not count as a
    // fill.
    EXPECT_EQ(content->populated, 2);
    // Populate ran twice on the same button. A second listener left behind would open the event
    // twice on one tap.
    EXPECT_EQ(element->button->onClick.listenerCount(), 1u) << "a tap still leads to the event once";
}

// The countdown runs on a trusted online clock, empties behind the offline mark while offline and
// comes back with the network; a finished event says so once, and says so again after an offline spell.
TEST_F(ViewBaseTest, AWidgetCountsDownGoesQuietOfflineAndKeepsSayingItsEventIsOver) {
    // Replaces the fixture's clock with one the test keeps a handle on, so that it can move time.
    auto clock = std::make_shared<ManualClock>(DateTime(2024, 3, 6, 4, 30, 0, DateTimeKind::Utc), TimeSpan());
    Clock::Set(clock);
    // Both the network and a successful time request have to be in place before the first update,
    // or the countdown would stay empty.
    Application::setInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    Node::Create("Time")->AddComponent<KivoServerTimeManager>()->setLastRequestSucceeded(true);
    auto schedule = MakeShared<TestDynamicSchedule>();
    TestDynamicManager manager(schedule);
    auto definition = TestDynamicDefinition::Make("weekly");
    definition->AttachToEventManager(&manager);
    TestDynamicInstance instance(&manager, definition, schedule);
    const DateTime now = Clock::current().Now();
    instance.StartNewEvent(now, now.AddHours(2), now);

    Node* root = Node::Create("Widget");
    auto* widget = root->AddComponent<TavoDynamicEventWidgetUI>();
    widget->timeLeftLabel = Node::Create("Time", root)->AddComponent<Label>();
    widget->noInternet = Node::Create("Offline", root);
    widget->noInternet->SetActive(false);
    widget->finishedText = LocString(LocKey::TavoKey("CTC_WIDGET_FINISHED"));
    // Read through the same text the widget shows, so the test does not depend on its wording.
    const std::string over = widget->finishedText.Get();
    widget->Init(&instance);
    Label& label = *widget->timeLeftLabel;
    auto offline = [](bool off) {
        Application::setInternetReachabilityOverride(off ? NetworkReachability::NotReachable
                                                         : NetworkReachability::ReachableViaLocalAreaNetwork);
    };

    EXPECT_FALSE(widget->DoUpdate({}));
    EXPECT_EQ(label.text(), "2h 0m");
    offline(true);
    EXPECT_FALSE(widget->DoUpdate({}));
    EXPECT_TRUE(widget->noInternet->activeSelf());
    EXPECT_EQ(label.text(), "");
    offline(false);
    // Half an hour passes before the next update. The remainder is worked out from the event's
    // end, 2h less 30m, and not from the last text shown.
    clock->SetUtcNow(clock->UtcNow().AddMinutes(30));
    EXPECT_FALSE(widget->DoUpdate({}));
    EXPECT_FALSE(widget->noInternet->activeSelf());
    EXPECT_EQ(label.text(), "1h 30m") << "the countdown resumes";

    // In all two and a half hours have gone by, half an hour past the end.
    clock->SetUtcNow(clock->UtcNow().AddHours(2));
    // The return value marks the one update that finds the event over; those before and after it
    // return false.
    EXPECT_TRUE(widget->DoUpdate({})) << "run out";
    EXPECT_EQ(label.text(), over);
    EXPECT_FALSE(widget->DoUpdate({})) << "once";
    offline(true);
    widget->DoUpdate({});
    EXPECT_EQ(label.text(), "");
    offline(false);
    // The text returns with the network, but the end is not reported a second time.
    EXPECT_FALSE(widget->DoUpdate({}));
    EXPECT_EQ(label.text(), over) << "back online, the widget still says the event is over";
    // The override belongs to the application, not to the fixture, so it is lifted for later
    // tests.
    Application::setInternetReachabilityOverride(std::nullopt);
}

}  // namespace
