// The puzzle collection on a pinned clock: one piece a winning day, the first puzzle's head start,
// unlocking backgrounds, the end of the collection, the saved record, reminders and the restore link.
#include <gtest/gtest.h>

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/end/EndTestLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "platform/PlatformSettings.h"
#include "services/notifications/KivoLocalNotificationServiceBase.h"
#include "services/notifications/KivoNotificationManager.h"
#include "support/Testing.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/ListExtensions.h"
#include "weekly/puzzles/KivoPuzzleManager.h"

// Plays winning days on a manual clock against a puzzle manager and checks what it awards,
// unlocks, saves, schedules and restores. The fixture fixes the time, the random seed and the
// platform settings, and links a game manager to a logic object that holds the customization
// options. Each test calls Collection to build its puzzles and their backgrounds, then normally
// DoFirstUpdate, which starts or resumes a puzzle; tests of old records load them before that
// call. After that, Day moves the clock and AwardNewPieceIfPossible stands for a win.
REFLECT(EndLogic) {}

namespace {

class PuzzleGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(PuzzleGameManager, KivoGameManagerBase)
  public:
    // Null until SetUp links it; gameLogicBase hands it out as it is.
    EndLogic* logic = nullptr;
    // Switches the whole puzzle feature; a test clears it to see that nothing is reported when the
    // feature is off.
    bool puzzles = true;
    KivoGameLogic* gameLogicBase() const override { return logic; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    bool PuzzleFeaturesEnabled() override { return puzzles; }
    std::string GetAppTitle() override { return "Corvane"; }
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};

}  // namespace

REFLECT(PuzzleGameManager) {}

