/*
 * Drives the base game manager through whole runs of a game: first update, frames, saves, pauses,
 * links, restores and quitting. TestGameManager overrides hooks to count calls or to fail on
 * demand, and GameManagerTest builds it beside the managers it needs, steps frames by hand and
 * moves the real-time counter that spaces the saves. Boot must come before the frames, and nothing
 * is saved until the first update has run in one of them. Restart ends a run and begins the next
 * on the same data folder, which shows what was stored. One test runs the real loop on a headless
 * host instead.
 */
#include "../CoreTestSupport.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
// The two conditions are nested because a compiler without __has_feature cannot parse a call to
// it, even behind an && that is already false.
#define CORVANE_HAS_LSAN 1
#endif
#endif

#include <csignal>
#include <cstdio>
#include <fstream>

#include "ads/referrer/KivoAndroidInstallReferrer.h"
#include "analytics/KivoAnalyticsManager.h"
#include "core/app/KivoApp.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/cloud/KivoAppleCloudSaveClients.h"
#include "core/env/KivoPlatformSchemeStrings.h"
#include "core/player/KivoPlayerIDManager.h"
#include "core/prompts/KivoTapMovePrompt.h"
#include "core/storage/KivoSaveFiles.h"
#include "core/storage/KivoSaveLoadChain.h"
#include "core/storage/KivoStorageManager.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Digest.h"
#include "engine/host/Application.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/net/MainThread.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"
#include "platform/DesktopDevice.h"
#include "platform/DesktopPlugins.h"
#include "platform/JavaBridge.h"
#include "platform/PlatformSettings.h"
#include "platform/analytics/DesktopAnalyticsLog.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"

namespace {

/// The smallest game on the base: it ticks the timers as the game's manager does and counts the
/// hooks; a test may make the first update or the system check throw a number of times.
class TestGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(TestGameManager, KivoGameManagerBase)
  public:
    KivoGameLogic* gameLogicBase() const override { return nullptr; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }

    // Counts the attempt before it may throw, so firstUpdates includes the failed ones: three
    // failures and one success give 4.
    void DoFirstUpdate() override {
        ++firstUpdates;
        if (failFirstUpdates > 0) {
            --failFirstUpdates;
            throw InvalidOperationException("not yet");
        }
        KivoGameManagerBase::DoFirstUpdate();
    }
    // Throws while failures are left. After that, unless the real check is asked for, it reports a
    // passed check from within the call, so the first update can follow in the same frame.
    void DoSystemChecks() override {
        if (failSystemChecks > 0) {
            --failSystemChecks;
            throw InvalidOperationException("no check");
        }
        // The real check draws through GL over a few frames of the loop; most tests have neither.
        if (realSystemCheck) return KivoGameManagerBase::DoSystemChecks();
        OnTexturePackerFunctionalityChecked({true, 1, 0.0f});
    }
    void DoUpdate(KivoTimeVals t) override {
        KivoGameManagerBase::DoUpdate(t);
        ++updates;
        KivoTimerManager::instance()->DoUpdate(t);
    }
    void OnFirstUpdateFinished() override {
        ++finished;
        KivoGameManagerBase::OnFirstUpdateFinished();
    }
    // This is the hook without an argument, which OnPause(bool) reaches when the state changes.
    // The using lines below keep the bool overload visible, since this override would hide it.
    void OnPause() override {
        ++pauses;
        KivoGameManagerBase::OnPause();
    }
    void HandleLoadingScreenDismissed() override {
        ++dismissals;
        KivoGameManagerBase::HandleLoadingScreenDismissed();
    }
    void OnAndroidBackButtonPressed() override { ++backPressed; }
    void OnAndroidBackButtonReleased() override { ++backReleased; }
    void PerformResourcesCleanup() override { ++cleanups; }
    // Reached once the hash of a restore link has been accepted. The values are kept for the test,
    // and true reports the restore as done.
    bool AttemptMultiRestore(const std::map<std::string, std::string>& values) override {
        restores.push_back(values);
        return true;
    }
    // A link with boom in it makes the handling throw; other links take the base's route.
    void LaunchUrl(const std::string& url) override {
        if (url.find("boom") != std::string::npos) throw InvalidOperationException("a link that throws");
        KivoGameManagerBase::LaunchUrl(url);
    }
    void FireLocalNotificationClicked(const JsonValue& userInfo) override { notifications.push_back(userInfo); }

    using KivoGameManagerBase::OnFocus;
    using KivoGameManagerBase::OnPause;
    using KivoGameManagerBase::OnQuit;
    using KivoGameManagerBase::OnStart;
    using KivoGameManagerBase::RunFrame;

    bool realSystemCheck = false;
    int firstUpdates = 0, failFirstUpdates = 0, failSystemChecks = 0, updates = 0, finished = 0, pauses = 0;
    int dismissals = 0, backPressed = 0, backReleased = 0, cleanups = 0;
    std::vector<std::map<std::string, std::string>> restores;
    std::vector<JsonValue> notifications;
};

REFLECT(TestGameManager) {}

