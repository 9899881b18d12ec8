// The daily challenger: each month's opponents drawn from the leagues' personas and past special
// opponents, the weekday difficulties and their remote schedule, the once-a-day badge and toast, and
// what the archive tells of a day.
#include "DailyTestSupport.h"

#include <map>
#include <set>

#include "daily/challenger/TavoDailyChallengerConfiguration.h"
#include "daily/challenger/TavoDailyChallengerManager.h"
#include "daily/challenger/ui/TavoDailyChallengerController.h"
#include "daily/challenger/ui/TavoDailyChallengerResultsWinController.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/leagues/CorvaneLeaguesManager.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "support/Testing.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

// Answers the deal, request and leaderboard hooks with plain values, so the drawing of opponents,
// the badges and the reminders that the tests examine are the inherited ones.
class ChallengerTestManager : public TavoDailyChallengerManager {
    CORVANE_OBJECT(ChallengerTestManager, TavoDailyChallengerManager)
  public:
    // The parser's result is ignored; a test deal is known by its date alone.
    Shared<KivoDealBase> CreateDealFromParserResult(const KivoWinDealParserResult*, const DateTime& date) override {
        return MakeShared<DailyTestDeal>(date);
    }
    ParamsDict GetDailyChallengeRequestParams(const KivoDailyChallengeRequestInfo&) override { return {}; }
    Shared<KivoDealBase> CreateGameDeal() override { return MakeShared<DailyTestDeal>(); }
    int GetCurrentDealTypeIndex() override { return 0; }
    int GetDealTypeIndexFromDeal(const KivoDealBase&) override { return 0; }
    std::string GetWinningDealsKey() override { return "ChallengerTestCache{0}"; }
    std::string GetWinningDealsCacheCountKey() override { return "ChallengerTestCacheCount"; }
    KivoWinningDealLeaderboardResults UpdateWinningDealResults(const Shared<KivoDealBase>&,
                                                               const KivoGameWonResult*) override {
        return KivoWinningDealLeaderboardResults(-1, -1, -1, -1);
    }
    void ReportWinningDealResults(const Shared<KivoDealBase>&, const KivoGameWonResult*) override {}
};
REFLECT(ChallengerTestManager) {}

