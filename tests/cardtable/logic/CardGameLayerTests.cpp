// The card-game layer's records around the logic: the variable-ratio ad pattern, the suspended
// game store, the last match record, league deal flags and the countdown texts.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "TestLogic.h"
#include "cardtable/logic/TavoDealBase.h"
#include "cardtable/logic/TavoLastMatchResult.h"
#include "cardtable/logic/TavoSuspendedGame.h"
#include "cardtable/logic/TavoTimerTextUpdater.h"
#include "cardtable/logic/TavoUtil.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/time/KivoDateTime.h"
#include "core/time/KivoServerTimeManager.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/base/TimeSpan.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "support/SummerTimeClock.h"

namespace {

// Clears static state before the logic is built, so nothing left by an earlier test reaches it.
// The logic lives on a scene node, so the pointer is good only until TearDown resets the scene.
class LayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        logic = Node::Create("Logic")->AddComponent<TestLogic>();
    }
    void TearDown() override { SceneManager::instance().Reset(); }
    TestLogic* logic = nullptr;
};

// ---- variable-ratio ads

/// The opportunities at which an ad shows, when the ad library shows every ad it is allowed.
std::vector<int> ShownOpportunities(TavoGameLogic& logic, int count) {
    std::vector<int> shown;
    for (int opportunity = 1; opportunity <= count; ++opportunity) {
        // Read before the question is asked, because a refusal moves the counter on by itself. At
        // counter 2 of the pattern 1,3,6 the answer is no and the next pass finds 3; after a yes
        // the counter waits for the increment below.
        int counter = logic.variableRatioAdCounter;
        if (logic.CanShowVariableRatioAd()) {
            shown.push_back(counter);
            logic.IncrementVariableRatioAdCounter();  // the ad ran to its end
        }
    }
    return shown;
}

// The last step is 6 - 3 = 3, so the list goes on with 9, 12 and so forth. Ten added entries make
// 13 in all, and the last is 6 + 10 * 3 = 36.
TEST_F(LayerTest, ThePatternPicksOpportunitiesAndGrowsByItsLastStep) {
    logic->SetVariableAdPattern("1,3,6", true);
    ASSERT_TRUE(logic->IsVariableRatioAdLoadEnabled());
    EXPECT_EQ(ShownOpportunities(*logic, 9), (std::vector<int>{1, 3, 6, 9}));
    ASSERT_EQ(logic->variableRatioAdPattern.size(), 13u);
    EXPECT_EQ(logic->variableRatioAdPattern.back(), 36);
}

// A lone number is refused like an empty text, a letter or an empty entry between commas: one bad
// entry turns off the whole pattern, not just itself.
TEST_F(LayerTest, AnUnreadablePatternTurnsTheFeatureOff) {
    for (const char* text : {"5", "", "1,x,3", "1,,3"}) {
        logic->SetVariableAdPattern(text, true);
        EXPECT_FALSE(logic->IsVariableRatioAdLoadEnabled()) << text;
    }
    // Spaces around an entry and a leading plus sign are still readable.
    logic->SetVariableAdPattern(" 1 , +4", true);
    EXPECT_TRUE(logic->IsVariableRatioAdLoadEnabled());
    // Setting a pattern stores just the entries read. It grows later, when opportunities are asked
    // for, as in the test above.
    EXPECT_EQ(logic->variableRatioAdPattern, (std::vector<int>{1, 4}));
}

TEST_F(LayerTest, AMatchWithoutAnAdKeepsTheCounterAndAZeroResetTimerRestartsAtOne) {
    logic->SetVariableAdPattern("1,3", true);
    EXPECT_TRUE(logic->CanShowVariableRatioAd());
    EXPECT_TRUE(logic->CanShowVariableRatioAd());  // the library showed nothing: still opportunity 1
    // Moves the counter from 1 to 2, which is not in the pattern. Without the reset timer set
    // next, the following question would be refused.
    logic->IncrementVariableRatioAdCounter();
    logic->SetVariableAdResetTimer(0);
    // At 2 the clock starts and zero minutes have passed at once: back to 1, which is in the pattern.
    EXPECT_TRUE(logic->CanShowVariableRatioAd());
    EXPECT_EQ(logic->variableRatioAdCounter, 1);
}