namespace {

// The settings text and Hash both use this salt, so a link hashed by a test matches what the
// manager works out.
constexpr const char* kSalt = "t3st-puzzle-sl";
// Wednesday 13 March 2024, noon local time.
const DateTime kWednesday(2024, 3, 13, 12, 0, 0);

// Builds a square puzzle of size x size pieces with one array entry for each. The background id is
// 500 plus the puzzle's id, so puzzle 1 unlocks background 501, and Collection must number its
// backgrounds the same way.
Shared<KivoPuzzleDescriptor> Descriptor(int32_t size, int32_t id) {
    auto shape = DataAsset::Create<KivoPuzzleShape>();
    shape->numPuzzlePieceRows = shape->numPuzzlePieceCols = size;
    shape->pieceArray.assign(size_t(size * size), 0);
    auto descriptor = DataAsset::Create<KivoPuzzleDescriptor>();
    descriptor->uniqueId = id;
    descriptor->imageCustomizationId = 500 + id;
    descriptor->puzzleShape = shape;
    return descriptor;
}

class PuzzleManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>(kWednesday);
        Clock::Set(clock);
        ListExtensions::optInRepeatedRandomRolls = true;
        // A fixed seed makes the choice of pieces the same on each run.
        Random::SetShared(5);
        // The raw string stops just after the opening quote of the salt value, and the tail closes
        // that quote and both braces.
        PlatformSettings::SetCurrent(PlatformSettings::FromText(
            std::string(R"({"saveCipherKey": "Cv8kQ2pZ", "salts": {"puzzleRestore": ")") + kSalt + "\"}}"));
        options = DataAsset::Create<KivoCustomizationOptions>();
        logic = Node::Create("Logic")->AddComponent<EndLogic>();
        logic->setEnabled(false);
        // The manager under test isn't given the options directly; they hang on the logic, which
        // the game manager returns.
        logic->playCustomizationOptions = options;
        game = Node::Create("GameManager")->AddComponent<PuzzleGameManager>();
        game->setEnabled(false);
        game->logic = logic;
        // An install date well before the pinned Wednesday keeps the install-day rule out of the
        // tests that don't set their own date.
        game->freshInstallDateTime = DateTime(2024, 1, 2, 9, 0, 0);
    }
    void TearDown() override {
        ListExtensions::optInRepeatedRandomRolls = false;
        // The scene is taken down while the manual clock and the salted settings are still in
        // place; only then are those put back.
        SceneManager::instance().Reset();
        PlatformSettings::SetCurrent(PlatformSettings::FromText(R"({"saveCipherKey": "Cv8kQ2pZ"})"));
        Clock::Set(nullptr);
    }
    // A collection of puzzles of these sizes, each with its background in the options.
    KivoPuzzleManager& Collection(const std::vector<int32_t>& sizes, bool withBackgrounds = true) {
        std::vector<Shared<KivoBackgroundDefinition>> backgrounds;
        // Adds a new manager node and points the fixture at it, so call this once in a test and
        // before Placed or a save.
        manager = Node::Create("Puzzles")->AddComponent<KivoPuzzleManager>();
        for (size_t i = 0; i < sizes.size(); ++i) {
            // Ids count from 1 while positions count from 0: position 0 has id 1 and background
            // 501, position 1 has id 2 and background 502.
            manager->puzzleDescriptors.push_back(Descriptor(sizes[i], int32_t(i) + 1));
            auto background = DataAsset::Create<KivoBackgroundDefinition>();
            background->_uniqueId = 500 + int32_t(i) + 1;
            background->_isPuzzleUnlockOption = true;
            // Without this step the options stay empty, and each lookup of a puzzle's background
            // fails.
            if (withBackgrounds) backgrounds.push_back(background);
        }
        options->UpdateBackgrounds(backgrounds);
        options->LoadRuntimeDefinitions();
        return *manager;
    }
    // Takes the position in the collection, not the puzzle's id. A background that can't be found
    // counts as locked, so a false result alone doesn't show that it exists.
    bool Unlocked(int32_t index) {
        Shared<KivoBackgroundDefinition> background = options->GetBackgroundForId(500 + index + 1);
        return background && background->IsActive();
    }
    // Sets a day of March 2024 at a full hour. The 13th is the Wednesday the clock starts on, so
    // 16, 17 and 18 are Saturday to Monday.
    void Day(int32_t day, int32_t hour = 12) { clock->SetUtcNow(DateTime(2024, 3, day, hour, 0, 0)); }
    // Gives -1 when no puzzle is in progress, which tells a finished collection from a new puzzle
    // with 0 pieces. Collection must have run, as manager is used unchecked.
    int32_t Placed() const {
        return manager->currPuzzleProgress ? manager->currPuzzleProgress->GetNumPiecesCompleted() : -1;
    }
    // The count is hashed as text with the salt after it, so even a count that is no number, such
    // as "two", can carry a matching hash.
    static std::string Hash(const std::string& count) { return KivoUtil::CalcMD5(count + kSalt); }

    std::shared_ptr<ManualClock> clock;
    Shared<KivoCustomizationOptions> options;
    EndLogic* logic = nullptr;
    PuzzleGameManager* game = nullptr;
    KivoPuzzleManager* manager = nullptr;
};

// ---- pieces

TEST_F(PuzzleManagerTest, FirstPuzzleStartsWithAllButFourAndEachWinningDayPlacesOne) {
    KivoPuzzleManager& puzzles = Collection({3, 4});
    puzzles.DoFirstUpdate();
    // A 3 x 3 grid has nine pieces and the first puzzle starts with all but four, so five are
    // placed. They are not counted as earned and set no award date.
    EXPECT_EQ(Placed(), 5);
    EXPECT_EQ(puzzles.GetNumPiecesEarned(), 0);
    EXPECT_FALSE(puzzles.lastPieceAwardedDateTime.has_value());
    EXPECT_FALSE(Unlocked(0));
    EXPECT_FALSE(Unlocked(1));

    // Two wins on Wednesday: only the first places a piece.
    Shared<KivoPuzzleUpdateResult> first = puzzles.AwardNewPieceIfPossible();
    EXPECT_TRUE(first->pieceAdded);
    EXPECT_TRUE(first->puzzleProgress->completedPieceList.contains(first->pieceAddedIndex));
    EXPECT_FALSE(puzzles.AwardNewPieceIfPossible()->pieceAdded);
    // Thursday and Friday skipped; Saturday, Sunday and Monday each bring one.
    for (int32_t day : {16, 17, 18}) {
        // A win at 8 follows the last one at 22 by only ten hours and still earns a piece, while
        // 22 on the same day, fourteen hours later, earns none. The calendar day decides, not the
        // hours passed.
        Day(day, 8);
        Shared<KivoPuzzleUpdateResult> result = puzzles.AwardNewPieceIfPossible();
        ASSERT_TRUE(result->pieceAdded) << day;
        Day(day, 22);
        EXPECT_FALSE(puzzles.AwardNewPieceIfPossible()->pieceAdded) << day;
    }
    // One piece on Wednesday and three more from Saturday to Monday make four, which with the head
    // start of five fill all nine places.
    EXPECT_EQ(puzzles.GetNumPiecesEarned(), 4);
    EXPECT_EQ(puzzles.GetNumPuzzlesCompleted(), 1);
    EXPECT_TRUE(Unlocked(0));
    EXPECT_FALSE(Unlocked(1));
    // The next puzzle starts with nothing placed.
    EXPECT_EQ(Placed(), 0);
    EXPECT_EQ(puzzles.GetCustomizationIDForInProgressPuzzle(), 502);
    // The second puzzle is the last, so there is no next one and the answer is -1.
    EXPECT_EQ(puzzles.GetCustomizationIDForNextPuzzle(), -1);
}

