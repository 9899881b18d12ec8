// The race's card on the goals screen's Special tab, made from the tab's own template.
#include <gtest/gtest.h>

#include "PodiumFixture.h"
#include "dynamicevents/podium/ui/TavoDynamicEventPodiumEventUICard.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Label.h"
#include "goals/screens/special/TavoSpecialGoalsTabView.h"
#include "ui/widgets/buttons/KivoButton.h"

using namespace podium_test;

namespace {

using Card = TavoDynamicEventPodiumEventUICard;

// Each test gets a fresh copy of the tab, with a podium from the base fixture behind it. A fatal
// failure in SetUp keeps the test body from running, so the tests can use `tab` and its single
// card template without checking them again.
class PodiumGoalsCardTest : public PodiumTest {
  protected:
    void SetUp() override {
        PodiumTest::SetUp();
        Node* copy = Instantiate(Template::Load("goals/screens/special/SpecialTab"));
        ASSERT_TRUE(copy);
        tab = copy->GetComponentInChildren<TavoSpecialGoalsTabView>(true);
        ASSERT_TRUE(tab);
        ASSERT_EQ(tab->availableEventCardObjects.size(), 1u);
        ASSERT_TRUE(tab->availableEventCardObjects[0]);
    }
    // Undoes SetUp in reverse: the scene and its cards go first, while the podium objects they may
    // refer to still exist.
    void TearDown() override {
        SceneManager::instance().Reset();
        PodiumTest::TearDown();
    }
    // True when the list has entries and each one is active by its own flag. An empty list counts
    // as not shown, so forgotten wiring cannot pass as visible. A false result means at least one
    // node is missing or hidden, not that all are.
    static bool Shown(const std::vector<Ref<Node>>& nodes) {
        for (const auto& n : nodes)
            if (!n || !n->activeSelf()) return false;
        return !nodes.empty();
    }
    // Null when the tab's first card is of another type; tests assert it before relying on it.
    Card* Template() const { return dynamic_cast<Card*>(tab->availableEventCardObjects[0].get()); }

    // Not owned: the node belongs to the scene and is gone after the scene's reset.
    TavoSpecialGoalsTabView* tab = nullptr;
};

}  // namespace

TEST_F(PodiumGoalsCardTest, ARunningRaceGetsACopyOfTheCardWithTheTimeLeftAndThePlace) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Template());
    EXPECT_FALSE(Template()->node().activeSelf()) << "the template waits hidden";
    tab->Init(true, false, true);
    ASSERT_EQ(tab->displayedCards.size(), 1u);
    auto* card = dynamic_cast<Card*>(tab->displayedCards[0].get());
    ASSERT_TRUE(card);
    // The card on display must be a copy, as changing the template would alter each card made from
    // it later.
    EXPECT_NE(card, Template());
    EXPECT_TRUE(card->node().activeSelf());
    EXPECT_EQ(card->cardState, TavoSpecialGoalsEventUICard::ACTIVE_STATE);
    EXPECT_TRUE(Shown(card->activeStateObjects));
    for (const auto* hidden : {&card->finishedStateObjects, &card->upcomingStateObjects, &card->lockedStateObjects})
        EXPECT_FALSE(Shown(*hidden));
    ASSERT_TRUE(card->placementLabel);
    // A fresh field puts a user without crowns last of fifteen. The label is searched for the
    // number, so the words around it may change.
    EXPECT_NE(card->placementLabel->text().find("15"), std::string::npos) << card->placementLabel->text();
    // The timer's text is checked after one frame of a sixtieth of a second, as the update is what
    // counts it down.
    card->DoUpdate(KivoTimeVals{1.0f / 60, 1.0f / 60});
    ASSERT_TRUE(card->timerLabel);
    EXPECT_FALSE(card->timerLabel->text().empty()) << "counts down to Sunday";
}

TEST_F(PodiumGoalsCardTest, AnUpcomingCardCountsDownToTheNextStartAndALockedOneShowsOnlyItsLock) {
    // Copied beside the template without going through the tab, so the state can be chosen freely.
    // The copy is then activated by hand, because its source is kept hidden.
    Node* copy = Instantiate(Template()->node(), Template()->node().parent());
    auto* card = copy->GetComponent<Card>();
    copy->SetActive(true);
    card->Init(definition, nullptr, TavoSpecialGoalsEventUICard::UPCOMING_STATE);
    card->Populate();
    EXPECT_TRUE(Shown(card->upcomingStateObjects));
    EXPECT_FALSE(Shown(card->activeStateObjects));
    EXPECT_EQ(card->upcomingStartDate, manager->GetStartDateOfNextEvent(Now()));
    card->DoUpdate(KivoTimeVals{1.0f / 60, 1.0f / 60});
    EXPECT_FALSE(card->upcomingTimerLabel->text().empty());
    EXPECT_TRUE(card->placementLabel->text().empty()) << "no race, no place";

    // The same card is given a new state, so Populate has to switch off the upcoming objects as
    // well as switch on the lock.
    card->Init(definition, nullptr, TavoSpecialGoalsEventUICard::LOCKED_STATE);
    card->Populate();
    EXPECT_TRUE(Shown(card->lockedStateObjects));
    EXPECT_FALSE(Shown(card->upcomingStateObjects));
}