namespace {

using Difficulty = TavoDailyChallengerData::Difficulty;
using Config = TavoDailyChallengerConfiguration;

// Stands in for the remote settings with a map that a test may change between two loads. A key
// that isn't there gives the caller's default, so emptying the map acts like a schedule that was
// withdrawn.
class RemoteStrings : public KivoFirebaseRemoteConfig {
  public:
    std::map<std::string, std::string> values;
    std::string GetRemoteConfigValueString(const std::string& key, const std::string& defaultValue) override {
        auto it = values.find(key);
        return it == values.end() ? defaultValue : it->second;
    }
};

// Builds a small world by hand: a server clock, a game with remote strings, a league with forty
// personas, and the challenger manager. It rests on ServicesTest and borrows just the settings
// helper from DailyTest. Tests then move the clock, add specials or change remote strings, and ask
// the manager again.
class ChallengerTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        DailyTest::UseSettings("local://daily-challenges", "");
        // The time manager has to exist before Pin, which hands it a server reply. Without one,
        // Pin would move the test clock and leave the server's time unset.
        time = Node::Create("Time")->AddComponent<KivoServerTimeManager>();
        MainThread::RunPending();
        Pin(DateTime(2025, 3, 12, 12, 0, 0));  // a Wednesday; March 2025 has five Saturdays
        game = Node::Create("Game")->AddComponent<DailyTestGameManager>();
        game->setEnabled(false);
        remote = MakeShared<RemoteStrings>();
        game->firebaseRemoteConfig = remote;
        leagues = Node::Create("Leagues")->AddComponent<CorvaneLeaguesManager>();
        auto config = DataAsset::Create<TavoLeaguesConfiguration>();
        // IDs 100 to 139. March needs 26 personas for its days other than Saturdays, so forty are
        // enough to fill it without a repeat, and all of them stay below the 900s used for
        // specials.
        for (int i = 0; i < 40; ++i)
            config->participantDefinitions.push_back(
                TavoLeaguesParticipantDefinition::Make(100 + i, "Persona" + std::to_string(i)));
        leagues->leaguesConfiguration = config;
        specials = DataAsset::Create<TavoSpecialOpponentSystemConfiguration>();
        // The league and the fixture share this asset, so specials added or cleared later in a
        // test reach the manager without being assigned again.
        leagues->specialOpponentConfiguration = specials;
        // Created last, when the clock, the game and the leagues it works with are in place. Its
        // configuration is a new asset for each test, so a remote schedule loaded in one doesn't
        // carry over to another.
        manager = Node::Create("Daily")->AddComponent<ChallengerTestManager>();
        manager->config = DataAsset::Create<Config>();
    }
    // The test ladder has no bot tuning sets: every challenger drawn says so.
    static void ExpectNoBots() { ExpectError("bot parameters"); }
    void TearDown() override {
        // The scene goes first, so the components are gone before the base fixture takes down what
        // it set up.
        SceneManager::instance().Reset();
        ServicesTest::TearDown();
    }
    // Moves both clocks together: the test clock, and the server's time through a reply in the
    // form the time manager parses, Unix seconds inside a string element. If just one moved, code
    // that asks the other would still see the old day.
    void Pin(const DateTime& utc) {
        clock_->SetUtcNow(utc);
        if (time) time->HandleTimeResponse(true, "<string>" + std::to_string(utc.ToUnixTimeSeconds()) + "</string>");
    }
    /// Specials of the given months of 2024, so that by 2025 all of them lie in the past.
    void AddSpecials(std::initializer_list<int> months) {
        for (int month : months) {
            auto special = DataAsset::Create<TavoSpecialOpponentDefinition>();
            special->monthToAppear = static_cast<TavoSpecialOpponentMonth>(month);
            special->yearToAppear = 2024;
            special->participantDefinition = DataAsset::Create<TavoSpecialOpponentLeaguesParticipantDefinition>();
            // The ID tells the month: June's special is 906. Anything from 900 up is a special,
            // which is how the tests tell them from personas.
            special->participantDefinition->uniqueId = 900 + month;
            special->participantDefinition->SetName("Special" + std::to_string(month));
            specials->specialOpponentConfigurations.push_back(special);
        }
    }
    // A day without a challenger gives -1, so tests can compare IDs without checking for null. It
    // also counts as below 900, hence not as a special.
    static int IdOf(const Shared<TavoDailyChallengerData>& data) {
        return data && data->participantDefinition ? data->participantDefinition->uniqueId : -1;
    }

    // The plain pointers lead to components that live on their nodes and end with the scene's
    // reset; the shared members are assets that tests go on changing after SetUp.
    KivoServerTimeManager* time = nullptr;
    DailyTestGameManager* game = nullptr;
    Shared<RemoteStrings> remote;
    CorvaneLeaguesManager* leagues = nullptr;
    Shared<TavoSpecialOpponentSystemConfiguration> specials;
    ChallengerTestManager* manager = nullptr;
};

