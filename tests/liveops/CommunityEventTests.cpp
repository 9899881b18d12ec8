// The timed-event library and the community event's definitions, records and manager on a manual
// clock: statuses by date, the one active event across managers, the ad-parameter texts and their
// validity, the saved flags, progress, rankings, the popup queue's bookkeeping, and the popups'
// variants when the screen turns.
#include "../core/CoreTestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ads/KivoAdManager.h"
#include "ads/params/KivoAdParamsProvider.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/logic/CorvaneGameLogic.h"
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"
#include "liveops/community/KivoCommunityEventAudioHooks.h"
#include "liveops/community/KivoCommunityEventData.h"
#include "liveops/community/KivoCommunityEventManager.h"
#include "liveops/community/KivoCommunityEventResourceDefinition.h"
#include "liveops/community/screens/KivoCommunityEventPopups.h"
#include "liveops/community/screens/KivoTimedEventCountdownTimer.h"
#include "liveops/timedevents/KivoTimedEventLibraryManager.h"
#include "support/LogicGameManager.h"
#include "support/SummerTimeClock.h"
#include "support/Testing.h"
#include "support/ui/RecordingAudio.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/KivoLocalization.h"

REFLECT(LogicGameManager) {}

namespace {

// The three tiers here match the three reward tiers Variants() gives each side by default, which
// validity asks for. Many expected numbers below come from this text: a community total of 31
// passes every tier, and two wins on 1 May meet that day's helper threshold of 2.
constexpr const char* CONFIG =
    R"({"startDate":"5/1/2024","endDate":"5/8/2024","serverID":12,"tierRequirements":[10,20,30],)"
    R"("helperThresholds":[2,4,6],"helperTiers":[1000000,100000,10000,1000]})";

// Owls carry three reward tiers whatever the argument, and only foxes follow it, so Variants(2)
// yields a definition whose sides disagree. Each tier is a list holding the same single reward,
// resource 1 of type 0, so unlocking a tier of either side leads to the same card back.
std::string Variants(int tiersOfSecond = 3) {
    auto tiers = [](int n) {
        // Builds a list of lists: for n = 2 it is two one-reward lists with a comma between them.
        // The comma goes in front of every entry but the first, so none trails, and n = 0 gives an
        // empty list.
        std::string text = "[";
        for (int i = 0; i < n; ++i) text += std::string(i ? "," : "") + R"([{"resourceID":1,"resourceType":0}])";
        return text + "]";
    };
    return R"({"a":{"ID":"owls","name":"Owls","rewards":)" + tiers(3) +
           R"(},"b":{"ID":"foxes","name":"Foxes","rewards":)" + tiers(tiersOfSecond) + "}}";
}

// Gives each test the project's own content and an ad manager whose parameters start empty, so an
// event exists only if the test builds it or puts its texts in.
class CommunityTest : public CoreTest {
  protected:
    // The base set-up comes first because it provides the clock and data folder that later steps
    // and tests use. The roots are changed before Reload(), since reloading under the old ones
    // would read the wrong folders.
    void SetUp() override {
        CoreTest::SetUp();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        ads = Node::Create("Ads")->AddComponent<KivoAdManager>();
        auto provider = std::make_unique<KivoBuiltInAdParams>("corvane");
        // The raw pointer is taken before the provider is moved into the ad manager, because the
        // unique_ptr is empty afterwards. The ad manager then owns the provider, so params may be
        // used only while it keeps this one.
        params = provider.get();
        params->parameters = JsonValue::MakeObject();
        ads->adParamsProvider = std::move(provider);
    }
    // Undoes SetUp in reverse: the scene goes while the test's content is still in place, then the
    // default roots return and are read again, and the base class finishes last.
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
        CoreTest::TearDown();
    }
    // Noon UTC by default, well away from midnight, so a test that names only a day does not
    // depend on which side of a day boundary it falls.
    void Today(int month, int day, int hour = 12) { clock_->SetUtcNow(DateTime(2024, month, day, hour, 0, 0)); }
    // Returns a new definition at every call, so a test may edit its own without touching
    // another's. The checks are EXPECT and not ASSERT because a fatal assertion can only be used
    // in a function returning void.
    static Shared<KivoCommunityEventDefinition> Definition(const std::string& id = "spring") {
        KivoCommunityEventDefinition fresh;
        fresh.eventId = id;
        EXPECT_TRUE(fresh.AttemptUpdateVariants(Variants()));
        EXPECT_TRUE(fresh.AttemptUpdateConfig(CONFIG));
        EXPECT_TRUE(fresh.IsValid());
        return MakeShared<KivoCommunityEventDefinition>(fresh);
    }
    // The default argument is evaluated afresh at each call, so two plain Event() calls do not
    // share a definition. Tests rely on that when they change dates or day counts through
    // eventDefinition.
    static Shared<KivoCommunityEventData> Event(const Shared<KivoCommunityEventDefinition>& definition = Definition()) {
        auto event = MakeShared<KivoCommunityEventData>();
        event->SetTimedEventDefinition(definition);
        return event;
    }
    KivoAdManager* ads = nullptr;
    KivoBuiltInAdParams* params = nullptr;
};