// The pattern starts over after its hour of real time: an hour after the counter passed 2 when the clocks
// went back meanwhile, and not twenty minutes after when they went forward.
TEST_F(LayerTest, ThePatternStartsOverAfterItsRealHourWhenTheClocksChange) {
    auto utc = [](int month, int day, int hour, int minute) {
        return DateTime(2027, month, day, hour, minute, 0, DateTimeKind::Utc);
    };
    // Each case starts its zone at one UTC moment and jumps to another. London goes from 01:30 to
    // 01:31 on the clock face while 61 real minutes pass, so the pattern restarts at 1. New York
    // goes from 01:50 to 03:10 while only 20 minutes pass, so the counter stays at 3. Counting by
    // clock faces would get both wrong.
    struct Case {
        const char* what;
        std::shared_ptr<SummerTimeClock> zone;
        DateTime later;
        int counter;
    } cases[] = {
        {"back, an hour later", SummerTimeClock::LondonAutumn(utc(10, 31, 0, 30)), utc(10, 31, 1, 31), 1},
        {"forward, twenty minutes later", SummerTimeClock::NewYorkSpring(utc(3, 14, 6, 50)), utc(3, 14, 7, 10), 3},
    };
    for (const Case& c : cases) {
        Clock::Set(c.zone);
        logic->SetVariableAdPattern("1,3", true);
        logic->SetVariableAdResetTimer(60);
        // The timer starts when the counter stands at 2, so each case begins there. The increment
        // two lines on takes it to 3, which tells a pattern that went on (3) from one that started
        // over (1).
        logic->variableRatioAdCounter = 2;
        logic->UpdateVariableRatioAdCounterForPatternResetTimer();  // the hour starts
        logic->IncrementVariableRatioAdCounter();
        c.zone->SetUtcNow(c.later);
        logic->UpdateVariableRatioAdCounterForPatternResetTimer();
        EXPECT_EQ(logic->variableRatioAdCounter, c.counter) << c.what;
    }
    // Takes the zone out again. The checks above are EXPECTs, which do not leave the test early,
    // so this line is reached even when one fails.
    Clock::Set(nullptr);
}

// Opportunity 1 is in the pattern, yet the framework's own refusal decides and its reason is the
// one reported. The counter stays at 1, so the opportunity is not used up.
TEST_F(LayerTest, WithoutTheFrameworksAdNoReasonOfThePatternIsGiven) {
    logic->SetVariableAdPattern("1,3", true);
    std::string reason;
    EXPECT_FALSE(logic->ShouldShowAdForDeal(MakeDeal(), false, reason));
    EXPECT_EQ(reason, "RecentRewardedAd");
    EXPECT_EQ(logic->variableRatioAdCounter, 1);
}

// ---- suspended game

class Variables : public TavoSuspendedGame::TavoISuspendedGameData {
  public:
    int score = 0;
    std::string name;
    // Both keys are written whatever their values, so an empty name is stored as an empty text and
    // not left out.
    void SaveSuspendedGameVariables(KivoIStorageWriter& w) override {
        w.SetInt("Score", score);
        w.SetString("Name", name);
    }
    // Reads the same two keys back; the fallbacks equal the values of a new object.
    void RetrieveSuspendedGameVariables(KivoIStorageReader& r) override {
        score = r.GetInt("Score", 0);
        name = r.GetString("Name", "");
    }
    // Gives an empty object of the same type, which can then be filled through
    // RetrieveSuspendedGameVariables.
    Shared<TavoISuspendedGameData> NewInstance() const override { return MakeShared<Variables>(); }
};

class Store : public TavoSuspendedGame {
  public:
    Shared<TavoISuspendedGameData> data;
    // Creates the data on first use, so a store that has only loaded a file still has an object of
    // the right type to read into.
    Shared<TavoISuspendedGameData> GetSuspendedGameData() override {
        if (!data) data = MakeShared<Variables>();
        return data;
    }
    void UpdateSuspendedGameData(Shared<TavoISuspendedGameData> d) override { data = std::move(d); }
};

Shared<Variables> Game(int score, std::string name) {
    auto v = MakeShared<Variables>();
    v->score = score;
    v->name = std::move(name);
    return v;
}

// Looking at the held game leaves it in place, while resuming uses it up: after one resume both
// ways of getting it return null.
TEST(SuspendedGame, ASecondSuspensionReplacesTheFirstAndResumesOnce) {
    Store store;
    store.SuspendCurrentGame(Game(3, "first"));
    auto second = MakeShared<Variables>();
    second->score = 7;
    store.SuspendCurrentGame(second);  // no name: the first game's name must not survive
    // The fallback "?" tells a key that is absent from one stored as empty. Getting "" back shows
    // the second game's empty name took the place of "first".
    EXPECT_EQ(store.suspendedGamesDictionaryStorage.GetString("Name", "?"), "");

    auto peek = store.GetSuspendedGameDataInstanceWithLoadedData().As<Variables>();
    ASSERT_TRUE(peek);
    EXPECT_EQ(peek->score, 7);
    EXPECT_TRUE(store.HasSuspendedGameSaved());

    auto resumed = store.ResumeCurrentGame().As<Variables>();
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->score, 7);
    EXPECT_FALSE(store.ResumeCurrentGame());
    EXPECT_FALSE(store.GetSuspendedGameDataInstanceWithLoadedData());
}