TEST_F(ChallengerTest, AMonthsChallengersAreTheSameEachTimeAndNeverRepeat) {
    ExpectNoBots();
    // Seven specials for five Saturdays, so none has to be used twice and the check for repeats
    // can cover the whole month.
    AddSpecials({5, 6, 7, 8, 9, 10, 11});
    const DateTime march(2025, 3, 1);
    const auto first = manager->GetDailyChallengersForMonth(march);
    const auto again = manager->GetDailyChallengersForMonth(march);
    ASSERT_EQ(first.size(), 31u);
    std::set<int> seen;
    for (int day = 1; day <= 31; ++day) {
        const auto& data = first[static_cast<size_t>(day - 1)];
        ASSERT_TRUE(data) << day;
        EXPECT_EQ(IdOf(data), IdOf(again[static_cast<size_t>(day - 1)])) << day;
        // insert reports false when the ID is already in the set, so a challenger drawn a second
        // time fails on the day it comes back.
        EXPECT_TRUE(seen.insert(IdOf(data)).second) << "repeated on " << day;
        const bool saturday = DateTime(2025, 3, day).dayOfWeek() == DayOfWeek::Saturday;
        // Checked in both directions: a Saturday must have a special and any other day must not. 1
        // March 2025 is a Saturday, so the first entry already needs an ID of 900 or more.
        EXPECT_EQ(IdOf(data) >= 900, saturday) << day;
        EXPECT_EQ(data->difficulty, manager->config->GetDifficultyForDay(DateTime(2025, 3, day))) << day;
    }
    // Another month has another seed.
    const auto december = manager->GetDailyChallengersForMonth(DateTime(2024, 12, 1));
    // Two different draws from the same forty personas may agree on a day by chance, so a few
    // matches are allowed; ten or more would mean that the month hardly affects the draw.
    int same = 0;
    for (int day = 1; day <= 31; ++day) same += IdOf(first[day - 1]) == IdOf(december[day - 1]);
    EXPECT_LT(same, 10);
}

TEST_F(ChallengerTest, MoreSaturdaysThanSpecialsDrawAgainAndNoneLeaveTheDayEmpty) {
    ExpectNoBots();
    // Two specials for the Saturdays 1, 8, 15, 22 and 29. When both are used the drawing starts
    // over, so all five days are filled and the set of IDs shrinks to 906 and 909.
    AddSpecials({6, 9});
    const auto refilled = manager->GetDailyChallengersForMonth(DateTime(2025, 3, 1));
    std::set<int> saturdays;
    for (int day : {1, 8, 15, 22, 29}) {
        ASSERT_TRUE(refilled[day - 1]) << day;
        saturdays.insert(IdOf(refilled[day - 1]));
    }
    EXPECT_EQ(saturdays, (std::set<int>{906, 909}));

    // Without specials the list keeps its 31 entries, so day - 1 is still the index, and a
    // Saturday's entry is null. Index 0 is Saturday the 1st, index 1 is Sunday the 2nd with a
    // persona. Whoever reads the list must check an entry before using it.
    specials->specialOpponentConfigurations.clear();
    const auto none = manager->GetDailyChallengersForMonth(DateTime(2025, 3, 1));
    ASSERT_EQ(none.size(), 31u);
    EXPECT_FALSE(none[0]);
    EXPECT_TRUE(none[1]);
}

TEST_F(ChallengerTest, OnlyThePopulationMonthAndTheOneBeforeHaveChallengers) {
    ExpectNoBots();
    AddSpecials({6});
    // The clock stands at 12 March, so March and February are covered. April is ahead and January
    // too far back, and both give null instead of a challenger.
    EXPECT_TRUE(manager->GetDailyChallengerForDay(DateTime(2025, 3, 20)));
    EXPECT_TRUE(manager->GetDailyChallengerForDay(DateTime(2025, 2, 28)));
    EXPECT_FALSE(manager->GetDailyChallengerForDay(DateTime(2025, 4, 2)));
    EXPECT_FALSE(manager->GetDailyChallengerForDay(DateTime(2025, 1, 10)));
    // Remembered before the clock moves. After the rebuild in April, 20 March must still have the
    // same opponent, or a player would meet someone else on a day already seen.
    const int march20 = IdOf(manager->GetDailyChallengerForDay(DateTime(2025, 3, 20)));
    // A new month on the server's clock builds again: March is now the month before.
    Pin(DateTime(2025, 4, 2, 9, 0, 0));
    EXPECT_TRUE(manager->GetDailyChallengerForDay(DateTime(2025, 4, 2)));
    EXPECT_EQ(IdOf(manager->GetDailyChallengerForDay(DateTime(2025, 3, 20))), march20);
}