// Holds one run at a time. Restart replaces gm and managers, so pointers into the old run must be
// fetched again after it.
class GameManagerTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The test's thread becomes the main one. Answers posted to it wait until the test calls
        // MainThread::RunPending.
        MainThread::SetMainThread();
        DesktopPlugins::Install();
        DesktopAnalyticsPlugins::Install();
        PlatformSettings::SetCurrent(
            PlatformSettings::FromText(R"({"saveCipherKey":"Cv4n3Kq9","salts":{"multiRestore":"0123456789abcde"}})"));
    }
    void TearDown() override {
        MainThread::Clear();
        CoreTest::TearDown();
    }

    /// The managers the base uses without testing for them, and the game manager.
    TestGameManager& Boot() {
        managers = Node::Create("Managers");
        managers->AddComponent<KivoStorageManager>();
        managers->AddComponent<KivoTimerManager>();
        // The node's name matters: plugin answers sent with JavaBridge::SendMessage are addressed
        // to "GameManager".
        gm = Node::Create("GameManager")->AddComponent<TestGameManager>();
        // The event-tracking client refuses to start without the application name the content sets.
        gm->qnesApplicationName = MakeShared<KivoPlatformSchemeStrings>();
        gm->qnesApplicationName->platformSchemeStrings[0].value = "Corvane";
        // The engine's start hook, which a frame of the loop would run first.
        gm->OnStart();
        // No frame has run yet, so a caller can still set what the first one meets, as in
        // Boot().failFirstUpdates = 3.
        return *gm;
    }
    /// Runs frames of `seconds` each, moving the real-time counter the saves read.
    void Frames(int count, float seconds = 1.0f / 60) {
        for (int i = 0; i < count; ++i) {
            realtime += seconds;
            Time::BeginFrame(seconds, realtime);
            gm->RunFrame(seconds);
        }
    }
    void At(double seconds) {
        realtime = seconds;
        Time::BeginFrame(0, realtime);
    }
    // A save goes to one of two copies, so either file counts.
    bool SaveExists() const {
        return std::filesystem::exists(dataDir() + "/KivoPlayerPrefsA.txt") ||
               std::filesystem::exists(dataDir() + "/KivoPlayerPrefsB.txt");
    }
    void RemoveSaves() {
        std::filesystem::remove(dataDir() + "/KivoPlayerPrefsA.txt");
        std::filesystem::remove(dataDir() + "/KivoPlayerPrefsB.txt");
    }
    /// Ends the run as the device would, and starts the next one on the same data folder.
    void Restart() {
        // Quitting may write a last save, so it comes while the storage manager is still alive.
        gm->OnQuit();
        DestroyImmediate(&gm->node());
        DestroyImmediate(managers);
        // The reset clears static state, so the cipher key, the plugins, the settings and the
        // clock are put in again before Boot. The new settings name no salts, so a restore link
        // has none to be checked against after a restart.
        StaticReset::RunAll();
        KivoPlayerPrefs::SetCipherKey(kTestKey);
        DesktopPlugins::Install();
        DesktopAnalyticsPlugins::Install();
        PlatformSettings::SetCurrent(PlatformSettings::FromText(R"({"saveCipherKey":"Cv4n3Kq9"})"));
        Clock::Set(clock_);
        Boot();
    }

    TestGameManager* gm = nullptr;
    Node* managers = nullptr;
    double realtime = 0;
};

TEST_F(GameManagerTest, IsFoundAsItStandsUntilItGoes) {
    EXPECT_EQ(KivoGameManagerBase::current(), nullptr);
    Boot();
    EXPECT_EQ(KivoGameManagerBase::current(), gm);
    EXPECT_EQ(KivoGameManagerBase::instance().get(), gm);
    DestroyImmediate(&gm->node());
    // The component went with its node, so the pointer is dropped. Both ways of asking must now
    // answer that there is no manager, not hand out the old one.
    gm = nullptr;
    EXPECT_EQ(KivoGameManagerBase::current(), nullptr);
    EXPECT_FALSE(KivoGameManagerBase::instance());
}

TEST_F(GameManagerTest, AGoneManagerGivesUpItsLinkKeyAndPluginAnswersToTheNextOne) {
    for (bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "destroyed at once" : "destroyed at the end of the frame");
        Boot();
        ASSERT_TRUE(KivoLinkManager::linkHandlerDictionary().Contains("c"));
        if (immediate) {
            DestroyImmediate(&gm->node());
        } else {
            // Destroy leaves the node in place until EndOfFrame, while DestroyImmediate removes it
            // here. The link key must be free after either.
            Destroy(&gm->node());
            SceneManager::instance().EndOfFrame();
        }
        EXPECT_FALSE(KivoLinkManager::linkHandlerDictionary().Contains("c"));

        // The next one takes the key without a complaint, and the answers reach it.
        DestroyImmediate(managers);
        Boot();
        EXPECT_TRUE(KivoLinkManager::linkHandlerDictionary().Contains("c"));
        ExpectError("Malformed data paths");
        // The handler does not accept these three parts, and its complaint shows that the message
        // reached the new manager. RunPending delivers it.
        JavaBridge::SendMessage("GameManager", "OnImagePickerSucceeded", "a,-,b,-,c");
        MainThread::RunPending();
        EXPECT_EQ(log.Count("Malformed data paths"), 1);
        EXPECT_EQ(log.Count("already registered"), 0);
        DestroyImmediate(&gm->node());
        DestroyImmediate(managers);
        log.Clear();
    }
}

TEST_F(GameManagerTest, FramesCapTheGameDeltaAndKeepTheRealOne) {
    Boot();
    // Two frames are needed before measuring: the first runs the first update, and DoUpdate starts
    // with the one after.
    Frames(2);
    // Game time is capped at 0.2 s a frame: a frame of 0.5 s gives 0.2 of game time but keeps 0.5
    // of real time.
    const std::pair<float, float> cases[] = {{0.5f, 0.2f}, {0.1f, 0.1f}, {0.2f, 0.2f}};
    for (auto [frame, game] : cases) {
        Frames(1, frame);
        EXPECT_FLOAT_EQ(gm->lastDoUpdateTimeVals.deltaGameTime(), game) << frame;
        EXPECT_FLOAT_EQ(gm->lastDoUpdateTimeVals.deltaRealTime(), frame) << frame;
    }
}