TEST(SuspendedGame, TheHeldGameSurvivesSaveAndLoad) {
    Store store;
    store.SuspendCurrentGame(Game(12, "leagues"));
    KivoDictionaryStorage file;
    store.SaveMyData(file);
    EXPECT_TRUE(file.GetBool("HasSuspendedGame", false));
    EXPECT_EQ(file.GetInt("Score", 0), 12);

    // This store shares nothing with the first but the file, so whatever it resumes must have come
    // through the saved keys.
    Store restarted;
    restarted.LoadMyData(file);
    ASSERT_TRUE(restarted.HasSuspendedGameSaved());
    auto resumed = restarted.ResumeCurrentGame().As<Variables>();
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->score, 12);
    EXPECT_EQ(resumed->name, "leagues");

    // The game has been resumed, so the next save must not bring it back. The fallback true means
    // the check passes only if false was really written, and the game's own keys are left out
    // altogether.
    KivoDictionaryStorage cleared;
    restarted.SaveMyData(cleared);
    EXPECT_FALSE(cleared.GetBool("HasSuspendedGame", true));
    EXPECT_FALSE(cleared.HasKey("Score"));
}

// ---- last match result

TEST(LastMatchResult, LoadsSavesAndClears) {
    KivoDictionaryStorage file;
    file.SetBool("LEAGUES_LAST_MATCH_RESULTS_DID_WIN", true);
    // The prefix goes in front of every key, so records of different modes can share one file.
    TavoLastMatchResult result("LEAGUES_");
    result.LoadMyData(file);
    EXPECT_TRUE(result.WasWinner());
    EXPECT_EQ(result.GetOptionalOpponentParticipantId(), 0);  // no opponent key reads as 0

    result.SetWinner(false, 42);
    KivoDictionaryStorage saved;
    result.SaveMyData(saved);
    // The fallback is the opposite of the expected value, so a key that was not written would fail
    // here.
    EXPECT_FALSE(saved.GetBool("LEAGUES_LAST_MATCH_RESULTS_DID_WIN", true));
    EXPECT_EQ(saved.GetInt("LEAGUES_LAST_MATCH_OPPONENT_ID", 0), 42);

    result.Clear();
    KivoDictionaryStorage none;
    result.SaveMyData(none);
    // A cleared record writes no keys at all, not a false win flag. That is how a later load can
    // tell "no match" from "lost".
    EXPECT_TRUE(none.GetDictionary().Keys().empty());
    TavoLastMatchResult fresh("SO_");
    fresh.LoadMyData(none);
    EXPECT_FALSE(fresh.HasMatch());
    // Without a match the id is -1, whereas a match saved without an opponent read as 0 above.
    EXPECT_EQ(fresh.GetOptionalOpponentParticipantId(), -1);
}

// ---- league deals

class LeagueDeal : public TavoDealBase {
  public:
    // The overrides return nothing because these tests use only the type, the flag and the saved
    // record.
    explicit LeagueDeal(Type t) : TavoDealBase(t, DateTime(2026, 1, 1)) {}
    std::string GetAnalyticsNameForLayout() override { return ""; }
    KivoDeck* GetDeck() override { return nullptr; }
    std::optional<std::vector<KivoMoveData>> GetSolutionMoves() override { return std::nullopt; }
    int GetNumSolutionMoves() override { return 0; }
};

TEST(LeagueDealRecord, TheFlagRoundTripsAndDecidesLeaguePoints) {
    LeagueDeal deal(KivoDealBase::Type::Random);
    EXPECT_FALSE(deal.SupportsLeaguesPoints());
    deal.isLeaguesDeal = true;
    deal.LoadEncodedDealOrder("1191");
    KivoDictionaryStorage file;
    deal.SaveMyData(file);
    // Starts with another type and without the flag, so the league points checked below can only
    // come from the file.
    LeagueDeal loaded(KivoDealBase::Type::Invalid);
    loaded.LoadMyData(file);
    EXPECT_TRUE(loaded.isLeaguesDeal);
    EXPECT_TRUE(loaded.SupportsLeaguesPoints());
    // A timed tournament game earns league points by its type alone; the flag is not set here.
    EXPECT_TRUE(LeagueDeal(KivoDealBase::Type::TimedTourneyGame).SupportsLeaguesPoints());
    // The leagues are not enabled here, so no deal leads to the leagues panel.
    EXPECT_FALSE(loaded.SupportsGameResultsToLeaguesPanelFlow());
}

