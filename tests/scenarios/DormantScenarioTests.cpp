// The shipped game is the game without the features the framework carries switched off: a plain
// run writes none of their save keys, logs none of their analytics events and holds none of their
// managers. The same run with the switch shows that the checks would see them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "core/storage/KivoPlayerPrefs.h"
#include "support/Testing.h"

namespace fs = std::filesystem;
using nlohmann::json;
using scenario::DriveSession;

namespace {

/// What only a dormant feature saves and logs. Each feature adds its own row.
struct DormantTrace {
    const char* feature;
    std::vector<std::string> keyParts;
    std::vector<std::string> events;
};

const DormantTrace kTraces[] = {
    {"daily",
     {"DailyChallengesArchives", "DailyChallengeNotificationsEnabled", "DailyChallengeCachedDeal",
      "DailyChallengeCampaignCurrentDailyChallengeCampaignID", "DAILY_CHALLENGE_EXPIRATION_NOTIFICATION_LAST_SHOWN",
      "lastSeenLeaguesHubBadgeDate", "lastSeenLeaguesHubToastDate", "DC_Update_Month_Year", "DC_Difficulties"},
     {"DailyChallengeBadge", "DailyPromptFirstTime", "DailyStuckPrompt", "DCCampaignPromptIntro",
      "DCCampaignPromptActive", "DCCampaignPromptEnding", "DCToastShow"}},
    {"events",
     {"hasEventEverBeenAttempted", "suppressFeaturesDate", "eventSuppressInstallDate", "EventIgnoredCounterKey",
      "eventPopupNotificationFlagEnabled", "MiniGameFirstMove", "MiniGameplayTimer"},
     {"EventHubShown", "ClickedEventHubClose", "ClickedEventHubInGame", "EventsBadgeEarned"}},
    {"community",
     {"CommunityEvent_"},
     {"CommunityEventFirstPrompt", "CommunityEventTimeToPlayPrompt ", "CommunityEventHubShown",
      "CommunityEventButtonPress", "CommunityEventConfirmPress", "CommunityEventTTPHubPress",
      "CommunityEventTTPClosePress"}},
    {"sponsorship", {"SponsorshipPromptShown_"}, {"SponsorshipPopupShown", "SponsorshipPopupClicked"}},
    {"sponsoredads", {"HasSeenDynamicReward", "7101IsActive"}, {"AmazonPreview", "AmazonSet"}},
    {"leaderboards",
     {"WeeklyLeaderboard_", "MonthlyLeaderboard_", "AllTimeLeaderboard_", "HasUnviewedLocalLeaderboardEntries"},
     {"PersonalLeaderboard"}},
    {"weekly",
     {"WeeklyEventDealsCompleted", "WeeklyEventRefresh", "KivoWeeklyEventsArchiveNumWeekArchives",
      "WeeklyEventsLatestDateTimeEver", "DelayStartDateForNewUsers"},
     {"ObjectiveEventButtonInGameClick"}},
    {"travel",
     {"TravelEvents"},
     {"TravelEventFirstPrompt", "TravelEventEndingSoon", "TravelEventHasEnded", "TravelEventNoMoreObjectives",
      "TravelEventProgress", "TravelEventComplete", "ClickedEventMapPlay", "ClickedEventCurrentLevelNode",
      "ClickedEventHubPlayCurrentEvent"}},
    {"souvenir", {"TravelSouvenirEvents", "shouldSeeTravelSouvenirNewFeaturePrompt"}, {}},
    {"holiday", {"HolidayEvents"}, {}},
    {"brain",
     {"BrainTraining"},
     {"OpenedBrainTrainingEventPage", "ClickedBrainTrainingEventPlayMiniGameButton",
      "ClickedBrainTrainingEventMiniGameIcon", "ClickedBrainTrainingEventCardIcon"}},
    {"jigsaw",
     {"PuzzleEvents", "ShouldShowActiveEventBouncingBox", "ShouldShowPuzzleEventFTUE", "hasJigsawPointerDismissed",
      "isAutoPlacementToggledOn", "hasSeenEarnedPieceAnimation"},
     {"OpenedJigsawBoard", "CompletedPassiveEvent"}},
    {"dynamic", {"TavoEVENT_"}, {"EventDetailOpen", "EventHistoryOpen", "DailyTournamentComplete"}},
    {"winningdeals", {"WinningDealCachedDeal"}, {}},
    {"ghosts", {"MPGameInProgressLastSession"}, {}},
    {"puzzles", {"numPiecesEarned", "puzzlePieceVisualsEnabled", "hasPuzzleInProgress", "currPuzzleProgress"}, {}},
    {"online",
     {"OnlineGame_", "ShowedFTUEPrompt", "ActiveOnlineGameRoomTicket"},
     {"MultiplayerPlayButton", "MultiplayerMatchmakingStarted", "MultiplayerMatchmakingEnded",
      "MultiplayerRoundStarted", "MultiplayerMoveMade"}},
};

std::string ShippedCipherKey() {
    json settings = json::parse(std::ifstream(CORVANE_SOURCE_DIR "/content/settings.json"));
    return settings["saveCipherKey"].get<std::string>();
}

/// Both save files, deciphered, one after the other.
std::string SavedText(const fs::path& data) {
    KivoPlayerPrefs::SetCipherKey(ShippedCipherKey());
    std::string text;
    for (const char* name : {"KivoPlayerPrefsA.txt", "KivoPlayerPrefsB.txt"}) {
        if (!fs::exists(data / name)) continue;
        std::stringstream cipher;
        cipher << std::ifstream(data / name).rdbuf();
        if (auto plain = KivoPlayerPrefs::Decrypt(cipher.str())) text += *plain;
    }
    return text;
}

std::set<std::string> LoggedEvents(const fs::path& data) {
    std::set<std::string> events;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        json entry = json::parse(line, nullptr, false);
        if (entry.is_object() && entry.contains("event")) events.insert(entry["event"].get<std::string>());
    }
    return events;
}

