/*
 * Drives the game's analytics on a test clock and checks which events go out, when they go, and
 * which columns they carry. Sent events are counted in the crash reporter's pending log or, where
 * the parameters matter, read back from the desktop log's capture. Boot followed by Frames runs
 * the real start and update loop, while the tests that name deals and avatars build the managers
 * by hand and never start the game. Both ways leave their nodes in gm and managers for TearDown to
 * destroy. Avatar lists and conversion values are checked without the fixture.
 */
#include "../../core/CoreTestSupport.h"

#include <algorithm>
#include <string>

#include "analytics/conversion/KivoConversionValueAnalytics.h"
#include "analytics/events/TreasureDataManager.h"
#include "cardtable/input/KivoTouchInputManager.h"
#include "core/env/KivoPlatformSchemeStrings.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/storage/KivoStorageManager.h"
#include "core/threading/KivoThreadManager.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Json.h"
#include "engine/base/StringUtil.h"
#include "engine/net/MainThread.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "game/analytics/CorvaneAnalytics.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/app/CorvaneCustomizationOptions.h"
#include "game/app/CorvaneGameManager.h"
#include "game/avatars/CorvaneAvatarManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/seats/CorvanePlayerBubble.h"
#include "platform/DesktopPlugins.h"
#include "platform/PlatformSettings.h"
#include "platform/analytics/DesktopAnalyticsLog.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "social/avatars/TavoOnlineAvatarData.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoUIManagerBase.h"

namespace {

// The game's manager with its system check answered inside the call, so that starting up waits for
// nothing. The using lines open the start, quit and frame methods to the tests.
class AnalyticsGameManager : public CorvaneGameManager {
    CORVANE_OBJECT(AnalyticsGameManager, CorvaneGameManager)
  public:
    void DoSystemChecks() override { OnTexturePackerFunctionalityChecked({true, 1, 0.0f}); }
    using CorvaneGameManager::OnQuit;
    using CorvaneGameManager::OnStart;
    using CorvaneGameManager::RunFrame;
};
REFLECT(AnalyticsGameManager) {}

/// How often an event reached the crash reporter's trail, where events for one service alone end.
int Crumbs(const std::string& eventName) {
    // The tail match takes in the bracket and space before the name, so only whole names count: a
    // line ending in "User_Settings_10" is not counted for "User_Settings_1". Nothing is cleared
    // here, so repeated calls give a running total.
    const auto& logs = KivoFirebaseCrashlyticsHandler::pendingLogMessages();
    return int(std::count_if(logs.begin(), logs.end(),
                             [&](const std::string& line) { return line.ends_with("] " + eventName); }));
}

class CorvaneAnalyticsTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        MainThread::SetMainThread();
        DesktopPlugins::Install();
        DesktopAnalyticsPlugins::Install();
        PlatformSettings::SetCurrent(PlatformSettings::FromText(R"({"saveCipherKey":"Cv4n3Kq9"})"));
    }
    // The game manager is destroyed before the managers it uses. Only gm is tested, so a test that
    // sets gm must set managers too; a test that needs neither leaves both null.
    void TearDown() override {
        if (gm) {
            DestroyImmediate(&gm->node());
            DestroyImmediate(managers);
        }
        MainThread::Clear();
        CoreTest::TearDown();
    }
    // Creates the managers first and the game manager last, then starts it. No frame runs here, so
    // the first update is still to come on return: a test calls Frames(1) before it relies on an
    // initialized game.
    void Boot() {
        managers = Node::Create("Managers");
        managers->AddComponent<KivoStorageManager>();
        managers->AddComponent<KivoThreadManager>();
        managers->AddComponent<KivoTimerManager>();
        managers->AddComponent<KivoTweenManager>();
        managers->AddComponent<CorvaneAudioManager>();
        managers->AddComponent<KivoUIManagerBase>();
        managers->AddComponent<KivoTouchInputManager>();
        analytics = managers->AddComponent<CorvaneAnalytics>();
        gm = Node::Create("GameManager")->AddComponent<AnalyticsGameManager>();
        // The event-tracking client does not start without an application name. The game's content
        // normally sets it, so the first entry is filled by hand.
        gm->qnesApplicationName = MakeShared<KivoPlatformSchemeStrings>();
        gm->qnesApplicationName->platformSchemeStrings[0].value = "Corvane";
        // These managers run without a table.
        ExpectErrors noTable{"CRITICAL ERROR - No GameLogic on GameManager!"};
        gm->OnStart();
    }
    // Each pass moves the running total, the test clock and the engine's frame time by the same
    // step, and only then runs the manager, so that the code under test sees the new time.
    // Frames(12, 1.0f) is twelve updates over twelve seconds.
    void Frames(int count, float seconds = 1.0f / 60) {
        for (int i = 0; i < count; ++i) {
            realtime += seconds;
            clock_->Advance(TimeSpan::FromSeconds(seconds));
            Time::BeginFrame(seconds, realtime);
            gm->RunFrame(seconds);
        }
    }

    AnalyticsGameManager* gm = nullptr;
    CorvaneAnalytics* analytics = nullptr;
    Node* managers = nullptr;
    double realtime = 0;
};