// ---- countdown texts

TEST(CountdownTexts, UnitsAndTheirFloors) {
    using TS = TimeSpan;
    // 3 * 1440 + 4 * 60 + 5 is 4565 minutes, written out again as its three units.
    EXPECT_EQ(TavoUtil::GetTimeUntilCurrentSeasonEndFormattedText(TS::FromMinutes(3 * 1440 + 4 * 60 + 5)), "3d 4h 5m");
    // The flexible form drops a day part of zero: 245 minutes is 4 * 60 + 5 and shows no "0d".
    EXPECT_EQ(TavoUtil::GetTimeUntilCurrentEndFormattedText_DayHourMinFlexible(TS::FromMinutes(245)), "4h 5m");
    // A rest below the smallest shown unit counts as one, so 20 minutes show as 1h and, further
    // down, 30 seconds as 1m. Exactly zero stays zero.
    EXPECT_EQ(TavoUtil::GetTimeStringMoreThanDayRemaining(TS::FromMinutes(20)), "0d 1h");
    EXPECT_EQ(TavoUtil::GetTimeStringMoreThanDayRemaining(TS()), "0d 0h");
    EXPECT_EQ(TavoUtil::GetTimeStringMoreThanDayRemaining(TS::FromHours(30)), "1d 6h");
    EXPECT_EQ(TavoUtil::GetTimeStringLessThanDayRemaining(TS::FromSeconds(30)), "0h 1m");
    // 307 seconds are 5 * 60 + 7, with the seconds padded to two digits. A negative span shows as
    // zero.
    EXPECT_EQ(TavoUtil::GetTimeStringLessThanHourRemaining(TS::FromSeconds(307)), "5m 07s");
    EXPECT_EQ(TavoUtil::GetTimeStringLessThanHourRemaining(TS::FromSeconds(-5)), "0m 00s");
}

class TimerLabels : public ::testing::Test {
  protected:
    void SetUp() override { StaticReset::RunAll(); }
    void TearDown() override { SceneManager::instance().Reset(); }
    Label& NewLabel(const char* name) {
        return *Node::Create(name, nullptr, &RectTransform::StaticType())->AddComponent<Label>();
    }
    DateTime now = DateTime(2026, 5, 1, 12, 0, 0);
    // Remembers what it last wrote to a label, so each test needs a fresh one.
    TavoTimerTextUpdater updater;
};

TEST_F(TimerLabels, WritesOnlyWhenTheShownUnitsChange) {
    Label& label = NewLabel("a");
    // 5430 seconds, that is 1h 30m 30s. From an hour upwards the seconds are not shown.
    DateTime end = now + TimeSpan::FromSeconds(90 * 60 + 30);
    EXPECT_FALSE(updater.TryUpdateTimer(label, end, now, "", false));
    EXPECT_EQ(label.text(), "1h 30m");
    label.setText("untouched");
    // 5410 seconds are left, still 1h 30m, so the label is not touched and keeps the text set from
    // outside.
    EXPECT_FALSE(updater.TryUpdateTimer(label, end, now + TimeSpan::FromSeconds(20), "", false));
    EXPECT_EQ(label.text(), "untouched");
    // 5430 - 1831 = 3599 seconds, less than an hour, so the units change to minutes and seconds.
    // The countdown replaces {0}; an empty format gives the bare countdown.
    EXPECT_FALSE(updater.TryUpdateTimer(label, end, now + TimeSpan::FromSeconds(1831), "Ends in {0}", false));
    EXPECT_EQ(label.text(), "Ends in 59m 59s");
    // After forgetting its status the updater writes the same 59m 59s again, which it would
    // otherwise have skipped as unchanged.
    updater.ClearStatusData();
    label.setText("cleared");
    updater.TryUpdateTimer(label, end, now + TimeSpan::FromSeconds(1831), "", false);
    EXPECT_EQ(label.text(), "59m 59s");
}