TEST_F(GameManagerTest, AFailingFirstUpdateIsRetriedEveryFrameAndItsRecoveryReportedOnce) {
    ExpectErrors guard{"DoFirstUpdateFailed",
                       "Do first update failed initially, but was able to recover after 3 attempts"};
    Boot().failFirstUpdates = 3;
    // Each frame makes one attempt. The first three throw and the fourth succeeds, which gives
    // four attempts and one finish.
    Frames(3);
    EXPECT_EQ(gm->firstUpdates, 3);
    EXPECT_FALSE(gm->isInitialized());
    EXPECT_EQ(gm->finished, 0);
    Frames(1);
    EXPECT_TRUE(gm->isInitialized());
    EXPECT_EQ(gm->finished, 1);
    EXPECT_EQ(gm->updates, 0);  // not on the frame that succeeded
    Frames(2);
    EXPECT_EQ(gm->firstUpdates, 4);
    EXPECT_EQ(gm->updates, 2);
    // Three failures leave one line and the recovery one more, so a first update that keeps
    // failing does not fill the log.
    EXPECT_EQ(log.Count("DoFirstUpdateFailed"), 1);
    EXPECT_EQ(log.Count("recover after 3 attempts"), 1);
}

TEST_F(GameManagerTest, AThrowingSystemCheckIsLoggedEachTimeAndHoldsBackTheFirstUpdate) {
    ExpectErrors guard{"DoSystemChecksFailed"};
    Boot().failSystemChecks = 2;
    Frames(2);
    EXPECT_FALSE(gm->HaveSystemChecksBeenCompleted());
    EXPECT_EQ(gm->firstUpdates, 0);
    // The third check passes within the frame, and the first update follows in that same frame.
    // Unlike a failing first update, a failing check is logged each time, hence the count of 2.
    Frames(1);
    EXPECT_TRUE(gm->HaveSystemChecksBeenCompleted());
    EXPECT_TRUE(gm->isInitialized());
    EXPECT_EQ(log.Count("DoSystemChecksFailed"), 2);
}

TEST_F(GameManagerTest, SavesKeepASecondApartUnlessForcedOrGoingToTheBackground) {
    Boot();
    Frames(1);
    At(10.0);
    gm->SavePreferences();
    ASSERT_TRUE(SaveExists());
    RemoveSaves();
    // Half a second after the save at 10.0 is too soon, so nothing is written. The files were
    // removed before, so one that exists again proves a new write, as after the forced save.
    At(10.5);
    gm->SavePreferences();
    EXPECT_FALSE(SaveExists());
    gm->SavePreferences(true);
    EXPECT_TRUE(SaveExists());
    RemoveSaves();
    At(11.0);
    gm->OnPause(true);  // background: saved at once
    EXPECT_TRUE(SaveExists());
    EXPECT_EQ(gm->pauses, 1);
    RemoveSaves();
    gm->OnPause(true);  // the same state again does nothing
    EXPECT_EQ(gm->pauses, 1);
    EXPECT_FALSE(SaveExists());
    gm->OnQuit();  // paused: the pause already saved
    EXPECT_FALSE(SaveExists());
    gm->OnPause(false);
    // 1.6 s after the save that the pause made at 11.0, so the spacing rule lets this one through.
    At(12.6);
    gm->SavePreferences();
    EXPECT_TRUE(SaveExists());
}

/// Whether the analytics have told the crash log of the pause, there or in what waits to go there.
bool AnalyticsLoggedThePause(const std::string& crashLog) {
    constexpr std::string_view kCrumb = "[Analytics] App was paused";
    for (const std::string& pending : KivoFirebaseCrashlyticsHandler::pendingLogMessages())
        if (pending.find(kCrumb) != std::string::npos) return true;
    std::ifstream in(crashLog, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {}).find(kCrumb) != std::string::npos;
}

/// Save copies written, each with whether the analytics had logged the pause by then.
class LogWatchingSaveFiles : public KivoSaveFiles {
  public:
    std::string crashLog;
    std::vector<bool> loggedAtSave;
    // Looks at the log before passing the text on, so each entry tells the state just ahead of
    // that write.
    void WriteAllText(const std::string& path, std::string_view text) override {
        loggedAtSave.push_back(AnalyticsLoggedThePause(crashLog));
        KivoSaveFiles::WriteAllText(path, text);
    }
};

// On a nearly full disk the save must find the room the logs would take: at a pause it is written
// before the analytics close their session and log it.
TEST_F(GameManagerTest, APauseSavesBeforeTheAnalyticsLogIt) {
    auto files = std::make_shared<LogWatchingSaveFiles>();
    files->crashLog = dataDir() + "/" + DesktopAnalyticsLog::CRASHES_FILE;
    KivoSaveFiles::SetCurrent(files);
    Boot();
    managers->AddComponent<KivoAnalyticsManager>();
    Frames(1);
    At(11.0);
    gm->OnPause(true);
    // The pause makes one write. No pause in the log at that write, but one there afterwards,
    // shows the order: first the save, then the log.
    ASSERT_EQ(files->loggedAtSave.size(), 1u);
    EXPECT_FALSE(files->loggedAtSave[0]) << "the pause was logged before the save";
    EXPECT_TRUE(AnalyticsLoggedThePause(files->crashLog));
    KivoSaveFiles::SetCurrent(nullptr);
}

TEST_F(GameManagerTest, LosingTheFocusSavesUnderTheOneSecondRule) {
    Boot();
    Frames(1);
    At(5);
    gm->OnFocus(false);
    EXPECT_TRUE(SaveExists());
    RemoveSaves();
    // Half a second after the save at 5, so losing the focus again writes nothing. Unlike a pause,
    // it keeps to the spacing.
    At(5.5);
    gm->OnFocus(false);
    EXPECT_FALSE(SaveExists());
    gm->OnFocus(true);
    EXPECT_FALSE(SaveExists());
}