/// A first start and a round, then the quit that saves; answers what `dormant` said at the end.
json PlayARound(const fs::path& data, std::vector<std::string> options) {
    DriveSession drive(data, std::move(options));
    for (const char* command : {"wait 5", "pages", "wait 1", "play 1"}) EXPECT_TRUE(drive(command)["ok"]) << command;
    json report = drive("dormant");
    EXPECT_EQ(drive("errors")["errors"], json::array());
    return report;
}

TEST(DormantScenario, APlainRunLeavesNoTraceOfTheDormantFeatures) {
    TempFolder data;
    json report = PlayARound(data.path(), {});
    EXPECT_EQ(report["laid"], json::array());
    EXPECT_EQ(report["present"], json::array());
    const std::string saved = SavedText(data.path());
    ASSERT_FALSE(saved.empty());
    // The game manager keeps the daily introduction's date with or without the feature.
    EXPECT_NE(saved.find("DailyChallengeIntro_StartDate"), std::string::npos);
    const std::set<std::string> events = LoggedEvents(data.path());
    ASSERT_FALSE(events.empty());
    for (const auto& trace : kTraces) {
        SCOPED_TRACE(trace.feature);
        for (const auto& key : trace.keyParts) EXPECT_EQ(saved.find(key), std::string::npos) << key;
        for (const auto& event : trace.events) EXPECT_FALSE(events.count(event)) << event;
    }
}

TEST(DormantScenario, TheSwitchLaysTheFeaturesThatThePlainRunLacks) {
    TempFolder data;
    json report = PlayARound(data.path(), {"--dormant", "events,leaderboards"});
    EXPECT_EQ(report["laid"], json::parse(R"(["events", "leaderboards"])"));
    EXPECT_EQ(report["present"], json::parse(R"(["events", "leaderboards"])"));
    const std::string saved = SavedText(data.path());
    for (const char* key : {"HasUnviewedLocalLeaderboardEntries", "hasEventEverBeenAttempted"})
        EXPECT_NE(saved.find(key), std::string::npos) << key;
}