TEST_F(CorvaneAnalyticsTest, TheStartEventsGoOutAtTheFirstUpdateAndAFreshInstallSendsNoSettings) {
    Boot();
    ASSERT_EQ(CorvaneAnalytics::gameInstance(), analytics);
    Frames(1);
    ASSERT_TRUE(gm->isInitialized());
    EXPECT_EQ(Crumbs("game_start_state"), 1);
    // A fresh install counts its settings as sent at its first start.
    EXPECT_EQ(analytics->lastTimeSettingsSent, clock_->UtcNow());
    // The countdown to the settings events ends between nine and eleven seconds after the first
    // update, as the next test shows. Twelve seconds outlast it, so the zero counts mean that
    // nothing was due, not that it was too early.
    Frames(12, 1.0f);
    EXPECT_EQ(Crumbs("User_Settings_1"), 0);
    EXPECT_EQ(Crumbs("User_Settings_2"), 0);
}

TEST_F(CorvaneAnalyticsTest, TheDelayedSettingsEventsGoOutOnceADayAndMoveTheDate) {
    Boot();
    Frames(1);
    // Two days back is outside the once-a-day limit, so the countdown ends in a send this time.
    analytics->lastTimeSettingsSent = clock_->UtcNow().AddDays(-2);
    Frames(9, 1.0f);
    EXPECT_EQ(Crumbs("User_Settings_1"), 0);  // the countdown has not run out yet
    Frames(2, 1.0f);
    EXPECT_EQ(Crumbs("User_Settings_1"), 1);
    EXPECT_EQ(Crumbs("User_Settings_2"), 1);
    // The events went out in one of the last two frames, so the new date is zero or one second
    // old.
    EXPECT_GT(analytics->lastTimeSettingsSent, clock_->UtcNow().AddSeconds(-3));
    // Within the day nothing more goes out; exactly one day later is still within it.
    clock_->Advance(TimeSpan::FromDays(1) - TimeSpan::FromSeconds(3));
    // Called directly, so the countdown plays no part. The last send is now one day less two or
    // three seconds old, which is still too recent.
    analytics->SendStartupUserSettings();
    EXPECT_EQ(Crumbs("User_Settings_1"), 1);
    // Five more seconds bring the gap to two or three seconds over a day, and both events go out
    // again.
    clock_->Advance(TimeSpan::FromSeconds(5));
    analytics->SendStartupUserSettings();
    EXPECT_EQ(Crumbs("User_Settings_1"), 2);
    EXPECT_EQ(Crumbs("User_Settings_2"), 2);
}