TEST_F(PuzzleManagerTest, NoPieceOnTheInstallDayWhenTheDayOneAwardIsOff) {
    KivoPuzzleManager& puzzles = Collection({3});
    // Installed at seven on the same Wednesday the clock shows, so today is the install day.
    game->freshInstallDateTime = DateTime(2024, 3, 13, 7, 0, 0);
    puzzles.DoFirstUpdate();
    // By default the install day may earn a piece; only clearing the flag below blocks it.
    EXPECT_TRUE(puzzles.CanAwardNewPieceNow());
    puzzles.canObtainPuzzleDayOne = false;
    EXPECT_FALSE(puzzles.AwardNewPieceIfPossible()->pieceAdded);
    Day(14);
    EXPECT_TRUE(puzzles.AwardNewPieceIfPossible()->pieceAdded);
}

TEST_F(PuzzleManagerTest, TheLastPuzzleDoneLeavesNothingInProgressAndTheEndPromptShowsOnce) {
    KivoPuzzleManager& puzzles = Collection({3});
    puzzles.puzzlePieceNotificationsEnabled = true;
    puzzles.DoFirstUpdate();
    // Four days, 13 to 16, supply the four pieces the head start leaves open.
    for (int32_t day = 13; day < 17; ++day) {
        Day(day);
        ASSERT_TRUE(puzzles.AwardNewPieceIfPossible()->pieceAdded);
    }
    EXPECT_FALSE(puzzles.currPuzzleProgress);
    EXPECT_TRUE(Unlocked(0));
    EXPECT_FALSE(puzzles.HasIncompletePuzzles());
    // A later day rules out the one-piece-a-day limit as the reason for the refusals that follow.
    Day(20);
    EXPECT_FALSE(puzzles.CanAwardNewPieceNow());
    Shared<KivoPuzzleUpdateResult> none = puzzles.AwardNewPieceIfPossible();
    EXPECT_FALSE(none->pieceAdded);
    EXPECT_EQ(puzzles.AwardNewPiece(), 0);
    // Reminders are still enabled, yet none are due once there is no piece left to earn.
    EXPECT_TRUE(puzzles.GetLocalNotificationsToSchedule().empty());
    EXPECT_EQ(puzzles.GetCustomizationIDForInProgressPuzzle(), -1);
    // The first call shows the prompt and marks it as seen, which is why the same call then
    // returns false.
    EXPECT_TRUE(puzzles.AttemptToShowEndOfContentPrompt());
    EXPECT_FALSE(puzzles.AttemptToShowEndOfContentPrompt());
}

TEST_F(PuzzleManagerTest, StartUpLocksTheComingBackgroundsAndLogsAMissingOne) {
    KivoPuzzleManager& puzzles = Collection({3, 3}, false);
    // Both expectations are set before the first update and last to the end of the test, so they
    // cover start-up as well as the awards that finish the first puzzle.
    ExpectErrors missing("Could not find background for puzzleDescriptors[1]'s customization id: 502");
    ExpectErrors first("Could not find background for puzzleDescriptors[0]'s customization id: 501");
    puzzles.DoFirstUpdate();
    // Finishing a puzzle without its background goes on to the next one.
    for (int32_t day = 13; day < 17; ++day) {
        Day(day);
        puzzles.AwardNewPieceIfPossible();
    }
    EXPECT_EQ(puzzles.GetNumPuzzlesCompleted(), 1);
    // Zero, not -1: the second puzzle has been started although the first one's background was
    // missing.
    EXPECT_EQ(Placed(), 0);
}

