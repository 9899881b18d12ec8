// Timed boosts on the device clock: grants add up, saved expiries survive restarts but never gain time
// from a clock set back, and the trackers show, time and drop them.
#include <gtest/gtest.h>

#include "core/storage/KivoDictionaryStorage.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneProgressionManager.h"
#include "goals/boosts/TavoBoostDefinition.h"
#include "goals/boosts/TavoBoostManager.h"
#include "goals/boosts/TavoBoostWidgetTrackers.h"
#include "goals/boosts/TavoBoostWidgetUI.h"
#include "goals/boosts/TavoSpecialOpponentXPBoostEarnedController.h"
#include "goals/boosts/TavoXPBoostHandler.h"
#include "goals/progression/KivoGameWonExpResult.h"
#include "support/SummerTimeClock.h"
#include "support/Testing.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {
/// Records what the manager asks of a location.
class RecordingTracker : public TavoIBoostWidgetTracker {
  public:
    // An empty only accepts a boost of any type; otherwise the tracker takes just the one whose
    // key matches. The key is the location the manager files the tracker under.
    explicit RecordingTracker(std::string key, std::string only = "") : key_(std::move(key)), only_(std::move(only)) {}
    std::optional<std::string> shown;
    // Stays at MinValue until the manager passes an expiry on, so a test can tell a timer that was
    // updated from one that was not.
    DateTime lastExpiry = DateTime::MinValue;
    int cleared = 0;
    bool TryAssignBoost(const TavoActiveBoost& boost) override {
        // Holds one boost at a time: while shown is set a further boost is refused, which leaves
        // it for another tracker.
        if (shown || (!only_.empty() && boost.boostTypeKey() != only_)) return false;
        shown = boost.boostTypeKey();
        return true;
    }
    void TryUpdateTimer(const DateTime& expiry) override { lastExpiry = expiry; }
    void HandleScreenSizeChanged(const KivoLayout&) override {}
    std::optional<std::string> GetBoostType() override { return shown; }
    void Subscribe() override {}
    void Unsubscribe() override {}
    std::string GetLocationStringKey() override { return key_; }
    // Counts the call before emptying shown, after which the tracker can accept a boost again.
    void Clear() override {
        ++cleared;
        shown.reset();
    }

  private:
    std::string key_, only_;
};
}  // namespace

// Runs a real boost manager on a clock the tests move by hand and a store they keep between
// managers. Replacing the manager through Start while store and clock stay put plays the part of
// closing and reopening the app.
class BoostTest : public ::testing::Test {
  protected:
    std::shared_ptr<ManualClock> clock;
    KivoDictionaryStorage store;
    TavoBoostManager* boosts = nullptr;
    const DateTime start{2025, 6, 1, 10, 0, 0, DateTimeKind::Utc};

    void SetUp() override {
        // The reset comes first because it also drops the clock in use; run after Clock::Set it
        // would take the manual clock away again.
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>(start);
        Clock::Set(clock);
        Start();
    }
    // The clock is global to the process, so it is taken out here and the next test does not
    // inherit this one's time.
    void TearDown() override { Clock::Set(nullptr); }

    static Shared<TavoBoostDefinition> Definition(const std::string& key, int minutes) {
        auto definition = DataAsset::Create<TavoBoostDefinition>();
        definition->boostTypeKey = key;
        definition->durationInMinutes = minutes;
        return definition;
    }
    // Destroys the manager of the previous run, builds a new one and lets it read the store.
    // Nothing is saved on the way, so a grant made since the last SaveMyData is lost. Pointers
    // into the old manager are dead afterwards.
    void Start() {
        if (boosts) DestroyImmediate(&boosts->node());
        boosts = Node::Create("Boosts")->AddComponent<TavoBoostManager>();
        // The definitions are set before the load. Later tests rely on the order as well:
        // boostDefinitions[0] is XP_BOOST with 60 minutes. They are created afresh here, so
        // whatever a test adds to one lasts until the next Start.
        boosts->boostDefinitions = {Definition("XP_BOOST", 60), Definition("COINS", 30)};
        boosts->LoadMyData(store);
    }
    void Restart() {
        boosts->SaveMyData(store);
        Start();
    }
    // Gives MinValue when no boost with that key is running, so a comparison with MinValue checks
    // that a boost was dropped.
    DateTime Expiry(const char* key = "XP_BOOST") {
        TavoActiveBoost* boost = boosts->TryGetBoostForKey(key);
        return boost ? boost->expirationTime : DateTime::MinValue;
    }
    void Frame() { boosts->DoUpdate({}); }
};