TEST_F(CorvaneAnalyticsTest, TheSavedDateSurvivesASaveAndAMissingOneReadsAsNow) {
    Boot();
    Frames(1);
    const DateTime old = DateTime(2023, 6, 1, 8, 30, 0, DateTimeKind::Utc);
    analytics->lastTimeSettingsSent = old;
    KivoDictionaryStorage storage;
    analytics->SaveMyData(storage);
    // The field is wiped between saving and loading, so the match below can only come from the
    // storage.
    analytics->lastTimeSettingsSent = DateTime();
    analytics->LoadMyData(storage);
    EXPECT_EQ(analytics->lastTimeSettingsSent, old);
    KivoDictionaryStorage empty;
    // A missing date becomes the current time rather than the default date, which would count as
    // more than a day old and let the settings events go out at once.
    analytics->LoadMyData(empty);
    EXPECT_EQ(analytics->lastTimeSettingsSent, clock_->UtcNow());
}

TEST_F(CorvaneAnalyticsTest, PlayerDataCarriesTheGamesSettingColumns) {
    Boot();
    Frames(1);
    CorvaneUserSettings& settings = gm->gameSettings();
    gm->SetSupportedScreenOrientation(KivoScreenOrientation::Landscape);
    struct Case {
        bool hard, longGame, emotes, lowFirst, pips, suggestions, audio, modern;
    };
    // The two rows are opposites in every field, so each of these columns is seen with both of its
    // values.
    for (const Case& c : {Case{true, false, false, false, true, false, true, false},
                          Case{false, true, true, true, false, true, false, true}}) {
        settings.botsDifficultySetting =
            c.hard ? CorvaneUserSettings::BotsDifficulty::Hard : CorvaneUserSettings::BotsDifficulty::Normal;
        settings.scoreTypeSetting = c.longGame ? CorvaneUserSettings::ScoreTypeSetting::LONG_GAME
                                               : CorvaneUserSettings::ScoreTypeSetting::SHORT_GAME;
        settings.emotesEnabled = c.emotes;
        settings.isSortingLowFirst = c.lowFirst;
        settings.biddingPipsEnabled = c.pips;
        settings.bidSuggestionsEnabled = c.suggestions;
        settings.isAudioEnabled = c.audio;
        settings.usingModernStyleAssets = c.modern;
        AnalyticsEvent data;
        // The event already holds a value under this key. The check below expects the current
        // setting in its place, so populating overwrites it.
        data.Set("setting_hardmode", std::string("stale"));
        analytics->PopulatePlayerData(data);
        // A missing column is reported by name and read as empty text, so the remaining columns
        // are still checked. The value must be held as a string, since std::get throws on any
        // other type.
        auto text = [&](const char* key) {
            EXPECT_TRUE(data.ContainsKey(key)) << key;
            return data.ContainsKey(key) ? std::get<std::string>(data[key]) : std::string();
        };
        auto onOff = [](bool on) { return std::string(on ? "On" : "Off"); };
        EXPECT_EQ(text("setting_hardmode"), onOff(c.hard));
        // These are the column's own texts for the two score types, not the target the settings
        // report, which is 10 for both.
        EXPECT_EQ(text("setting_endscore"), c.longGame ? "500" : "250");
        EXPECT_EQ(text("setting_emotes"), onOff(c.emotes));
        EXPECT_EQ(text("setting_cardsorting"), c.lowFirst ? "LowFirst" : "HighFirst");
        EXPECT_EQ(text("setting_individual_bids"), onOff(c.pips));
        EXPECT_EQ(text("setting_autobid_suggestion"), onOff(c.suggestions));
        EXPECT_EQ(text("setting_sounds"), onOff(c.audio));
        EXPECT_EQ(text("setting_art_style"), c.modern ? "Modern" : "Classic");
        EXPECT_EQ(text("setting_orientation"), "Landscape");
        // No avatar has been picked: the names are empty rather than the event being lost.
        EXPECT_EQ(text("setting_avatar"), "");
        EXPECT_EQ(text("setting_partner_avatar"), "");
        ASSERT_TRUE(data.ContainsKey("setting_righthanded"));
        // This column holds a bool, unlike the On and Off texts above.
        EXPECT_EQ(std::get<bool>(data["setting_righthanded"]), gm->IsRightHandMode());
        EXPECT_TRUE(data.ContainsKey("local_device_time"));  // the card-game layer's columns come first
    }
}