// ---- the saved record

TEST_F(PuzzleManagerTest, TheRecordRoundTripsAndAnUnknownPuzzleIdLoadsAsTheFirst) {
    KivoPuzzleManager& puzzles = Collection({3, 4, 4});
    puzzles.DoFirstUpdate();
    puzzles.AwardNewPieceIfPossible();
    puzzles.hasSeenFirstPieceEarnedExplanation = true;
    puzzles.puzzlePieceVisualsEnabled = true;
    KivoDictionaryStorage storage;
    puzzles.SaveMyData(storage);
    EXPECT_TRUE(storage.GetBool("hasPuzzleInProgress", false));
    // The progress writes its own keys behind a prefix, joined without a separator:
    // "currPuzzleProgress" followed by "puzzleDescriptorIdKey".
    EXPECT_TRUE(storage.HasKey("currPuzzleProgresspuzzleDescriptorIdKey"));

    // This shared pointer keeps the old progress alive after the reset below, so the loaded one
    // can be compared with it.
    const Shared<KivoPuzzleProgress> saved = puzzles.currPuzzleProgress;
    const std::optional<DateTime> lastAward = puzzles.lastPieceAwardedDateTime;
    // The same manager is loaded again, so its fields are cleared or flipped first; otherwise old
    // values could pass for loaded ones.
    KivoPuzzleManager& loaded = puzzles;
    loaded.currPuzzleProgress.reset();
    loaded.lastPieceAwardedDateTime.reset();
    loaded.numPiecesEarned = 0;
    loaded.hasSeenFirstPieceEarnedExplanation = false;
    loaded.puzzlePieceVisualsEnabled = false;
    loaded.LoadMyData(storage);
    ASSERT_TRUE(loaded.currPuzzleProgress);
    // Loading builds a new progress object with equal contents rather than reusing the old one.
    EXPECT_NE(loaded.currPuzzleProgress, saved);
    EXPECT_EQ(loaded.currPuzzleProgress->completedPieceList, saved->completedPieceList);
    EXPECT_EQ(loaded.currPuzzleProgress->puzzleDescriptor, puzzles.puzzleDescriptors[0]);
    EXPECT_EQ(loaded.lastPieceAwardedDateTime, lastAward);
    EXPECT_EQ(loaded.GetNumPiecesEarned(), 1);
    EXPECT_TRUE(loaded.puzzlePieceVisualsEnabled);
    EXPECT_TRUE(loaded.hasSeenFirstPieceEarnedExplanation);

    // The collection has ids 1 to 3, so 99 matches none and the first puzzle takes its place.
    storage.SetInt("currPuzzleProgresspuzzleDescriptorIdKey", 99);
    loaded.LoadMyData(storage);
    EXPECT_EQ(loaded.currPuzzleProgress->puzzleDescriptor, puzzles.puzzleDescriptors[0]);
}

TEST_F(PuzzleManagerTest, AbsentKeysLoadTheirDefaultsAndNewContentReArmsTheEndPrompt) {
    KivoPuzzleManager& puzzles = Collection({3, 3});
    KivoDictionaryStorage empty;
    puzzles.LoadMyData(empty);
    // Visuals default to on and reminders to off when the record has no such keys.
    EXPECT_TRUE(puzzles.puzzlePieceVisualsEnabled);
    EXPECT_FALSE(puzzles.puzzlePieceNotificationsEnabled);
    EXPECT_FALSE(puzzles.currPuzzleProgress);
    EXPECT_FALSE(puzzles.lastPieceAwardedDateTime.has_value());

    // A finished collection of one that grew to two: the prompt is due again and the second starts.
    KivoDictionaryStorage finished;
    // One completed puzzle out of two leaves content to play, so the stored "seen" flag must not
    // survive the load.
    finished.SetInt("numPuzzlesCompleted", 1);
    finished.SetBool("hasSeenEndOfPuzzleContentPopup", true);
    puzzles.LoadMyData(finished);
    EXPECT_FALSE(puzzles.hasSeenEndOfContentPopup);
    puzzles.DoFirstUpdate();
    ASSERT_TRUE(puzzles.currPuzzleProgress);
    EXPECT_EQ(puzzles.currPuzzleProgress->puzzleDescriptor, puzzles.puzzleDescriptors[1]);
    // The second puzzle gets no head start; that belongs to the first puzzle alone.
    EXPECT_EQ(Placed(), 0);
    // The record holds no list of pieces here: the completed count is enough to unlock the first
    // background at start-up.
    EXPECT_TRUE(Unlocked(0));
    EXPECT_FALSE(Unlocked(1));
}