TEST_F(PodiumGoalsCardTest, TheTabListsARaceStartingWithinTwoDaysAsUpcomingAndARunningOneOnceAsActive) {
    const DateTime nextStart = manager->GetStartDateOfNextEvent(Now());
    // Moves the clock to exactly two days before the next start; the assertion after it guards the
    // boundary that the test depends on.
    clock->Advance(nextStart - TimeSpan::FromDays(2) - Now());
    ASSERT_EQ(Now(), nextStart - TimeSpan::FromDays(2));
    auto upcoming = tab->GetUpcomingEventsData();
    ASSERT_EQ(upcoming.size(), 1u) << "a start exactly two days on is upcoming";
    EXPECT_EQ(upcoming[0].first, definition);
    // True asks for the list to be worked out again; false, used further down, returns the one
    // already held.
    const auto& listed = tab->GetDisplayableDynamicEvents(true);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].state, TavoSpecialGoalsEventUICard::UPCOMING_STATE);
    EXPECT_FALSE(listed[0].optionalEventInstance);

    // One minute back makes the start two days and a minute away. The fresh upcoming data is empty
    // at once, while the held list keeps its one entry until it is recomputed.
    clock->Advance(TimeSpan::FromMinutes(-1));
    EXPECT_TRUE(tab->GetUpcomingEventsData().empty()) << "a minute further off is not";
    EXPECT_EQ(tab->GetDisplayableDynamicEvents(false).size(), 1u) << "the list is kept until recomputed";
    EXPECT_TRUE(tab->GetDisplayableDynamicEvents(true).empty());

    // The week's race runs and the next one is within two days: one card, the running one.
    clock->Advance(TimeSpan::FromMinutes(1));
    ASSERT_TRUE(Start());
    // The next race still counts as upcoming here, so the single entry below shows that the
    // running one displaces it in the list.
    ASSERT_EQ(tab->GetUpcomingEventsData().size(), 1u);
    const auto& both = tab->GetDisplayableDynamicEvents(true);
    ASSERT_EQ(both.size(), 1u);
    EXPECT_EQ(both[0].state, TavoSpecialGoalsEventUICard::ACTIVE_STATE);
    EXPECT_TRUE(both[0].optionalEventInstance);
}

// A result seen four hours ago goes from the manager while the goals screen still shows its card:
// the card keeps the race it shows, reads it and opens it, and lets it go with the tab.
TEST_F(PodiumGoalsCardTest, AFinishedCardKeepsItsRaceWhenTheManagerDropsItUnderTheOpenTab) {
    ASSERT_TRUE(Start());
    AtLocal(L(10, 0, 1));
    Tick();
    ASSERT_TRUE(manager->finishedEvent());
    ASSERT_FALSE(manager->activeEvent());
    // Marks the result as seen now; the manager's four hours run from this moment.
    manager->finishedEvent()->GetProgressArchive().viewedFinishedEvent = Now();
    tab->Init(true, false, true);
    ASSERT_EQ(tab->displayedCards.size(), 1u);
    auto* card = dynamic_cast<Card*>(tab->displayedCards[0].get());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->cardState, TavoSpecialGoalsEventUICard::FINISHED_STATE);
    // A weak pointer watches the race without keeping it alive, so it can show when the last owner
    // lets go.
    const std::weak_ptr<TavoPodiumCompetitionEventInstance> shown = manager->finishedEvent().std();

    AtLocal(L(10, 4, 2));
    Tick();
    ASSERT_FALSE(manager->finishedEvent()) << "seen four hours ago, it goes";
    // The manager has dropped the race, so it lives on through what the tab still holds.
    ASSERT_FALSE(shown.expired()) << "the card still shows it";
    EXPECT_EQ(card->GetExpirationDate(), shown.lock()->GetExpirationDate());
    tab->DoUpdate(KivoTimeVals{1.0f / 60, 1.0f / 60});
    ASSERT_TRUE(card->button);
    // The click goes through after the manager's drop: opening must use the card's own race and
    // not ask the manager for it.
    card->button->onClick.Invoke();

    Destroy(&tab->node());
    // The end of the frame is run before the check, so that a release put off until then has
    // happened too.
    SceneManager::instance().EndOfFrame();
    EXPECT_TRUE(shown.expired()) << "let go of with the tab";
}
