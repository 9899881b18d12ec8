#include <cmath>

#include "../core/CoreTestSupport.h"
#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/conversion/KivoConversionValueAnalytics.h"
#include "analytics/events/TreasureDataManager.h"
#include "analytics/performance/KivoPerformanceReporter.h"
#include "analytics/qnes/QNESManager.h"
#include "analytics/sinks/KivoAppsFlyerManager.h"
#include "analytics/sinks/KivoFirebaseAnalyticsManager.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/threading/KivoThreadManager.h"
#include "core/time/KivoTimeSpan.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Json.h"
#include "engine/base/StringUtil.h"
#include "engine/host/PreferenceStore.h"
#include "engine/net/MainThread.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "platform/DesktopPlugins.h"
#include "platform/JavaBridge.h"
#include "platform/PlatformSettings.h"
#include "platform/analytics/DesktopAnalyticsLog.h"
#include "services/datarights/KivoUserDataRightsFlags.h"
#include "services/remote/KivoFirebaseHandler.h"

namespace {

// Puts a manager and its three sinks on one node, with nothing started. Tests call Start, or
// repeat its steps themselves when the order between them matters.
class AnalyticsTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Keeps the log in memory. Calling this again with true empties the text, which tests use
        // to leave out what the start itself logged.
        DesktopAnalyticsLog::CaptureForTests(true);
        // The test's own thread acts as the main thread, so work posted there waits until the test
        // calls RunPending.
        MainThread::SetMainThread();
        DesktopPlugins::Install();
        auto* node = Node::Create("analytics");
        manager = node->AddComponent<KivoAnalyticsManager>();
        td = node->AddComponent<TreasureDataManager>();
        td->treasureDataAPIKey = "test";
        manager->treasureDataManager = Ref<TreasureDataManager>(td);
        firebase = node->AddComponent<KivoFirebaseAnalyticsManager>();
        manager->firebaseAnalyticsManager = Ref<KivoFirebaseAnalyticsManager>(firebase);
        appsFlyer = node->AddComponent<KivoAppsFlyerManager>();
        manager->appsFlyerManager = Ref<KivoAppsFlyerManager>(appsFlyer);
    }
    void TearDown() override {
        DesktopAnalyticsLog::CaptureForTests(false);
        // Drops work still queued before the base takes the rest down, so that none of it reaches
        // the next test.
        MainThread::Clear();
        CoreTest::TearDown();
    }

    // Starts the services the way the first update does: the advertising id comes a frame later.
    void Start() {
        QNESManager::instance().Initialize("corvane", true);
        KivoFirebaseHandler::Initialize();
        manager->DoFirstUpdate();
        // Delivers the advertising id, and with it starts the sinks.
        MainThread::RunPending();
    }

    std::vector<JsonValue> Lines() {
        std::vector<JsonValue> out;
        // Each line ends with a newline, so the split leaves an empty last piece that must not be
        // parsed.
        for (auto& line : Str::Split(DesktopAnalyticsLog::captured(), '\n', Str::SplitOptions::RemoveEmpty))
            out.push_back(JsonValue::Parse(line));
        return out;
    }
    std::vector<JsonValue> LinesOf(std::string_view service) {
        std::vector<JsonValue> out;
        for (auto& l : Lines())
            if (l["service"].AsString() == service) out.push_back(l);
        return out;
    }
    // Keeps the order the members were written in, so a comparison with a list checks the order
    // too.
    static std::vector<std::string> Keys(const JsonValue& object) {
        std::vector<std::string> keys;
        for (auto& [k, v] : object.object()) keys.push_back(k);
        return keys;
    }

    KivoAnalyticsManager* manager = nullptr;
    TreasureDataManager* td = nullptr;
    KivoFirebaseAnalyticsManager* firebase = nullptr;
    KivoAppsFlyerManager* appsFlyer = nullptr;
};

TEST_F(AnalyticsTest, TheGateBlocksDefaultsUnlessAllowedAndRemoteBlocksAlwaysWin) {
    manager->defaultBlockedAnalyticsEvents = {"Quiet", "Loud"};
    manager->remoteAllowedAnalyticsEvents = {"Loud", "Other"};
    manager->remoteBlockedAnalyticsEvents = {"Other"};
    struct Case {
        const char* name;
        bool filtered;
    } cases[] = {{"Quiet", true}, {"Loud", false}, {"Other", true}, {"quiet", false}, {"Free", false}};
    for (auto& c : cases) EXPECT_EQ(manager->ShouldFilterOutEvent(c.name), c.filtered) << c.name;
}