TEST_F(PuzzleManagerTest, ARecordHoldingEveryPieceOfItsGridIsFinishedAtStartUp) {
    // The first puzzle's grid shrank from 4 x 4 to 3 x 3 since the record of twelve pieces was saved.
    KivoPuzzleManager& puzzles = Collection({3, 2});
    KivoDictionaryStorage record;
    record.SetBool("hasPuzzleInProgress", true);
    record.SetInt("currPuzzleProgresspuzzleDescriptorIdKey", 1);
    // Twelve pieces are more than the nine of the smaller grid, and 9, 10 and 11 don't exist in
    // it. The puzzle counts as finished by number, not by which pieces are listed.
    record.SetString("currPuzzleProgresscompletedPieceListKey", "0 1 2 3 4 5 6 7 8 9 10 11 ");
    record.SetInt("numPiecesEarned", 8);
    puzzles.LoadMyData(record);
    puzzles.DoFirstUpdate();
    EXPECT_EQ(puzzles.GetNumPuzzlesCompleted(), 1);
    EXPECT_TRUE(Unlocked(0));
    ASSERT_TRUE(puzzles.currPuzzleProgress);
    EXPECT_EQ(puzzles.currPuzzleProgress->puzzleDescriptor, puzzles.puzzleDescriptors[1]);
    EXPECT_EQ(Placed(), 0);
    // Finishing a puzzle at start-up earns nothing, so the eight pieces of the record stay eight.
    EXPECT_EQ(puzzles.GetNumPiecesEarned(), 8);
    // The day's win places a piece of the next puzzle instead of finding none to choose.
    EXPECT_TRUE(puzzles.AwardNewPieceIfPossible()->pieceAdded);
    EXPECT_EQ(Placed(), 1);

    // The same for the last puzzle: the collection is then done.
    record.SetInt("numPuzzlesCompleted", 1);
    // Puzzle 2 is the 2 x 2 one, so the pieces 0 to 3 below fill it. Loading replaces the progress
    // the manager has made since the first record.
    record.SetInt("currPuzzleProgresspuzzleDescriptorIdKey", 2);
    record.SetString("currPuzzleProgresscompletedPieceListKey", "0 1 2 3 ");
    puzzles.LoadMyData(record);
    puzzles.DoFirstUpdate();
    EXPECT_FALSE(puzzles.currPuzzleProgress);
    EXPECT_TRUE(Unlocked(1));
    EXPECT_FALSE(puzzles.HasIncompletePuzzles());
    // On a new day the daily limit no longer applies, so the refusal can only come from the
    // finished collection.
    Day(14);
    EXPECT_FALSE(puzzles.AwardNewPieceIfPossible()->pieceAdded);
}

// ---- reminders and analytics