TEST_F(ChallengerTest, DifficultyListsParseInAnyCaseAndSpacingAndRefuseTheRest) {
    // Spaces around the letters and lower case are accepted. Writing the parsed list back gives
    // the plain form, upper case with commas alone.
    const auto parsed = Config::BuildDifficultyFromString(" h, E ,m,e,M,e, m ");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed,
              (Config::WeekDifficulties{Difficulty::Hard, Difficulty::Easy, Difficulty::Medium, Difficulty::Easy,
                                        Difficulty::Medium, Difficulty::Easy, Difficulty::Medium}));
    EXPECT_EQ(Config::BuildStringFromDifficulties(parsed), "H,E,M,E,M,E,M");
    // Both directions refuse quietly here: an empty text gives no list, and a list of one
    // difficulty gives no text, as a week needs seven.
    EXPECT_FALSE(Config::BuildDifficultyFromString(""));
    EXPECT_FALSE(Config::BuildStringFromDifficulties(Config::WeekDifficulties{Difficulty::Hard}));
    {
        // The expected error lasts as long as this block, so each message is tied to the one parse
        // inside it.
        ExpectErrors length("Difficulties New array length is not 7");
        EXPECT_FALSE(Config::BuildDifficultyFromString("E,M,H"));
    }
    {
        ExpectErrors letter("Difficulties array contains invalid character");
        // Seven entries pass the length check, so the X in fifth place is what gets this list
        // refused.
        EXPECT_FALSE(Config::BuildDifficultyFromString("E,M,H,E,X,E,M"));
    }
}

// The configuration keeps two lists and the month in which the newer takes over. Days from that
// month on use the new list, earlier days the old one, and the built-in week applies where there
// is no list.
TEST_F(ChallengerTest, TheRemoteScheduleHoldsFromItsMonthAndKeepsTheListBeforeIt) {
    Config& config = *manager->config;
    // Two Sundays on either side of March 2024, the month of the first update. The same weekday is
    // used throughout, so a different answer comes from the schedule and not from the day of the
    // week.
    const DateTime sunday(2024, 3, 3), februarySunday(2024, 2, 25);
    remote->values = {{"DC_Update_Month_Year", "3/2024"}, {"DC_Difficulties", "E,E,E,E,E,E,E"}};
    config.LoadFirebaseValues();
    EXPECT_EQ(config.GetDifficultyForDay(sunday), Difficulty::Easy);
    EXPECT_EQ(config.GetDifficultyForDay(februarySunday), Difficulty::Hard);  // the default

    // The April update moves the March list into the old place. Sunday 3 March now lies before the
    // update month and still reads Easy from that list, instead of falling back to the default
    // Hard.
    remote->values = {{"DC_Update_Month_Year", "4/2024"}, {"DC_Difficulties", "M,M,M,M,M,M,M"}};
    config.LoadFirebaseValues();
    EXPECT_EQ(config.GetDifficultyForDay(sunday), Difficulty::Easy);  // the list new before
    EXPECT_EQ(config.GetDifficultyForDay(DateTime(2024, 4, 7)), Difficulty::Medium);

    // A month above twelve, a wrong separator, a year of zero and a month that isn't a number. The
    // difficulties sent along are valid, yet the whole update is refused: the April date stays,
    // and Sunday is still Medium, which is neither the list just sent nor the default.
    for (const char* bad : {"13/2024", "3-2024", "3/0", "x/2024"}) {
        ExpectErrors format("Update Month Year is not in the correct format");
        remote->values = {{"DC_Update_Month_Year", bad}, {"DC_Difficulties", "H,H,H,H,H,H,H"}};
        config.LoadFirebaseValues();
        EXPECT_EQ(config.firebaseUpdateDate, DateTime(2024, 4, 1)) << bad;
        EXPECT_EQ(config.GetDifficultyForDay(DateTime(2024, 4, 7)), Difficulty::Medium) << bad;
    }

    // Saved and read back as it was.
    KivoDictionaryStorage store;
    config.SaveMyData(store);
    // Loaded into a fresh configuration, so the date and both lists can come from the store alone.
    // The old list has to be saved as well, or months before the update would change their
    // difficulty after a restart.
    auto loaded = DataAsset::Create<Config>();
    loaded->LoadMyData(store);
    EXPECT_EQ(loaded->firebaseUpdateDate, DateTime(2024, 4, 1));
    EXPECT_EQ(loaded->firebaseDifficultiesOld, config.firebaseDifficultiesOld);
    EXPECT_EQ(loaded->firebaseDifficultiesNew, config.firebaseDifficultiesNew);

    // With nothing set remotely, both lists are dropped, and the April Sunday returns to the
    // default Hard.
    remote->values.clear();
    config.LoadFirebaseValues();
    EXPECT_FALSE(config.firebaseDifficultiesNew);
    EXPECT_FALSE(config.firebaseDifficultiesOld);
    EXPECT_EQ(config.GetDifficultyForDay(DateTime(2024, 4, 7)), Difficulty::Hard);
}