TEST_F(CommunityTest, AnEventsStatusFollowsItsDatesAndNeverMovesBack) {
    // One event runs through all the dates in order, and since its status only moves forward the
    // cases must stay sorted by day. The end date is not playable: with 8 May as the end, 7 May is
    // the last playable day, 8 and 9 May come after, and 10 May is elapsed.
    auto event = Event();
    struct Case {
        int month, day;
        KivoTimedEventStatus status;
    } cases[] = {{4, 29, KivoTimedEventStatus::NotStarted},   {4, 30, KivoTimedEventStatus::BeforePlayable},
                 {5, 1, KivoTimedEventStatus::Playable},      {5, 7, KivoTimedEventStatus::Playable},
                 {5, 8, KivoTimedEventStatus::AfterPlayable}, {5, 9, KivoTimedEventStatus::AfterPlayable},
                 {5, 10, KivoTimedEventStatus::Elapsed}};
    for (const Case& c : cases) {
        Today(c.month, c.day);
        // The argument -1 asks for the status to be worked out from the dates and the clock. Any
        // other value used here is a status to force, given as its integer.
        event->SetTimedEventStatus(-1);
        EXPECT_EQ(event->currentEventStatus, c.status) << c.month << "/" << c.day;
    }
    // Elapsed stays; a forced status holds against the dates.
    Today(5, 3);
    event->SetTimedEventStatus(-1);
    EXPECT_EQ(event->currentEventStatus, KivoTimedEventStatus::Elapsed);
    // Forcing can take an event back, here from elapsed to after playable, which working it out
    // from the dates does not do. The next call with -1 runs on 3 May, a playable date, and still
    // leaves the forced status alone.
    event->SetTimedEventStatus(int(KivoTimedEventStatus::AfterPlayable));
    event->SetTimedEventStatus(-1);
    EXPECT_EQ(event->currentEventStatus, KivoTimedEventStatus::AfterPlayable);

    // With no days after, the end date itself is still after playable and the next day elapsed.
    auto tight = Event();
    tight->eventDefinition->eventAfterPlayableDayCount = 0;
    Today(5, 8);
    tight->SetTimedEventStatus(-1);
    EXPECT_EQ(tight->currentEventStatus, KivoTimedEventStatus::AfterPlayable);
    Today(5, 9);
    tight->SetTimedEventStatus(-1);
    EXPECT_EQ(tight->currentEventStatus, KivoTimedEventStatus::Elapsed);

    // A missing date means not started, but an event further on keeps its status.
    tight->eventDefinition->endDate = DateTime();
    tight->SetTimedEventStatus(-1);
    EXPECT_EQ(tight->currentEventStatus, KivoTimedEventStatus::Elapsed);
    // A fresh event is needed here: one that had already moved on would keep its status, as the
    // case above shows, and would hide what a missing start date gives.
    auto undated = Event();
    undated->eventDefinition->startDate = DateTime();
    undated->SetTimedEventStatus(-1);
    EXPECT_EQ(undated->currentEventStatus, KivoTimedEventStatus::NotStarted);
}

TEST_F(CommunityTest, TheTimeLeftTextTakesHoursWithinADayAndDaysRoundedUpBeyond) {
    std::string text;
    // Exactly one day is still written as a clock, hence 24:00:00. One second more switches to
    // days and rounds up: 86401 / 86400 is just over 1, so it reads 2 days. A whole number of days
    // is not raised, so 5 * 86400 stays at 5.
    KivoTimedEventLibraryManager::SetTimeLeftText("Ends in ", text, 86400);
    EXPECT_EQ(text, "Ends in 24:00:00");
    KivoTimedEventLibraryManager::SetTimeLeftText("Ends in ", text, 86401);
    EXPECT_EQ(text, "Ends in 2 days");
    // The countdown follows a label of its own on every screen ("Time left:", "It starts in:", "Ends
    // in"), which says whether the days run to a start or an end: the days say no more than a count.
    for (LocKey::Kivo label : {LocKey::Kivo(0x26e4853cu), LocKey::KivoKey("COMMUNITY_EVENT_STARTING_SOON_TEXT"),
                               LocKey::KivoKey("COMMUNITY_EVENT_HUB_ENDS_IN")}) {
        const std::string prefix = KivoLocalization::Get(label) + " ";
        KivoTimedEventLibraryManager::SetTimeLeftText(prefix, text, 5 * 86400);
        EXPECT_EQ(text, prefix + "5 days");
    }
    // A negative, infinite or not-a-number time left must still give a readable text, so each of
    // them becomes zeros and none reaches the day count or the hour arithmetic.
    for (double odd : {-5.0, -double(INFINITY), double(INFINITY), std::nan("")}) {
        KivoTimedEventLibraryManager::SetTimeLeftText("", text, odd);
        EXPECT_EQ(text, "00:00:00") << odd;
    }
}

// ---------------------------------------------------------------- the library

class TestEventData : public KivoTimedEventData<KivoTimedEventDefinition> {
  public:
    void HandleAdParamsReady() override {}
};

/// A manager whose one event activates whenever its dates make it due.
class TestEventManager : public KivoTimedEventManagerBase<TestEventData> {
    CORVANE_OBJECT(TestEventManager, Behaviour)
  public:
    int wins = 0;
    void LoadMyData(KivoIStorageReader&) override {}
    void SaveMyData(KivoIStorageWriter&) override {}
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    // The status is worked out again before it is tested, because it does not follow the clock by
    // itself. Only the first event in the list is considered, and an event already active is
    // returned unchanged, so calling this repeatedly does no harm. Null means that nothing is due.
    KivoITimedEventData* AttemptToActivateEvent() override {
        if (!activeEvent && !eventList.empty()) {
            eventList[0]->SetTimedEventStatus(-1);
            if (eventList[0]->currentEventStatus == KivoTimedEventStatus::Playable) ActivateEvent(eventList[0]);
        }
        return activeEvent.get();
    }
    // An event past its playable days but not yet elapsed stays active. True is returned only by
    // the call that really ends it, so a second call, finding no active event, gives false.
    bool AttemptToDeactivateEvent() override {
        if (!activeEvent) return false;
        activeEvent->SetTimedEventStatus(-1);
        if (activeEvent->currentEventStatus != KivoTimedEventStatus::Elapsed) return false;
        DeactivateActiveEvent();
        return true;
    }
    void OnGameWon() override { ++wins; }
    std::optional<std::string> GetToolbarMessageText() override { return std::nullopt; }
    std::optional<KivoStringBackedSceneObjectAsset> GetToolbarAsset() override { return std::nullopt; }
    // With no days after, an event is elapsed on the day following its end date. Add(1, 4) is
    // therefore playable from 1 to 3 May, after playable on the 4th and elapsed from the 5th.
    void Add(int startDay, int endDay) {
        auto definition = MakeShared<KivoTimedEventDefinition>();
        definition->startDate = DateTime(2024, 5, startDay);
        definition->endDate = DateTime(2024, 5, endDay);
        definition->eventAfterPlayableDayCount = 0;
        auto event = MakeShared<TestEventData>();
        event->SetTimedEventDefinition(definition);
        eventList.push_back(event);
    }
};

REFLECT(TestEventManager) {}