TEST_F(GameManagerTest, TheSupportedOrientationDecidesWhereTheScreenMayRotate) {
    using O = KivoDeviceOrientation;
    Boot();
    const std::pair<KivoScreenOrientation, std::vector<O>> cases[] = {
        {KivoScreenOrientation::Portrait, {O::Portrait, O::PortraitUpsideDown}},
        {KivoScreenOrientation::Landscape, {O::LandscapeRight, O::LandscapeLeft}},
        {KivoScreenOrientation::Auto, {O::Portrait, O::PortraitUpsideDown, O::LandscapeRight, O::LandscapeLeft}},
    };
    for (const auto& [supported, allowed] : cases) {
        // The lock works through the list of allowed orientations, while screenOrientation stays
        // on AutoRotation in the three cases. The lists are compared in order.
        gm->LockScreenOrientation(supported);
        EXPECT_EQ(gm->allowedOrientations, allowed) << EnumName(supported);
        EXPECT_EQ(gm->screenOrientation, O::AutoRotation);
    }
}

// Full screen is left alone unless the device is too old for immersive mode and shows on-screen
// keys: then it goes off, or the keys would stay hidden.
TEST_F(GameManagerTest, FullScreenGoesOffOnlyWhereItWouldHideTheOnScreenKeys) {
    struct Case {
        int sdkLevel;
        bool softKeys, fullScreenAfter;
    };
    // Immersive mode came with SDK 19. Of the four cases, just SDK 18 with on-screen keys loses
    // full screen: without such keys there is nothing to hide, and from 19 on it can stay.
    const Case cases[] = {{18, true, false}, {18, false, true}, {19, true, true}, {34, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "SDK " << c.sdkLevel << ", on-screen keys " << c.softKeys);
        // Each case starts from fresh static state, since the SDK level and the answer about the
        // keys are planted in the Java classes.
        StaticReset::RunAll();
        DesktopPlugins::Install();
        JavaBridge::FindClass("android.os.Build$VERSION")->SetStaticField("SDK_INT", int32_t(c.sdkLevel));
        JavaBridge::FindClass("com.quenby.kivonativeandroidutils.KivoUtils")
            ->DefineStatic("IsSoftNavigationBar", [soft = c.softKeys](const JavaArgs&) { return JavaValue(soft); });
        Application::setFullScreen(true);
        Node* node = Node::Create("GameManager");
        node->AddComponent<TestGameManager>()->RestoreAndroidFullscreenSetting();
        EXPECT_EQ(Application::fullScreen(), c.fullScreenAfter);
        DestroyImmediate(node);
    }
    Application::setFullScreen(false);
}

TEST_F(GameManagerTest, NothingIsSavedBeforeTheFirstUpdateNorAfterTheDataWasDeleted) {
    Boot();
    // Even a forced save is refused this early, as it could replace values of an earlier run that
    // this one has not read yet.
    gm->SavePreferences(true);
    EXPECT_FALSE(SaveExists());
    Frames(1);
    At(5);
    gm->SavePreferences(true);
    ASSERT_TRUE(SaveExists());
    gm->DeleteGameData(false);
    EXPECT_FALSE(SaveExists());
    // None of these may write, or the deleted data would come back. The pause is ended before
    // quitting, because a quit while paused saves nothing anyway.
    gm->OnPause(true);
    gm->OnPause(false);
    gm->OnQuit();
    EXPECT_FALSE(SaveExists());
}

// One save file that cannot be deleted had the deletion of all data stop there, and with it the
// revoked consent its caller records afterwards.
TEST_F(GameManagerTest, ASaveFileThatCannotBeDeletedDoesNotStopTheDeletionOfTheRest) {
    // Fails for copy A and deletes whatever else it is given, so the test sees whether the work
    // goes on after a failure.
    struct UndeletableA : KivoSaveFiles {
        void Delete(const std::string& path) override {
            if (std::filesystem::path(path).filename() == "KivoPlayerPrefsA.txt")
                throw KivoSaveFileException(KivoSaveFileFailure::AccessDenied,
                                            "Permission denied (path: " + path + ")");
            KivoSaveFiles::Delete(path);
        }
    };
    Boot();
    Frames(1);
    At(5);
    // Two saves fill both copies, the second one going to B, so one deletion can fail while the
    // other must succeed.
    gm->SavePreferences(true);
    At(7);
    gm->SavePreferences(true);
    ASSERT_TRUE(std::filesystem::exists(dataDir() + "/KivoPlayerPrefsB.txt"));
    PreferenceStore::instance().SetString("consent", "given");
    KivoSaveFiles::SetCurrent(std::make_shared<UndeletableA>());
    {
        ExpectErrors expected("Permission denied");
        EXPECT_NO_THROW(gm->DeleteGameData(false));
    }
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "/KivoPlayerPrefsA.txt"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/KivoPlayerPrefsB.txt"));
    EXPECT_FALSE(PreferenceStore::instance().HasKey("consent"));
    EXPECT_FALSE(PreferenceStore::instance().HasKey("Kivo_LastSaveMethod"));
    KivoSaveFiles::SetCurrent(nullptr);
}

TEST_F(GameManagerTest, QuitSavesWhatChangedSinceASaveLessThanASecondAgo) {
    Boot();
    Frames(1);
    At(3.0);
    gm->SavePreferences();
    gm->numberTimesUserAuthenticationFailedAtLaunch = 4;
    // Only 0.2 s after the save, so a plain save would be skipped. Restart quits the game, and the
    // quit writes regardless of the spacing: the 4, set after the save at 3.0, can come back
    // through that write alone.
    At(3.2);
    Restart();
    Frames(1);
    EXPECT_EQ(gm->numberTimesUserAuthenticationFailedAtLaunch, 4);
}