// The badge and the toast each remember the date they were last seen. The clock starts at noon on
// 12 March, and the marks are set at that time.
TEST_F(ChallengerTest, BadgeAndToastShowOnceACalendarDayAndSurviveARestart) {
    EXPECT_TRUE(manager->ShouldShowDailyChallengerBadgeNotifications());
    EXPECT_TRUE(manager->ShouldShowLeaguesHubDailyChallengerToast());
    manager->MarkFeatureBadged();
    manager->SetLastSeenLeaguesHubBadgeDate();
    manager->SetLastSeenLeaguesHubToastDate();
    EXPECT_FALSE(manager->featureIsBadged);
    EXPECT_FALSE(manager->ShouldBadgeFeature());
    EXPECT_FALSE(manager->ShouldShowLeaguesHubDailyChallengerToast());

    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    // The date is wiped before loading, so the toast stays hidden only if the stored date really
    // comes back.
    manager->lastSeenLeaguesHubToastDate = DateTime::MinValue;
    manager->LoadMyData(store);
    EXPECT_FALSE(manager->ShouldShowLeaguesHubDailyChallengerToast());

    // The calendar day counts, not a span of 24 hours: at 23:59 the badge is still hidden, and two
    // minutes later, about twelve hours after it was seen, it is due again.
    Pin(DateTime(2025, 3, 12, 23, 59, 0));
    EXPECT_FALSE(manager->ShouldShowDailyChallengerBadgeNotifications());
    Pin(DateTime(2025, 3, 13, 0, 1, 0));
    EXPECT_TRUE(manager->ShouldShowDailyChallengerBadgeNotifications());
    EXPECT_TRUE(manager->ShouldShowLeaguesHubDailyChallengerToast());
}

TEST_F(ChallengerTest, ADayIsRevealedOnceTheArchiveKnowsItAtAll) {
    const DateTime day(2025, 3, 10);
    // The call returns the answer and also stores it in IsOpponentRevealedPreviously, so the
    // result and the member are checked together, before and after.
    EXPECT_FALSE(manager->UpdateIsOpponentRevealedPreviouslyVariableForDateFromArchive(day));
    EXPECT_FALSE(manager->IsOpponentRevealedPreviously);
    // Having viewed the day is enough; the opponent needn't have been beaten.
    manager->archives().MarkChallengeViewed(day);
    EXPECT_EQ(manager->GetOpponentChallengerStateForDateFromArchive(day), KivoDailyChallengeStatus::Viewed);
    EXPECT_TRUE(manager->UpdateIsOpponentRevealedPreviouslyVariableForDateFromArchive(day));
    EXPECT_TRUE(manager->IsOpponentRevealedPreviously);
}