TEST_F(TimerLabels, ANightWhenTheClocksGoBackCountsItsExtraHour) {
    // Noon to noon over the night London's clocks go back is 25 hours.
    Clock::Set(SummerTimeClock::LondonAutumn(DateTime(2027, 10, 30, 11, 0, 0, DateTimeKind::Utc)));
    Label& label = NewLabel("autumn");
    // 11:00 UTC is noon in London's summer time. AddDays keeps the clock face, so the end is noon
    // in winter time, 12:00 UTC a day later.
    const DateTime noon = KivoDateTime::Now();
    updater.TryUpdateTimer(label, noon.AddDays(1), noon, "", false);
    EXPECT_EQ(label.text(), "1d 1h");
    Clock::Set(nullptr);
}

// At 01:30 on the night London's clocks go back, first time round: the local time also names the
// moment an hour on, so the countdown is measured from the server's UTC time. Whether an end is over
// stays with the clock faces: 01:15 has gone by, whichever of its two moments is meant.
TEST_F(TimerLabels, TheServerCountdownIsRightTheFirstTimeTheRepeatedHourRuns) {
    Clock::Set(SummerTimeClock::LondonAutumn(DateTime(2027, 10, 31, 0, 30, 0, DateTimeKind::Utc)));
    // The server updater counts only once a server time has been accepted; without one it empties
    // the label, as the last test of this group shows.
    Node::Create("servertime")
        ->AddComponent<KivoServerTimeManager>()
        ->HandleTimeResponse(true, "<string>1824942600</string>");
    TavoServerTimerTextUpdater server;
    Label& label = NewLabel("repeated");
    // 03:00 is after the change and equals 03:00 UTC, so 2h 30m remain from 00:30 UTC. Subtracting
    // the clock faces, 01:30 from 03:00, would lose an hour.
    EXPECT_FALSE(
        server.TryUpdateTimerWithServerTime(label, DateTime(2027, 10, 31, 3, 0, 0, DateTimeKind::Local), "", false));
    EXPECT_EQ(label.text(), "2h 30m");
    Label& passed = NewLabel("passed");
    EXPECT_TRUE(
        server.TryUpdateTimerWithServerTime(passed, DateTime(2027, 10, 31, 1, 15, 0, DateTimeKind::Local), "", false));
    EXPECT_EQ(passed.text(), "");
    Clock::Set(nullptr);
}

// 76 hours and, a day later, 52 hours both show 4h. Only the day part differs, so comparing the
// hours alone would leave the old text standing.
TEST_F(TimerLabels, AJumpOfWholeDaysRewritesTheLabel) {
    Label& label = NewLabel("days");
    DateTime end = now + TimeSpan::FromHours(3 * 24 + 4);
    updater.TryUpdateTimer(label, end, now, "", false);
    EXPECT_EQ(label.text(), "3d 4h");
    updater.TryUpdateTimer(label, end, now + TimeSpan::FromDays(1), "", false);
    EXPECT_EQ(label.text(), "2d 4h");
}

TEST_F(TimerLabels, ZeroIsNotOverAndUpdateOnZeroWritesOnceMore) {
    Label& a = NewLabel("a");
    Label& b = NewLabel("b");
    DateTime end = now + TimeSpan::FromSeconds(5);
    EXPECT_FALSE(updater.TryUpdateTimer(a, end, now, "", true));
    EXPECT_FALSE(updater.TryUpdateTimer(b, end, now, "", false));
    // The end itself is not over yet: zero seconds left still answers false and writes 0m 00s.
    EXPECT_FALSE(updater.TryUpdateTimer(a, end, end, "", true));
    EXPECT_EQ(a.text(), "0m 00s");
    // Past the end: off answers true and leaves its text; on writes 0m 00s once when the seconds differ.
    EXPECT_TRUE(updater.TryUpdateTimer(b, end, end + TimeSpan::FromSeconds(2), "", false));
    EXPECT_EQ(b.text(), "0m 05s");
    a.setText("x");
    EXPECT_FALSE(updater.TryUpdateTimer(a, end, end + TimeSpan::FromSeconds(2), "", true));
    EXPECT_EQ(a.text(), "0m 00s");
    // The one extra write has been used by the call before, so now the end is reported.
    EXPECT_TRUE(updater.TryUpdateTimer(a, end, end + TimeSpan::FromSeconds(9), "", true));
}

TEST_F(TimerLabels, WithoutTrustedServerTimeTheLabelEmpties) {
    Label& label = NewLabel("server");
    TavoServerTimerTextUpdater server;
    label.setText("1h 2m");
    // The answer is false, not true: an unknown time does not mean the countdown has ended. The
    // old text is removed so that no stale countdown stays on show.
    EXPECT_FALSE(server.TryUpdateTimerWithServerTime(label, now, "", false));
    EXPECT_EQ(label.text(), "");
}

}  // namespace