// The picture puzzles' pieces are the user's: laid, the collection loads and saves with the game, and
// the round that earns the day's piece saves it, so that neither a quit nor a kill right after loses it.
TEST(DormantScenario, ThePuzzlePieceARoundEarnsOutlivesAQuitAndAKill) {
    for (const char* stop : {"restart", "crash"}) {
        SCOPED_TRACE(stop);
        TempFolder data;
        DriveSession drive(data.path(), {"--dormant", "puzzles"});
        for (const char* command : {"wait 5", "pages", "wait 1", "play 1"})
            ASSERT_TRUE(drive(command)["ok"]) << command;
        const json won = drive("puzzles");
        ASSERT_EQ(won["earned"], 1) << won;
        ASSERT_TRUE(drive(stop)["ok"]);
        ASSERT_TRUE(drive("wait 5")["ok"]);
        const json after = drive("puzzles");
        EXPECT_EQ(after["earned"], 1) << after;
        EXPECT_EQ(after["placed"], won["placed"]) << after;
        EXPECT_EQ(after["lastAward"], won["lastAward"]) << after;
        EXPECT_EQ(after["canAward"], false) << "the day's piece stays earned";
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
}

// A finished puzzle's picture stays unlocked after a restart, and stays the table's background when the
// user chose it.
TEST(DormantScenario, AFinishedPuzzlesPictureStaysUnlockedAndChosenAfterARestart) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "puzzles"});
    for (const char* command : {"wait 5", "pages"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    // The first puzzle starts with four pieces to earn, one a day.
    json puzzles;
    for (int day = 0; day < 4; ++day) {
        ASSERT_TRUE(drive("clock 86400")["ok"]);
        ASSERT_TRUE(drive("wait 2")["ok"]);
        puzzles = drive("puzzles win");
    }
    ASSERT_EQ(puzzles["completed"], 1) << puzzles;
    ASSERT_EQ(puzzles["unlocked"], json::array({7101})) << puzzles;
    // The picture's tile follows the table's own backgrounds in the picker.
    for (const char* command : {"wait 8", "tap settings", "wait 2", "tap \"Table background\"", "wait 2",
                                "tap CustomizeView_12", "wait 2", "tap \"Accept\"", "wait 2", "tap \"Done\"", "wait 3"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    ASSERT_EQ(drive("looks")["background"], 7101);
    ASSERT_TRUE(drive("restart")["ok"]);
    ASSERT_TRUE(drive("wait 8")["ok"]);
    EXPECT_EQ(drive("puzzles")["unlocked"], json::array({7101}));
    EXPECT_EQ(drive("looks")["background"], 7101);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// Every feature at once: the race's invitation and its standings, which open on the user's first
// turn, are put off and closed as a user who plays on would, and the rounds go on.
TEST(DormantScenario, EveryFeatureLaidStillPlaysOn) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "all"});
    for (const char* command : {"wait 5", "pages", "wait 1"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    json played = drive("play 2");
    EXPECT_TRUE(played["ok"]) << played.dump();
    EXPECT_EQ(played["rounds"].size(), 2u);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// A won game broken off at its end, by a kill on the last round's results or a quit on the game's
// results, then started again twice: each laid feature counts its award for the game once, neither
// losing it with the run nor counting it again at a start that shows the finished game's results.
TEST(DormantScenario, AWonGameBrokenOffAtItsEndIsCountedOnceByEveryFeature) {
    struct Case {
        const char* stop;
        const char* view;  // the view up when the run ends
    };
    for (const Case& c :
         {Case{"crash", "CorvaneRoundResultsController"}, Case{"restart", "CorvaneGameResultsController"}}) {
        SCOPED_TRACE(c.stop);
        TempFolder data;
        DriveSession drive(data.path(), {"--dormant", "all", "--seed", "1", "--date", "2026-03-10T20:00:00"});
        auto counts = [&drive] {
            return json{{"cans", drive("garden")["cansEarned"]},
                        {"crowns", drive("podium")["active"]["crowns"]},
                        {"points", drive("brain")["active"]["cardPoints"]}};
        };
        json before;
        bool over = false;
        for (int round = 0; round < 30 && !over; ++round) {
            before = counts();
            const json played = drive("play 1");
            ASSERT_TRUE(played["ok"]) << played;
            const json& score = played["rounds"].back()["score"];
            over = std::max(score[0].get<int>(), score[1].get<int>()) >= 10;
            ASSERT_TRUE(!over || score[0].get<int>() > score[1].get<int>()) << "the user's side wins this game";
        }
        ASSERT_TRUE(over);
        ASSERT_TRUE(scenario::TapOnUntil(drive, c.view));
        const json expected = {{"cans", before["cans"].get<int>() + 6},
                               {"crowns", before["crowns"].get<int>() + 1},
                               {"points", before["points"].get<int>() + 1}};
        ASSERT_TRUE(drive(c.stop)["ok"]);
        drive("wait 3");
        EXPECT_EQ(counts(), expected);
        ASSERT_TRUE(drive("restart")["ok"]);
        drive("wait 3");
        EXPECT_EQ(counts(), expected) << "a second start counted the game again";
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
}

// Midnight ends three events while a won game's results have just opened, the podium's crowns still in
// flight: the app lives on, and the results the events' end swept away come back.
TEST(DormantScenario, EventsEndingUnderTheGameResultsLeaveThemAndTheAppStanding) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "all", "--seed", "1", "--date", "2026-03-12T23:30:00"});
    bool over = false;
    for (int round = 0; round < 30 && !over; ++round) {
        const json played = drive("play 1");
        ASSERT_TRUE(played["ok"]) << played;
        const json& score = played["rounds"].back()["score"];
        over = std::max(score[0].get<int>(), score[1].get<int>()) >= 10;
    }
    ASSERT_TRUE(over);
    ASSERT_TRUE(scenario::TapOnUntil(drive, "CorvaneGameResultsController"));
    ASSERT_TRUE(drive("clock 1800")["ok"]);
    ASSERT_TRUE(drive("wait 2")["ok"]) << "the app went down";
    EXPECT_TRUE(scenario::HasView(drive("ui"), "CorvaneGameResultsController"));
    EXPECT_EQ(drive("errors")["errors"], json::array());
}
}  // namespace