TEST_F(CorvaneAnalyticsTest, AnEmoteEventKeepsItsOwnEmoteParametersAndOtherEventsGetTheColumns) {
    Boot();
    Frames(1);
    auto* emotes = managers->AddComponent<CorvaneEmoteManager>();
    auto* td = managers->AddComponent<TreasureDataManager>();
    td->treasureDataAPIKey = "test";
    analytics->treasureDataManager = Ref<TreasureDataManager>(td);
    // The flag is added to the services already enabled. Their lines may be in the captured log as
    // well, which is why the loop below filters by service.
    analytics->enabledServices |= AnalyticsServices::TreasureData;
    // The callback lets the analytics add the player columns to an event before it is written,
    // which is the step this test is about.
    td->Initialize(
        "db", "events", [this](AnalyticsEvent& event) { analytics->PopulatePlayerData(event); }, true, false);
    // Different starting counts tell the two sources apart. The one emote sent below takes the
    // all-time count from 6 to 7 and the round's from 1 to 2, so a 7 or a 2 shows which of them
    // filled a column.
    emotes->TotalAmountEmotesUsedAllTime = 6;
    emotes->TotalAmountEmotesUsedForRound = 1;
    DesktopAnalyticsLog::CaptureForTests(true);
    emotes->SendEmoteRequest(0, 1004);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "RoundDealt");
    // The events wait in a queue until they are sent, so the flush has to come before the captured
    // log is read.
    td->SendQueuedEvents();
    std::map<std::string, JsonValue> sent;
    // Each line is one JSON object with a service, an event name and parameters. The map is keyed
    // by name, so a count of 1 below means that the event arrived, however often.
    for (auto& line : Str::Split(DesktopAnalyticsLog::captured(), '\n', Str::SplitOptions::RemoveEmpty)) {
        JsonValue event = JsonValue::Parse(line);
        if (event["service"].AsString() == "treasuredata") sent[event["event"].AsString()] = event["parameters"];
    }
    DesktopAnalyticsLog::CaptureForTests(false);
    ASSERT_EQ(sent.count("EmoteWheelSelected"), 1u);
    ASSERT_EQ(sent.count("RoundDealt"), 1u);
    // The emote's own all-time count, not the round's, which the column would have put there.
    EXPECT_EQ(sent["EmoteWheelSelected"]["parameter_emote_used"].AsString(), "7");
    EXPECT_EQ(sent["EmoteWheelSelected"]["parameter_emote_selected"].AsString(), "1004");
    // The player columns filled this one: it is an integer and holds the round's count, 1 + 1 = 2,
    // where the emote event's own parameter is text.
    EXPECT_EQ(sent["RoundDealt"]["parameter_emote_used"].AsInt(), 2);
    EXPECT_EQ(sent["RoundDealt"]["parameter_emote_selected"].AsString(), "1004");
    EXPECT_EQ(sent["RoundDealt"]["stat_emotes_used"].AsInt(), 7);
}