// At 01:30 on the night London's clocks go back, first time round, the day's end is 23:30 away:
// the countdown counts from the UTC now, not from the later moment 01:30 also names.
TEST_F(CommunityTest, TheCountdownIsRightTheFirstTimeTheRepeatedHourRuns) {
    // 00:30 UTC is 01:30 summer time, and the end date begins at 00:00 UTC on 1 November, 23 and a
    // half hours later. Taking 01:30 as its second occurrence would start from 01:30 UTC and show
    // 22:30:00.
    Clock::Set(SummerTimeClock::LondonAutumn(DateTime(2027, 10, 31, 0, 30, 0, DateTimeKind::Utc)));
    auto definition = MakeShared<KivoTimedEventDefinition>();
    definition->startDate = DateTime(2027, 10, 30);
    definition->endDate = DateTime(2027, 11, 1);
    TestEventData event;
    event.SetTimedEventDefinition(definition);
    event.SetTimedEventStatus(-1);
    ASSERT_EQ(event.currentEventStatus, KivoTimedEventStatus::Playable);
    KivoTimedEventCountdownTimer timer;
    timer.Init(event, "Ends in ");
    EXPECT_EQ(timer.timeLeftSB, "Ends in 23:30:00");
    // The clock is shared by the whole program, so the fixture's manual one is put back before
    // this test's summer-time clock goes out of use.
    Clock::Set(clock_);
}

// A behaviour that is no event manager. It fills a library entry that the list of managers has to
// pass over.
class NotAnEventManager : public Behaviour {
    CORVANE_OBJECT(NotAnEventManager, Behaviour)
};

REFLECT(NotAnEventManager) {}

TEST_F(CommunityTest, TheLibraryKeepsOneEventActiveAcrossItsManagersFirstInSceneOrder) {
    Node* root = Node::Create("Library");
    auto* library = root->AddComponent<KivoTimedEventLibraryManager>();
    auto* first = Node::Create("First", root)->AddComponent<TestEventManager>();
    auto* second = Node::Create("Second", root)->AddComponent<TestEventManager>();
    // The two ranges overlap on purpose. On 2 May both events are due, so only the order of the
    // managers decides. By 6 May the first has been elapsed for a day while the second is still
    // playable until the 10th.
    first->Add(1, 4);
    second->Add(1, 10);
    KivoDictionaryStorage store;
    library->LoadMyData(store);
    ASSERT_EQ(library->Managers().size(), 2u);
    EXPECT_EQ(library->GetManager<TestEventManager>(), first);
    // Loading finds the managers but activates nothing; the first event becomes active through
    // UpdateActiveEventStatusIfNeeded().
    EXPECT_EQ(library->GetActiveManager(), nullptr);

    Today(5, 2);
    library->UpdateActiveEventStatusIfNeeded();
    EXPECT_EQ(library->GetActiveManager(), first);
    EXPECT_FALSE(second->HasActiveEvent());
    // The win is passed to the active manager alone. The second manager's event is playable on
    // this date as well, so its count staying at 0 shows that the dates by themselves are not
    // enough.
    library->OnGameWon();
    EXPECT_EQ(first->wins, 1);
    EXPECT_EQ(second->wins, 0);

    // Once the first has ended, the next update hands over to the second.
    Today(5, 6);
    // A single update does both halves of the handover: it ends the elapsed event and activates
    // the next one that is due, so no update passes with nothing active.
    library->UpdateActiveEventStatusIfNeeded();
    EXPECT_EQ(library->GetActiveManager(), second);
    EXPECT_FALSE(first->HasActiveEvent());
}

TEST_F(CommunityTest, TheLibraryListsTheManagersStandingInItsEntriesNow) {
    Node* root = Node::Create("Library");
    auto* library = root->AddComponent<KivoTimedEventLibraryManager>();
    auto* first = Node::Create("First", root)->AddComponent<TestEventManager>();
    auto* second = Node::Create("Second", root)->AddComponent<TestEventManager>();
    KivoDictionaryStorage store;
    library->LoadMyData(store);
    ASSERT_EQ(library->Managers().size(), 2u);

    // A destroyed manager leaves the list; an entry that another object takes is asked again.
    DestroyImmediate(&first->node());
    // The destroyed manager disappears from the list but its entry keeps its place. That is why
    // the replacement is written to index 0 below and comes out ahead of the second manager.
    EXPECT_EQ(library->Managers(), (std::vector<KivoITimedEventManagerBase*>{second}));
    auto* replacement = Node::Create("Replacement", root)->AddComponent<TestEventManager>();
    library->eventManagers[0] = Ref<Behaviour>(replacement);
    EXPECT_EQ(library->Managers(), (std::vector<KivoITimedEventManagerBase*>{replacement, second}));
    // The second manager still stands in the scene when its entry is overwritten, yet it leaves
    // the list: the entries decide what is listed, and one that holds no event manager is skipped.
    library->eventManagers[1] = Ref<Behaviour>(root->AddComponent<NotAnEventManager>());
    EXPECT_EQ(library->Managers(), (std::vector<KivoITimedEventManagerBase*>{replacement}));
}

// ---------------------------------------------------------------- definitions

TEST_F(CommunityTest, ConfigurationTextsAreReadOrRejectedAsAWhole) {
    KivoCommunityEventDefinition definition;
    definition.eventId = "spring";
    ASSERT_TRUE(definition.AttemptUpdateVariants(Variants()));
    // Set to a value the text does not mention, to show that reading a configuration does not keep
    // old values for absent keys: the 3 is back at 1 afterwards. The unknown goal type 7 is
    // likewise read as 0 and does not cause the text to be rejected.
    definition.eventBeforePlayableDayCount = 3;
    ASSERT_TRUE(
        definition.AttemptUpdateConfig(R"({"startDate":"5/1/2024","endDate":"5/8/2024","goalType":7,)"
                                       R"("tierRequirements":[10,20,30],"helperThresholds":[],"helperTiers":[5,1]})"));
    EXPECT_EQ(definition.goalType, 0);
    EXPECT_EQ(definition.GetGoalType(), KivoCommunityEventDefinition::CommunityEventGoal::Wins);
    EXPECT_EQ(definition.eventBeforePlayableDayCount, 1);
    EXPECT_EQ(definition.startDate, DateTime(2024, 5, 1));
    EXPECT_EQ(definition.serverEventId, 5);

    // Four texts are refused: an end that is not after the start, missing tier requirements, a
    // date in another format, and something that is not JSON. The expected messages are registered
    // before the calls that log them.
    ExpectErrors logged({"Couldn't parse adparam config dictionary for spring", "Error parsing Date String"});
    EXPECT_FALSE(
        definition.AttemptUpdateConfig(R"({"startDate":"5/8/2024","endDate":"5/8/2024","tierRequirements":[1]})"));
    EXPECT_FALSE(definition.AttemptUpdateConfig(R"({"startDate":"5/1/2024","endDate":"5/8/2024"})"));
    EXPECT_FALSE(
        definition.AttemptUpdateConfig(R"({"startDate":"May 1","endDate":"5/8/2024","tierRequirements":[1]})"));
    EXPECT_FALSE(definition.AttemptUpdateConfig("not json"));  // silently
}