TEST_F(AnalyticsTest, NoServiceStartsBeforeTheAdvertisingIdArrivesLater) {
    QNESManager::instance().Initialize("corvane", true);
    manager->DoFirstUpdate();
    // The id has been asked for but waits in the main thread's queue, so the event data service
    // must not have started.
    EXPECT_FALSE(td->IsInitialized());
    EXPECT_FALSE(manager->isAdvertisingIDReady);
    MainThread::RunPending();
    EXPECT_TRUE(td->IsInitialized());
    EXPECT_EQ(manager->advertisingID, KivoAnalyticsManager::ZERO_ADVERTISING_ID);
    EXPECT_TRUE(manager->advertisingTrackingLimited);
    bool ran = false;
    // The id is known by now, so the callback runs inside this call and not at a later frame.
    manager->AddCallbackForAdvertisingIdFetched(Delegate<void()>::Unowned([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST_F(AnalyticsTest, AnAdvertisingIdWhoseTrackingStateIsUnknownCountsAsLimited) {
    struct Case {
        bool answers, limited;
    };
    // The bridge method is defined anew for each case, capturing the case by value because the
    // method outlives this round of the loop.
    for (Case c : {Case{true, false}, Case{true, true}, Case{false, true}}) {
        JavaBridge::FindClass(DesktopAnalyticsPlugins::UTILS_CLASS)
            ->DefineStatic("IsLimitAdTrackingEnabled", [c](const JavaArgs&) {
                // Stands for a device whose plugin lacks the method. The id is still taken, but
                // without an answer tracking has to count as limited.
                if (!c.answers) throw JavaException("java.lang.NoSuchMethodError: IsLimitAdTrackingEnabled");
                return JavaValue(c.limited);
            });
        if (!c.answers) ExpectError("NoSuchMethodError");
        manager->OnDeviceAdvertisingId("ad-id-42");
        EXPECT_TRUE(manager->isAdvertisingIDReady);
        EXPECT_EQ(manager->advertisingID, "ad-id-42");
        EXPECT_EQ(manager->advertisingTrackingLimited, c.limited) << "answers: " << c.answers;
    }
}

TEST_F(AnalyticsTest, AnEventReachesEveryRequestedServiceWithItsEnvelopeInOrder) {
    Start();
    // Clears the lines the start wrote, so the counts below cover this one event.
    DesktopAnalyticsLog::CaptureForTests(true);
    AnalyticsParams params;
    params.Add("Source", "deep link");
    // A name that already has the prefix keeps it as it is, while Source becomes parameter_Source.
    // The general analytics service gets the names without an added prefix.
    params.Add("parameter_kept", "1");
    KivoAnalyticsManager::LogEvent(FlurryAndTD | Firebase, "Launch Source", params);
    // The event data and tracking records are queued until this call.
    manager->SendQueuedEvents();

    auto tdLines = LinesOf("treasuredata");
    ASSERT_EQ(tdLines.size(), 1u);
    auto& line = tdLines[0];
    EXPECT_EQ(line["event"].AsString(), "Launch Source");
    // These four keys go into the envelope in this order, and the other columns into the
    // parameters.
    EXPECT_EQ(Keys(line["envelope"]), (std::vector<std::string>{"td_session_event", "qnes_session_event",
                                                                "td_qnes_sync_id", "DataSource_Name"}));
    EXPECT_EQ(line["envelope"]["DataSource_Name"].AsString(), "BOTH_TD_QNES_ON");
    auto keys = Keys(line["parameters"]);
    // More columns may follow the event's own two, so only the first two places are checked.
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(keys[0], "parameter_Source");
    EXPECT_EQ(keys[1], "parameter_kept");
    EXPECT_EQ(line["parameters"]["parameter_Source"].AsString(), "deep link");

    auto qnes = LinesOf("qnes");
    ASSERT_EQ(qnes.size(), 1u);
    // The same sync id in both records is what pairs the event data record with the tracking
    // record of one event.
    EXPECT_EQ(qnes[0]["envelope"]["td_qnes_sync_id"].AsString(), line["envelope"]["td_qnes_sync_id"].AsString());

    auto fb = LinesOf("firebase");
    ASSERT_EQ(fb.size(), 1u);
    // This service takes no spaces in event names, so the space becomes an underscore.
    EXPECT_EQ(fb[0]["event"].AsString(), "Launch_Source");
    EXPECT_EQ(fb[0]["parameters"]["Source"].AsString(), "deep link");
    EXPECT_TRUE(LinesOf("appsflyer").empty());
}

TEST_F(AnalyticsTest, EventsForFlurryAloneOrBlockedLeaveNothingInTheLog) {
    Start();
    DesktopAnalyticsLog::CaptureForTests(true);
    manager->remoteBlockedAnalyticsEvents = {"Blocked"};
    // Flurry on its own writes no line to this log. The second event goes to all services but is
    // stopped by the remote block.
    KivoAnalyticsManager::LogEvent(Flurry, "OnlyCrumb");
    KivoAnalyticsManager::LogEvent(All, "Blocked");
    manager->SendQueuedEvents();
    EXPECT_TRUE(Lines().empty());
}

TEST_F(AnalyticsTest, TypedEventsWithoutFlurrySkipTheAttributionService) {
    Start();
    appsFlyer->SetAppsFlyerCustomerUserId("");
    // The service has to be running, since events logged before its start are queued. Its silence
    // below would otherwise prove nothing.
    appsFlyer->StartSDK();
    DesktopAnalyticsLog::CaptureForTests(true);
    AnalyticsEvent typed;
    typed.Add("count", int32_t{3});
    typed.Add("ratio", 0.5);
    // The mask names AppsFlyer but leaves Flurry out, and a typed event then does not reach
    // AppsFlyer. The second event below has both and does.
    KivoAnalyticsManager::LogEventWithTypedParameters(TreasureData | AppsFlyer, "Typed", typed);
    manager->SendQueuedEvents();
    EXPECT_TRUE(LinesOf("appsflyer").empty());
    auto tdLines = LinesOf("treasuredata");
    ASSERT_EQ(tdLines.size(), 1u);
    EXPECT_EQ(tdLines[0]["parameters"]["parameter_count"].AsInt(), 3);

    KivoAnalyticsManager::LogEventWithTypedParameters(FlurryAndTD | AppsFlyer, "TypedToo", typed);
    // AppsFlyer writes at once, so no send is needed here. Its typed values arrive as text, 0.5 as
    // "0.5", while event data kept the count as a number.
    auto af = LinesOf("appsflyer");
    ASSERT_EQ(af.size(), 1u);
    EXPECT_EQ(af[0]["parameters"]["ratio"].AsString(), "0.5");
}

TEST_F(AnalyticsTest, EventsBeforeInitialisationLeaveInOrderWithFreshSyncIds) {
    for (const char* name : {"first", "second"}) KivoAnalyticsManager::LogEvent(TreasureData, name);
    // The service has not started, so it holds both events itself.
    EXPECT_EQ(td->cachedEventCount(), 2u);
    Start();
    // The first update's own installed-games check waits behind them.
    auto tdLines = LinesOf("treasuredata");
    // Three lines: the two held events in the order they were logged, then the check from the
    // first update.
    ASSERT_EQ(tdLines.size(), 3u);
    EXPECT_EQ(tdLines[0]["event"].AsString(), "first");
    EXPECT_EQ(tdLines[1]["event"].AsString(), "second");
    EXPECT_EQ(tdLines[2]["event"].AsString(), "InstalledGameCheck");
    EXPECT_NE(tdLines[0]["envelope"]["td_qnes_sync_id"].AsString(),
              tdLines[1]["envelope"]["td_qnes_sync_id"].AsString());
    // Events that were held back do not raise the counter. Of the two live events below the first
    // raises it to 1, and the second, in the same session, leaves it there.
    EXPECT_EQ(manager->sessionHasChangedCounter, 0);
    KivoAnalyticsManager::LogEvent(TreasureData, "third");
    KivoAnalyticsManager::LogEvent(TreasureData, "fourth");
    EXPECT_EQ(manager->sessionHasChangedCounter, 1);
}

TEST_F(AnalyticsTest, NullValuesNeverLeaveAndTrafficSwitchesNameTheDataSource) {
    QNESManager::instance().Initialize("corvane", false);
    manager->treasureDataTrafficEnabled = false;
    manager->DoFirstUpdate();
    MainThread::RunPending();
    auto event = MakeShared<AnalyticsEvent>();
    // Every event needs its session event name; the last lines of this test show that one without
    // it is refused with an exception.
    event->Add("td_session_event", std::string("x"));
    event->Add("parameter_gone", std::monostate{});
    td->LogEvent("db", "table", event);
    // The null column is taken out of the caller's own event, not out of a copy.
    EXPECT_FALSE(event->Contains("parameter_gone"));
    // Both switches are off, so the event is still completed and named but no line is written.
    EXPECT_EQ(std::get<std::string>(*event->TryGet("DataSource_Name")), "BOTH_TD_QNES_OFF");
    manager->SendQueuedEvents();
    EXPECT_TRUE(Lines().empty());

    auto nameless = MakeShared<AnalyticsEvent>();
    EXPECT_THROW(td->LogEvent("db", "table", nameless), KeyNotFoundException);
}

TEST_F(AnalyticsTest, ASaveBeforeTheFirstSessionKeepsTheStoredPreviousSession) {
    auto& prefs = PreferenceStore::instance();
    prefs.SetString(TreasureDataManager::TREASURE_DATA_PREVIOUS_SESSION_ID_KEY, "older");
    prefs.SetString(TreasureDataManager::TREASURE_DATA_PREVIOUS_SESSION_DATE_KEY, "12345");
    // No session has begun, so there is no current id to store. Saving an empty one would lose the
    // previous session the last run left behind.
    td->SaveData();
    EXPECT_EQ(prefs.GetString(TreasureDataManager::TREASURE_DATA_PREVIOUS_SESSION_ID_KEY), "older");
    EXPECT_EQ(prefs.GetString(TreasureDataManager::TREASURE_DATA_PREVIOUS_SESSION_DATE_KEY), "12345");
    Start();
    std::string current = td->currentSessionID();
    td->SaveData();
    // The session now running is stored as the previous one, which is what it will be for the next
    // run.
    EXPECT_EQ(prefs.GetString(TreasureDataManager::TREASURE_DATA_PREVIOUS_SESSION_ID_KEY), current);

    // A bad stored date leaves the field as it was.
    prefs.SetString(TreasureDataManager::TREASURE_DATA_FIRST_SESSION_DATE_KEY, "not a number");
    DateTime first = td->firstSessionDate();
    td->LoadData();
    EXPECT_EQ(td->firstSessionDate(), first);
}

TEST_F(AnalyticsTest, ASaveThatChangesNoSessionValueLeavesThePreferenceFileAlone) {
    auto& prefs = PreferenceStore::instance();
    Files& files = *Files::current();
    Start();
    td->SaveData();
    const std::string written = files.Read(PreferenceStore::kFileName).value_or("");
    ASSERT_NE(written.find(td->currentSessionID()), std::string::npos);
    // A mark in the file tells whether the next save wrote it.
    const std::string mark = "{\"mark\": 1}";
    // Written past the preference store, which still holds its values in memory. If the next save
    // writes anything, the mark is gone.
    files.Write(PreferenceStore::kFileName, mark);
    td->SaveData();
    EXPECT_EQ(files.Read(PreferenceStore::kFileName), mark) << "nothing changed: the file is not written again";

    // A change of another part still goes out with it, and so does a new session.
    prefs.SetInt("another", 1);
    // No session value changed, but the store has an unsaved value of another part, so this save
    // must write the file.
    td->SaveData();
    std::string now = files.Read(PreferenceStore::kFileName).value_or("");
    EXPECT_NE(now.find("\"another\""), std::string::npos);
    files.Write(PreferenceStore::kFileName, mark);
    std::string before = td->currentSessionID();
    // Begins a session with a new id, so the stored previous session differs and the save has to
    // write again.
    td->StartSession("", "");
    ASSERT_NE(td->currentSessionID(), before);
    td->SaveData();
    now = files.Read(PreferenceStore::kFileName).value_or("");
    EXPECT_NE(now.find(td->currentSessionID()), std::string::npos);
    EXPECT_EQ(prefs.GetString(TreasureDataManager::TREASURE_DATA_PREVIOUS_SESSION_ID_KEY), td->currentSessionID());
}

TEST_F(AnalyticsTest, TheAttributionQueueDrainsWithoutRecursion) {
    // The service is not started, so all 50000 events queue up. Sending them by a call that calls
    // itself once per event would need a stack that deep.
    for (int i = 0; i < 50000; ++i) appsFlyer->LogEvent("queued", nullptr);
    appsFlyer->StartSDK();
    EXPECT_EQ(appsFlyer->queuedCount(), 0u);
    auto& text = DesktopAnalyticsLog::captured();
    // One newline per event shows that none was lost or sent twice.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 50000);
}

TEST_F(AnalyticsTest, GeneralAnalyticsNamesFollowTheServiceRules) {
    struct Case {
        std::string in;
        std::optional<std::string> out;
    } cases[] = {{"Game won", "Game_won"},
                 {std::string(41, 'a'), std::nullopt},
                 {std::string(40, 'a'), std::string(40, 'a')},
                 {"1st", std::nullopt},
                 {"a-b", std::nullopt},
                 {"", std::nullopt}};
    for (auto& c : cases) EXPECT_EQ(KivoFirebaseAnalyticsManager::SanitizeFirebaseEventName(c.in), c.out) << c.in;
}

TEST_F(AnalyticsTest, ConversionValuesAreReportedOncePerValueInTheSet) {
    Start();
    auto* cva = manager->conversionAnalytics();
    DesktopAnalyticsLog::CaptureForTests(true);
    // The value 10 is in the set and goes out once, with the value at the end of the event name.
    // The repeat is dropped, and 11 is not in the set.
    cva->LogEvent(KivoConversionEventType::GamesDealt, 10);
    cva->LogEvent(KivoConversionEventType::GamesDealt, 10);
    cva->LogEvent(KivoConversionEventType::GamesDealt, 11);
    auto fb = LinesOf("firebase");
    ASSERT_EQ(fb.size(), 1u);
    EXPECT_EQ(fb[0]["event"].AsString(), "games_dealt_10");

    // The level is not in the set yet, so nothing is sent and it is not marked as sent either.
    // Once 5 has been added the same call below reports it.
    cva->LogEvent(KivoConversionEventType::LevelUp, 5);
    // Values added for the interstitial impression land in the entry for paid interstitials and
    // rewarded videos together.
    cva->AddValuesToEvent(KivoConversionEventType::InterstitialImpression, {25});
    EXPECT_TRUE(cva->Find(KivoConversionEventType::PaidInterstitialAndRVImpression)->values->contains(25));
    cva->AddValuesToEvent(KivoConversionEventType::LevelUp, {5});
    cva->LogEvent(KivoConversionEventType::LevelUp, 5);
    manager->SendQueuedEvents();
    EXPECT_EQ(LinesOf("treasuredata").size(), 1u);
}

TEST_F(AnalyticsTest, APerformanceSliceIsReportedAfterTheWaitWithItsMissedFrames) {
    Start();
    auto& reporter = KivoPerformanceReporter::instance();
    // Before recording starts even a frame of a full second is not counted.
    reporter.CountFrame({1.0f, 1.0f});
    EXPECT_EQ(reporter.numMissedFrames, 0);
    // The limit is 200 milliseconds. The wait must pass before anything counts: 120 frames of half
    // a second make the one minute, and none of these slow frames is a missed one.
    reporter.StartRecording(200, 1);
    for (int i = 0; i < 120; ++i) reporter.CountFrame({0.5f, 0.5f});
    EXPECT_EQ(reporter.numMissedFrames, 0);
    EXPECT_TRUE(reporter.ShouldLogEvents());
    reporter.CountFrame({0.2f, 0.4f});  // at the limit counts
    reporter.CountFrame({0.1f, 0.4f});
    reporter.HandleLowMemoryCallback();
    DesktopAnalyticsLog::CaptureForTests(true);
    // Of the three frames after the wait, those of 0.2 and 0.3 seconds are missed and the one of
    // 0.1 is not, which gives 2. The second values add up to 1.2 seconds, or 0.02 minutes.
    reporter.CountFrame({0.3f, 0.4f});  // the slice ends
    manager->SendQueuedEvents();
    auto lines = LinesOf("treasuredata");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"].AsString(), "GamePerformanceReport");
    EXPECT_EQ(lines[0]["parameters"]["parameter_MissedFrames"].AsString(), "2");
    EXPECT_EQ(lines[0]["parameters"]["parameter_LowMemoryWarnings"].AsString(), "1");
    EXPECT_EQ(lines[0]["parameters"]["parameter_PerfSliceTimeMins"].AsString(), "0.02");
    // The report sets the counter back, so the next slice begins at zero.
    EXPECT_EQ(reporter.numMissedFrames, 0);
}

TEST_F(AnalyticsTest, PlayerColumnsNumberTheRunsEventsAndMarkAMissingAdvertisingId) {
    AnalyticsEvent first, second;
    manager->PopulatePlayerData(first);
    manager->PopulatePlayerData(second);
    // The number counts the calls of this run, from zero, whichever event the columns are for.
    EXPECT_EQ(std::get<int32_t>(*first.TryGet("eventsequence")), 0);
    EXPECT_EQ(std::get<int32_t>(*second.TryGet("eventsequence")), 1);
    // Until the id arrives the column says n/a, and the column on limited tracking is left out
    // altogether.
    EXPECT_EQ(std::get<std::string>(*first.TryGet("idfa")), "n/a");
    EXPECT_FALSE(first.Contains("limit_ad_tracking"));
    Start();
    AnalyticsEvent third;
    manager->PopulatePlayerData(third);
    EXPECT_EQ(std::get<std::string>(*third.TryGet("idfa")), KivoAnalyticsManager::ZERO_ADVERTISING_ID);
    EXPECT_FALSE(std::get<bool>(*third.TryGet("limit_ad_tracking")));
    EXPECT_TRUE(third.Contains("first_time_played"));
}

TEST_F(AnalyticsTest, SessionDatesGiveTheSameSecondsAfterTheNextRunReadsThemBack) {
    // Away from UTC, where a date read back from storage no longer says it is local.
    clock_->SetUtcOffset(TimeSpan::FromHours(2));
    Start();
    AnalyticsEvent thisRun;
    manager->PopulatePlayerData(thisRun);
    // Saving and loading in the same object plays the part of the next run, which gets its dates
    // from the stored text.
    td->SaveData();
    td->LoadData();
    AnalyticsEvent nextRun;
    manager->PopulatePlayerData(nextRun);
    ASSERT_TRUE(thisRun.Contains("first_time_played"));
    // Reading the stored date in the wrong zone would move the seconds by two hours, 7200, and
    // make one player look like two.
    EXPECT_EQ(thisRun["first_time_played"], nextRun["first_time_played"]);
}

TEST_F(AnalyticsTest, RetentionAndEarlyLifeEventsGoOutOnce) {
    Start();
    DesktopAnalyticsLog::CaptureForTests(true);
    // Installed one hour before midnight. Half an hour later is still the same day, but two hours
    // later is 01:00 on the next, so FirstDay goes by the calendar day and not by 24 hours.
    DateTime install(2024, 1, 1, 23, 0, 0, DateTimeKind::Utc);
    KivoTimeSpan sameDay(install, install.AddTicks(TimeSpan::TicksPerHour / 2));
    KivoTimeSpan nextDay(install, install.AddTicks(2 * TimeSpan::TicksPerHour));
    manager->FireDailyAnalyticsEvents(sameDay, {}, {});
    manager->FireDailyAnalyticsEvents(nextDay, {}, {});
    // The same day is fired again on purpose: one record in all shows that the event is remembered
    // as sent.
    manager->FireDailyAnalyticsEvents(nextDay, {}, {});
    auto fb = LinesOf("firebase");
    ASSERT_EQ(fb.size(), 1u);
    EXPECT_EQ(fb[0]["event"].AsString(), "FirstDay");

    DesktopAnalyticsLog::CaptureForTests(true);
    manager->ReadEHMIFlags("11000");
    // Five counts are given, yet each of the two bucket events shows up once.
    for (int games : {4, 7, 8, 12, 13}) manager->FireGamesPlayedEvent(games);
    manager->FireDailyChallengeCrownCompletedEvent(3);
    fb = LinesOf("firebase");
    ASSERT_EQ(fb.size(), 2u);
    EXPECT_EQ(fb[0]["event"].AsString(), "games_dealt_med_bucket");
    // The parameter has the same name as the event, and its value is sent as the text 1.
    EXPECT_EQ(fb[0]["parameters"]["games_dealt_med_bucket"].AsString(), "1");
    EXPECT_EQ(fb[1]["event"].AsString(), "games_dealt_high_bucket");
}

TEST_F(AnalyticsTest, AdParametersSwitchServicesOffAndFillTheRemoteLists) {
    // The settings are replaced before the ads start, since the ad parameters are taken from them.
    PlatformSettings::SetCurrent(PlatformSettings::FromText(
        R"({"saveCipherKey": "Cv8kQ2pZ", "adParams": {"firebaseAnalytics": false,
            "RemoteAnalyticsBlocked": " Game won, ,Game lost ", "RemoteAnalyticsAllowed": "Quiet"}})"));
    auto* ads = manager->node().AddComponent<KivoAdManager>();
    auto* threads = manager->node().AddComponent<KivoThreadManager>();
    Start();
    ads->InitializeAds(false, false);
    // The parameters pass through the main thread's queue and the thread manager, so both are run
    // for several rounds before the result is read.
    for (int i = 0; i < 5; ++i) {
        MainThread::RunPending();
        threads->DoUpdate(KivoTimeVals::ZERO);
    }
    ASSERT_TRUE(ads->adParamsReceived());
    EXPECT_FALSE(manager->AreAnalyticsServicesEnabled({Firebase}));
    EXPECT_TRUE(manager->AreAnalyticsServicesEnabled({TreasureData, AppsFlyer}));
    EXPECT_FALSE(manager->firebaseAnalyticsEnabled);
    // The list is split at the commas, each name is trimmed, and the blank entry in the middle is
    // dropped, so two names remain.
    EXPECT_EQ(manager->remoteBlockedAnalyticsEvents, (std::vector<std::string>{"Game won", "Game lost"}));
    EXPECT_EQ(manager->remoteAllowedAnalyticsEvents, std::vector<std::string>{"Quiet"});

    DesktopAnalyticsLog::CaptureForTests(true);
    // This event is on no block list. Its absence from the general analytics shows the switch at
    // work and not the remote block.
    KivoAnalyticsManager::LogEvent(All, "Shuffled");
    KivoAnalyticsManager::LogEvent(All, "Game won");
    EXPECT_TRUE(LinesOf("firebase").empty());
    // The switch is saved, so the next start leaves the service unstarted.
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    // The default given here is true, so a result of false proves that the switch was really
    // written.
    EXPECT_FALSE(store.GetBool("FirebaseAnalyticsEnabled", true));
}

TEST_F(AnalyticsTest, AHeldBackEventThatFailsKeepsNeitherTheOthersNorTheStartFromGoingOn) {
    QNESManager::instance().Initialize("corvane", true);
    for (const char* name : {"first", "second"}) {
        auto event = MakeShared<AnalyticsEvent>();
        event->Set("td_session_event", std::string(name));
        // The service has not started, so both events are held back until Initialize.
        td->LogEvent("db", "table", event);
    }
    int calls = 0;
    ExpectErrors expected("broken columns");
    td->Initialize(
        "db", "table",
        [&](AnalyticsEvent&) {
            // The callback fills the columns of each held event and throws for the first one only.
            // That event is lost and the error logged, but the second must still go out and the
            // start must complete.
            if (calls++ == 0) throw std::runtime_error("broken columns");
        },
        true, false);
    EXPECT_TRUE(td->IsInitialized());
    auto lines = LinesOf("treasuredata");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"].AsString(), "second");
}

TEST_F(AnalyticsTest, GeneralAnalyticsWaitsForTheSharedStartAndACcpaOptOutDeniesConsentAndSharing) {
    KivoUserDataRightsFlags::currentUserDataRightsDesignation =
        KivoUserDataRightsFlags::UserDataRightsDesignation::CCPA;
    // The choice is made before the sinks start, so they must take it up as they start.
    KivoUserDataRightsFlags::CCPA_UserOptOut();
    QNESManager::instance().Initialize("corvane", true);
    manager->DoFirstUpdate();
    MainThread::RunPending();  // the advertising id: the sinks start, the platform has not
    // The sink has started with the id, but the platform it depends on has not, so the event waits
    // in the sink's own queue.
    KivoAnalyticsManager::LogEvent(Firebase, "Early");
    EXPECT_EQ(firebase->queuedCount(), 1u);
    KivoFirebaseHandler::Initialize();
    // The platform's start is finished on the main thread, and that empties the queue.
    MainThread::RunPending();
    EXPECT_EQ(firebase->queuedCount(), 0u);
    // Opting out leaves collection on. It is the consent that is denied, and the line above the
    // end checks that sharing is shut off for all partners.
    EXPECT_TRUE(firebase->collectionEnabled);
    EXPECT_FALSE(firebase->consentGranted);
    ASSERT_EQ(LinesOf("firebase").size(), 1u);
    appsFlyer->StartSDK();
    EXPECT_EQ(appsFlyer->partnerDataSharingFilter, "all");
}

TEST_F(AnalyticsTest, TheDataRightsColumnNamesTheRegimeAndACcpaChoice) {
    using D = KivoUserDataRightsFlags::UserDataRightsDesignation;
    struct Case {
        D designation;
        bool optOut;
        const char* column;
    } cases[] = {{D::GDPR, false, "GDPRConsent"},
                 {D::CCPA, true, "CCPAOptOut"},
                 {D::CCPA, false, "CCPAOptIn"},
                 {D::ROW, false, "ROWConsent"},
                 {D::NONE, false, "ROWConsent"}};
    for (auto& c : cases) {
        KivoUserDataRightsFlags::currentUserDataRightsDesignation = c.designation;
        // The choice is a shared flag, so it is set in both directions here instead of relying on
        // what the case before left.
        if (c.designation == D::CCPA)
            c.optOut ? KivoUserDataRightsFlags::CCPA_UserOptOut() : KivoUserDataRightsFlags::CCPA_UserOptIn();
        AnalyticsEvent columns;
        manager->PopulatePlayerData(columns);
        EXPECT_EQ(AnalyticsValueToText(columns.Get("data_rights")), c.column);
    }
}

TEST_F(AnalyticsTest, WhatWaitsForAnUploadIsWrittenWhenTheAppQuits) {
    Start();
    DesktopAnalyticsLog::CaptureForTests(true);
    KivoAnalyticsManager::LogEvent(FlurryAndTD, "Last words");
    // The record waits for an upload, so nothing has been written yet.
    EXPECT_TRUE(LinesOf("treasuredata").empty());
    // Quitting must write what is still queued, or the last events of a run would be lost.
    SceneManager::instance().SendQuit();
    ASSERT_EQ(LinesOf("treasuredata").size(), 1u);
    EXPECT_EQ(LinesOf("qnes").size(), 1u);
}

TEST_F(AnalyticsTest, TheTrackingClientTakesOnlyTheFirstStartAndFailsAWholeEventOnAValueItCannotTake) {
    DesktopAnalyticsPlugins::Install();
    auto& qnes = QNESManager::instance();
    AnalyticsEvent event;
    event.Set("qnes_session_event", std::string("Early"));
    qnes.AddEvent(event);  // before the start: not tracked
    qnes.Initialize("corvane", true);
    // The client keeps the settings of its first start, so this false does not switch it off.
    qnes.Initialize("corvane", false);
    EXPECT_TRUE(qnes.AnalyticsCurrentlyEnabled());
    // The same event is filled again with one value of each kind the client takes.
    event.Set("qnes_session_event", std::string("Typed"));
    event.Set("i", int32_t{1});
    event.Set("l", int64_t{2});
    event.Set("f", 0.5f);
    event.Set("d", 0.25);
    event.Set("b", true);
    qnes.AddEvent(event);
    // Copied from the good event, so the null column is the only thing that can make it fail.
    AnalyticsEvent bad = event;
    bad.Set("qnes_session_event", std::string("Bad"));
    bad.Set("null", AnalyticsValue());
    // One value that cannot be sent refuses the whole event. Nothing of it is tracked in part, and
    // so one line is written below.
    EXPECT_THROW(qnes.AddEvent(bad), KeyNotFoundException);
    qnes.UploadEvents();
    auto lines = LinesOf("qnes");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"].AsString(), "Typed");
    const JsonValue& p = lines[0]["parameters"];
    EXPECT_EQ(p["i"].AsInt(), 1);
    EXPECT_EQ(p["l"].AsLong(), 2);
    EXPECT_DOUBLE_EQ(p["f"].AsDouble(), 0.5);
    EXPECT_TRUE(p["b"].AsBool());
}

TEST_F(AnalyticsTest, EachTrackedEventCarriesItsOwnColumnsWhereTheOneBeforeHadOthers) {
    DesktopAnalyticsPlugins::Install();
    auto& qnes = QNESManager::instance();
    qnes.Initialize("corvane", true);
    // Adds the columns in the order given, because the order in the written record is part of what
    // is compared.
    auto eventOf = [](const char* name, std::vector<std::pair<std::string, AnalyticsValue>> columns) {
        AnalyticsEvent event;
        event.Set("qnes_session_event", std::string(name));
        for (auto& [key, value] : columns) event.Set(key, value);
        return event;
    };
    // A text, a number, a zero of either sign and a kind of number changed; the same keys in
    // another order; a column ahead of the rest, a new one among them and two left out; and the
    // first event again.
    const AnalyticsEvent events[] = {
        eventOf("A", {{"t", std::string("x")}, {"n", int32_t{1}}, {"z", 0.0}, {"f", 0.5f}, {"s", std::string("s")}}),
        eventOf("B", {{"t", std::string("y")}, {"n", int32_t{2}}, {"z", -0.0}, {"f", 0.5}, {"s", std::string("s")}}),
        eventOf("C", {{"s", std::string("s")}, {"z", 0.0}, {"t", std::string("x")}, {"n", int64_t{2}}, {"f", 0.5f}}),
        eventOf("D", {{"p", std::string("x")},
                      {"t", std::string("t")},
                      {"new", true},
                      {"n", int32_t{3}},
                      {"s", std::string("y")}}),
        eventOf("A", {{"t", std::string("x")}, {"n", int32_t{1}}, {"z", 0.0}, {"f", 0.5f}, {"s", std::string("s")}}),
    };
    // Each event is uploaded before the next is added, so line i belongs to event i, and whatever
    // the client remembers of one event is there when the next arrives.
    for (const AnalyticsEvent& event : events) {
        qnes.AddEvent(event);
        qnes.UploadEvents();
    }
    auto lines = LinesOf("qnes");
    ASSERT_EQ(lines.size(), std::size(events));
    for (size_t i = 0; i < std::size(events); ++i) {
        // The expected record is built from the event's own columns. Values that compare as equal
        // are the risk here: 0.0 equals -0.0, so a value wrongly kept from the event before would
        // show only in the text.
        JsonValue::Object own;
        for (auto& [key, value] : events[i]) {
            // The name is written as the event of the line and not among its parameters.
            if (key == "qnes_session_event") continue;
            own.emplace_back(key, std::visit(
                                      [](const auto& v) -> JsonValue {
                                          using T = std::decay_t<decltype(v)>;
                                          if constexpr (std::is_same_v<T, std::monostate>)
                                              return JsonValue();
                                          else
                                              return JsonValue(v);
                                      },
                                      value));
        }
        // The texts tell a negative zero and the kind of a number apart.
        EXPECT_EQ(lines[i]["parameters"].Dump(), JsonValue(std::move(own)).Dump()) << i;
    }
}

TEST_F(AnalyticsTest, ATrackedEventIsLoggedAsItsMapsTextWouldReadBack) {
    DesktopAnalyticsPlugins::Install();
    // Wraps a value in a Java object of the named class, as the bridge's map takes objects and not
    // plain values.
    auto box = [](const char* type, JavaValue v) { return JavaValue(JavaBridge::New(type, {std::move(v)})); };
    auto map = JavaBridge::New("java.util.HashMap");
    // The values are chosen to be awkward to write as text: not a number, infinity, a negative
    // zero, a whole number kept as a double, the smallest positive double, the lowest long, bytes
    // that are not valid UTF-8, and characters that need escaping.
    auto put = [&](const std::string& key, const char* type, JavaValue v) {
        map->Call("put", {box("java.lang.String", key), box(type, std::move(v))});
    };
    put("qnes_session_event", "java.lang.String", std::string("Odd"));
    put("nan", "java.lang.Float", std::numeric_limits<double>::quiet_NaN());
    put("inf", "java.lang.Double", std::numeric_limits<double>::infinity());
    put("negativeZero", "java.lang.Double", -0.0);
    put("whole", "java.lang.Double", 3.0);
    put("tiny", "java.lang.Double", 5e-324);
    put("low", "java.lang.Long", std::numeric_limits<int64_t>::min());
    put("broken", "java.lang.String", std::string("a\xFFz\xE2\x82"));
    put("escaped", "java.lang.String", std::string("\"\\\n\x01"));
    put("again", "java.lang.Integer", int32_t{1});
    put("last", "java.lang.Boolean", true);
    put("again", "java.lang.Integer", int32_t{2});  // keeps its place, takes the new value
    // Twelve puts but eleven keys, since "again" was put twice.
    ASSERT_EQ(map->Call("size").AsInt(), 11);

    // What the log held when each event went through its text and was read back from it.
    JsonValue::Object expected;
    // Taken from the map before the event is added, so the later changes to the map cannot slip
    // into what is expected.
    const JsonValue readBack = JsonValue::Parse(map->Call("toJson").AsString());
    for (auto& member : readBack.object())
        if (member.first != "qnes_session_event") expected.push_back(member);
    auto controller =
        JavaBridge::FindClass(DesktopAnalyticsPlugins::QNES_CLASS)
            ->CallStatic("initQNES", {JavaValue(), std::string("db"), std::string("table"), std::string("corvane")})
            .AsObject();
    // From here on the event must not depend on the map, which the caller may go on changing.
    controller->Call("addEvent", {std::string("events"), map});
    // The event was taken as it stood when added: neither a new column nor a new value follows it.
    put("late", "java.lang.Boolean", false);
    put("again", "java.lang.Integer", int32_t{3});
    put("qnes_session_event", "java.lang.String", std::string("Later"));
    controller->Call("uploadEvents");

    const std::string& text = DesktopAnalyticsLog::captured();
    size_t at = text.find("\"parameters\":");
    ASSERT_NE(at, std::string::npos) << text;
    // Compares the raw text up to the end of the line. Parsing it first could hide a difference in
    // how a number or a broken character was written.
    EXPECT_EQ(text.substr(at), "\"parameters\":" + JsonValue(std::move(expected)).Dump() + "}\n");
    EXPECT_NE(text.find("\"event\":\"Odd\""), std::string::npos);
    // The map itself took them.
    EXPECT_EQ(JsonValue::Parse(map->Call("toJson").AsString())["again"].AsInt(), 3);
    // The eleven keys and "late"; the other two puts replaced values.
    EXPECT_EQ(map->Call("size").AsInt(), 12);
}

TEST_F(AnalyticsTest, AMapOfManyColumnsKeepsEachKeyInItsPlaceWithItsLastValue) {
    DesktopAnalyticsPlugins::Install();
    auto text = [](const std::string& v) { return JavaValue(JavaBridge::New("java.lang.String", {v})); };
    auto map = JavaBridge::New("java.util.HashMap");
    // Far more keys than one event has, and more texts than there are cached boxes, twice over:
    // the second round replaces every value and adds none. Its boxes are all made before any is
    // put, so that many are put after later texts took their places in the cache.
    constexpr int kKeys = 3000;
    for (int i = 0; i < kKeys; ++i)
        map->Call("put", {text("column" + std::to_string(i)), text("0/" + std::to_string(i))});
    std::vector<std::pair<JavaValue, JavaValue>> boxes;
    for (int i = 0; i < kKeys; ++i)
        boxes.emplace_back(text("column" + std::to_string(i)), text("1/" + std::to_string(i)));
    // Key and value boxes were made long ago, so a key has to be found by its text and not by
    // being the same box.
    for (auto& [key, value] : boxes) map->Call("put", {key, value});
    ASSERT_EQ(map->Call("size").AsInt(), kKeys);
    const JsonValue entries = JsonValue::Parse(map->Call("toJson").AsString());
    ASSERT_EQ(entries.object().size(), size_t(kKeys));
    for (int i = 0; i < kKeys; ++i) {
        // A replaced value leaves its key where it was first put, so the order is still that of
        // the first round.
        EXPECT_EQ(entries.object()[i].first, "column" + std::to_string(i));
        EXPECT_EQ(entries.object()[i].second.AsString(), "1/" + std::to_string(i));
    }
    // Counts that all fall on one cached box's place each keep their own value.
    auto counts = JavaBridge::New("java.util.HashMap");
    boxes.clear();
    // The counts are multiples of 256, from 0 up to 153344, so all of them leave the same
    // remainder when divided by 256.
    for (int i = 0; i < 600; ++i)
        boxes.emplace_back(text("n" + std::to_string(i)), JavaBridge::New("java.lang.Integer", {int32_t{i * 256}}));
    for (auto& [key, value] : boxes) counts->Call("put", {key, value});
    const JsonValue read = JsonValue::Parse(counts->Call("toJson").AsString());
    for (int i = 0; i < 600; ++i) EXPECT_EQ(read["n" + std::to_string(i)].AsInt(), i * 256);
    // A text that is no text stays refused where it is read.
    EXPECT_THROW(map->Call("put", {JavaBridge::New("java.lang.String", {int32_t{7}}), text("x")}), JavaException);
}

TEST_F(AnalyticsTest, TheTrackingRecordOfAnEventAlsoSentForEventDataHasItsOwnColumns) {
    DesktopAnalyticsPlugins::Install();
    auto& client = DesktopEventDataClient::shared();
    // Makes the event data records carry columns about the app, such as td_app_ver. The tracking
    // records of the same events must not pick them up.
    client.EnableAutoAppendAppInformation();
    // Builds the event data side of an event. The function tracked below builds the same columns
    // in the same order as a Java map.
    auto record = [](const std::string& sync, double value) {
        JsonValue::Object r;
        r.emplace_back("td_session_event", "Played");
        r.emplace_back("qnes_session_event", "Played");
        r.emplace_back("td_qnes_sync_id", sync);
        r.emplace_back("score", value);
        r.emplace_back("note", "a \"quoted\" word");
        return JsonValue(std::move(r));
    };
    client.AddEvent("db", "events", record("same", 0.5));
    client.AddEvent("db", "events", record("changed", 0.0));
    // The event data is written first, so its text for both sync ids exists by the time the
    // tracking records are written.
    client.UploadEvents();

    auto text = [](const std::string& v) { return JavaValue(JavaBridge::New("java.lang.String", {v})); };
    auto tracked = [&](const std::string& sync, double value) {
        auto map = JavaBridge::New("java.util.HashMap");
        map->Call("put", {text("td_session_event"), text("Played")});
        map->Call("put", {text("qnes_session_event"), text("Played")});
        map->Call("put", {text("td_qnes_sync_id"), text(sync)});
        map->Call("put", {text("score"), JavaBridge::New("java.lang.Double", {value})});
        map->Call("put", {text("note"), text("a \"quoted\" word")});
        return map;
    };
    auto controller =
        JavaBridge::FindClass(DesktopAnalyticsPlugins::QNES_CLASS)
            ->CallStatic("initQNES", {JavaValue(), std::string("db"), std::string("table"), std::string("corvane")})
            .AsObject();
    controller->Call("addEvent", {std::string("events"), tracked("same", 0.5)});
    // The same event by its id, but a zero of the other sign: its own value is written.
    controller->Call("addEvent", {std::string("events"), tracked("changed", -0.0)});
    controller->Call("uploadEvents");

    auto td = LinesOf("treasuredata");
    auto qnes = LinesOf("qnes");
    ASSERT_EQ(td.size(), 2u);
    ASSERT_EQ(qnes.size(), 2u);
    // Proves that the app columns were added on this side, without which the check on the tracking
    // keys would show nothing.
    EXPECT_EQ(td[0]["parameters"]["td_app_ver"].AsString(), "desktop");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(qnes[i]["envelope"].Dump(), td[i]["envelope"].Dump());
        // The three named columns are in the envelope, which leaves the score and the note and no
        // column about the app.
        EXPECT_EQ(Keys(qnes[i]["parameters"]), (std::vector<std::string>{"score", "note"}));
        EXPECT_EQ(qnes[i]["parameters"]["note"].AsString(), "a \"quoted\" word");
    }
    EXPECT_EQ(qnes[0]["parameters"].Dump(), R"({"score":0.5,"note":"a \"quoted\" word"})");
    // The two zeros compare as equal and share a sync id, yet each service writes the sign it was
    // given.
    EXPECT_EQ(qnes[1]["parameters"].Dump(), R"({"score":-0.0,"note":"a \"quoted\" word"})");
    EXPECT_EQ(td[1]["parameters"]["score"].Dump(), "0.0");
}