TEST_F(PuzzleManagerTest, RemindersComeAtEightOnFiveDaysWithTheirCodes) {
    KivoPuzzleManager& puzzles = Collection({3});
    puzzles.DoFirstUpdate();
    EXPECT_TRUE(puzzles.GetLocalNotificationsToSchedule().empty());
    puzzles.puzzlePieceNotificationsEnabled = true;
    std::vector<KivoNotification> reminders = puzzles.GetLocalNotificationsToSchedule();
    ASSERT_EQ(reminders.size(), 5u);
    // Days counted from today: with the clock on 13 March the first reminder falls on the 14th and
    // the last on 12 April, each at 20:00.
    const int32_t days[] = {1, 2, 3, 7, 30};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(reminders[i].fireDate, DateTime(2024, 3, 13, 20, 0, 0).AddDays(days[i]));
        // Codes follow the position in the list, 10 to 14, not the number of days: the reminder
        // after seven days has code 13.
        EXPECT_EQ(reminders[i].requestCode, 10 + int32_t(i));
        EXPECT_EQ(reminders[i].notificationChannelID, "PuzzlePieceNotificationChannelID");
        ASSERT_TRUE(reminders[i].userInfo);
        // std::get throws if the stored value has another type, so these two lines check the types
        // as well as the values.
        EXPECT_EQ(std::get<bool>(reminders[i].userInfo->Get("isPuzzlePieceReminder")), true);
        EXPECT_EQ(std::get<int32_t>(reminders[i].userInfo->Get("parameter_notification_time_interval")), days[i]);
        EXPECT_FALSE(reminders[i].body.empty());
    }
    // Turning the visuals off turns the reminders off too.
    puzzles.SetPuzzlePieceVisualsEnabled(false);
    EXPECT_FALSE(puzzles.puzzlePieceNotificationsEnabled);
}

/// A device that lets the app post notifications.
class AllowingNotifications : public KivoLocalNotificationServiceBase {
  public:
    bool localNotificationsEnabled() override { return true; }
};

TEST_F(PuzzleManagerTest, TodaysPieceTakesTonightsReminderOffTheDevice) {
    Node::Create("Notifications")->AddComponent<KivoNotificationManager>();
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    ASSERT_TRUE(notifications);
    // The service must be in place before reminders are switched on below, or the manager would
    // schedule without this permission.
    notifications->localNotificationService = std::make_unique<AllowingNotifications>();
    KivoPuzzleManager& puzzles = Collection({3, 3});
    puzzles.DoFirstUpdate();
    puzzles.DoSetPuzzlePieceNotificationsEnabled(true);
    auto firstFire = [&] {
        // MaxValue stands for "no reminder with code 10", so a missing one fails the comparisons
        // instead of passing unnoticed.
        DateTime first = DateTime::MaxValue;
        for (const KivoNotification& n : notifications->previouslyScheduledNotifications)
            if (n.requestCode == 10) first = n.fireDate;
        return first;
    };
    EXPECT_EQ(firstFire(), DateTime(2024, 3, 14, 20, 0, 0));

    // Left running into Thursday, the game wins its first game of the day: tonight's reminder
    // would tell of a piece already taken.
    Day(14);
    // The award itself must reschedule: nothing else is called between it and the check that the
    // first reminder has moved from the 14th to the 15th.
    ASSERT_TRUE(puzzles.AwardNewPieceIfPossible()->pieceAdded);
    EXPECT_EQ(firstFire(), DateTime(2024, 3, 15, 20, 0, 0));
}

TEST_F(PuzzleManagerTest, ADealIsAPuzzleDealWhenItCanEarnOrDidEarnAPiece) {
    KivoPuzzleManager& puzzles = Collection({3});
    puzzles.DoFirstUpdate();
    std::map<std::string, std::string> dealt;
    // A null result means the deal has no win yet, so the answer depends on whether a piece can be
    // earned now.
    puzzles.AddPuzzleDealParameters(dealt, nullptr);
    EXPECT_EQ(dealt["parameter_puzzledeal"], "Yes");

    KivoGameWonResult won(false, 0, 0, 0, 0, 0, false, false, false);
    // After this award no more can be earned today, so the "Yes" below comes from the piece
    // recorded in the win's result.
    won.puzzleResult = puzzles.AwardNewPieceIfPossible();
    std::map<std::string, std::string> wonParameters, again, off;
    puzzles.AddPuzzleDealParameters(wonParameters, &won);
    EXPECT_EQ(wonParameters["parameter_puzzledeal"], "Yes");
    won.puzzleResult = puzzles.AwardNewPieceIfPossible();
    puzzles.AddPuzzleDealParameters(again, &won);
    // When no piece was earned the key is left out instead of being set to "No". The check uses
    // contains because operator[] would insert the key.
    EXPECT_FALSE(again.contains("parameter_puzzledeal"));
    game->puzzles = false;
    puzzles.AddPuzzleDealParameters(off, nullptr);
    EXPECT_TRUE(off.empty());
}

// ---- the restore link