// Every text here parses; it is IsValid() that refuses the result, so reading and validity are
// separate steps. The first two cases break two rules at once, since two requirements also
// disagree with the owls' three reward tiers, and the message shows that the requirements are
// checked before the counts.
TEST_F(CommunityTest, ValidityNamesTheFirstRuleBroken) {
    struct Case {
        const char* config;
        int tiersOfSecond;
        const char* message;
    } cases[] = {
        {R"({"startDate":"5/1/2024","endDate":"5/8/2024","tierRequirements":[10,10],"helperThresholds":[1],"helperTiers":[5,1],"serverID":1})",
         2, "with invalid tier requirements"},
        {R"({"startDate":"5/1/2024","endDate":"5/8/2024","tierRequirements":[0,5],"helperThresholds":[1],"helperTiers":[5,1],"serverID":1})",
         2, "with invalid tier requirements"},
        {R"({"startDate":"5/1/2024","endDate":"5/8/2024","tierRequirements":[1,2,3],"helperThresholds":[1],"helperTiers":[5,1],"serverID":1})",
         2, "with inconsistent tier counts"},
        {R"({"startDate":"5/1/2024","endDate":"5/8/2024","tierRequirements":[1,2,3],"helperThresholds":[3,3],"helperTiers":[5,1],"serverID":1})",
         3, "with invalid helper thresholds"},
        {R"({"startDate":"5/1/2024","endDate":"5/8/2024","tierRequirements":[1,2,3],"helperThresholds":[1],"helperTiers":[5,1],"serverID":0})",
         3, "with an invalid server ID"},
    };
    for (const Case& c : cases) {
        KivoCommunityEventDefinition definition;
        definition.eventId = "spring";
        ASSERT_TRUE(definition.AttemptUpdateVariants(Variants(c.tiersOfSecond)));
        ASSERT_TRUE(definition.AttemptUpdateConfig(c.config));
        ExpectErrors logged(std::string("Trying to build event 'spring' ") + c.message);
        EXPECT_FALSE(definition.IsValid()) << c.message;
    }
}

TEST_F(CommunityTest, SavedIdsRebuildTheirEventsFromTheirSavedTexts) {
    KivoDictionaryStorage store;
    // The empty string and the number in the list are passed over without spoiling the ids around
    // them, so exactly a and b are rebuilt.
    store.SetString("CommunityEvent_DynamicKeys", R"(["a","",7,"b"])");
    for (const char* id : {"a", "b"}) {
        store.SetString(std::string("CommunityEvent_") + id + "_LastAdParamsConfigString", CONFIG);
        store.SetString(std::string("CommunityEvent_") + id + "_LastAdParamsVariantsString", Variants());
    }
    KivoCommunityEventDefinitionLibrary library;
    library.LoadMyData(store);
    ASSERT_EQ(library.eventDefinitions.size(), 2u);
    EXPECT_TRUE(library.eventDefinitions.TryGet("a"));
    EXPECT_TRUE(library.eventDefinitions.TryGet("b"));

    // The ad parameters bring a new event; one that is already known is updated, not announced.
    params->parameters.Set("CommunityEvent_DynamicKeys", R"(["b","c"])");
    params->parameters.Set("CommunityEvent_c_Config", CONFIG);
    params->parameters.Set("CommunityEvent_c_Variants", Variants());
    params->parameters.Set("CommunityEvent_b_Config", CONFIG);
    params->parameters.Set("CommunityEvent_b_Variants", Variants());
    auto added = library.HandleAdParamsAndReturnNewEvents();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->eventId, "c");
    // Saving goes to an empty store, so what is read back was written by this call and is not left
    // over from the texts loaded above.
    KivoDictionaryStorage saved;
    library.SaveMyData(saved);
    EXPECT_EQ(saved.GetString("CommunityEvent_DynamicKeys", ""), R"(["b","c"])");
    EXPECT_EQ(saved.GetString("CommunityEvent_c_LastAdParamsConfigString", ""), CONFIG);
}

// ---------------------------------------------------------------- one user's event

TEST_F(CommunityTest, TierFlagsLoadAtTheTierCountAndGrowWhenTheTiersDo) {
    KivoDictionaryStorage store;
    // The flags are saved as one character per tier. A text of the wrong length, here two for
    // three tiers, or with a character that is no flag, as in 1x1, is dropped whole: the flags
    // start as three unset ones and no part of the text is kept.
    store.SetString("HasShownUnlockedTier-Array", "11");
    store.SetString("HasShownPlayfieldMessage-TierUnlockedArray", "1x1");
    Today(5, 2);
    auto event = Event();
    event->LoadMyData(store);
    EXPECT_EQ(event->hasShownUnlockedPopupForTier, std::vector<bool>(3, false));
    EXPECT_EQ(event->hasShownPlayfieldMessage_TierUnlocked, std::vector<bool>(3, false));

    // A configuration with a fourth tier: the popup of that tier is marked and stays marked.
    event->serverData.cachedCommunityProgress = 45;
    auto bigger = Definition();
    bigger->tierRequirements.push_back({40});
    // The added tier needs a reward on each side as well, or the sides would no longer have as
    // many tiers as there are requirements.
    for (auto& variant : bigger->variants) variant.tierRewards.push_back(variant.tierRewards.back());
    event->SetTimedEventDefinition(bigger);
    // The popups come lowest tier first, and a tier comes up until its flag is set. Marking tiers
    // 0 to 3 in turn leaves nothing, which is reported as -1.
    for (int tier = 0; tier < 4; ++tier) {
        ASSERT_EQ(event->GetTierForNextUnlockPopup(), tier);
        event->SetFlagAt(event->hasShownUnlockedPopupForTier, tier);
    }
    EXPECT_EQ(event->GetTierForNextUnlockPopup(), -1);
    KivoDictionaryStorage saved;
    event->SaveMyData(saved);
    EXPECT_EQ(saved.GetString("HasShownUnlockedTier-Array", ""), "1111");
}