TEST_F(CorvaneAnalyticsTest, DealKindsAreNamedByTypeDifficultyAndLeagues) {
    // Nothing is started in this test. Naming a deal takes the game manager, its logic and the
    // deal set on the logic's state, so these are put together by hand.
    analytics = Node::Create("Analytics")->AddComponent<CorvaneAnalytics>();
    managers = Node::Create("Managers");
    managers->AddComponent<KivoTimerManager>();
    managers->AddComponent<KivoTweenManager>();
    gm = Node::Create("GameManager")->AddComponent<AnalyticsGameManager>();
    auto* logic = managers->AddComponent<CorvaneGameLogic>();
    gm->gameLogic = Ref<CorvaneGameLogic>(logic);
    EXPECT_EQ(analytics->GetCurrentDealTypeAnalyticsName(), "");  // no deal yet
    using Difficulty = CorvaneUserSettings::BotsDifficulty;
    struct Case {
        KivoDealBase::Type type;
        Difficulty difficulty;
        bool leagues;
        const char* expected;
    };
    // The tutorial row is also Hard, which shows that the type is looked at before the difficulty:
    // the name is "Tutorial", not "Hard".
    for (const Case& c : {Case{KivoDealBase::Type::Random, Difficulty::Hard, false, "Hard"},
                          Case{KivoDealBase::Type::Random, Difficulty::Normal, false, "Relaxed"},
                          Case{KivoDealBase::Type::Tutorial, Difficulty::Hard, false, "Tutorial"}}) {
        auto deal = MakeShared<CorvaneDeal>();
        deal->type = c.type;
        deal->botsDifficulty = c.difficulty;
        deal->isLeaguesDeal = c.leagues;
        logic->playerLogicState->setCurrDealBase(deal);
        EXPECT_EQ(analytics->GetCurrentDealTypeAnalyticsName(), c.expected) << int(c.type);
    }
    // A leagues deal is the card-game layer's to name, whatever its difficulty.
    auto leagues = MakeShared<CorvaneDeal>();
    leagues->type = KivoDealBase::Type::Random;
    leagues->botsDifficulty = Difficulty::Hard;
    leagues->isLeaguesDeal = true;
    logic->playerLogicState->setCurrDealBase(leagues);
    // The qualified call goes past the game's own version to the base class, so the test holds
    // whatever name that layer gives. The last check then rules out that this name is just the
    // difficulty's.
    EXPECT_EQ(analytics->GetCurrentDealTypeAnalyticsName(),
              analytics->TavoAnalyticsManager::GetCurrentDealTypeAnalyticsName());
    EXPECT_NE(analytics->GetCurrentDealTypeAnalyticsName(), "Hard");
}

// The id and the display order are separate numbers: lookups and saved choices go by the id, the
// place in a picker by the order.
Shared<KivoAvatarDefinition> Avatar(int id, int order, const char* name, bool active = true) {
    auto definition = MakeShared<KivoAvatarDefinition>();
    definition->_uniqueId = id;
    definition->_displayOrder = order;
    definition->name = name;
    definition->_isActive = active;
    return definition;
}

// Reduces a list to its ids in list order, so one comparison checks both the members and their
// sorting. The entries must not be null.
std::vector<int> Ids(const std::vector<Shared<KivoAvatarDefinition>>& list) {
    std::vector<int> ids;
    for (const auto& d : list) ids.push_back(d->UniqueId());
    return ids;
}

TEST(CorvaneCustomizationOptionsTest, PickerListsAreActiveInDisplayOrderAndThePartnersLacksTheUsersDefault) {
    auto options = DataAsset::Create<CorvaneCustomizationOptions>();
    // By display order the active ones are 14 (0), 3 (2) and 0 (5). Id 7 would come second but is
    // inactive, and the null entry at the end is passed over. The partner's list is the same
    // without id 0.
    options->avatarDefinitions = {
        Avatar(3, 2, "c"), Avatar(0, 5, "default"), Avatar(7, 1, "g", false), Avatar(14, 0, "partner"), {}};
    EXPECT_EQ(Ids(options->GetAvatars(false)), (std::vector<int>{14, 3, 0}));
    EXPECT_EQ(Ids(options->GetAvatars(true)), (std::vector<int>{14, 3}));
    // The lists are kept until the definitions change.
    options->SetLocalAvatarDefinitions({Avatar(5, 0, "e")});
    // Had the lists from the earlier calls survived the change, this would still give 14 and 3.
    EXPECT_EQ(Ids(options->GetAvatars(true)), (std::vector<int>{5}));
    EXPECT_EQ(options->FindAvatarDefinitionById(5)->name, "e");
    EXPECT_FALSE(options->FindAvatarDefinitionById(3));
}