// The tap-move tip and the install referrer are off in this game, but once made they keep their
// state across runs like the rest: a tip already shown, or a referrer already reported, stays so.
TEST_F(GameManagerTest, TheTapMoveTipAndTheInstallReferrerKeepTheirStateAcrossRuns) {
    // Restart makes a new game manager without these two, so they are made again. In the second
    // run that happens before the first frame, since the stored values are expected in them once
    // it has run.
    auto makeBoth = [&] {
        gm->tapMovePrompt = std::make_unique<KivoTapMovePrompt>();
        gm->installReferrer = MakeShared<KivoAndroidInstallReferrer>();
    };
    Boot();
    Frames(1);
    makeBoth();
    gm->installReferrer->installReferrerString = "utm_source=friend";
    gm->installReferrer->installReferrerConsumed = true;
    gm->tapMovePrompt->promptStatus = KivoTapMovePrompt::PromptState::Tracking;
    gm->tapMovePrompt->gamesDealt = 2;
    At(5);
    gm->SavePreferences(true);
    At(10);
    Restart();
    makeBoth();
    Frames(1);
    EXPECT_EQ(gm->tapMovePrompt->promptStatus, KivoTapMovePrompt::PromptState::Tracking);
    EXPECT_EQ(gm->tapMovePrompt->gamesDealt, 2);
    EXPECT_EQ(gm->installReferrer->installReferrerString, std::optional<std::string>("utm_source=friend"));
    EXPECT_TRUE(gm->installReferrer->installReferrerConsumed);
}

TEST_F(GameManagerTest, RunsAreTellingFirstRunsVersionsAndDaysApart) {
    Boot();
    DateTime boot = gm->gameBootDateTime;
    Frames(1);
    EXPECT_TRUE(gm->isFreshInstall);
    EXPECT_EQ(gm->oldestAppVersionRan, KivoGameManagerBase::versionFull());
    clock_->AdvanceSeconds(3600);
    Restart();
    Frames(1);
    EXPECT_FALSE(gm->isFreshInstall);
    // The second run, an hour on, gives the first run's boot as the time last played, and also as
    // the time of installation.
    EXPECT_EQ(gm->gameLastRanDateTime, boot);
    EXPECT_FALSE(gm->isExistingUser);
    EXPECT_EQ(gm->freshInstallDateTime, boot);
    EXPECT_EQ(gm->realDaysPlayedSinceLastUpdate, 1);  // the first day counted
    Restart();
    Frames(1);
    EXPECT_EQ(gm->realDaysPlayedSinceLastUpdate, 1);  // the same day adds none

    clock_->AdvanceSeconds(24 * 3600);
    Restart();
    Frames(1);
    EXPECT_EQ(gm->realDaysPlayedSinceLastUpdate, 2);  // a later day adds exactly one

    // A save from another version: an existing user whose days start again.
    auto& store = KivoStorageManager::instance()->GetStorageWriter(dataDir());
    // Fills the store as a save would, then puts another version on top. Saving is turned off
    // before Restart, or the quit would write the real version over it.
    gm->SaveMyData(store);
    store.SetString("LastAppVersionRan", "0.0.1");
    KivoStorageManager::instance()->WriteStorageValues(dataDir());
    gm->savingIsAllowed = false;
    Restart();
    Frames(1);
    EXPECT_TRUE(gm->isExistingUser);
    EXPECT_EQ(gm->realDaysPlayedSinceLastUpdate, 1);
    // Just the last version run was changed, so the oldest one is still that of the first run.
    EXPECT_EQ(gm->oldestAppVersionRan, KivoGameManagerBase::versionFull());
}

// Remote configuration switched off in the store answers its in-code defaults whatever the stored
// local-defaults flag says, and its saved copy of the remote values is then not read.
TEST_F(GameManagerTest, StoredRemoteConfigurationFlagsDecideTheLocalDefaultsAndTheSavedValues) {
    struct Case {
        bool enabled, storedLocalDefaults, localDefaults, savedValuesRead;
    };
    // Local defaults apply when remote configuration is off or the stored flag is set, and the
    // saved values are read in the one case left. In the third row the flag is stored as false,
    // yet local defaults come out true.
    const Case cases[] = {
        {true, false, false, true},
        {true, true, true, false},
        {false, false, true, false},
        {false, true, true, false},
    };
    Boot();
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << ", stored local defaults "
                                        << c.storedLocalDefaults);
        // The writer is emptied first, so entries planted in an earlier pass do not carry over. It
        // is fetched in each pass because Restart replaces the storage manager.
        auto& store = KivoStorageManager::instance()->GetAndResetStorageWriter(dataDir());
        gm->SaveMyData(store);
        store.SetBool("firebaseRemoteConfig", c.enabled);
        store.SetBool("firebaseRemoteConfigUseLocalDefaults", c.storedLocalDefaults);
        store.SetString(KivoFirebaseRemoteConfig::FALLBACK_CACHE_KEY, R"({"winScore":"12"})");
        KivoStorageManager::instance()->WriteStorageValues(dataDir());
        // Keeps the quit inside Restart from writing the manager's own flags over the planted
        // ones.
        gm->savingIsAllowed = false;
        Restart();
        Frames(1);
        EXPECT_EQ(gm->firebaseRemoteConfigEnabled, c.enabled);
        EXPECT_EQ(gm->firebaseRemoteConfigUseLocalDefaults, c.localDefaults);
        EXPECT_EQ(gm->firebaseRemoteConfig->useLocalDefaults, c.localDefaults);
        EXPECT_EQ(gm->firebaseRemoteConfig->fallbackCache.ContainsKey("winScore"), c.savedValuesRead);
    }
}