TEST_F(CommunityTest, ProgressTowardsTheNextTier) {
    auto event = Event();
    // Sets both inputs and asks for the current share. The share runs between two neighbouring
    // requirements and not from zero: a total of 25 lies between 20 and 30, giving (25 - 20) / 10
    // = 0.5.
    auto progress = [&](int total, int wins) {
        event->serverData.cachedCommunityProgress = total;
        event->playerWins = wins;
        return event->GetProgressTowardsNextTierPercentageValue(false);
    };
    EXPECT_FLOAT_EQ(progress(5, 0), 0.5f);
    EXPECT_FLOAT_EQ(progress(10, 0), 0.0f);  // a tier just passed: nothing yet towards the next
    // The player's own win lifts an empty bar to a small minimum, so someone who has contributed
    // sees that something has begun.
    EXPECT_FLOAT_EQ(progress(10, 1), 0.001f);
    EXPECT_FLOAT_EQ(progress(25, 0), 0.5f);
    // Beyond the last requirement the share is capped at 1, and the tier in progress stays the
    // last one, index 2, so it can still be used as an index into the tiers.
    EXPECT_FLOAT_EQ(progress(99, 0), 1.0f);
    EXPECT_EQ(event->GetInProgressTierIndex(false), 2);
    // Passing true measures from the total the player last looked at. The current total is still
    // 99 here, but the 12 last viewed lies between 10 and 20, hence tier 1.
    event->serverData.lastViewedCommunityProgress = 12;
    EXPECT_EQ(event->GetInProgressTierIndex(true), 1);
    EXPECT_EQ(KivoCommunityEventData::FormatProgressPercentage(0.5f), "50.00%");
}

TEST_F(CommunityTest, TheHelperRankingFollowsTheDaysThresholdAndKeepsTheBest) {
    auto event = Event();
    Today(5, 1);
    event->playerWins = 1;
    // The share is wins divided by the day's threshold: 1 / 2 on the first day. Of the four
    // ranking tiers, half way gives the second, 100,000, and the full share reached with two wins
    // gives the last, 1,000.
    EXPECT_FLOAT_EQ(event->GetHelperPercentage(false), 0.5f);  // day 0 asks for 2
    EXPECT_EQ(event->GetHelperRankingTopPlayersNumberText(false), "100,000");
    event->playerWins = 2;
    EXPECT_EQ(event->GetHelperRankingTopPlayersNumberText(false), "1,000");
    // After the end, the last day's threshold; the best share stays.
    Today(5, 20);
    EXPECT_FLOAT_EQ(event->GetHelperPercentage(false), 2.0f / 6);
    EXPECT_FLOAT_EQ(event->GetHelperPercentage(true), 1.0f);

    // A single ranking tier is never reached.
    auto single = Definition();
    single->helperRankingTiers = {300};
    auto lone = Event(single);
    lone->playerWins = 99;
    // The lone tier's threshold is not a number, and comparing any share with that is false. Even
    // 99 wins do not reach it, so the text shows 500,000 and not the tier's own 300.
    EXPECT_TRUE(std::isnan(lone->helperRankingTierThresholds[0].first));
    EXPECT_EQ(lone->GetHelperRankingTopPlayersNumberText(false), "500,000");
}

// ---------------------------------------------------------------- the manager

class CommunityManagerTest : public CommunityTest {
  protected:
    // Puts one saved event into the store but does not load it. Each test sets its date first and
    // then calls Load(), because the date decides which status the event wakes up with.
    void SetUp() override {
        CommunityTest::SetUp();
        Node* root = Node::Create("Library");
        library = root->AddComponent<KivoTimedEventLibraryManager>();
        manager = Node::Create("Community", root)->AddComponent<KivoCommunityEventManager>();
        manager->communityEventLibrary = MakeShared<KivoCommunityEventDefinitionLibrary>();
        store.SetString("CommunityEvent_DynamicKeys", R"(["spring"])");
        store.SetString("CommunityEvent_spring_LastAdParamsConfigString", CONFIG);
        store.SetString("CommunityEvent_spring_LastAdParamsVariantsString", Variants());
    }
    // Loading must come first, as it rebuilds the event from the saved texts; the update then
    // activates it if its dates allow.
    void Load() {
        library->LoadMyData(store);
        library->UpdateActiveEventStatusIfNeeded();
    }
    // Dereferences without a check, so it may be used only while an event is active. Tests that
    // see the event end look at the manager's pointer or at saved values from then on.
    KivoCommunityEventData& Active() { return *manager->activeEvent; }
    KivoDictionaryStorage store;
    KivoTimedEventLibraryManager* library = nullptr;
    KivoCommunityEventManager* manager = nullptr;
};

TEST_F(CommunityManagerTest, APromptThatCouldNotBeShownIsNeitherCountedNorMarked) {
    Today(4, 30);
    Load();
    ASSERT_TRUE(manager->activeEvent);
    Active().variantSelected = "owls";
    // The fixture supplies no prefab definitions, so a prompt that is due cannot be made. On 30
    // April the starting-soon prompt is tried, on 2 May the start prompt. Both must return false
    // and leave their flag unset, or the player would never get to see them.
    ExpectErrors logged("Community Event | prefab definitions are not defined.");
    EXPECT_FALSE(library->ShowStartupPrompts());
    EXPECT_FALSE(Active().hasShownEventStartingSoonPopup);
    Today(5, 2);
    Active().SetTimedEventStatus(-1);
    EXPECT_FALSE(library->ShowAfterGamePrompts());
    EXPECT_FALSE(Active().hasShownEventStartPopup);
}

TEST_F(CommunityManagerTest, WinsCountOnlyWhilePlayableAndAnEventWithoutAChoiceEndsAfterItsDates) {
    Today(4, 30);
    Load();
    // The event is already active the day before it starts, so this win does reach the manager; it
    // is the status that keeps it from being counted.
    library->OnGameWon();
    EXPECT_EQ(Active().playerWins, 0);
    Today(5, 2);
    library->UpdateActiveEventStatusIfNeeded();
    library->OnGameWon();
    library->OnGameWon();
    EXPECT_EQ(Active().playerWins, 2);
    EXPECT_FALSE(Active().ShouldShowEndPopup());
    // 8 May is only after playable, when an event with a chosen side would still be kept. Without
    // a choice there is no result to show, so the event ends at once.
    Today(5, 8);
    library->UpdateActiveEventStatusIfNeeded();
    EXPECT_FALSE(manager->activeEvent);
    // Only the mark that the event is completed is written for it. Its wins and its configuration
    // text are absent from this fresh store, so a finished event leaves little behind.
    KivoDictionaryStorage saved;
    library->SaveMyData(saved);
    EXPECT_TRUE(saved.GetBool("CommunityEvent_spring_HasCompletedEvent", false));
    EXPECT_FALSE(saved.HasKey("CommunityEvent_spring_PlayerWins"));
    EXPECT_FALSE(saved.HasKey("CommunityEvent_spring_LastAdParamsConfigString"));
}

