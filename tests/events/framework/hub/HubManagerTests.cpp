/*
 * Drives the events hub manager with stub event managers: each test hangs stubs on nodes under the
 * hub, gives them lists of events, fills and registers them where the hub must know them, then
 * asks the hub what to list, what to show on the button, whom to prompt and how to word the time
 * left. The clock is pinned to a fixed noon, so expected dates and texts follow from offsets in
 * days. A changed list reaches the hub's answers through Fill, so tests call it again after each
 * change. Saved state goes through dictionary storages, and further tests cover layout rules and
 * toast equality.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "HubTestEvents.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventPlayfieldButtonToastConfig.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "support/SetRemoteValues.h"
#include "support/Testing.h"

// The stub types are reflected once, here; HubScreensTests.cpp uses the same types without
// repeating these lines.
REFLECT(HubTestDefinition) {}
REFLECT(HubEventsA) {}
REFLECT(HubEventsB) {}
REFLECT(HubEventsC) {}
REFLECT(HubEventsD) {}

namespace {

/// A game manager whose remote configuration answers what the test sets.
class RemoteValuesGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(RemoteValuesGameManager, KivoGameManagerBase)
  public:
    // Neither game logic nor user settings exist while this manager stands in, so a hub call made
    // beside it must do without both.
    KivoGameLogic* gameLogicBase() const override { return nullptr; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};

}  // namespace

// The unnamed namespace is closed before this line and opened again after it, which puts the macro
// at global scope like the four above.
REFLECT(RemoteValuesGameManager) {}

namespace {
// Event dates, the install date and the ends of the suppression window are all written as offsets
// from this instant.
const DateTime kNow(2026, 3, 10, 12, 0, 0);

class HubManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset goes first, before this test puts its own clock, roots and content in place.
        StaticReset::RunAll();
        // The fixture keeps its own handle on the clock it installs, so a test can move time while
        // the hub reads the same object.
        clock = std::make_shared<ManualClock>(kNow);
        Clock::Set(clock);
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        // Content is read anew only after the roots are set, because the roots say where it is
        // found.
        ContentLoader::instance().Reload();
        hubNode = Node::Create("Events");
        hub = hubNode->AddComponent<KivoEventsHubManager>();
    }
    void TearDown() override {
        // The scene goes while the manual clock is still installed, so nothing torn down here sees
        // another time.
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
    }

    // Hangs a stub on a node of its own, under the hub unless another parent is given. It does not
    // register the stub; tests that need that call RegisterEventManager. Each stub writes to the
    // fixture's single promptLog, so the log gives the order across managers.
    template <class T>
    T* AddManager(const char* name, Node* parent = nullptr) {
        Node* n = Node::Create(name, parent ? parent : hubNode);
        auto* m = n->AddComponent<T>();
        m->label = name;
        m->promptLog = &promptLog;
        return m;
    }
    /// An event of the given id running from `startDays` to `endDays` from now.
    static Shared<HubTestInstance> Event(int id, double startDays, double endDays, int levels = 10) {
        // An event is finished when its progress reaches `levels`: 10 finishes one made with the
        // default, while an event made with one level is finished by a progress of 1.
        auto d = HubTestDefinition::Make(id, kNow.AddDays(startDays), kNow.AddDays(endDays), levels);
        return MakeShared<HubTestInstance>(d);
    }
    static std::vector<int> Ids(const KivoEventsHubManager::EventList& events) {
        std::vector<int> ids;
        for (const auto& e : events) ids.push_back(e->eventDefinitionId());
        return ids;
    }

    std::shared_ptr<ManualClock> clock;
    Node* hubNode = nullptr;
    KivoEventsHubManager* hub = nullptr;
    std::vector<std::string> promptLog;
};

// Event 3 ends in 1 day, event 2 in 5 and event 1 in 2, but event 1 is finished, so it falls
// behind both unfinished ones: 3, 2, 1. Of the upcoming events, starting in 7, 1 and 3 days, only
// the nearest, 11, is added at the end.
TEST_F(HubManagerTest, ListsUnfinishedEventsBySoonestEndThenTheNextToStart) {
    auto* first = AddManager<HubEventsA>("first");
    auto* second = AddManager<HubEventsB>("second");
    auto a = Event(1, -1, 2, 1);  // ends in 2 days, completed below
    auto b = Event(2, -1, 5);
    auto c = Event(3, -1, 1);
    a->SetEventProgress(1);
    first->activeList = {a, b};
    second->activeList = {c};
    first->upcomingList = {Event(10, 7, 14)};
    second->upcomingList = {Event(11, 1, 8), Event(12, 3, 9)};
    first->Fill();
    second->Fill();
    EXPECT_TRUE(hub->RegisterEventManager(first));
    EXPECT_TRUE(hub->RegisterEventManager(second));
    // Registering the same manager again is refused and leaves the count at two, so its events are
    // not listed twice.
    EXPECT_FALSE(hub->RegisterEventManager(first));
    EXPECT_EQ(hub->eventManagers().size(), 2u);

    EXPECT_EQ(Ids(hub->GetSortedListOfEventsForEventsHub()), (std::vector<int>{3, 2, 1, 11}));

    // The same end: the shorter event first, whichever manager holds it.
    auto longer = Event(20, -3, 4), shorter = Event(21, -1, 4);
    // Both events end in 4 days; event 20 lasts 7 days in all and event 21 lasts 5, so 21 leads
    // although its manager was registered second.
    first->activeList = {longer};
    second->activeList = {shorter};
    // Without this the soonest upcoming event, 11, would still close the list.
    first->upcomingList.clear();
    second->upcomingList.clear();
    first->Fill();
    second->Fill();
    EXPECT_EQ(Ids(hub->GetSortedListOfEventsForEventsHub()), (std::vector<int>{21, 20}));
}

// The later event is put first in the list, so the button's choice must come from the end times
// and not from the list's order.
TEST_F(HubManagerTest, ButtonShowsTheDealsEventElseTheSoonestUnfinished) {
    auto* events = AddManager<HubEventsA>("events");
    auto soon = Event(1, -1, 1), later = Event(2, -1, 6);
    events->activeList = {later, soon};
    events->Fill();
    hub->RegisterEventManager(events);
    EXPECT_EQ(hub->GetEventToShowOnPlayfieldButton(), soon);

    // An event whose deal is on the table wins over the one that ends sooner, and it alone counts
    // as being played.
    events->currentDealEvent = later;
    EXPECT_EQ(hub->GetEventToShowOnPlayfieldButton(), later);
    EXPECT_TRUE(hub->IsPlayingEvent(later));
    EXPECT_FALSE(hub->IsPlayingEvent(soon));

    // With no deal on the table and both events at 10 of 10 levels nothing is left to choose, and
    // the answer is an empty handle.
    events->currentDealEvent = {};
    soon->SetEventProgress(10);
    later->SetEventProgress(10);
    EXPECT_FALSE(hub->GetEventToShowOnPlayfieldButton());
}

// The events end in 6, 1 and 2 days for late, suppressed and declines, and idle has none. The one
// ending soonest is suppressed and must not be asked, so the log reads declines, then late. Idle
// never appears in it.
TEST_F(HubManagerTest, StartupPromptTriesActiveTypesBySoonestEndSkippingSuppressedOnes) {
    auto* late = AddManager<HubEventsA>("late");
    auto* suppressed = AddManager<HubEventsB>("suppressed");
    auto* declines = AddManager<HubEventsC>("declines");
    auto* idle = AddManager<HubEventsD>("idle");
    late->activeList = {Event(1, -1, 6)};
    suppressed->activeList = {Event(2, -1, 1)};
    declines->activeList = {Event(3, -1, 2)};
    late->Fill();
    suppressed->Fill();
    declines->Fill();
    idle->Fill();
    for (KivoIEventManager* m : std::vector<KivoIEventManager*>{late, suppressed, declines, idle})
        hub->RegisterEventManager(m);
    suppressed->suppressed = true;
    // The suppressed manager would accept if asked; a hub that asked it would stop there, and the
    // log would show it.
    suppressed->answersPrompt = true;
    late->answersPrompt = true;

    EXPECT_TRUE(hub->AttemptToShowStartupPrompt());
    EXPECT_EQ(promptLog, (std::vector<std::string>{"declines", "late"}));

    // With nobody accepting, the same two are asked in the same order and the result is false.
    promptLog.clear();
    late->answersPrompt = false;
    EXPECT_FALSE(hub->AttemptToShowStartupPrompt());
    EXPECT_EQ(promptLog, (std::vector<std::string>{"declines", "late"}));
}

TEST_F(HubManagerTest, TimeLeftTextsAtTheirBoundaries) {
    // `button` is the short text with its two largest units, `longForm` always has all four. For
    // 90061 seconds, which is 86400 + 3600 + 60 + 1, they are "1d 1h" and "1d 1h 1m 1s".
    struct Case {
        int64_t seconds;
        const char* button;
        const char* longForm;
    } cases[] = {
        {59, "59s", "0d 0h 0m 59s"},     {60, "1m 0s", "0d 0h 1m 0s"},         {3599, "59m 59s", "0d 0h 59m 59s"},
        {3600, "1h 0m", "0d 1h 0m 0s"},  {86399, "23h 59m", "0d 23h 59m 59s"}, {86400, "1d 0h", "1d 0h 0m 0s"},
        {90061, "1d 1h", "1d 1h 1m 1s"},
    };
    auto event = MakeShared<HubTestInstance>(HubTestDefinition::Make(1, kNow.AddDays(-1), kNow.AddDays(10)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Part of a second more is cut off, not rounded up.
        event->SetEventEndTime(kNow + TimeSpan::FromSeconds(static_cast<double>(c.seconds) + 0.6));
        // The second argument asks for the leading label and the third for the short form.
        EXPECT_EQ(hub->GetTimeLeftString(event, false, true), c.button);
        EXPECT_EQ(hub->GetTimeLeftString(event, false, false), c.longForm);
        EXPECT_EQ(hub->GetTimeLeftString(event, true, true), std::string("Ends in ") + c.button);
    }
    // Not yet started: no label even when asked.
    auto upcoming = MakeShared<HubTestInstance>(HubTestDefinition::Make(2, kNow.AddDays(1), kNow.AddDays(2)));
    // The event starts in 1 day and ends in 2, and the text says two days: the count runs to the
    // end of the event, not to its start.
    EXPECT_EQ(hub->GetTimeLeftString(upcoming, true, true), "2d 0h");
    // An event past its end gets a fixed sentence in place of a count, and an empty handle gives
    // an empty text.
    event->SetEventEndTime(kNow - TimeSpan::FromSeconds(1));
    EXPECT_EQ(hub->GetTimeLeftString(event, true, true), "Event ended");
    EXPECT_EQ(hub->GetTimeLeftString({}, true, true), "");
}

TEST_F(HubManagerTest, NewUsersAreSparedEventPopupsUntilTheyTryAnEvent) {
    // An empty storage means a first run: the install date becomes the present moment and the
    // window ends 7 days later.
    KivoDictionaryStorage empty;
    hub->LoadMyData(empty);
    EXPECT_EQ(hub->eventSuppressFeatureInstallDate(), kNow);
    EXPECT_EQ(hub->suppressFeaturesDate(), kNow.AddDays(7));
    EXPECT_TRUE(hub->ShouldSuppressEventPromptsForNewUsers());

    // One attempted event ends the suppression at once, even though the window itself still has
    // its full week to run.
    hub->MarkFirstEventEverHasBeenAttempted();
    EXPECT_FALSE(hub->ShouldSuppressEventPromptsForNewUsers());

    KivoDictionaryStorage saved;
    hub->SaveMyData(saved);
    // The clock moves before the load, so an install date stamped afresh would show as three days
    // late. The saved date has to win.
    clock->SetUtcNow(kNow.AddDays(3));
    // The old hub is destroyed before its successor is made, and both fixture pointers are set to
    // the new objects because the rest of the test uses them.
    DestroyImmediate(hubNode);
    hubNode = Node::Create("Again");
    hub = hubNode->AddComponent<KivoEventsHubManager>();
    hub->LoadMyData(saved);
    EXPECT_EQ(hub->eventSuppressFeatureInstallDate(), kNow);
    EXPECT_EQ(hub->suppressFeaturesDate(), kNow.AddDays(7));
    EXPECT_TRUE(hub->hasEventEverBeenAttempted());
    EXPECT_FALSE(hub->ShouldSuppressEventPromptsForNewUsers());

    // Without a game manager there is no remote value: the window is the default week, and the
    // lockout removed ends it at once.
    clock->SetUtcNow(kNow);
    KivoDictionaryStorage fresh;
    // Loading an empty storage into a hub already in use also clears the attempted mark, which
    // would otherwise keep the window from having any effect below.
    hub->LoadMyData(fresh);
    EXPECT_FALSE(hub->hasEventEverBeenAttempted());
    clock->SetUtcNow(kNow.AddDays(6));
    EXPECT_TRUE(hub->ShouldSuppressEventPromptsForNewUsers());
    // Removing the lockout moves the window's end to the present, day 6. An end equal to the
    // present no longer suppresses.
    hub->RemoveEventLockoutForNewUsers();
    EXPECT_EQ(hub->suppressFeaturesDate(), kNow.AddDays(6));
    EXPECT_FALSE(hub->ShouldSuppressEventPromptsForNewUsers());
    // The end is worked out again from the install date, day 0 plus 7, which undoes the removal
    // above. On day 7 exactly the window is over.
    hub->UpdateSuppressionRemoteConfigValue();
    EXPECT_EQ(hub->suppressFeaturesDate(), kNow.AddDays(7));
    clock->SetUtcNow(kNow.AddDays(7));
    EXPECT_FALSE(hub->ShouldSuppressEventPromptsForNewUsers());

    // A user whose data an earlier version wrote is never a new user, whatever the window says.
    clock->SetUtcNow(kNow);
    // The clock is back at day 0 before this load, so the window again runs from day 0 to day 7
    // and day 1 lies inside it. That is asserted first, so the change after it can come only from
    // the existing-user mark.
    hub->LoadMyData(fresh);
    clock->SetUtcNow(kNow.AddDays(1));
    ASSERT_TRUE(hub->ShouldSuppressEventPromptsForNewUsers());
    auto* game = Node::Create("Game")->AddComponent<RemoteValuesGameManager>();
    game->isExistingUser = true;
    EXPECT_FALSE(hub->ShouldSuppressEventPromptsForNewUsers());
}

// The remote length of the new-user window is taken from 0 to 30 days; any other is the default week.
TEST_F(HubManagerTest, TheRemoteSuppressionDaysOutsideTheirRangeGiveTheDefaultWeek) {
    auto* game = Node::Create("Game")->AddComponent<RemoteValuesGameManager>();
    auto remote = MakeShared<SetRemoteValues>();
    game->firebaseRemoteConfig = remote;
    KivoDictionaryStorage fresh;
    hub->LoadMyData(fresh);
    ASSERT_EQ(hub->eventSuppressFeatureInstallDate(), kNow);
    // Both ends of the range count as inside: 0 closes the window on the install moment and 30 is
    // taken as it is, while -1 and 31 each fall back to 7.
    const std::pair<int, int> cases[] = {{-1, 7}, {31, 7}, {0, 0}, {30, 30}};
    for (auto [value, days] : cases) {
        // The hub reads the value only when told to, so each new number is followed by an update
        // call.
        remote->ints[KivoEventsHubManager::FIREBASE_EVENT_SUPPRESSION_DAYS] = value;
        hub->UpdateSuppressionRemoteConfigValue();
        EXPECT_EQ(hub->firebaseEventsSuppressionDays(), days) << value;
        EXPECT_EQ(hub->suppressFeaturesDate(), kNow.AddDays(days)) << value;
    }
}

// None of the three is registered: the hub finds them by their place beneath its node. The nested
// one hangs under another manager and is inactive, yet it is reached, while the one elsewhere in
// the scene is not.
TEST_F(HubManagerTest, RestoreLinksReachEveryEventManagerUnderTheHub) {
    auto* first = AddManager<HubEventsA>("first");
    auto* nested = AddManager<HubEventsB>("nested", &first->node());
    auto* outside = AddManager<HubEventsC>("outside", Node::Create("Elsewhere"));
    nested->node().SetActive(false);
    first->restores = true;
    // One manager that restores is enough for a true result, and the counts show that both
    // managers under the hub were still handed the parameters.
    EXPECT_TRUE(hub->HandleMultiRestoreParameters({{"k", "v"}}));
    EXPECT_EQ(first->restoresSeen, 1);
    EXPECT_EQ(nested->restoresSeen, 1);
    EXPECT_EQ(outside->restoresSeen, 0);
    first->restores = false;
    EXPECT_FALSE(hub->HandleMultiRestoreParameters({}));
}

TEST_F(HubManagerTest, DealsBelongToNoEventWithoutAManagerClaimingThem) {
    // The stub is registered but the deal handle is empty, so the answers stay null and false.
    hub->RegisterEventManager(AddManager<HubEventsA>("events"));
    EXPECT_EQ(hub->GetEventManagerForDeal({}), nullptr);
    EXPECT_FALSE(hub->IsDealAnEventDeal({}));
    EXPECT_FALSE(hub->IsPlayingEvent());
}

// A card offers to go on only with the event the player started and whose deal is on the table.
TEST_F(HubManagerTest, TheCardButtonContinuesOnlyTheStartedEventBeingPlayed) {
    auto* events = AddManager<HubEventsA>("events");
    auto playing = Event(1, -1, 3), other = Event(2, -1, 3);
    events->activeList = {playing, other};
    events->Fill();
    hub->RegisterEventManager(events);
    events->currentDealEvent = playing;
    EXPECT_EQ(playing->GetEventCardButtonText(), "Play now");  // its deal is dealt, but it was never started
    playing->MarkEventAttempted();
    other->MarkEventAttempted();
    EXPECT_EQ(playing->GetEventCardButtonText(), "Continue");
    // This event was started too, but the deal on the table belongs to the other one, so its card
    // offers a new start.
    EXPECT_EQ(other->GetEventCardButtonText(), "Play now");
    events->currentDealEvent = {};
    EXPECT_EQ(playing->GetEventCardButtonText(), "Play now");
}

// Popups are reduced once more than 30 days have passed since the install, to the second.
TEST_F(HubManagerTest, PopupsAreReducedOnlyAfterThirtyWholeDays) {
    EXPECT_FALSE(hub->AreReducedPopupEnabled());  // no game: never
    auto* game = Node::Create("Game")->AddComponent<RemoteValuesGameManager>();
    // The limit is strict: 30 days exactly is not yet enough, and one second more is.
    const std::pair<TimeSpan, bool> cases[] = {
        {TimeSpan::FromDays(29) + TimeSpan::FromHours(23), false},
        {TimeSpan::FromDays(30), false},
        {TimeSpan::FromDays(30) + TimeSpan::FromSeconds(1), true},
    };
    for (auto [since, reduced] : cases) {
        game->freshInstallDateTime = kNow - since;
        EXPECT_EQ(hub->AreReducedPopupEnabled(), reduced) << since.totalSeconds();
    }
}
}  // namespace

namespace {
/// An event type's toasts at the table button: alike when their texts are.
class ToastSource : public Behaviour, public KivoIEventPlayfieldButtonToast {
    CORVANE_OBJECT(ToastSource, Behaviour)
  public:
    bool valid = true;
    bool ToastStillValid() override { return valid; }
    // A missing toast on the other side is unequal. Otherwise only the texts are compared, so
    // toasts that differ in their remaining fields still count as the same.
    bool ToastEquals(const KivoToastConfig* other, const KivoToastConfig& config) override {
        return other && other->text == config.text;
    }
    Shared<Template> GetToastPrefab() override { return {}; }
    KivoToastController* GetToastInstance() override { return nullptr; }
};
}  // namespace
REFLECT(ToastSource) {}

namespace {
// The layouts differ only in their second number. Upright and either match on the screens tried
// here; for landscape, 1000 by 800 matches while 1300 by 1000 and 1920 by 1080 do not. The two
// near sizes bracket the limit without fixing its exact place.
TEST_F(HubManagerTest, TheButtonMatchesTheToolbarUprightAndOnNarrowPhonesOnTheirSide) {
    const KivoLayout portrait(1, 1, -1, -1), landscape(1, 2, -1, -1), either(1, 3, -1, -1);
    struct Case {
        const KivoLayout& layout;
        int width, height;
        bool matches;
    } cases[] = {
        {portrait, 1080, 1920, true},   {landscape, 1000, 800, true}, {landscape, 1920, 1080, false},
        {landscape, 1300, 1000, false}, {either, 1920, 1080, true},
    };
    for (const Case& c : cases) {
        Camera::SetScreenSize(c.width, c.height);
        EXPECT_EQ(hub->ShouldPlayfieldButtonMatchToolbarHeight(c.layout), c.matches) << c.width << "x" << c.height;
    }
    EXPECT_TRUE(hub->ShouldShowPlayfieldButtonWithCrossPromo(landscape));
    EXPECT_FALSE(hub->ShouldShowPlayfieldButtonWithCrossPromo(portrait));
    // The layout is the same in both calls, so the side follows from the second argument.
    EXPECT_TRUE(hub->ShouldShowPlayfieldButtonOnRight(portrait, true));
    EXPECT_FALSE(hub->ShouldShowPlayfieldButtonOnRight(portrait, false));
    // The flag starts as true so that the call can be seen to clear it: no button was made, hence
    // no rectangle and nothing visible.
    bool visible = true;
    EXPECT_EQ(hub->GetPlayfieldButtonRectTransform(visible), nullptr);
    EXPECT_FALSE(visible);
}

// The first two toasts differ only in a number, 2 against 3, and are equal because their event
// type compares texts. The third has another text and is not.
TEST_F(HubManagerTest, ButtonToastsAreJudgedByTheirEventType) {
    auto* source = Node::Create("Garden")->AddComponent<ToastSource>();
    KivoEventPlayfieldButtonToastConfig a(source, "RoyalGardensEvents", "Water the roses", ToastImages::None, 2, {}, {},
                                          {});
    KivoEventPlayfieldButtonToastConfig b(source, "RoyalGardensEvents", "Water the roses", ToastImages::None, 3, {}, {},
                                          {});
    KivoEventPlayfieldButtonToastConfig c(source, "RoyalGardensEvents", "Pick the pears", ToastImages::None, 2, {}, {},
                                          {});
    EXPECT_TRUE(&a == b);
    EXPECT_FALSE(&a == c);
    // The left side is a pointer, so a missing toast can be compared with a present one and is
    // simply unequal.
    EXPECT_FALSE(static_cast<const KivoEventPlayfieldButtonToastConfig*>(nullptr) == a);
    // Equal toasts must hash alike, or a hashed container would hold both.
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_TRUE(a.IsStillValid());
    // Once its event type is gone a toast no longer holds.
    DestroyImmediate(&source->node());
    EXPECT_FALSE(a.IsStillValid());
    EXPECT_FALSE(&a == b);
}
}  // namespace