TEST_F(PuzzleManagerTest, ARestoreLinkCompletesPuzzlesUpToItsCountOnce) {
    KivoPuzzleManager& puzzles = Collection({3, 3, 3, 4, 4});
    puzzles.DoFirstUpdate();
    // The first puzzle is finished on days 13 to 16; the win on the 17th then places one piece of
    // the second.
    for (int32_t day = 13; day < 17; ++day) {
        Day(day);
        puzzles.AwardNewPieceIfPossible();
    }
    Day(17);
    puzzles.AwardNewPieceIfPossible();
    ASSERT_EQ(puzzles.GetNumPuzzlesCompleted(), 1);
    ASSERT_EQ(Placed(), 1);
    const std::optional<DateTime> lastAward = puzzles.lastPieceAwardedDateTime;
    const int32_t earned = puzzles.GetNumPiecesEarned();

    // The count is the total to reach, not a number to add: from one completed puzzle, "3"
    // completes two more.
    puzzles.AttemptPuzzleRestoreFromUrl("3", Hash("3"));
    EXPECT_EQ(puzzles.GetNumPuzzlesCompleted(), 3);
    EXPECT_TRUE(Unlocked(1));
    EXPECT_TRUE(Unlocked(2));
    EXPECT_FALSE(Unlocked(3));
    EXPECT_EQ(Placed(), 0);
    EXPECT_EQ(puzzles.currPuzzleProgress->puzzleDescriptor, puzzles.puzzleDescriptors[3]);
    // Pieces filled in by a link don't count as today's award, so the date of the last award
    // stays.
    EXPECT_EQ(puzzles.lastPieceAwardedDateTime, lastAward);
    // Eight is what the second puzzle still lacked with one of nine placed, and nine is the whole
    // third puzzle.
    EXPECT_EQ(puzzles.GetNumPiecesEarned(), earned + 8 + 9);

    // The count of three is already reached, so the same link changes nothing, not even the puzzle
    // in progress.
    puzzles.AttemptPuzzleRestoreFromUrl("3", Hash("3"));
    EXPECT_EQ(puzzles.GetNumPuzzlesCompleted(), 3);
    EXPECT_EQ(Placed(), 0);
}

TEST_F(PuzzleManagerTest, BadRestoreLinksAreRefusedWithTheirMessages) {
    KivoPuzzleManager& puzzles = Collection({3, 3});
    puzzles.DoFirstUpdate();
    // Holds the five pieces of the head start, to show that a refused link leaves the progress
    // alone too.
    const std::set<int32_t> before = puzzles.currPuzzleProgress->completedPieceList;
    // The first two cases fail on the hash: one belongs to another count, one lacks the salt. The
    // other three carry a matching hash and fail on the range, which for two puzzles is 1 to 2;
    // text that is no number is refused there as well.
    struct Case {
        std::string count, hash, message;
    } cases[] = {
        {"1", Hash("2"), "Puzzle restore hash code does not match. Puzzle restore puzzles = 1"},
        {"1", KivoUtil::CalcMD5("1"), "hash code does not match"},
        {"0", Hash("0"), "out of range. Restore puzzles = 0."},
        {"3", Hash("3"), "out of range. Restore puzzles = 3."},
        {"two", Hash("two"), "out of range. Restore puzzles = two."},
    };
    for (const Case& c : cases) {
        // Made anew in each round, so each message is expected only for its own link.
        ExpectErrors expected(c.message);
        puzzles.AttemptPuzzleRestoreFromUrl(c.count, c.hash);
        EXPECT_EQ(puzzles.GetNumPuzzlesCompleted(), 0) << c.count;
        EXPECT_EQ(puzzles.currPuzzleProgress->completedPieceList, before) << c.count;
    }
    // Without a salt setting no link is taken, not even one hashed with an empty salt.
    PlatformSettings::SetCurrent(PlatformSettings::FromText(R"({"saveCipherKey": "Cv8kQ2pZ"})"));
    ExpectErrors refused("no puzzle restore salt");
    puzzles.AttemptPuzzleRestoreFromUrl("1", KivoUtil::CalcMD5("1"));
    EXPECT_EQ(puzzles.GetNumPuzzlesCompleted(), 0);
}

}  // namespace