TEST_F(CommunityManagerTest, JoiningLateSkipsTheTiersAlreadyReachedAndMessagesAnnounceTheHighestNewTier) {
    Today(5, 2);
    Load();
    // A total of 12 has already passed the first requirement, 10. Choosing a side marks that
    // tier's popup as shown, so someone who joins late is not congratulated on what was reached
    // before.
    Active().serverData.cachedCommunityProgress = 12;
    manager->OnVariantChosen("owls");
    EXPECT_TRUE(Active().hasParticipatedInEvent);
    EXPECT_EQ(Active().GetTierForNextUnlockPopup(), -1);
    // Asking for the message also marks it as given, so the same question straight afterwards
    // yields nothing. Calling this merely to look would use the message up.
    EXPECT_EQ(manager->GetToolbarMessageText(), "A community event is on: pick a side!");
    EXPECT_EQ(manager->GetToolbarMessageText(), std::nullopt);
    // Two tiers passed between looks: one message, for the higher.
    Active().serverData.cachedCommunityProgress = 31;
    EXPECT_EQ(Active().GetTierForNextUnlockPopup(), 1);
    EXPECT_EQ(manager->GetToolbarMessageText(), std::nullopt);  // all reached: no expiring message either
    EXPECT_TRUE(Active().hasShownPlayfieldMessage_Expiring);
    // The flags are set by hand to a state where only the first tier has been announced. At 22 the
    // second tier, 20, is the highest new one and only 30 remains, which selects the final-tier
    // text.
    Active().hasShownPlayfieldMessage_TierUnlocked = {true, false, false};
    Active().serverData.cachedCommunityProgress = 22;
    EXPECT_EQ(manager->GetToolbarMessageText(), "Only the final tier is left for Owls!");
}

TEST_F(CommunityManagerTest, SeeingTheEndPopupUnlocksEverythingAndEndsTheEventAfterItsDates) {
    // No table options here: the rewards do not resolve.
    ExpectErrors missing(
        "Unable to find Card Back with ID: 1.  Did you forget to update the VisualCustomizationOptions asset?");
    Today(5, 2);
    Load();
    manager->OnVariantChosen("owls");
    // The date is still playable, so the after-playable status here is forced by seeing the popup.
    // The total is raised to the last requirement, 30, so that all tiers count as completed, and
    // the win that follows is no longer counted.
    manager->MarkDidSeeEventEndPopupForEvent(Active());
    EXPECT_EQ(Active().currentEventStatus, KivoTimedEventStatus::AfterPlayable);
    EXPECT_EQ(Active().serverData.cachedCommunityProgress, 30);
    library->OnGameWon();
    EXPECT_EQ(Active().playerWins, 0);
    // The forced status does not hold the event for good: on 10 May, the first elapsed date of
    // this configuration, the update ends it.
    Today(5, 10);
    library->UpdateActiveEventStatusIfNeeded();
    EXPECT_FALSE(manager->activeEvent);
}

// The rewards view unlocks the completed tiers' rewards whenever it opens: a reward the player has
// already looked at stays seen.
TEST_F(CommunityManagerTest, OpeningTheRewardsAgainDoesNotMarkASeenRewardNewAgain) {
    Shared<KivoCustomizationOptions> options = DataAsset::Load<KivoCustomizationOptions>("data/cards/CardCatalogue");
    ASSERT_TRUE(options);
    options->LoadRuntimeDefinitions();
    auto* logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
    // Rewards are looked up in the table options, reached through the game manager and its logic.
    // The other tests leave these out and expect errors for unresolved rewards; here the card back
    // must really be found.
    logic->playCustomizationOptions = options;
    logic->node().SetActive(false);
    auto* game = Node::Create("GameManager")->AddComponent<LogicGameManager>();
    game->logic = logic;
    game->node().SetActive(false);
    KivoVisualCustomizationUnlockableRewards registry;
    // The registry lives on this test's stack and is handed over by address. It is taken out again
    // at the end, since the pointer would otherwise outlive it.
    KivoVisualCustomizationUnlockableRewards::SetGameInstance(&registry);

    Today(5, 2);
    Load();
    manager->OnVariantChosen("owls");
    // A requirement is met when it is equalled, so exactly 10 completes the first tier and unlocks
    // its card back.
    Active().serverData.cachedCommunityProgress = 10;  // the first tier
    Active().UnlockRewardsIfNeeded();
    const KivoResourceDefinition* back = options->GetCardBackForId(1).get();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsActive());
    EXPECT_TRUE(registry.DoesDefinitionNeedToBeSeen(back));
    registry.UpdateRewardNeedsToBeSeenStatus(back, false);  // the player has looked at it
    // The same tier is unlocked a second time with nothing changed in between. The reward is
    // active already, so it must not be marked as new again.
    Active().UnlockRewardsIfNeeded();
    EXPECT_FALSE(registry.DoesDefinitionNeedToBeSeen(back));
    KivoVisualCustomizationUnlockableRewards::SetGameInstance(nullptr);
}

}  // namespace

// A reward's picture path comes from the ad parameters: it is read from the content folders only.
TEST_F(CommunityTest, ARewardPicturePathOutsideTheContentLoadsNothing) {
    const std::filesystem::path outside = std::filesystem::path(dataDir()) / "outside.png";
    // A real picture is placed outside the content, so the paths that lead to it are refused for
    // where they point and not because no file is there.
    std::filesystem::copy_file(SourcePath("docs/pictures/phone.png"), outside);
    // The same file written as a path relative to the content folder, without its extension. The
    // check below makes sure it really begins by climbing, as otherwise the cases built from it
    // would test nothing.
    const std::string climbing =
        std::filesystem::relative(outside, SourcePath("content")).replace_extension().generic_string();
    ASSERT_TRUE(climbing.starts_with(".."));
    auto load = [](const std::string& path) {
        return KivoCommunityEventResourceDefinition(nullptr, KivoVisualCustomizationRewardType::CardBack, path)
            .LoadAsset();
    };
    // The ways out that are tried: an absolute path, a climbing one with and without extension,
    // one behind a folder prefix, and one that starts inside a content folder and climbs from
    // there.
    for (const std::string& path : std::vector<std::string>{outside.string(), climbing, climbing + ".png",
                                                            "Resources/" + climbing, "Images/../../outside"}) {
        SCOPED_TRACE(path);
        ExpectErrors refused("Unable to load asset from Resources path");
        EXPECT_FALSE(load(path).has_value());
    }
    // The counterpart to the refusals: a path inside the content loads, extension included.
    // Without it, a loader that refused everything would pass.
    auto inside = load("Images/img_trump_suits/TOKEN_0067_HEART_FULL.png");
    ASSERT_TRUE(inside.has_value());
    EXPECT_TRUE(inside->texture);
}