TEST_F(ChallengerTest, RemindersSpeakOfTheChallenger) {
    const std::set<std::string> messages = {
        KivoLocalization::Get(LocKey::TavoKey("DAILY_CHALLENGER_NOTIFICATIONS_MESSAGE_ONE")),
        KivoLocalization::Get(LocKey::TavoKey("DAILY_CHALLENGER_NOTIFICATIONS_MESSAGE_TWO")),
        KivoLocalization::Get(LocKey::TavoKey("DAILY_CHALLENGER_NOTIFICATIONS_MESSAGE_THREE"))};
    std::set<std::string> bodies;
    // The arguments are the same each time, so the change of text comes from the manager. Forty
    // calls leave room for all three messages to turn up, and comparing whole sets also fails on
    // any text outside the three.
    for (int i = 0; i < 40; ++i) {
        const KivoNotification n = manager->ScheduleNotification(DateTime(2025, 3, 13, 20, 0, 0), 7, 1);
        EXPECT_EQ(n.notificationChannelID, "DailyNotificationChannelID");
        // The game's own reminder title and action, not the plain daily challenge's.
        EXPECT_EQ(n.title, KivoLocalization::Get(LocKey::KivoKey("DAILY_CHALLENGE_NOTIFICATION_TITLE")));
        EXPECT_EQ(n.actionTitle, KivoLocalization::Get(LocKey::KivoKey("DAILY_CHALLENGE_NOTIFICATION_ACTION")));
        bodies.insert(n.body);
    }
    EXPECT_EQ(bodies, messages);
}