TEST_F(AnalyticsTest, ATrackedEventKeepsItsTextsAfterTheirBoxesLeaveTheCache) {
    DesktopAnalyticsPlugins::Install();
    auto record = [](const std::string& sync, const std::string& note) {
        JsonValue::Object r;
        r.emplace_back("td_session_event", "Played");
        r.emplace_back("qnes_session_event", "Played");
        r.emplace_back("td_qnes_sync_id", sync);
        r.emplace_back("a note of some length", note);
        return JsonValue(std::move(r));
    };
    auto& client = DesktopEventDataClient::shared();
    client.AddEvent("db", "events", record("same", "the same long note"));
    // Has the same sync id as the second tracked event but another note. The tracking record must
    // carry its own note and not this one.
    client.AddEvent("db", "events", record("other", "what the data upload wrote"));
    client.UploadEvents();

    auto text = [](const std::string& v) { return JavaValue(JavaBridge::New("java.lang.String", {v})); };
    // The map is let go once the event has been added, so after that the texts live on only
    // through what the event itself holds.
    auto tracked = [&](const std::string& sync, const std::string& note) {
        auto map = JavaBridge::New("java.util.HashMap");
        map->Call("put", {text("td_session_event"), text("Played")});
        map->Call("put", {text("qnes_session_event"), text("Played")});
        map->Call("put", {text("td_qnes_sync_id"), text(sync)});
        map->Call("put", {text("a note of some length"), text(note)});
        return map;
    };
    auto controller =
        JavaBridge::FindClass(DesktopAnalyticsPlugins::QNES_CLASS)
            ->CallStatic("initQNES", {JavaValue(), std::string("db"), std::string("table"), std::string("corvane")})
            .AsObject();
    controller->Call("addEvent", {std::string("events"), tracked("same", "the same long note")});
    controller->Call("addEvent", {std::string("events"), tracked("other", "what the tracking had")});
    // Far more new texts than the cache holds put every box of both events out of it.
    for (int i = 0; i < 10000; ++i) text("churn " + std::to_string(i));
    // The records are written after the churn, so a text that was merely pointed at in the cache
    // would come out as another one here.
    controller->Call("uploadEvents");

    auto td = LinesOf("treasuredata");
    auto qnes = LinesOf("qnes");
    ASSERT_EQ(qnes.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(qnes[i]["event"].AsString(), "Played");
        EXPECT_EQ(qnes[i]["envelope"].Dump(), td[i]["envelope"].Dump());
    }
    EXPECT_EQ(qnes[0]["parameters"].Dump(), R"({"a note of some length":"the same long note"})");
    // The sync id alone does not make two records equal: the note differs, so the tracking text
    // wins.
    EXPECT_EQ(qnes[1]["parameters"].Dump(), R"({"a note of some length":"what the tracking had"})");
}