TEST_F(GameManagerTest, TheLoadingScreenGoesOnceAfterTheTimeOutOnAFirstRunAndAtOnceLater) {
    // What the analytics told the crash log of the dismissal, there or in what waits to go there.
    auto dismissalsLogged = [&] {
        constexpr std::string_view kCrumb = "[Analytics] LoadingScreenDismissed";
        int count = 0;
        for (const std::string& pending : KivoFirebaseCrashlyticsHandler::pendingLogMessages())
            if (pending.find(kCrumb) != std::string::npos) ++count;
        std::ifstream in(dataDir() + "/" + DesktopAnalyticsLog::CRASHES_FILE, std::ios::binary);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        for (size_t at = text.find(kCrumb); at != std::string::npos; at = text.find(kCrumb, at + 1)) ++count;
        return count;
    };
    Boot();
    managers->AddComponent<KivoAnalyticsManager>();
    Frames(2);
    EXPECT_FALSE(KivoGameManagerBase::_dismissLoadingScreen);
    // 62 frames of 1/30 s make about 2.07 s, which passes the time-out. After the first two frames
    // the screen was still up.
    Frames(62, 1.0f / 30);  // just over 2 s of real time
    EXPECT_TRUE(KivoGameManagerBase::_dismissLoadingScreen);
    gm->DismissLoadingScreen();
    EXPECT_EQ(gm->dismissals, 1);
    EXPECT_EQ(dismissalsLogged(), 1) << "no ad parameters came, and the dismissal is still reported";
    At(100);
    Restart();
    Frames(1);
    // A later run lets the screen go with its first frame. The counter belongs to the new manager
    // and began at 0, so the 1 after 80 more frames means once in this run, not once in both.
    EXPECT_TRUE(KivoGameManagerBase::_dismissLoadingScreen);
    Frames(80, 1.0f / 30);
    EXPECT_EQ(gm->dismissals, 1);
}

TEST_F(GameManagerTest, TheBackKeyIsPressedOnceAndReleasedTheFrameAfterItWentUp) {
    Boot();
    Frames(2);
    auto frame = [&] {
        // Input has to take up the fed key before the manager's frame reads it.
        Input::BeginFrame(realtime);
        Frames(1);
    };
    Input::FeedKey(KeyCode::Escape, true);
    frame();
    frame();
    frame();
    EXPECT_EQ(gm->backPressed, 1);
    EXPECT_EQ(gm->backReleased, 0);
    Input::FeedKey(KeyCode::Escape, false);
    frame();
    EXPECT_EQ(gm->backReleased, 1);
    frame();
    EXPECT_EQ(gm->backReleased, 1);
    Input::Reset();
}

TEST_F(GameManagerTest, AMemoryCleanupRunsOnTheFrameItWasScheduledForAndCanBeCancelled) {
    Boot();
    Frames(2);
    gm->ScheduleMemoryCleanup(3);
    // Scheduled three frames ahead, the cleanup stays away for two and runs on the third. Further
    // down a schedule of 0 cancels the one for 2, so four frames pass without another.
    Frames(2);
    EXPECT_EQ(gm->cleanups, 0);
    Frames(1);
    EXPECT_EQ(gm->cleanups, 1);
    gm->ScheduleMemoryCleanup(2);
    gm->ScheduleMemoryCleanup(0);
    Frames(4);
    EXPECT_EQ(gm->cleanups, 1);
}

TEST(LaunchUrlTest, ValidLaunchUrlsStartWithALetterOrDigitAndNameLaunchOrParameters) {
    // The name after the scheme is matched from its start and by case: launchpad passes because it
    // begins with launch, while Launch does not. An empty scheme or one that begins with a dash is
    // refused.
    const std::pair<const char*, bool> cases[] = {
        {"corvane://launch?x=1", true},
        {"9x://parameters", true},
        {"-corvane://launch", false},
        {"corvane://other", false},
        {"", false},
        {"c://launchpad", true},
        {"://launch", false},
        {"a://Launch", false},
    };
    for (auto [url, valid] : cases) EXPECT_EQ(KivoGameManagerBase::IsValidLaunchUrl(url), valid) << url;
}