TEST_F(ChallengerTest, TheCalendarShowsTheChallengerAsTheArchiveKnowsTheDay) {
    ExpectNoBots();
    AddSpecials({6, 9});
    // The roots must be set and the content reloaded before the screen's template is loaded, since
    // the template is found through them.
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    Camera::SetScreenSize(540, 960);
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* screen =
        Instantiate<TavoDailyChallengerController>(Template::Load("daily/challenger/screen/DailyChallenger"), root);
    ASSERT_NE(screen, nullptr);
    const KivoLayout current(int(LayoutDevices::Phone), int(LayoutOrientations::Portrait), -1, -1);
    const KivoLayout supported(int(LayoutDevices::Phone), -1, -1, -1);
    screen->Init(&current, &supported, time, &manager->archives());
    // The layout's elements exist once Init has run, so they are fetched after it. Later checks
    // read them directly, which is why a null ends the test here.
    auto* e = dynamic_cast<TavoDailyChallengerElements*>(screen->instancedLayouts.at(0).get());
    ASSERT_NE(e, nullptr);
    // These read the element when called, so each use after a SelectDay sees what that selection
    // wrote.
    auto brightness = [e] { return e->challengerAvatarImage->material()->GetFloat("_HsvBright"); };
    auto playLabel = [e] { return e->playButton->label->text(); };
    const auto text = [](const char* key) { return KivoLocalization::Get(LocKey::TavoKey(key)); };

    // Three days before the pinned 12 March, differing just in what the archive holds: nothing for
    // the 11th, a view for the 10th, a win on time for the 9th.
    const DateTime open(2025, 3, 11), viewed(2025, 3, 10), won(2025, 3, 9);
    manager->archives().MarkChallengeViewed(viewed);
    manager->archives().SetDataForDay(won, KivoDailyChallengeStatus::CompletedOnTime, 10, 100, 20);
    // Asked from the manager, not from the screen, so the name shown later is compared with a
    // separate source.
    const std::string viewedName = manager->GetDailyChallengerForDay(viewed)->participantDefinition->GetName();

    // A day unknown to the archive hides its opponent: the portrait is drawn at brightness 0 under
    // the mystery mark, and the text says not revealed in place of a name. Selecting it also sets
    // the manager's revealed flag to false.
    screen->SelectDay(open);
    EXPECT_FALSE(e->containerPlayOptions->activeSelf());
    EXPECT_TRUE(e->dailyOpponentContainer->activeSelf());
    EXPECT_EQ(brightness(), 0.0f);
    EXPECT_EQ(e->calendarDateCompletionStateText->text(), text("DAILY_CHALLENGER_CHALLENGER_STATUS_NOT_REVEAL"));
    EXPECT_EQ(playLabel(), KivoLocalization::Get(LocKey::KivoKey("PLAY")));
    EXPECT_FALSE(e->challengerConcussionStarContainer->activeSelf());
    EXPECT_FALSE(manager->IsOpponentRevealedPreviously);
    ASSERT_NE(e->challengerMysteryMark, nullptr);
    EXPECT_TRUE(e->challengerMysteryMark->activeSelf());

    // A day that was viewed but not won shows the portrait at full brightness with the opponent's
    // name, and the button offers another try.
    screen->SelectDay(viewed);
    EXPECT_EQ(brightness(), 1.0f);
    EXPECT_FALSE(e->challengerMysteryMark->activeSelf());
    EXPECT_EQ(e->calendarDateCompletionStateText->text(), viewedName);
    EXPECT_EQ(e->challengerAvatarStateText->text(), text("DAILY_CHALLENGER_CHALLENGER_STATUS_REVEAL_NOT_DEFEATED"));
    EXPECT_EQ(playLabel(), text("TRY_AGAIN"));
    EXPECT_TRUE(manager->IsOpponentRevealedPreviously);

    // A beaten opponent is dimmed to half brightness and gets the stars, and the button changes to
    // playing again.
    screen->SelectDay(won);
    EXPECT_EQ(brightness(), 0.5f);
    EXPECT_TRUE(e->challengerConcussionStarContainer->activeSelf());
    EXPECT_FALSE(e->challengerMysteryMark->activeSelf());
    EXPECT_EQ(playLabel(), KivoLocalization::Get(LocKey::KivoKey("PLAY_AGAIN")));

    // Sunday is hard by default; the tag shows on it alone.
    screen->SelectDay(DateTime(2025, 3, 2));
    EXPECT_TRUE(e->dailyOpponentDiffiultyTagContainer->activeSelf());
    screen->SelectDay(DateTime(2025, 3, 3));
    EXPECT_FALSE(e->dailyOpponentDiffiultyTagContainer->activeSelf());

    // In the last week of March April opens, and no challenger is drawn for it: the day keeps its date and
    // its play button, without an opponent.
    Pin(DateTime(2025, 3, 28, 12, 0, 0));
    // The manager returns null for 2 April, so the screen has to cope without a challenger: the
    // portrait, name and difficulty tag are hidden, while the mystery mark, the date and the
    // button for a future day remain.
    screen->SelectDay(DateTime(2025, 4, 2));
    EXPECT_FALSE(e->challengerAvatarImage->node().activeSelf());
    EXPECT_TRUE(e->challengerMysteryMark->activeSelf());
    EXPECT_FALSE(e->calendarDateCompletionStateText->node().activeSelf());
    EXPECT_FALSE(e->dailyOpponentDiffiultyTagContainer->activeSelf());
    EXPECT_TRUE(e->futureDayPlayButton->node().activeInHierarchy());
    EXPECT_FALSE(e->dateLabel->text().empty());
}

TEST_F(ChallengerTest, AResultsButtonActsOnTheFirstTapOnly) {
    // The elements are created bare, without audio hooks, and say so; the error is expected before
    // they are built.
    ExpectError("Daily Challenger | audio hooks are not defined.");
    auto* win = Node::Create("Win")->AddComponent<TavoDailyChallengerResultsWinElements>();
    int next = 0, done = 0;
    // The callbacks count through references to local variables, which works because the handlers
    // are called directly, before the test returns.
    win->nextButtonClickCallback = {this, [&next] { ++next; }};
    win->doneButtonClickCallback = {this, [&done] { ++done; }};
    win->OnNextButtonPressed();
    win->OnNextButtonPressed();
    // The menu button still acts after the next button was used, so each button keeps its own
    // record of the first tap: four presses give one call for each.
    win->OnMenuButtonPressed();
    win->OnMenuButtonPressed();
    EXPECT_EQ(next, 1);
    EXPECT_EQ(done, 1);
}

}  // namespace