TEST_F(CorvaneAnalyticsTest, ChosenAvatarsAreNamedAndPlacedAndASavedIdWithoutADefinitionNamesNothing) {
    analytics = Node::Create("Analytics")->AddComponent<CorvaneAnalytics>();
    managers = Node::Create("Managers");
    managers->AddComponent<KivoTimerManager>();
    managers->AddComponent<KivoTweenManager>();
    gm = Node::Create("GameManager")->AddComponent<AnalyticsGameManager>();
    auto* logic = managers->AddComponent<CorvaneGameLogic>();
    gm->gameLogic = Ref<CorvaneGameLogic>(logic);
    auto options = DataAsset::Create<CorvaneCustomizationOptions>();
    options->avatarDefinitions = {Avatar(0, 0, "Robin"), Avatar(14, 1, "Sage"), Avatar(20, 2, "Wren")};
    logic->playCustomizationOptions = options;
    // Attaches the sub-managers without running the first update, since the avatar manager is one
    // of them.
    gm->AttachRequiredSubManagers();
    auto* avatars = gm->GetSubManager<CorvaneAvatarManager>();
    ASSERT_TRUE(avatars);

    // Each call fills a fresh event, so no name can be left over from the choice before.
    auto names = [&] {
        AnalyticsEvent data;
        analytics->PopulatePlayerData(data);
        return std::make_pair(std::get<std::string>(data["setting_avatar"]),
                              std::get<std::string>(data["setting_partner_avatar"]));
    };
    avatars->usersCurrAvatarId = 20;
    // The partner's id has not been touched, and its starting value resolves to Sage, id 14.
    EXPECT_EQ(names(), std::make_pair(std::string("Wren"), std::string("Sage")));
    // The user's list runs Robin, Sage, Wren, so the chosen Wren is at position 2.
    EXPECT_EQ(gm->GetAvatarOffsetIndex(), 2);
    avatars->isCurrAvatarSelectionForPartner = true;
    EXPECT_EQ(gm->GetAvatarOffsetIndex(), 0);  // the partner's list starts at Sage

    // The built avatar goes out by its part ids, and not at all before there is one.
    avatars->usersOnlineAvatarData = nullptr;
    AnalyticsEvent none;
    analytics->PopulatePlayerData(none);
    EXPECT_FALSE(none.ContainsKey("parameter_avatar_body"));
    auto built = MakeShared<TavoOnlineAvatarData>();
    // Three different numbers show up a swapped column: the base goes out as the body, the overlay
    // as the shirt and the hairstyle as the hair.
    built->baseId = 3;
    built->overlayId = 7;
    built->hairstyleId = 11;
    avatars->usersOnlineAvatarData = built;
    AnalyticsEvent parts;
    analytics->PopulatePlayerData(parts);
    EXPECT_EQ(parts["parameter_avatar_body"], AnalyticsValue(3));
    EXPECT_EQ(parts["parameter_avatar_shirt"], AnalyticsValue(7));
    EXPECT_EQ(parts["parameter_avatar_hair"], AnalyticsValue(11));

    // Ids saved by an older catalogue: the columns go out empty and the pickers start at the top.
    avatars->usersCurrAvatarId = 99;
    avatars->partnersCurrAvatarId = 98;
    EXPECT_EQ(names(), std::make_pair(std::string(), std::string()));
    // The selection is still the partner's, so the id in the message is 98 and not the user's 99.
    ExpectErrors guard{"Unable to find avatar definition for users currently selected id: 98"};
    EXPECT_EQ(gm->GetAvatarOffsetIndex(), 0);
}