namespace {
// Each prompt's window ends its content just above its buttons: nothing under them, and no empty
// band between.
TEST_F(CommunityTest, EveryPromptEndsItsContentJustAboveItsButtons) {
    for (const char* name : {"Choice", "StartingSoon", "TimeToPlay", "Hub", "End", "RewardUnlocked"}) {
        SCOPED_TRACE(name);
        Node* root = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        root->transformAs<RectTransform>()->setSizeDelta({2048, 2732});
        Node* view = Instantiate(Template::Load(std::string("liveops/community/") + name + "PopupLayout"), root);
        ASSERT_TRUE(view);
        Node* panel = view->Find("panel");
        ASSERT_TRUE(panel);
        // World corners run from the bottom left to the top left and on round, with y pointing up,
        // so corner 0 gives the bottom edge and corner 1 the top.
        auto bottom = [](Node& n) { return n.transformAs<RectTransform>()->GetWorldCorners()[0].y; };
        auto top = [](Node& n) { return n.transformAs<RectTransform>()->GetWorldCorners()[1].y; };
        Node* buttons = panel->Find("buttons");
        ASSERT_TRUE(buttons);
        // Starts at the panel's top and sinks to the lowest bottom edge among the children that
        // count. If none counted it would stay up there, and the large gap would fail the upper
        // limit.
        float lowest = top(*panel);
        for (size_t i = 0; i < panel->childCount(); ++i) {
            Node& child = *panel->child(i);
            // The background, the header parts and the buttons are no content, and hidden children
            // take up no visible room. Counting the background would put the lowest edge at or
            // near the panel's own bottom and make the gap negative.
            const std::string& n = child.name();
            if (!child.activeSelf() || n == "shadow" || n == "face" || n == "header" || n == "headerFoot" ||
                &child == buttons)
                continue;
            lowest = std::min(lowest, bottom(child));
        }
        // With content ending at y = 300 and the buttons' top at 220 the gap is 80 and passes.
        // Content reaching down to 200 would give -20, an overlap.
        const float gap = lowest - top(*buttons);
        EXPECT_GE(gap, 0) << "content under the buttons";
        EXPECT_LE(gap, 160) << "an empty band above the buttons";
    }
}
}  // namespace

// ---------------------------------------------------------------- the popups' variants

namespace {
/// The framework's sounds with the community event's among them, as the dormant driver offers them.
class CommunitySoundHooks : public KivoCoreAudioHooks {
    CORVANE_OBJECT(CommunitySoundHooks, KivoCoreAudioHooks)
  public:
    Shared<KivoCommunityEventAudioHooks> community =
        DataAsset::Load<KivoCommunityEventAudioHooks>("dormant/community/AudioHooks");
    // The community sounds are offered first when they are of the type asked for, and any other
    // type goes on to the base class. If the asset did not load, every request goes there.
    std::shared_ptr<DataAsset> GetSubHooksOf(const TypeInfo& type) const override {
        if (community && community->typeInfo().IsA(type)) return community.std();
        return KivoCoreAudioHooks::GetSubHooksOf(type);
    }
};

}  // namespace

REFLECT(CommunitySoundHooks) {}

class CommunityPopupTest : public CommunityManagerTest {
  protected:
    // The screen size is set before the UI manager's first update, so each test begins upright.
    // The event is loaded on a playable date, and if it is not active the fatal check in SetUp
    // keeps the test body from running.
    void SetUp() override {
        CommunityManagerTest::SetUp();
        Camera::SetScreenSize(720, 1280);
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<KivoUIManagerBase>();
        ui->DoFirstUpdate();
        Today(5, 2);
        Load();
        ASSERT_TRUE(manager->activeEvent);
    }
    // The order matters: the manager works out its layout from the new size, and only then is that
    // layout passed to the popup. Without the middle step the popup would be told the layout from
    // before the turn.
    void Turn(int width, int height, KivoIMultiLayoutUI& popup) {
        Camera::SetScreenSize(width, height);
        ui->CheckCurrentLayout();
        popup.HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
    }
    // Lists the variants made so far in the order they are held, 1 for upright and 2 for sideways,
    // so one comparison checks both how many exist and how they are ordered.
    template <class T>
    static std::vector<int> Orientations(const T& popup) {
        std::vector<int> out;
        for (const auto& made : popup.instancedLayouts) out.push_back(made->layoutType().orientation);
        return out;
    }
    KivoUIManagerBase* ui = nullptr;
};