TEST_F(BoostTest, GrantsAddUpOnTheOneRunningBoostAndAnUnknownKeyIsAnError) {
    TavoXPBoostHandler::Activate();
    clock->Advance(TimeSpan::FromMinutes(10));
    TavoXPBoostHandler::Activate();
    ASSERT_EQ(boosts->activeBoosts.size(), 1u);
    // The second grant extends the end already set: 10:00 + 60 + 60 minutes is 12:00. Counting
    // anew from the second grant at 10:10 would give 11:10.
    EXPECT_EQ(Expiry(), start.AddMinutes(120));
    // The expected error is announced before the call that logs it. The unknown key must leave the
    // running boost as the one entry.
    ExpectError("Boost config not found with key: GEMS");
    boosts->ActivateBoost("GEMS", DateTime::MinValue);
    EXPECT_EQ(boosts->activeBoosts.size(), 1u);
}

TEST_F(BoostTest, ARunningBoostEndsInTheFirstFrameAtItsExpiryEvenBesideAnother) {
    boosts->ActivateBoost("COINS", DateTime::MinValue);
    TavoXPBoostHandler::Activate();
    // The bar's filter refuses COINS, so whichever boost is offered first, the XP boost lands on
    // the bar and COINS on the table.
    RecordingTracker bar("XP_BAR", "XP_BOOST"), table("TABLE");
    boosts->SubscribeTracker(&bar);
    boosts->SubscribeTracker(&table);
    Frame();
    EXPECT_EQ(bar.lastExpiry, start.AddMinutes(60));
    // Lands on 11:00, exactly the XP boost's expiry, while COINS ran out at 10:30 with no frame in
    // between. A boost is therefore over when the clock equals its expiry, not just when it has
    // passed it.
    clock->Advance(TimeSpan::FromMinutes(60));
    Frame();  // both end in the same frame; ending the first must not skip the second
    EXPECT_TRUE(boosts->activeBoosts.empty());
    EXPECT_FALSE(TavoXPBoostHandler::IsActive());
    EXPECT_EQ(bar.cleared, 1);
    EXPECT_EQ(table.cleared, 1);
    // Both trackers are locals whose addresses the manager was given, so they are unsubscribed
    // before they go out of scope.
    boosts->UnsubscribeTracker(&bar);
    boosts->UnsubscribeTracker(&table);
}

TEST_F(BoostTest, SavedExpiriesSurviveARestartAndASecondLoadAddsNothing) {
    TavoXPBoostHandler::Activate();
    Restart();
    EXPECT_EQ(Expiry(), start.AddMinutes(60));
    // The manager already holds this boost, so a load that treated the saved one as a new grant
    // would move the end to 12:00.
    boosts->LoadMyData(store);  // a retried start reads the same save again
    EXPECT_EQ(Expiry(), start.AddMinutes(60));
}