TEST_F(GameManagerTest, MultiRestoresNeedTheSaltedHashAndKeepTheFirstOfARepeatedKey) {
    Boot();
    Frames(1);
    std::string value = "a:1|b:2|a:3";
    // The hash is the MD5 of the decoded value followed by the salt from the settings, so a link
    // must be unescaped before it is checked.
    std::string hash = Md5Hex(value + "0123456789abcde");
    {
        ExpectErrors guard{"Multi restore link contained multiple parameters with key a"};
        EXPECT_TRUE(gm->AttemptMultiRestoreFromUrl("a%3A1%7Cb%3A2%7Ca%3A3", hash));  // bars arrive encoded
    }
    ASSERT_EQ(gm->restores.size(), 1u);
    EXPECT_EQ(gm->restores[0], (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
    {
        ExpectErrors guard{"Data restore hash code does not match"};
        EXPECT_FALSE(gm->AttemptMultiRestoreFromUrl(value, Md5Hex(value)));
    }
    PlatformSettings::SetCurrent(PlatformSettings::FromText(R"({"saveCipherKey":"Cv4n3Kq9"})"));
    {
        ExpectErrors guard{"no restore salt is configured"};
        // This hash has no salt in it and would match an empty one, so a missing salt has to
        // refuse the restore outright.
        EXPECT_FALSE(gm->AttemptMultiRestoreFromUrl(value, Md5Hex(value)));
    }
    EXPECT_EQ(gm->restores.size(), 1u);
}

TEST_F(GameManagerTest, AColdStartRestoreWaitsForTheFirstUpdateAndABadLinkIsDropped) {
    std::string value = "x:5";
    DesktopDevice::SetLaunchUrl("corvane://launch?mrst=" + value + "&mrsth=" + Md5Hex(value + "0123456789abcde"));
    Boot();
    EXPECT_TRUE(gm->restores.empty());
    Frames(3);
    ASSERT_EQ(gm->restores.size(), 1u);
    EXPECT_EQ(gm->restores[0].at("x"), "5");
    {
        ExpectErrors guard{"A launch link could not be handled"};
        // LaunchUrl throws for this link. The error ends in the log, and the manager stays
        // initialized through the next frame.
        DesktopDevice::OpenDeepLink("corvane://launch?boom=1");
        MainThread::RunPending();
    }
    Frames(1);
    EXPECT_TRUE(gm->isInitialized());
}

TEST_F(GameManagerTest, AColdStartRewardsRestoreWaitsForTheFirstUpdate) {
    DesktopDevice::SetLaunchUrl("corvane://launch?urwd=abc&urwdh=def");
    Boot();
    ASSERT_TRUE(gm->visualCustomizationUnlockableRewards);
    EXPECT_EQ(KivoVisualCustomizationUnlockableRewards::GameInstance(), gm->visualCustomizationUnlockableRewards.get());
    // Refused (no salt is configured, or the hash is wrong) only once the first update has run.
    ExpectErrors guard{"Rewards restore"};
    Frames(3);
    // The code is emptied after its one attempt, even a refused one, so later frames do not try it
    // again.
    EXPECT_TRUE(gm->pendingUnlockableRewardsRestoreCode.empty());
}

TEST_F(GameManagerTest, NotificationDataIsReportedOnceAndBadDataIgnored) {
    DesktopDevice::SetLaunchNotificationData(R"({"parameter_notification_id":"daily","other":1})");
    Boot();
    Frames(4);
    ASSERT_EQ(gm->notifications.size(), 1u);
    EXPECT_EQ(gm->notifications[0].GetString("parameter_notification_id"), "daily");
    gm->OnPause(true);
    gm->OnPause(false);
    EXPECT_EQ(gm->notifications.size(), 1u);
    // An array is valid JSON but has no keys to look up, and the second text is not JSON at all.
    // Neither reaches the hook, so the count stays at 1.
    DesktopDevice::SetLaunchNotificationData("[1,2]");
    gm->HandleLaunchFromNotification();
    DesktopDevice::SetLaunchNotificationData("{broken");
    gm->HandleLaunchFromNotification();
    EXPECT_EQ(gm->notifications.size(), 1u);
}

TEST_F(GameManagerTest, ACampaignLinkIsTakenOnAFirstRunOnlyAndWaitsOtherwise) {
    Boot();
    Frames(1);
    PendingLink link;
    link.handledKey = "c";
    link.queryParameters = MakeShared<KivoLinkParameters>();
    link.queryParameters->Set("c", JsonValue("spring"));
    EXPECT_EQ(gm->AttemptHandleLink(link, HandlingContext::LinkReceived), LinkStatus::Handle);
    // The same link under another key has to wait even on a first run: the manager takes the
    // campaign key c and leaves this one.
    PendingLink other = link;
    other.handledKey = "welcomeback";
    EXPECT_EQ(gm->AttemptHandleLink(other, HandlingContext::LinkReceived), LinkStatus::Wait);
    Restart();
    Frames(1);
    EXPECT_EQ(gm->AttemptHandleLink(link, HandlingContext::DoFirstUpdateFinished), LinkStatus::Wait);
}

TEST_F(GameManagerTest, AnImageThatCannotBeHadCallsBackWithTheReasonInALaterFrame) {
    Boot();
    std::vector<std::string> answers;
    gm->DownloadImage("file:///nowhere/photo.png", {gm, [&](Shared<Texture> t, const std::string& error) {
                                                        answers.push_back(t ? "texture" : error);
                                                    }});
    // The answer is not given from inside the call, although the file is missing from the start.
    // RunPending delivers it, with no texture and the reason as text.
    EXPECT_TRUE(answers.empty());
    MainThread::RunPending();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NE(answers[0].find("cannot be read"), std::string::npos) << answers[0];
}

TEST_F(GameManagerTest, LaunchLinksReachTheLinkManagerAndALinkThatItRefusesIsDropped) {
    DesktopDevice::SetLaunchUrl("corvane://launch?c=spring");
    Boot();
    // Boot makes no link manager, so one is added here, before the first frame.
    Ref<KivoLinkManager> links(managers->AddComponent<KivoLinkManager>());
    gm->OnDeepLinkActivated("corvane://launch?c=spring");
    Frames(2);
    EXPECT_TRUE(links->pendingLinks.empty());  // a first run takes the campaign link

    {
        ExpectErrors guard{"A launch link could not be handled"};
        // A launch link that carries another launch link is refused. The error is logged, the link
        // is dropped, and the frames go on.
        gm->OnDeepLinkActivated("corvane://launch?link=corvane://launch");
    }
    Frames(1);
    EXPECT_TRUE(gm->isInitialized());

    Restart();
    // Restart destroyed the node that held the old link manager, so a new one is made and links is
    // pointed at it.
    links = Ref<KivoLinkManager>(managers->AddComponent<KivoLinkManager>());
    Frames(2);
    gm->OnDeepLinkActivated("corvane://launch?c=autumn");
    EXPECT_EQ(links->pendingLinks.size(), 1u);  // a later run leaves it waiting
}

TEST_F(GameManagerTest, ThePlayerIdSaltComesFromTheSettings) {
    PlatformSettings::SetCurrent(
        PlatformSettings::FromText(R"({"saveCipherKey":"Cv4n3Kq9","salts":{"playerIdHash":"from-settings"}})"));
    // Made before Boot, which has to hand it the salt: the check below runs without a frame in
    // between.
    Ref<KivoPlayerIDManager> ids(Node::Create("Ids")->AddComponent<KivoPlayerIDManager>());
    Boot();
    EXPECT_EQ(ids->hashSalt, "from-settings");
}

TEST_F(GameManagerTest, PluginAnswersReachTheGameManagerByName) {
    Boot();
    ExpectError("Malformed data paths");
    JavaBridge::SendMessage("GameManager", "OnImagePickerSucceeded", "a,-,b,-,c");
    MainThread::RunPending();
    EXPECT_EQ(log.Count("Malformed data paths"), 1);
}

TEST_F(GameManagerTest, TheFreeCloudContainerSendsTheWholeSaveAndLeavesTheStoreWhole) {
    Boot();
    Frames(1);
    At(4);
    gm->SavePreferences(true);
    KivoPlayerPrefs* prefs = KivoStorageManager::instance()->thePlayerPrefs();
    ASSERT_NE(prefs, nullptr);
    const size_t entries = prefs->GetDictionary().size();
    ASSERT_GT(entries, 5u);
    auto* client = Node::Create("Cloud")->AddComponent<KivoAppleCloudSaveClientFreeContainer>();
    ASSERT_TRUE(client->SaveCurrentDataToCloud());
    KivoPlayerPrefs sent("x");
    // Unpacks what was sent into a second store to compare it with the app's own. Neither side may
    // have lost an entry.
    ASSERT_TRUE(sent.DecompressAndDeserialize(client->submittedDataSentToCloud));
    EXPECT_EQ(sent.GetString("LastAppVersionRan", ""), KivoGameManagerBase::versionFull());
    EXPECT_EQ(sent.GetDictionary().size(), entries);
    EXPECT_EQ(prefs->GetDictionary().size(), entries) << "the app's own store stays whole";
}

TEST_F(GameManagerTest, TheSaveFileOpensWithTheStandardToolAndTheConfiguredKey) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl";
    Boot();
    Frames(1);
    At(4);
    gm->SavePreferences(true);
    std::string file = dataDir() + "/KivoPlayerPrefsA.txt";
    if (!std::filesystem::exists(file)) file = dataDir() + "/KivoPlayerPrefsB.txt";
    // Each byte of the key becomes two hex digits, and the same string serves openssl as key and
    // as IV.
    std::string hex;
    for (unsigned char c : std::string(kTestKey)) hex += Format("{0:x2}", int(c));
    // OpenSSL 3 keeps DES in its legacy provider.
    std::string command = "fold -w 64 '" + file + "' | openssl enc -d -des-cbc -a -K " + hex + " -iv " + hex +
                          " -provider legacy -provider default 2>/dev/null";
    // fold breaks the Base64 into lines of 64, since openssl's -a reader expects line breaks. Its
    // messages are dropped, so a failed decryption shows up as text without the entry looked for
    // below.
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    ::pclose(pipe);
    EXPECT_NE(text.find("FreshInstallTime"), std::string::npos) << text.substr(0, 200);
}

// The real loop on a headless host: the main scene's managers and its game manager, a pause
// that saves, and SIGTERM, which ends the loop through the quit hooks and saves again.
TEST_F(GameManagerTest, TheAppRunsFromTheMainSceneAndSavesAtPauseAndAtSigterm) {
#ifdef CORVANE_HAS_LSAN
    // The GL driver keeps a few bytes of the context it tears down, in a module it has unloaded
    // by the time leaks are judged, where no suppression can name it.
    __lsan::ScopedDisabler driverLeaks;
#endif
    Host host;
    HostOptions options;
    options.headless = true;
    if (!host.Start(options)) GTEST_SKIP() << "no headless GL context";
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ASSERT_EQ(KivoApp::Start({}), "");
    // Start may have brought up the loading scene first. Loading the main one directly makes its
    // game manager available before the loop runs.
    if (!SceneManager::instance().FindNode("GameManager")) SceneManager::instance().LoadScene(KivoApp::MAIN_SCENE);
    Node* node = SceneManager::instance().FindNode("GameManager");
    ASSERT_NE(node, nullptr);
    // The main scene carries the game's own manager: drive that one.
    auto* real = node->GetComponentInChildren<KivoGameManagerBase>();
    ASSERT_NE(real, nullptr);

    int frames = 0;
    bool savedAtPause = false;
    auto step = Delegate<void()>::Unowned([&] {
        ++frames;
        if (frames == 40) {
            // By this frame the first update must have run, since nothing is saved before it. The
            // files are then removed, so the save found at the end has to be a later one, and the
            // pause is ended, because a quit while paused does not save.
            EngineLoop::instance().Pause(true);
            savedAtPause = SaveExists();
            RemoveSaves();
            EngineLoop::instance().Pause(false);
        }
        if (frames == 100) std::raise(SIGTERM);
    });
    EngineLoop::instance().onAfterFrame.Add(step);
    EngineLoop::instance().Run();
    // The step refers to locals of this test, so it is taken off the loop before they go.
    EngineLoop::instance().onAfterFrame.Remove(step);

    EXPECT_TRUE(real->HaveSystemChecksBeenCompleted());
    EXPECT_TRUE(real->isInitialized());
    EXPECT_GT(frames, 50);
    EXPECT_TRUE(savedAtPause);
    EXPECT_TRUE(SaveExists());
    // The scene goes while the host is still up, and the host shuts down after it. The loop's
    // state is then reset for the next test.
    SceneManager::instance().Reset();
    host.Shutdown();
    Resources::SetRoots({"content", "build/content"});
    EngineLoop::instance().ResetState();
}

}  // namespace

namespace {

// A "+" of a Base64 restore code became a space, since the link was decoded twice with plus as
// space, and the code's hash never matched.
TEST_F(GameManagerTest, ALinkIsDecodedOnceAndAPlusStaysAPlus) {
    Boot();
    gm->OnDeepLinkActivated("corvane://launch?urwd=ab+c%2Fd%3D&urwdh=0123");
    // %2F and %3D become / and =, while the plus stays as it is. No frame has run since Boot, so
    // the code is still pending here.
    EXPECT_EQ(gm->pendingUnlockableRewardsRestoreCode, "ab+c/d=");
    EXPECT_EQ(gm->pendingUnlockableRewardsRestoreHash, "0123");
}

}  // namespace