// Only the variant for the screen as it is is made; the other, made when the screen turns, shows the
// choice made before the turn, and its own buttons work.
TEST_F(CommunityPopupTest, TheChoiceMadeUprightIsShownAndConfirmedSideways) {
    // No table options, sounds or further popups here: the rewards do not resolve and the taps say so.
    ExpectErrors missing({"Unable to find Card Back with ID: 1.", "Community Event | audio hooks are not defined.",
                          "Community Event | prefab definitions are not defined."});
    auto* popup = ui->InstantiateMultiLayoutUI<KivoCommunityEventChoiceController>("liveops/community/ChoicePopup");
    ASSERT_TRUE(popup);
    EXPECT_EQ(Orientations(*popup), std::vector<int>{1});
    KivoCommunityEventChoiceElements* upright = popup->currentlyDisplayedElement();
    ASSERT_TRUE(upright && upright->choiceViews.size() >= 2 && upright->choiceViews[1]);
    // The popup cannot be confirmed before a side is picked. The variant made later is checked for
    // the opposite, since it has to take over the choice along with the state of its button.
    EXPECT_FALSE(upright->buttonDone()->interactable());
    upright->choiceViews[1]->button->onClick.Invoke();
    ASSERT_TRUE(upright->choiceViews[1]->IsSelected());

    Turn(1280, 720, *popup);
    EXPECT_EQ(Orientations(*popup), (std::vector<int>{1, 2}));
    KivoCommunityEventChoiceElements* sideways = popup->currentlyDisplayedElement();
    ASSERT_TRUE(sideways && sideways != upright);
    EXPECT_EQ(sideways->layoutType().orientation, 2);
    // The variant turned away from is hidden and not destroyed. The test can therefore go on using
    // its pointer, and turning back brings the same object out again.
    EXPECT_FALSE(upright->node().activeSelf());
    ASSERT_GE(sideways->choiceViews.size(), 2u);
    EXPECT_FALSE(sideways->choiceViews[0]->IsSelected());
    EXPECT_TRUE(sideways->choiceViews[1]->IsSelected());
    EXPECT_EQ(sideways->choiceViews[1]->text->text(), "Foxes");
    EXPECT_TRUE(sideways->buttonDone()->interactable());

    // Picking again on the side-on variant reaches both.
    sideways->choiceViews[0]->button->onClick.Invoke();
    EXPECT_TRUE(upright->choiceViews[0]->IsSelected());
    EXPECT_FALSE(upright->choiceViews[1]->IsSelected());

    Turn(720, 1280, *popup);
    EXPECT_EQ(popup->currentlyDisplayedElement(), upright);
    Turn(1280, 720, *popup);
    EXPECT_EQ(popup->currentlyDisplayedElement(), sideways);
    EXPECT_EQ(popup->instancedLayouts.size(), 2u);
    // Confirmed on the variant that did not exist when the first choice was made. The first view
    // stands for owls, so the later pick is saved and not the earlier one of foxes.
    sideways->buttonDone()->onClick.Invoke();
    EXPECT_EQ(Active().variantSelected, "owls");
    EXPECT_TRUE(Active().hasParticipatedInEvent);
}

// Once the screen has turned the popup keeps both variants and a tap reaches both, but it ticks once.
TEST_F(CommunityPopupTest, ATapOnAChoiceTicksOnceWhateverTheVariantsMade) {
    ExpectErrors missing("Unable to find Card Back with ID: 1.");
    auto* audio = Node::Create("Audio")->AddComponent<RecordingAudio>();
    // The hooks must be in place before the next line, which looks the community sounds up through
    // them.
    audio->hooks = DataAsset::Create<CommunitySoundHooks>();
    Shared<KivoCommunityEventAudioHooks> sounds = KivoCommunityEventManager::GetAudioHooks();
    ASSERT_TRUE(sounds);
    auto* popup = ui->InstantiateMultiLayoutUI<KivoCommunityEventChoiceController>("liveops/community/ChoicePopup");
    ASSERT_TRUE(popup);
    // Both variants have to exist before the tap, because with only one made a sound played once
    // per variant would go unnoticed.
    Turn(1280, 720, *popup);
    ASSERT_EQ(popup->instancedLayouts.size(), 2u);
    KivoCommunityEventChoiceElements* sideways = popup->currentlyDisplayedElement();
    ASSERT_TRUE(sideways && sideways->choiceViews.size() >= 2 && sideways->choiceViews[0]);
    sideways->choiceViews[0]->button->onClick.Invoke();
    EXPECT_EQ(audio->Times(sounds->pickChoiceCheckboxOn), 1);
    // A second tap on the same choice clears it and plays the other sound, again exactly once
    // although both variants change.
    sideways->choiceViews[0]->button->onClick.Invoke();
    EXPECT_EQ(audio->Times(sounds->pickChoiceCheckboxOff), 1);
}

TEST_F(CommunityPopupTest, TheHubOpenedSidewaysMakesItsUprightVariantOnTheTurnInItsPlace) {
    ExpectErrors missing("Unable to find Card Back with ID: 1.");
    manager->OnVariantChosen("foxes");
    // The layout is brought up to date before the popup is made, so the sideways variant is the
    // first and, until the turn, the only one.
    Camera::SetScreenSize(1280, 720);
    ui->CheckCurrentLayout();
    auto* popup = ui->InstantiateMultiLayoutUI<KivoCommunityEventHubController>("liveops/community/HubPopup");
    ASSERT_TRUE(popup);
    EXPECT_EQ(Orientations(*popup), std::vector<int>{2});
    ui->ShowView(popup);
    ASSERT_TRUE(ui->GetShowingUI<KivoCommunityEventHubController>());
    Turn(720, 1280, *popup);
    // In the order they stand in when both are made at once.
    EXPECT_EQ(Orientations(*popup), (std::vector<int>{1, 2}));
    KivoCommunityEventHubElements* upright = popup->currentlyDisplayedElement();
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->layoutType().orientation, 1);
    EXPECT_EQ(upright->titleLabel->text(), "Foxes");
    // The button belongs to the variant made after the popup was shown. That it closes the popup
    // shows that late variants are wired up like the first.
    upright->buttonDone()->onClick.Invoke();
    EXPECT_FALSE(ui->GetShowingUI<KivoCommunityEventHubController>());
}

// A reward-unlocked popup with nothing to announce (here the chosen side has left the definition)
// asks to close while it is being made, before it stands: it closes once it is shown.
TEST_F(CommunityPopupTest, ARewardPopupWithNothingToAnnounceDoesNotStay) {
    auto* tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
    tweens->DoFirstUpdate();
    Active().variantSelected = "gone";
    Active().hasParticipatedInEvent = true;
    Active().serverData.cachedCommunityProgress = 15;
    // Makes sure a popup really is due: a total of 15 passes the first requirement, so what leaves
    // it without anything to announce is the missing side and not a lack of progress.
    ASSERT_EQ(Active().GetTierForNextUnlockPopup(), 0);
    auto* popup = ui->InstantiateMultiLayoutUI<KivoCommunityEventRewardUnlockedController>(
        "liveops/community/RewardUnlockedPopup");
    ASSERT_TRUE(popup);
    ui->ShowView(popup);
    // Two seconds of frames, with the tweens stepped before the UI in each, give the showing and
    // the closing that follows time to finish.
    for (int frame = 0; frame < 120; ++frame) {
        tweens->DoUpdate({1.0f / 60, 1.0f / 60});
        ui->DoUpdate({1.0f / 60, 1.0f / 60});
    }
    EXPECT_FALSE(ui->GetShowingUI<KivoCommunityEventRewardUnlockedController>());
    // The tier's popup stays unmarked, because the player was shown nothing for it.
    EXPECT_FALSE(KivoCommunityEventData::FlagAt(Active().hasShownUnlockedPopupForTier, 0));
}