TEST_F(CorvaneAnalyticsTest, TheShippedCatalogueNamesTheChosenAvatarsAndTable) {
    analytics = Node::Create("Analytics")->AddComponent<CorvaneAnalytics>();
    managers = Node::Create("Managers");
    managers->AddComponent<KivoTimerManager>();
    managers->AddComponent<KivoTweenManager>();
    gm = Node::Create("GameManager")->AddComponent<AnalyticsGameManager>();
    auto* logic = managers->AddComponent<CorvaneGameLogic>();
    gm->gameLogic = Ref<CorvaneGameLogic>(logic);
    // This is the real catalogue, not definitions made for the test, so renaming an avatar or
    // table in the content changes the names expected below.
    auto options = DataAsset::Load<CorvaneCustomizationOptions>("data/cards/CardCatalogue");
    ASSERT_TRUE(options);
    logic->playCustomizationOptions = options;
    logic->ChangeBackground(options->GetBackgroundForIdOrDefault(0));
    gm->AttachRequiredSubManagers();
    auto* avatars = gm->GetSubManager<CorvaneAvatarManager>();
    ASSERT_TRUE(avatars);
    avatars->usersCurrAvatarId = 0;
    avatars->partnersCurrAvatarId = 14;
    AnalyticsEvent data;
    analytics->PopulatePlayerData(data);
    EXPECT_EQ(std::get<std::string>(data["setting_avatar"]), "Sunny");
    EXPECT_EQ(std::get<std::string>(data["setting_partner_avatar"]), "Nora");
    // The column's key speaks of an index, but the value is the background's name.
    EXPECT_EQ(std::get<std::string>(data["setting_backgroundIndex"]), "Green felt");
}

TEST_F(CorvaneAnalyticsTest, GameFlowStatesHaveTheirTexts) {
    using State = CorvaneGameLogic::GameFlowState;
    EXPECT_EQ(CorvaneAnalytics::GetAnalyticDescOfGameFlowState(State::NoGame), "no_game");
    EXPECT_EQ(CorvaneAnalytics::GetAnalyticDescOfGameFlowState(State::Bidding), "game_bidding");
    EXPECT_EQ(CorvaneAnalytics::GetAnalyticDescOfGameFlowState(State::Playing), "game_playing");
    EXPECT_EQ(CorvaneAnalytics::GetAnalyticDescOfGameFlowState(State::Results), "game_results");
    ExpectErrors guard{"Invalid game flow state: "};
    // No state has the number 9. The method logs the error and returns an empty text, so a bad
    // state does not stop the caller.
    EXPECT_EQ(CorvaneAnalytics::GetAnalyticDescOfGameFlowState(static_cast<State>(9)), "");
}

TEST(CorvaneConversionValues, TheGameAddsItsMilestonesToTheFrameworksSets) {
    CorvaneConversionValueAnalytics table;
    // A type that the table does not know counts as having no milestones, so a missing set fails
    // its row instead of dereferencing null.
    auto has = [&](KivoConversionEventType type, int value) {
        const auto* event = table.Find(type);
        return event && event->values->contains(value);
    };
    using T = KivoConversionEventType;
    struct Case {
        T type;
        int value;
        bool expected;
    };
    // The sets hold chosen values, not everything up to a limit: level 12 is no milestone although
    // 15 and 100 are, and 45 sessions count where 44 do not.
    for (const Case& c :
         {Case{T::LevelUp, 15, true}, Case{T::LevelUp, 12, false}, Case{T::LevelUp, 100, true},
          Case{T::InterstitialImpression, 51, true}, Case{T::InterstitialImpression, 52, false},
          // The paid impressions share the impression set.
          Case{T::PaidInterstitialAndRVImpression, 124, true}, Case{T::LeaguesTierReached, 1, true},
          Case{T::LeaguesTierReached, 21, true}, Case{T::LeaguesTierReached, 22, false}, Case{T::GamesWon, 76, true},
          Case{T::GamesWon, 77, false}, Case{T::Sessions, 45, true}, Case{T::Sessions, 44, false}})
        EXPECT_EQ(has(c.type, c.value), c.expected) << EnumName(c.type) << " " << c.value;
}

}  // namespace