TEST_F(BoostTest, TheClockMovedWhileClosedNeverAddsTime) {
    struct Case {
        const char* name;
        // How far the wall clock is moved between the save and the next load.
        int shiftMinutes;
        DateTime expected;
    };
    // In each case the boost is granted at 10:00 and saved with its end at 11:00. Two hours back,
    // the clock reads 08:00 and the end becomes 09:00, still 60 minutes ahead. At 11:30 the end
    // has passed and the boost is dropped, and at 11:00 the two are equal.
    const Case cases[] = {
        {"set back two hours: two hours come off", -120, DateTime(2025, 6, 1, 9, 0, 0)},
        {"set forward past the end: dropped", 90, DateTime::MinValue},
        {"set to exactly the end: kept until the next frame", 60, DateTime(2025, 6, 1, 11, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock->SetUtcNow(start);
        Start();
        // Start has just loaded what the previous case saved. That boost is removed first, or the
        // grant below would add its hour to it and end at 12:00.
        boosts->DeactivateBoost("XP_BOOST");
        TavoXPBoostHandler::Activate();
        boosts->SaveMyData(store);
        // ShiftWallClock plays the user setting the device's clock, where Advance plays time
        // passing.
        clock->ShiftWallClock(TimeSpan::FromMinutes(c.shiftMinutes));
        Start();
        EXPECT_EQ(Expiry().ticks(), c.expected.ticks());
    }
    // The last case left the clock exactly on the expiry with the boost loaded, so this is the
    // frame that ends it.
    Frame();
    EXPECT_FALSE(TavoXPBoostHandler::IsActive());
}

TEST_F(BoostTest, APauseWithTheClockSetBackTakesTheRewindOffAndAResumeAloneChangesNothing) {
    TavoXPBoostHandler::Activate();
    // A resume with no pause before it has no earlier reading to compare with and must leave the
    // end alone.
    boosts->OnPause(false);
    EXPECT_EQ(Expiry(), start.AddMinutes(60));
    boosts->OnPause(true);
    clock->ShiftWallClock(TimeSpan::FromMinutes(-30));
    boosts->OnPause(false);
    // The clock went from 10:00 to 09:30 during the pause, so the end moves from 11:00 to 10:30
    // and the full hour remains.
    EXPECT_EQ(Expiry(), start.AddMinutes(30));
    Frame();  // the first frame after the resume must not take the same rewind off again
    EXPECT_EQ(Expiry(), start.AddMinutes(30));
}

TEST_F(BoostTest, TheClockSetBackWhileTheAppRunsTakesTheRewindOffAndARestartKeepsIt) {
    TavoXPBoostHandler::Activate();
    // Frames run before and after the ten minutes, so the manager has seen 10:10 before the clock
    // jumps to 08:10.
    Frame();
    clock->Advance(TimeSpan::FromMinutes(10));
    Frame();
    clock->ShiftWallClock(TimeSpan::FromMinutes(-120));
    Frame();
    // The end moves by the whole jump, from 11:00 to 09:00. Seen from 08:10 that is 50 minutes, as
    // many as were left at 10:10.
    EXPECT_EQ(Expiry(), start.AddMinutes(60 - 120));
    // A second frame at the same reading, and then a save and load, must not take the two hours
    // off again.
    Frame();
    Restart();
    // Fifty minutes were left when the clock went back, and still are.
    EXPECT_EQ(Expiry() - KivoDateTime::Now(), TimeSpan::FromMinutes(50));
}

TEST_F(BoostTest, ABoostRunsItsMinutesWhenTheDevicesOffsetChanges) {
    // Summer time starting or ending while the app runs, and a move to another zone while it is in
    // the background or closed: the hour the clock face jumps is neither lost nor gained.
    enum class When { Running, Paused, Closed };
    struct Case {
        const char* name;
        // Offsets from UTC in hours, before and after the change. UTC itself does not jump in
        // these cases.
        int fromHours, toHours;
        When when;
    } cases[] = {
        {"clocks forward", 0, 1, When::Running},         {"clocks back", 1, 0, When::Running},
        {"west in the background", 0, -8, When::Paused}, {"east in the background", -5, 1, When::Paused},
        {"east while closed", -5, 9, When::Closed},
    };
    // Each case spends 20 of the 60 minutes before the offset changes and expects 40 after it. The
    // boost must still run after 39 more and end with the fortieth.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock->SetUtcNow(start);
        clock->SetUtcOffset(TimeSpan(c.fromHours, 0, 0));
        // The manager starts with the old offset already in force. The last case is the one that
        // saves, so the store is still empty here and no boost is carried over from the case
        // before.
        Start();
        TavoXPBoostHandler::Activate();
        Frame();
        clock->Advance(TimeSpan::FromMinutes(20));
        Frame();
        if (c.when == When::Paused) boosts->OnPause(true);
        if (c.when == When::Closed) boosts->SaveMyData(store);
        // The pause or save has to come before this line and the resume or load after it, so that
        // the manager meets the new offset only on its return. In the running cases the next frame
        // meets it.
        clock->SetUtcOffset(TimeSpan(c.toHours, 0, 0));
        if (c.when == When::Paused) boosts->OnPause(false);
        if (c.when == When::Closed) Start();
        Frame();
        // RealTimeUntil measures elapsed time. Subtracting the clock faces could be out by the
        // hours the offset moved.
        EXPECT_EQ(KivoDateTime::RealTimeUntil(Expiry()), TimeSpan::FromMinutes(40));
        clock->Advance(TimeSpan::FromMinutes(39));
        Frame();
        EXPECT_TRUE(TavoXPBoostHandler::IsActive());
        clock->Advance(TimeSpan::FromMinutes(1));
        Frame();
        EXPECT_FALSE(TavoXPBoostHandler::IsActive());
    }
}

TEST_F(BoostTest, OneTrackerALocationAndALateTrackerShowsTheRunningBoost) {
    TavoXPBoostHandler::Activate();
    RecordingTracker first("XP_BAR"), second("XP_BAR");
    // The boost already runs, and subscribing alone hands it to the tracker; no frame is needed.
    boosts->SubscribeTracker(&first);
    // The location is taken, so this tracker gets no boost and the lookup by key keeps giving the
    // first one.
    boosts->SubscribeTracker(&second);
    EXPECT_EQ(first.shown, "XP_BOOST");
    EXPECT_FALSE(second.shown);
    EXPECT_EQ(boosts->TryGetTrackerForKey("XP_BAR"), &first);
    boosts->UnsubscribeTracker(&first);
    // Unsubscribing clears the tracker although its boost is still running.
    EXPECT_EQ(first.cleared, 1);
}

TEST_F(BoostTest, TheDynamicTrackerMakesItsWidgetFromTheTemplateAndDestroysItAtTheEnd) {
    Node* parent = Node::Create("Coin", nullptr, &RectTransform::StaticType());
    // The pair ties the location key to the widget's template within the XP boost's definition.
    // The tracker below must use the same key to find it.
    boosts->boostDefinitions[0]->prefabLocationPairs.push_back(
        {"XP_BAR", Template::Load("goals/boosts/PlayfieldBoostWidget")});
    TavoBoostWidgetTrackerDynamic tracker("XP_BAR", &parent->transform());
    tracker.Subscribe();
    EXPECT_FALSE(tracker.widget);
    TavoXPBoostHandler::Activate();
    ASSERT_TRUE(tracker.widget);
    EXPECT_EQ(tracker.GetBoostType(), "XP_BOOST");
    // The label has its text as soon as the widget exists, before any frame has updated the timer.
    EXPECT_FALSE(tracker.widget->timeLeftLabel->text().empty());
    clock->Advance(TimeSpan::FromMinutes(60));
    Frame();
    // Ending the boost destroys the widget, and the tracker's reference to it then tests as empty.
    EXPECT_FALSE(tracker.widget);
    EXPECT_FALSE(tracker.GetBoostType());
    tracker.Unsubscribe();
}

TEST_F(BoostTest, TheWidgetCountsTheRealTimeLeftWhileASummerTimeChangeLiesAhead) {
    // Three hours from half past midnight: the night's change falls inside the boost, and the widget
    // shows the time it still runs before the change and after it.
    struct Case {
        const char* name;
        std::shared_ptr<SummerTimeClock> zone;
    } cases[] = {
        {"clocks forward", SummerTimeClock::NewYorkSpring(DateTime(2027, 3, 14, 5, 30, 0, DateTimeKind::Utc))},
        {"clocks back", SummerTimeClock::LondonAutumn(DateTime(2027, 10, 30, 23, 30, 0, DateTimeKind::Utc))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The zone's clock replaces the fixture's before Start, so the new manager never sees a
        // jump from June to the case's date.
        Clock::Set(c.zone);
        Start();
        Node* parent = Node::Create("Coin", nullptr, &RectTransform::StaticType());
        // Start made new definitions, so the pair has to be added again in each case.
        boosts->boostDefinitions[0]->prefabLocationPairs.push_back(
            {"XP_BAR", Template::Load("goals/boosts/PlayfieldBoostWidget")});
        TavoBoostWidgetTrackerDynamic tracker("XP_BAR", &parent->transform());
        tracker.Subscribe();
        for (int i = 0; i < 3; ++i) TavoXPBoostHandler::Activate();
        // In spring the faces read 00:30, 01:30 and 03:30 and the end is 04:30, so subtracting
        // faces would show four hours at first. In autumn the end is 02:30 and the same
        // subtraction would show two.
        for (const char* shown : {"3h 0m", "2h 0m", "1h 0m"}) {
            Frame();
            ASSERT_TRUE(tracker.widget);
            EXPECT_EQ(tracker.widget->timeLeftLabel->text(), shown);
            c.zone->Advance(TimeSpan::FromHours(1));
        }
        // Comes before the tracker leaves scope and before the next Start destroys the manager it
        // is subscribed to.
        tracker.Unsubscribe();
    }
}

TEST_F(BoostTest, ABoostSavedBeforeASummerTimeChangeRunsItsMinutesWhenLoadedAfterIt) {
    // Three hours granted at half past midnight, the app closed over the night's change: the saved end
    // neither loses the hour the clocks go forward nor gains the one they go back.
    for (auto zone : {SummerTimeClock::NewYorkSpring(DateTime(2027, 3, 14, 5, 30, 0, DateTimeKind::Utc)),
                      SummerTimeClock::LondonAutumn(DateTime(2027, 10, 30, 23, 30, 0, DateTimeKind::Utc))}) {
        Clock::Set(zone);
        // On the second pass the store still holds the March boost. Its end is long past on an
        // October clock, so the load drops it and the three grants start from nothing.
        Start();
        for (int i = 0; i < 3; ++i) TavoXPBoostHandler::Activate();
        boosts->SaveMyData(store);
        zone->Advance(TimeSpan::FromHours(2));  // closed over the night's change
        Start();
        Frame();
        // Two hours closed and these 59 minutes make 2:59 of the three hours, however the clock
        // face moved.
        zone->Advance(TimeSpan::FromMinutes(59));
        Frame();
        EXPECT_TRUE(TavoXPBoostHandler::IsActive()) << "a minute of the three hours is left";
        zone->Advance(TimeSpan::FromMinutes(1));
        Frame();
        EXPECT_FALSE(TavoXPBoostHandler::IsActive());
    }
}

TEST_F(BoostTest, ABoostSavedInTheHourTheClocksGoBackKeepsItsRealMinutes) {
    // An hour granted, saved with minutes left and loaded later: the end neither moves an hour when it
    // or the save falls in the repeated hour, nor is the clock faces' hour back taken for a rewind.
    auto newYorkAutumn = [](DateTime utcNow) {
        // The offset goes from -4 to -5 hours at 06:00 UTC, so the faces from 01:00 to 02:00 come
        // round twice.
        return std::make_shared<SummerTimeClock>(utcNow, TimeSpan(-4, 0, 0),
                                                 DateTime(2027, 11, 7, 6, 0, 0, DateTimeKind::Utc), TimeSpan(-5, 0, 0));
    };
    struct Case {
        const char* name;
        std::shared_ptr<SummerTimeClock> zone;
        // Minutes from the grant to the save, and from the save to the next load.
        int savedAfter, closedFor;
    } cases[] = {
        // Granted at 00:40, ending at 01:40 the first time round.
        {"London, the end's first run",
         SummerTimeClock::LondonAutumn(DateTime(2027, 10, 30, 23, 40, 0, DateTimeKind::Utc)), 30, 0},
        // Granted at 01:40 the first time round, ending at 01:40 the second.
        {"New York, the end's second run", newYorkAutumn(DateTime(2027, 11, 7, 5, 40, 0, DateTimeKind::Utc)), 30, 0},
        // Saved at 01:50 summer time, loaded at 01:05 winter time.
        {"London, closed over the change",
         SummerTimeClock::LondonAutumn(DateTime(2027, 10, 31, 0, 20, 0, DateTimeKind::Utc)), 30, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clock::Set(c.zone);
        // The London case at the end lies a week before the New York one, so a save left from New
        // York would look like a clock set back.
        store.DeleteAll();
        Start();
        TavoXPBoostHandler::Activate();
        Frame();
        c.zone->Advance(TimeSpan::FromMinutes(c.savedAfter));
        Frame();
        boosts->SaveMyData(store);
        c.zone->Advance(TimeSpan::FromMinutes(c.closedFor));
        Start();
        Frame();
        ASSERT_TRUE(TavoXPBoostHandler::IsActive());
        // The first two cases have 60 - 30 - 0 = 30 minutes left, the last one 60 - 30 - 15 = 15.
        const TimeSpan left = TimeSpan::FromMinutes(60 - c.savedAfter - c.closedFor);
        // The expiry is a clock face, and 01:40 occurs twice in such a night, so it is turned into
        // UTC with the offset in force now. In the first London case the offset is one hour and
        // the face 01:40 becomes 00:40 UTC, 30 minutes after the 00:10 UTC at loading.
        const DateTime end = DateTime::SpecifyKind(Expiry() - (KivoDateTime::Now() - KivoDateTime::UtcNow()),
                                                   DateTimeKind::Utc);  // held at the present offset
        EXPECT_EQ(KivoDateTime::RealTimeUntil(end).totalMinutes(), left.totalMinutes());
        c.zone->Advance(left - TimeSpan::FromMinutes(1));
        Frame();
        EXPECT_TRUE(TavoXPBoostHandler::IsActive()) << "a minute is left";
        c.zone->Advance(TimeSpan::FromMinutes(1));
        Frame();
        EXPECT_FALSE(TavoXPBoostHandler::IsActive());
    }
}

TEST_F(BoostTest, ABoostEndingUnderItsOpenTooltipTakesTheTooltipOffTheViewStack) {
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<KivoUIManagerBase>();
    // The widget's parent hangs under the root that carries the canvas and the UI manager, whose
    // view stack the tooltip goes onto.
    Node* parent = Node::Create("Coin", root, &RectTransform::StaticType());
    boosts->boostDefinitions[0]->prefabLocationPairs.push_back(
        {"XP_BAR", Template::Load("goals/boosts/XPBarBoostWidget")});
    TavoBoostWidgetTrackerDynamic tracker("XP_BAR", &parent->transform());
    tracker.Subscribe();
    TavoXPBoostHandler::Activate();
    // This template carries the tooltip kind of widget, hence the cast. The plain pointer is good
    // until the boost ends, since the widget is destroyed then.
    auto* widget = dynamic_cast<TavoBoostWidgetUITooltip*>(tracker.widget.get());
    ASSERT_TRUE(widget && widget->tooltipView());
    widget->OnButtonPressed();
    ASSERT_EQ(ui->GetDisplayedViews().size(), 1u);
    clock->Advance(TimeSpan::FromMinutes(60));
    Frame();
    EXPECT_FALSE(tracker.widget);
    EXPECT_TRUE(ui->GetDisplayedViews().empty()) << "no view left that lives in a destroyed widget";
    tracker.Unsubscribe();
}

TEST_F(BoostTest, ThePlayMenuEntryIsMadeOncePerLayoutAndGoesWithTheBoost) {
    Node* buttons = Node::Create("Buttons", nullptr, &RectTransform::StaticType());
    // A button that is there already, so that the check on the first child shows the entry is put
    // in front of it.
    Node::Create("Existing", buttons, &RectTransform::StaticType());
    boosts->boostDefinitions[0]->playMenuBoostWidgets = {
        Template::Load("goals/boosts/PlayMenuBoostWidgetPhonePortrait")};
    TavoBoostWidgetTrackerPlayMenu menu;
    boosts->SubscribeTracker(&menu);
    KivoLayout portrait;
    portrait.device = 1;
    portrait.orientation = 1;
    // The menu is subscribed but no boost is running, so there is nothing to show.
    EXPECT_FALSE(menu.TryShowForLayout(portrait, buttons->transform()));
    TavoXPBoostHandler::Activate();
    EXPECT_TRUE(menu.TryShowForLayout(portrait, buttons->transform()));
    // The entry for this layout exists by now; false means that no second one was made.
    EXPECT_FALSE(menu.TryShowForLayout(portrait, buttons->transform()));
    EXPECT_TRUE(menu.IsShowing(portrait));
    EXPECT_EQ(buttons->children().front()->GetComponent<TavoPlayMenuBoostWidgetUI>(),
              menu.widgets.front().second.get());
    menu.UpdateForTopButtonStatus(portrait, false);
    EXPECT_FALSE(menu.widgets.front().second->topButtonBackground->activeSelf());
    // Deactivating reaches the tracker at once: the entry is gone without a frame in between.
    boosts->DeactivateBoost("XP_BOOST");
    EXPECT_FALSE(menu.IsShowing(portrait));
    EXPECT_TRUE(menu.widgets.empty());
    boosts->UnsubscribeTracker(&menu);
}

TEST_F(BoostTest, TheEarnedPopupGrantsOnceHoweverOftenCloseAndBackArePressed) {
    Node* root = Instantiate(Template::Load("goals/boosts/XPBoostEarnedLayout"), nullptr);
    auto* element = root->GetComponent<TavoSpecialOpponentXPBoostEarnedElement>();
    ASSERT_TRUE(element);
    int granted = 0, closed = 0;
    // Tolerates the audio error for as long as it is in scope, which covers both popups.
    ExpectErrors noSounds{"audio hooks are not defined"};
    element->Populate([&] { ++granted; }, [&] { ++closed; }, std::nullopt);
    EXPECT_FALSE(element->doubleXPPopupBodyText->text().empty());
    // Close, back and close again, in this order: whichever comes first grants and closes, and the
    // later ones must find that done.
    element->closeButton->Press();
    element->PlayXPBoostEarnedAnimationsFromCloseButtonPressed();
    element->closeButton->Press();
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(closed, 1);

    // The skip variant flies as it is shown; a close or back press after that grants nothing more.
    Node* skipped = Instantiate(Template::Load("goals/boosts/XPBoostEarnedLayout"), nullptr);
    auto* skip = skipped->GetComponent<TavoSpecialOpponentXPBoostEarnedElement>();
    ASSERT_TRUE(skip);
    skip->Populate([&] { ++granted; }, [&] { ++closed; }, std::nullopt);
    skip->OnViewWasShown(true);
    skip->closeButton->Press();
    skip->PlayXPBoostEarnedAnimationsFromCloseButtonPressed();
    // Both popups share the counters, so one more grant and one more closing make two of each.
    EXPECT_EQ(granted, 2);
    EXPECT_EQ(closed, 2);
}

TEST_F(BoostTest, AWonRoundEarnsTwiceItsExperienceWhileTheBoostRuns) {
    auto* progression = Node::Create("Progression")->AddComponent<CorvaneProgressionManager>();
    progression->corvaneLevelData = DataAsset::Create<CorvaneProgressionLevelData>();
    // The same call is made before and after the boost starts, so the boost alone accounts for the
    // change from 20 to 40.
    auto plain = progression->AddExpForGameWon(nullptr, nullptr);
    EXPECT_EQ(plain->GetTotalExpApplied(), 20u);
    EXPECT_FALSE(plain->HasBonusType(KivoGameWonExpResult::BonusType::XpBoost));
    TavoXPBoostHandler::Activate();
    auto boosted = progression->AddExpForGameWon(nullptr, nullptr);
    EXPECT_EQ(boosted->GetTotalExpApplied(), 40u) << "the base and an equal boost bonus";
    EXPECT_TRUE(boosted->HasBonusType(KivoGameWonExpResult::BonusType::XpBoost));
}