TEST_F(AnalyticsTest, TheSessionCounterGrowsOncePerEventDataSession) {
    Start();
    // The start may have moved the counter already, so the checks below are relative to it.
    int start = manager->sessionHasChangedCounter;
    KivoAnalyticsManager::LogEvent(TreasureData, "One");
    KivoAnalyticsManager::LogEvent(TreasureData, "Two");
    // Two events in one session raise the counter once.
    EXPECT_EQ(manager->sessionHasChangedCounter, start + 1);
    // Leaving and coming back begins a new session, and its first event raises the counter again.
    // The fourth event adds nothing.
    manager->OnAppPause();
    manager->OnAppResume();
    KivoAnalyticsManager::LogEvent(TreasureData, "Three");
    KivoAnalyticsManager::LogEvent(TreasureData, "Four");
    EXPECT_EQ(manager->sessionHasChangedCounter, start + 2);
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    EXPECT_EQ(store.GetInt("session_changed_counter_key", 0), start + 2);
}

TEST_F(AnalyticsTest, OnAFirstRunAttributionStartsSevenSecondsLaterAndSendsWhatWaited) {
    // The timer manager has to be on the node before the start, because the delayed start of the
    // attribution service runs on a timer.
    auto* timers = manager->node().AddComponent<KivoTimerManager>();
    Start();
    DesktopAnalyticsLog::CaptureForTests(true);
    KivoAnalyticsManager::LogEvent(AppsFlyer, "Waiting");
    EXPECT_FALSE(appsFlyer->isInitialized());
    // 360 frames of a sixtieth of a second make six seconds, one short of the delay.
    for (int i = 0; i < 6 * 60; ++i) timers->DoUpdate(KivoTimeVals{1.0f / 60.0f, 1.0f / 60.0f});
    EXPECT_TRUE(LinesOf("appsflyer").empty());
    // 61 more frames give 421, a little over seven seconds. The extra frame covers the rounding
    // that adds up over so many small steps.
    for (int i = 0; i < 61; ++i) timers->DoUpdate(KivoTimeVals{1.0f / 60.0f, 1.0f / 60.0f});
    EXPECT_TRUE(appsFlyer->isInitialized());
    auto af = LinesOf("appsflyer");
    ASSERT_EQ(af.size(), 1u);
    EXPECT_EQ(af[0]["event"].AsString(), "Waiting");
}

// A saved switch that turned a service off at the last run; the services that then hear nothing.
struct SwitchedOff {
    const char* key;
    std::vector<std::string> silent;
};
class AnalyticsSwitchedOffTest : public AnalyticsTest, public testing::WithParamInterface<SwitchedOff> {};

TEST_P(AnalyticsSwitchedOffTest, TheServiceGetsNothingThisRunNotEvenWhatWasLoggedBeforeTheStart) {
    auto* timers = manager->node().AddComponent<KivoTimerManager>();
    KivoDictionaryStorage store;
    store.SetBool(GetParam().key, false);
    // The saved switch is loaded before the first update, as on a real start, so the service is
    // off before anything could start it.
    manager->LoadMyData(store);
    QNESManager::instance().Initialize("corvane", true);
    KivoFirebaseHandler::Initialize();
    DesktopAnalyticsLog::CaptureForTests(true);
    manager->DoFirstUpdate();
    // Logged while the advertising id is still outstanding, so the services that are on have to
    // hold it and send it later.
    KivoAnalyticsManager::LogEvent(All, "Before the start");
    MainThread::RunPending();
    KivoAnalyticsManager::LogEvent(All, "After the start");
    // Past the attribution service's delayed start on a first run.
    for (int i = 0; i < 8 * 60; ++i) timers->DoUpdate(KivoTimeVals{1.0f / 60.0f, 1.0f / 60.0f});
    manager->SendQueuedEvents();
    const std::vector<std::string>& silent = GetParam().silent;
    for (const char* service : {"treasuredata", "qnes", "firebase", "appsflyer"}) {
        bool off = std::find(silent.begin(), silent.end(), service) != silent.end();
        size_t mine = 0;
        // Adds one for every name ending in "start", which fits both test events and leaves out
        // what the services log on their own, such as the installed-games check.
        for (auto& line : LinesOf(service)) mine += Str::EndsWith(line["event"].AsString(), "start");
        // A service that is on must get both events, so the test also catches a switch that
        // silences more than its own services.
        EXPECT_EQ(mine, off ? 0u : 2u) << service;
    }
}

// Switching event data off silences the tracking service too, while the other two switches each
// stop one service. The key serves as the name of the case in the test output.
INSTANTIATE_TEST_SUITE_P(Switches, AnalyticsSwitchedOffTest,
                         testing::Values(SwitchedOff{"TreasureDataEnabled", {"treasuredata", "qnes"}},
                                         SwitchedOff{"FirebaseAnalyticsEnabled", {"firebase"}},
                                         SwitchedOff{"AppsFlyerEnabled", {"appsflyer"}}),
                         [](const testing::TestParamInfo<SwitchedOff>& info) { return std::string(info.param.key); });

TEST_F(AnalyticsTest, ADirectEventDataEventReportsSuccessOnceItIsWritten) {
    Start();
    int written = 0;
    auto event = MakeShared<AnalyticsEvent>();
    event->Set("td_session_event", std::string("Direct"));
    manager->LogTreasureDataEvent(event, [&] { ++written; });
    // The event is only queued, and the callback must not report success before the record is
    // written.
    EXPECT_EQ(written, 0);
    manager->SendQueuedEvents();
    EXPECT_EQ(written, 1);
}

}  // namespace
