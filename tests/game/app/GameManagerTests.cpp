/*
 * Exercises the game's manager: the order in which sub-managers attach, load, start, tick and
 * save, how they are looked up, and when start-up prompts are held back. Order is read from one
 * shared trace, to which probe classes add an entry when called. CorvaneGameManagerTest runs the
 * manager without a table, using Boot, then Frames, and Restart to show that saved data comes
 * back. EmoteStylePopupTest needs a GL context and real UI templates, and calls the prompt methods
 * on a manager that is never started. The content tests look for gaps in the shipped audio assets.
 */
#include "../../core/CoreTestSupport.h"
#include "support/SharedHost.h"

#include <set>
#include <string>
#include <vector>

#include "analytics/abtests/KivoABTestManager.h"
#include "cardtable/input/KivoTouchInputManager.h"
#include "core/app/KivoISaveable.h"
#include "core/app/KivoIUpdatable.h"
#include "core/env/KivoPlatformSchemeStrings.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/storage/KivoStorageManager.h"
#include "core/threading/KivoThreadManager.h"
#include "core/timers/KivoTimerManager.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "engine/content/ContentLoader.h"
#include "engine/net/MainThread.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneABTestManager.h"
#include "game/app/CorvaneAudioHooks.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/app/CorvaneUserSettings.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvanePlayer.h"
#include "game/results/CorvaneGameResultsController.h"
#include "game/results/CorvaneRoundResultsController.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelTrickRecord.h"
#include "game/ui/CorvaneUIManager.h"
#include "goals/boosts/TavoBoostManager.h"
#include "goals/boosts/TavoBoostWidgetTrackers.h"
#include "goals/rewards/TavoUnlockableRewardsManager.h"
#include "platform/DesktopPlugins.h"
#include "platform/PlatformSettings.h"
#include "platform/analytics/DesktopAnalyticsLog.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "support/SharedHost.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/audio/KivoCoreAudioHooks.h"

namespace {

// One list for the whole process, created on first use. Tests compare it with exact sequences, so
// it must be cleared before the part being measured; SetUp and Restart clear it too.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

/// A sub-manager that writes what happens to it into the trace under its name.
class ProbeSubManager : public Lifetime, public KivoIUpdatable, public KivoISaveable {
  public:
    explicit ProbeSubManager(std::string name) : name_(std::move(name)) {}
    void DoFirstUpdate() override { Trace().push_back(name_ + ".first"); }
    void DoUpdate(KivoTimeVals) override { Trace().push_back(name_ + ".tick"); }
    void LoadMyData(KivoIStorageReader& reader) override {
        Trace().push_back(name_ + ".load");
        loaded = reader.GetInt(name_, -1);
    }
    void SaveMyData(KivoIStorageWriter& writer) override {
        Trace().push_back(name_ + ".save");
        // The name serves as the storage key, so two probes with the same name would overwrite
        // each other's value.
        writer.SetInt(name_, 7);
    }
    // Stays at -2 until a load runs, then holds -1 if the store had nothing under the name, or
    // else the saved number, which is 7 when SaveMyData wrote it.
    int loaded = -2;

  private:
    std::string name_;
};
// Needs a class of its own because sub-managers are registered once per class. Deriving from the
// first probe does not count as being the same class.
class OtherProbe : public ProbeSubManager {
  public:
    OtherProbe() : ProbeSubManager("other") {}
};
// The probe manager does not register this class, so looking it up is a miss.
class Unregistered : public Lifetime {};

/// The game's manager with the system check answered at once; it registers probes as its
/// sub-managers, and may be told to fail the first update after everything ran.
class ProbeGameManager : public CorvaneGameManager {
    CORVANE_OBJECT(ProbeGameManager, CorvaneGameManager)
  public:
    void DoSystemChecks() override { OnTexturePackerFunctionalityChecked({true, 1, 0.0f}); }
    void AttachRequiredSubManagers() override {
        Trace().push_back("attach");
        // Loading, starting, ticking and saving follow the order of registration, so the sequences
        // expected in the tests depend on these lines.
        AddSubManager(probe);
        AddSubManager(other);
        AddSubManager(MakeShared<ProbeSubManager>("late"));  // same class as probe: ignored
    }
    void DoFirstUpdate() override {
        CorvaneGameManager::DoFirstUpdate();
        // The failure comes after the base class has done its work, so the retry meets
        // sub-managers that are already attached and started. The count drops before the throw;
        // otherwise every retry would fail as well.
        if (failFirstUpdates > 0) {
            --failFirstUpdates;
            throw InvalidOperationException("after the managers started");
        }
    }
    using CorvaneGameManager::OnPause;
    using CorvaneGameManager::OnQuit;
    using CorvaneGameManager::OnStart;
    using CorvaneGameManager::RunFrame;
    using KivoGameManagerBase::OnPause;

    // Kept as members so that a test can read what a probe loaded and compare a lookup's result
    // with the very object that was added.
    Shared<ProbeSubManager> probe = MakeShared<ProbeSubManager>("probe");
    Shared<OtherProbe> other = MakeShared<OtherProbe>();
    int failFirstUpdates = 0;
};

REFLECT(ProbeGameManager) {}

// Optional managers that only note their first update.
class ProbeBoosts : public TavoBoostManager {
    CORVANE_OBJECT(ProbeBoosts, TavoBoostManager)
  public:
    // The base class's first update is not called, so the trace shows the order of the calls while
    // the real manager's own start stays out of the test.
    void DoFirstUpdate() override { Trace().push_back("boosts.first"); }
    void DoUpdate(KivoTimeVals) override {}
};
REFLECT(ProbeBoosts) {}
class ProbeRewards : public TavoUnlockableRewardsManager {
    CORVANE_OBJECT(ProbeRewards, TavoUnlockableRewardsManager)
  public:
    void DoFirstUpdate() override { Trace().push_back("rewards.first"); }
    void DoUpdate(KivoTimeVals) override {}
};
REFLECT(ProbeRewards) {}
class ProbeEvents : public TavoDynamicEventCollectionManager {
    CORVANE_OBJECT(ProbeEvents, TavoDynamicEventCollectionManager)
  public:
    void DoFirstUpdate() override { Trace().push_back("events.first"); }
    void DoUpdate(KivoTimeVals) override {}
};
REFLECT(ProbeEvents) {}

class CorvaneGameManagerTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Entries left by an earlier test would break the exact comparisons.
        Trace().clear();
        MainThread::SetMainThread();
        DesktopPlugins::Install();
        DesktopAnalyticsPlugins::Install();
        PlatformSettings::SetCurrent(PlatformSettings::FromText(R"({"saveCipherKey":"Cv4n3Kq9"})"));
    }
    void TearDown() override {
        // Boot fills gm and managers together, so testing one is enough. Tests that create further
        // nodes destroy those themselves.
        if (gm) {
            DestroyImmediate(&gm->node());
            DestroyImmediate(managers);
        }
        MainThread::Clear();
        CoreTest::TearDown();
    }
    /// The managers the game's manager calls without testing for them.
    ProbeGameManager& Boot() {
        managers = Node::Create("Managers");
        managers->AddComponent<KivoStorageManager>();
        managers->AddComponent<KivoThreadManager>();
        managers->AddComponent<KivoTimerManager>();
        managers->AddComponent<KivoTweenManager>();
        managers->AddComponent<CorvaneAudioManager>();
        managers->AddComponent<KivoUIManagerBase>();
        managers->AddComponent<KivoTouchInputManager>();
        gm = Node::Create("GameManager")->AddComponent<ProbeGameManager>();
        // The event-tracking client refuses to start without the application name the content sets.
        gm->qnesApplicationName = MakeShared<KivoPlatformSchemeStrings>();
        gm->qnesApplicationName->platformSchemeStrings[0].value = "Corvane";
        // These managers run without a table.
        ExpectErrors noTable{"CRITICAL ERROR - No GameLogic on GameManager!"};
        // Starting does not run the first update, so nothing is attached yet when Boot returns. A
        // test can still change the manager before its first frame, as the retry test does with
        // failFirstUpdates.
        gm->OnStart();
        return *gm;
    }
    // Moves the engine's frame time and its running total, but not the fixture's clock. The total
    // is raised first because BeginFrame takes it along with the step.
    void Frames(int count, float seconds = 1.0f / 60) {
        for (int i = 0; i < count; ++i) {
            realtime += seconds;
            Time::BeginFrame(seconds, realtime);
            gm->RunFrame(seconds);
        }
    }
    // Ends one run and begins another in the same process. Quitting comes first, while the nodes
    // still exist. The static reset then wipes process-wide state, which is why the cipher key,
    // plugins, settings and clock are all set again before Boot. What the second run knows of the
    // first has to come from saved data.
    void Restart() {
        gm->OnQuit();
        DestroyImmediate(&gm->node());
        DestroyImmediate(managers);
        StaticReset::RunAll();
        KivoPlayerPrefs::SetCipherKey(kTestKey);
        DesktopPlugins::Install();
        DesktopAnalyticsPlugins::Install();
        PlatformSettings::SetCurrent(PlatformSettings::FromText(R"({"saveCipherKey":"Cv4n3Kq9"})"));
        // The same clock object goes back in, so the second run continues from the first run's
        // time.
        Clock::Set(clock_);
        // Drops what the first run and its quitting left in the trace, so that it begins with the
        // second run.
        Trace().clear();
        Boot();
    }

    ProbeGameManager* gm = nullptr;
    Node* managers = nullptr;
    double realtime = 0;
};

TEST_F(CorvaneGameManagerTest, TheFirstUpdateAttachesThenLoadsThenStartsTheSubManagers) {
    Boot();
    Frames(1);
    ASSERT_TRUE(gm->isInitialized());
    // Both loads finish before either first update, so a starting sub-manager can count on the
    // others having loaded. There is no tick entry: sub-managers are not ticked in the frame of
    // the first update.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"attach", "probe.load", "other.load", "probe.first", "other.first"}));
    // Two and not three, because "late" has the same class as the first probe.
    EXPECT_EQ(gm->subManagers.size(), 2u);
    EXPECT_EQ(gm->probe->loaded, -1);  // nothing saved yet
    // The crash reporter learns the support details before anything can go wrong in play.
    EXPECT_TRUE(KivoFirebaseCrashlyticsHandler::pendingCustomKVPs().ContainsKey("customer_info"));
}

TEST_F(CorvaneGameManagerTest, BoostsThenUnlockableRewardsThenDynamicEventsStartWhenPresent) {
    Boot();
    // Added in the other order, so that only the first update's order can put them right.
    Node* optional = Node::Create("Optional");
    optional->SetActive(false);  // the events collection needs its settings before it is created
    optional->AddComponent<ProbeEvents>()->configuration = DataAsset::Create<TavoDynamicEventCollectionConfiguration>();
    optional->AddComponent<ProbeRewards>();
    optional->AddComponent<ProbeBoosts>();
    optional->SetActive(true);
    Frames(1);
    ASSERT_TRUE(gm->isInitialized());
    std::vector<std::string> started;
    // The probe sub-managers write to the same trace, so only the three entries in question are
    // picked out, in the order they came.
    for (const std::string& entry : Trace())
        if (entry == "boosts.first" || entry == "rewards.first" || entry == "events.first") started.push_back(entry);
    EXPECT_EQ(started, (std::vector<std::string>{"boosts.first", "rewards.first", "events.first"}));
    // This node is not under the fixture's managers, so TearDown would leave it behind.
    DestroyImmediate(optional);
}

TEST_F(CorvaneGameManagerTest, EachTickRunsSubManagersThenDispatchThenTimersThenTweens) {
    Boot();
    Frames(1);
    // At ten seconds the tween is still running in the frame that is measured.
    auto tween = MakeShared<KivoGenericTweener>(
        KivoGenericTweener::PerformTweenFunction([](float, bool) { Trace().push_back("tween"); }), 10.0f);
    KivoTweenManager::instance()->StartTween(tween);
    Frames(1);  // a tween is taken in at the tick after it was started
    Trace().clear();
    // Tween, timer and dispatch are requested in exactly the reverse of the order they run in, so
    // the trace shows the manager's order and not that of the requests.
    KivoTimerManager::instance()->StartFrameTimer(1, {gm, [](KivoTimerBase&) { Trace().push_back("timer"); }});
    KivoThreadManager::ExecuteOnNextDoUpdateRegardlessOfCurrentThread([] { Trace().push_back("dispatch"); });
    Frames(1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"probe.tick", "other.tick", "dispatch", "timer", "tween"}));
}

TEST_F(CorvaneGameManagerTest, ARetriedFirstUpdateKeepsTheFirstSubManagers) {
    ExpectErrors guard{"DoFirstUpdateFailed", "recover after 1 attempts"};
    Boot().failFirstUpdates = 1;
    // The first frame's attempt throws and is logged; the second frame tries again and succeeds.
    Frames(2);
    ASSERT_TRUE(gm->isInitialized());
    ASSERT_EQ(gm->subManagers.size(), 2u);
    // Still the object registered by the first attempt: the retry neither replaced it nor added
    // another.
    EXPECT_EQ(gm->subManagers[0].second.get(), gm->probe.get());
    EXPECT_EQ(gm->GetSubManager<ProbeSubManager>(), gm->probe.get());
}

TEST_F(CorvaneGameManagerTest, SubManagerLookupsAreCachedByRequestedType) {
    Boot();
    // Before the first update a miss is not remembered.
    EXPECT_EQ(gm->GetSubManager<Unregistered>(), nullptr);
    // An empty sub-manager is passed over. The count of two further down shows that it took no
    // entry.
    gm->AddSubManager({});
    Frames(1);
    // A base class finds the first registered one that is one, and keeps finding it.
    EXPECT_EQ(gm->GetSubManager<KivoIUpdatable>(), static_cast<KivoIUpdatable*>(gm->probe.get()));
    EXPECT_EQ(gm->GetSubManager<OtherProbe>(), gm->other.get());
    // After the first update a miss is cached, and the class is then refused.
    EXPECT_EQ(gm->GetSubManager<Unregistered>(), nullptr);
    // The lookup just above cached this class as missing, so the addition is refused and the count
    // stays at two. Once the first update has run, a class has to be registered before anyone asks
    // for it.
    gm->AddSubManager(MakeShared<Unregistered>());
    EXPECT_EQ(gm->subManagers.size(), 2u);
    EXPECT_EQ(gm->GetSubManager<Unregistered>(), nullptr);
}

TEST_F(CorvaneGameManagerTest, PauseSavesAtOnceAndTheNextRunLoadsIt) {
    Boot();
    Frames(1);
    EXPECT_TRUE(gm->isFreshInstall);
    EXPECT_TRUE(gm->showedEmoteStyleFeaturePopup);  // a new user never sees the emote-style popup
    // Puts a save immediately before the pause. The trace is then cleared, so that what follows is
    // the pause's own save.
    gm->SavePreferences(true);
    Trace().clear();
    // Within a second of the last save, pausing still saves, sub-managers included.
    gm->OnPause(true);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"probe.save", "other.save"}));

    Restart();
    Frames(1);
    EXPECT_FALSE(gm->isFreshInstall);
    EXPECT_TRUE(gm->showedEmoteStyleFeaturePopup);
    // 7 is what the first run's probe saved. The probe is a new object in this run, and would hold
    // -1 if nothing had reached the store.
    EXPECT_EQ(gm->probe->loaded, 7);
}

TEST_F(CorvaneGameManagerTest, StartNamesEveryMissingRequiredManagerAndGoesOn) {
    ExpectErrors guard{"CRITICAL ERROR - No Audio Manager on GameManager!",
                       "CRITICAL ERROR - No TweenManager on GameManager!",
                       "CRITICAL ERROR - No UIManager on GameManager!", "CRITICAL ERROR - No GameLogic on GameManager!",
                       "CRITICAL ERROR - No InputManager on GameManager!"};
    Node* core = Node::Create("Managers");
    // With only the storage manager present, five required managers are missing. Starting has to
    // report each of them and still return.
    core->AddComponent<KivoStorageManager>();
    // Kept in a local and not in gm, so TearDown leaves it alone and the test destroys both nodes
    // itself.
    auto* bare = Node::Create("GameManager")->AddComponent<ProbeGameManager>();
    bare->OnStart();
    // The exact count shows that no manager is reported twice and that starting does not stop at
    // the first one missing.
    EXPECT_EQ(log.Count("CRITICAL ERROR"), 5);
    DestroyImmediate(&bare->node());
    DestroyImmediate(core);
}

TEST_F(CorvaneGameManagerTest, AsGMAndTheFixedAnswers) {
    EXPECT_EQ(CorvaneGameManager::AsGM(), nullptr);
    Boot();
    EXPECT_EQ(CorvaneGameManager::AsGM(), gm);
    EXPECT_EQ(TavoGameManager::tavoInstance(), gm);
    // The key is the given name with "setting_" in front.
    EXPECT_EQ(CorvaneGameManager::TDKey("winScore"), "setting_winScore");
    EXPECT_FALSE(gm->AttemptToShowCardBackRewardPopup());
    EXPECT_FALSE(gm->NeedsDataMigration());
    EXPECT_FALSE(gm->CanShowAppRaterNow());
    // This flag alone turns the answer from no to yes.
    gm->canShowAppRaterAfterGameWon = true;
    EXPECT_TRUE(gm->CanShowAppRaterNow());
    EXPECT_EQ(gm->daysToCheckAppRater, (std::array<int, 4>{0, 7, 14, 30}));
    EXPECT_EQ(gm->GetAppTitle(), "Corvane");
}

TEST_F(CorvaneGameManagerTest, TheGamesAudioHooksAnswerForTheFramework) {
    Boot();
    Ref<CorvaneAudioManager> audio = CorvaneAudioManager::gameInstance();
    ASSERT_TRUE(audio);
    EXPECT_FALSE(audio->coreAudioHooks());
    audio->audioHooks = DataAsset::Create<CorvaneAudioHooks>();
    // The framework asks for its sounds through coreAudioHooks, which hands out the game's asset
    // itself and not a copy.
    EXPECT_EQ(audio->coreAudioHooks().get(), audio->audioHooks.get());
    audio->PlayCardFlingSound();  // no fling sounds: nothing to play
    EXPECT_TRUE(audio->requestsToAdd.empty());
}

TEST_F(CorvaneGameManagerTest, OnlyTheGamesOwnABTestManagerAnswersAsTheGames) {
    Node* plain = Node::Create("Plain");
    plain->AddComponent<KivoABTestManager>();
    // A plain framework manager is enough for the framework's instance, but the game's accessor
    // stays null unless the manager is of the game's class.
    EXPECT_TRUE(KivoABTestManager::instance());
    EXPECT_FALSE(CorvaneABTestManager::gameInstance());
    // The plain manager has to go before the next one is made, because both answer as the
    // framework's single instance.
    DestroyImmediate(plain);
    Node* own = Node::Create("Own");
    auto* tests = own->AddComponent<CorvaneABTestManager>();
    EXPECT_EQ(CorvaneABTestManager::gameInstance().get(), tests);
    EXPECT_EQ(KivoABTestManager::instance().get(), tests);
    DestroyImmediate(own);
}

TEST(CorvaneAudioHooksContent, TheListsReadByPositionAreLongEnoughAndEverySoundLoads) {
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    auto hooks = DataAsset::Load<CorvaneAudioHooks>("audio/CorvaneAudioHooks");
    ASSERT_TRUE(hooks);
    // The seats and the results pick these by index without a bounds check.
    struct Case {
        const char* name;
        const std::vector<KivoAudioHook>& list;
        // The shortest length that will do: the highest index read plus one, so 5 covers the
        // indexes 0 to 4.
        size_t least;
    };
    for (const Case& c :
         {Case{"allyScorePipSound", hooks->allyScorePipSound, 5},
          Case{"opponentScorePipSound", hooks->opponentScorePipSound, 5},
          Case{"roundResultsAllyPipMove", hooks->roundResultsAllyPipMove, 3},
          Case{"roundResultsOpponentPipMove", hooks->roundResultsOpponentPipMove, 3},
          Case{"roundResultsAllyPipScoreFlash", hooks->roundResultsAllyPipScoreFlash, 2},
          Case{"roundResultsAllyFirstScoreIncrease", hooks->roundResultsAllyFirstScoreIncrease, 2},
          Case{"roundResultsAllySecondScoreIncrease", hooks->roundResultsAllySecondScoreIncrease, 2},
          Case{"roundResultsOpponentSecondScoreIncrease", hooks->roundResultsOpponentSecondScoreIncrease, 2},
          Case{"finalResultsPlacementSounds", hooks->finalResultsPlacementSounds, 2}}) {
        // An assertion, because an empty list would otherwise pass the loop below without a single
        // check.
        ASSERT_GE(c.list.size(), c.least) << c.name;
        for (const KivoAudioHook& hook : c.list) {
            // A hook has a full clip and a reduced one, and both have to load.
            EXPECT_TRUE(hook._clip) << c.name;
            EXPECT_TRUE(hook._reducedAudioClip) << c.name;
        }
    }
    for (const KivoAudioHook* hook :
         {&hooks->matchmakingTeamsAppear, &hooks->allyMatchmakingIconsLand, &hooks->opponentMatchmakingIconsMove,
          &hooks->roundResultsWindowAppear, &hooks->marchedMedalLand})
        EXPECT_TRUE(hook->_clip);
}

// The game's audio manager answers the framework's sounds from the game's asset: a framework sound
// that the game's asset leaves out is never heard in the game.
TEST(CorvaneAudioHooksContent, TheGamesAssetCarriesEveryFrameworkSound) {
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    auto game = DataAsset::Load<CorvaneAudioHooks>("audio/CorvaneAudioHooks");
    auto core = DataAsset::Load<KivoCoreAudioHooks>("audio/KivoCoreAudioHooks");
    ASSERT_TRUE(game && core);
    // Compares one sound in both assets: the two clips and whether it is kept in memory. The name
    // only labels a failure.
    auto same = [](const KivoAudioHook& a, const KivoAudioHook& b, const std::string& name) {
        EXPECT_EQ(a._clip, b._clip) << name;
        EXPECT_EQ(a._reducedAudioClip, b._reducedAudioClip) << name;
        EXPECT_EQ(a._keepInMemory, b._keepInMemory) << name;
    };
// The included list calls these macros with the names of the framework's sounds, and here each
// call becomes a comparison. A sound added to the list is therefore checked without a change to
// this test. The macros must be defined before the include and are removed after it, so that the
// list can be expanded differently elsewhere.
#define HOOK(name) same(game->name, core->name, #name);
// The assertion on the sizes leaves the test when they differ, so the loop cannot read past the
// end of the game's list.
#define HOOK_LIST(name)                                       \
    ASSERT_EQ(game->name.size(), core->name.size()) << #name; \
    for (size_t i = 0; i < core->name.size(); ++i) same(game->name[i], core->name[i], #name);
#define HOOK_FLAG(name) EXPECT_EQ(game->name, core->name) << #name;
#define HOOK_GROUP(name) EXPECT_EQ(game->name, core->name) << #name;
#include "util/audio/KivoCoreAudioHooks.inc"
#undef HOOK
#undef HOOK_LIST
#undef HOOK_FLAG
#undef HOOK_GROUP
    EXPECT_TRUE(game->puzzleCompleteLooping._clip);
    EXPECT_TRUE(game->travelSouvenirAudioHooks);

    // Every sound that a screen plays has its clip: the game's asset and each feature's group it
    // names, walked field by field. Nothing plays the ones below, and the table's own shuffle and
    // deal sounds stand in for the deal's flourish.
    const std::set<std::string> unplayed{"hintButtonSound",
                                         "playGameFlourish",
                                         "arrowMovesFromCheckpoint",
                                         "arrowArrivesAtCheckpoint",
                                         "arrowArrivesAtFinalCheckpoint",
                                         "congratulationsScreen",
                                         "weeklyEventMileSignAppear",
                                         "weeklyEventImportantCardRevealed",
                                         "cardGameBrainIconsBeingDistributed",
                                         "winningSequencePuzzlePieceShowPiecesDoubled"};
    // Gaps are collected rather than failed one by one, so a single failure names them all.
    std::vector<std::string> silent;
    // Goes through the asset's reflected fields, so a new sound is covered without a change here.
    // It looks at single hooks and lists of hooks and passes over other fields, including
    // references to further groups, which is why each group is walked separately below.
    auto walk = [&](const DataAsset& asset) {
        const TypeInfo& type = asset.typeInfo();
        // Field addresses are worked out from the object as its own type sees it, so the base
        // pointer is cast through the type first. Constness is dropped only for that cast; nothing
        // is written.
        void* self = type.Cast(const_cast<DataAsset*>(&asset));
        for (const FieldInfo* field : type.fields()) {
            if (field->isProperty() || unplayed.contains(field->name)) continue;
            const ValueType& value = *field->type;
            // Compares the addresses of the type objects, so only a field of exactly the hook type
            // counts. The kind is tested first because structType is meant for struct fields.
            auto isHook = [](const ValueType& v) {
                return v.kind == FieldKind::Struct && &v.structType() == &KivoAudioHook::StaticType();
            };
            void* at = field->Address(self);
            const std::string where = type.name() + "." + field->name;
            if (isHook(value)) {
                if (!static_cast<const KivoAudioHook*>(at)->_clip) silent.push_back(where);
            } else if (value.kind == FieldKind::List && isHook(*value.element())) {
                const size_t n = value.listSize(at);
                // An empty list is a gap of its own, since the loop below would have nothing to
                // find in it.
                if (n == 0) silent.push_back(where + " (empty)");
                for (size_t i = 0; i < n; ++i)
                    if (!static_cast<const KivoAudioHook*>(value.listAt(at, i))->_clip)
                        silent.push_back(where + "[" + std::to_string(i) + "]");
            }
        }
    };
    walk(*game);
    for (const Shared<DataAsset>& group :
         {game->leaguesAudioHooks, game->emoteAudioHooks, game->onlineAudioHooks, game->specialOpponentAudioHooks,
          game->playerProfileAudioHooks, game->dailyChallengerAudioHooks, game->travelSouvenirAudioHooks,
          game->royalGardenAudioHooks}) {
        // walk takes a reference, so a missing group must end the test before it is dereferenced.
        ASSERT_TRUE(group);
        walk(*group);
    }
    EXPECT_EQ(silent, std::vector<std::string>{});
}

/// Reads and writes the game's settings straight through the store, as the save chain does.
class CorvaneUserSettingsTest : public CorvaneGameManagerTest {
  protected:
    // Fills a new settings object from a reloaded reader, so a value missing from the store shows
    // its default and not something left from an earlier load.
    CorvaneUserSettings Load() {
        CorvaneUserSettings settings;
        settings.LoadMyData(KivoStorageManager::instance()->GetAndReloadStorageReader(dataDir()));
        return settings;
    }
};

TEST_F(CorvaneUserSettingsTest, AnEmptyStoreGivesTheDefaultsAndOneTapDiscardFollowsTheUpdate) {
    Boot();
    for (bool existingUser : {false, true}) {
        // Set before the load because the default for one-tap discard depends on it: off for a new
        // user, on for an existing one. The other defaults are expected to be the same in both
        // passes.
        gm->isExistingUser = existingUser;
        CorvaneUserSettings s = Load();
        EXPECT_EQ(s.botsDifficultySetting, CorvaneUserSettings::BotsDifficulty::Normal);
        EXPECT_FALSE(s.relaxedModeSetting);
        EXPECT_FALSE(s.bidSuggestionsEnabled);
        EXPECT_FALSE(s.statisticsNormalModeHeaderCollapsed || s.statisticsLevelingHeaderCollapsed ||
                     s.rulesHeaderCollapsed || s.relaxedGamesHeaderCollapsed);
        EXPECT_TRUE(s.isSortingLowFirst);
        EXPECT_EQ(s.scoreTypeSetting, CorvaneUserSettings::ScoreTypeSetting::LONG_GAME);
        EXPECT_TRUE(s.emotesEnabled);
        EXPECT_TRUE(s.biddingPipsEnabled);
        EXPECT_EQ(s.isOneTapDiscardEnabled, existingUser);
    }
}

TEST_F(CorvaneUserSettingsTest, ChangedSettingsComeBackAndTheWinTargetStaysTen) {
    Boot();
    // The values below differ from the defaults that an empty store gives a new user, so a setting
    // that was not saved would come back changed and fail.
    CorvaneUserSettings s;
    s.botsDifficultySetting = CorvaneUserSettings::BotsDifficulty::Hard;
    s.scoreTypeSetting = CorvaneUserSettings::ScoreTypeSetting::SHORT_GAME;
    s.isSortingLowFirst = false;
    s.emotesEnabled = false;
    s.rulesHeaderCollapsed = true;
    s.isOneTapDiscardEnabled = true;
    Ref<KivoStorageManager> storage = KivoStorageManager::instance();
    s.SaveMyData(storage->GetAndResetStorageWriter(dataDir()));
    // SaveMyData only fills the writer. This call puts the values into the data directory, where
    // Load looks for them.
    storage->WriteStorageValues(dataDir());

    CorvaneUserSettings back = Load();
    EXPECT_EQ(back.botsDifficultySetting, CorvaneUserSettings::BotsDifficulty::Hard);
    EXPECT_EQ(back.scoreTypeSetting, CorvaneUserSettings::ScoreTypeSetting::SHORT_GAME);
    EXPECT_FALSE(back.isSortingLowFirst);
    EXPECT_FALSE(back.emotesEnabled);
    EXPECT_TRUE(back.rulesHeaderCollapsed);
    EXPECT_TRUE(back.isOneTapDiscardEnabled);
    // The score type does not move the target: the loaded settings hold SHORT_GAME and the next
    // line asks for LONG_GAME, and both give 10.
    EXPECT_EQ(back.GetScoreValueForCurrentScoreSetting(), 10);
    EXPECT_EQ(CorvaneUserSettings::GetScoreValueForScoreSetting(CorvaneUserSettings::ScoreTypeSetting::LONG_GAME), 10);
    EXPECT_EQ(gm->baseSettings(), &gm->gameSettings());
}

// The emote-style popup is offered at start-up to a user who has run an earlier version, once.
class EmoteStylePopupTest : public ::testing::Test {
  protected:
    // The views need the offscreen GL context of the shared host, which is asked for once for the
    // suite and not for each test.
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        // The loader is reloaded after the roots change, so that templates come from the new roots
        // and not from what it had read before.
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        MainThread::SetMainThread();
        DesktopPlugins::Install();
        Node::Create("Timers")->AddComponent<KivoTimerManager>();
        // This fixture runs no frames, so the tween manager's first update is called by hand.
        Node::Create("Tweens")->AddComponent<KivoTweenManager>()->DoFirstUpdate();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        auto* canvas = root->AddComponent<Canvas>();
        canvas->setRenderMode(CanvasRenderMode::ScreenSpaceOverlay);
        ui = root->AddComponent<CorvaneUIManager>();
        ui->uiRootCanvas.canvas = canvas;
        ui->uiRootCanvas.scaler = root->AddComponent<CanvasScaler>();
        // The popup is a message box built from this template, so the UI manager needs it before
        // any prompt can be shown.
        ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
        // This is the real manager, but it is not started. The tests set its fields and call its
        // prompt methods directly.
        gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
    }
    // The scene goes first, while the content and main thread its objects may use are still in
    // place. The roots are then set back and the loader reloaded to match, for tests that run
    // later in the same process.
    void TearDown() override {
        SceneManager::instance().Reset();
        MainThread::Clear();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
        StaticReset::RunAll();
    }

    CorvaneUIManager* ui = nullptr;
    CorvaneGameManager* gm = nullptr;
};

TEST_F(EmoteStylePopupTest, OnlyAUserOfAnEarlierVersionSeesItAndOnlyOnce) {
    struct Case {
        bool existingUser, seenBefore, shows;
    };
    // The rows are a new user, an existing user who has seen the popup, and an existing user who
    // has not. Only the last one gets it.
    for (const Case& c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
        SCOPED_TRACE(testing::Message() << "existing " << c.existingUser << ", seen " << c.seenBefore);
        gm->isExistingUser = c.existingUser;
        gm->showedEmoteStyleFeaturePopup = c.seenBefore;
        EXPECT_EQ(gm->AttemptToShowNewFeaturesPopups(), c.shows);
        EXPECT_EQ(ui->IsShowingUI<KivoMessageBoxController>(), c.shows);
        // The flag ends up equal to existingUser in all three rows: the new user's stays false,
        // the second was true already, and showing the popup sets the third.
        EXPECT_EQ(gm->showedEmoteStyleFeaturePopup, c.existingUser);
        // The box is closed before the next attempt, so the refusal below comes from the flag and
        // not from a box still on screen.
        if (auto* box = ui->GetShowingUI<KivoMessageBoxController>()) ui->DismissView(box);
        // Once seen, never again in this run or (the flag being saved) the next.
        EXPECT_FALSE(gm->AttemptToShowNewFeaturesPopups());
    }
}

// A computer player's turn keeps back the resume prompts; a round whose last trick is in but not yet
// scored keeps back every start-up prompt, so that its results come first.
TEST_F(EmoteStylePopupTest, TheComputersTurnAndTheRoundsResultsHoldThePromptsBack) {
    auto* logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
    // Seat 0 is the user and the other three are computer players.
    for (int i = 0; i < 4; ++i)
        logic->players[size_t(i)] =
            MakeShared<CorvanePlayer>(i == 0, static_cast<PlayerPosition>(i), MakeShared<CorvaneBotRules>());
    gm->gameLogic = Ref<CorvaneGameLogic>(logic);
    // Loads a new game with a single round on each call, so no bids or tricks carry over from the
    // call before. The model is loaded directly, past the logic that normally starts a game, so
    // the two progress flags are set by hand.
    auto dealRound = [&](int dealer) {
        auto* state = logic->playerLogicState.get();
        state->gameInProgress = true;
        state->roundInProgress = true;
        logic->model->LoadGame(CorvaneModelGameInput::Default());
        auto input = MakeShared<CorvaneModelRoundInput>();
        auto deck = MakeShared<CorvaneCardList>();
        // The deck has 24 cards, six ranks in each of four suits, and is not shuffled here.
        for (int suit = 1; suit <= 4; ++suit)
            for (int rank : {1, 9, 10, 11, 12, 13}) deck->Add(CorvaneCard(rank, suit));
        input->deck = deck;
        input->dealerIndex = dealer;
        input->numberOfRounds = 1;
        logic->model->LoadRoundWithInput(input, TavoModelInputList<CorvaneModelInput>{});
        return logic->model->currentRound();
    };

    // The seat after the dealer bids first: the user after dealer 3, a computer player after dealer 0.
    dealRound(3);
    ASSERT_EQ(logic->GetActivePlayerIndex(), 0);
    EXPECT_TRUE(gm->CanShowResumePrompts());
    dealRound(0);
    ASSERT_EQ(logic->GetActivePlayerIndex(), 1);
    EXPECT_FALSE(gm->CanShowResumePrompts());
    EXPECT_FALSE(gm->AttemptToShowCardBackRewardPopup());

    // An existing user who has not seen the popup is due to get it, so a refusal below has to come
    // from the state of the round.
    gm->isExistingUser = true;
    // Dealer 3 makes it the user's turn, so a computer player's turn cannot be what holds the
    // prompts back.
    auto round = dealRound(3);
    // Five tricks complete the round. The records are empty, so it is their number that marks the
    // last trick as in.
    for (int trick = 0; trick < 5; ++trick) round->trickHistory.push_back(MakeShared<CorvaneModelTrickRecord>());
    EXPECT_FALSE(gm->ShowStartupPrompts());
    EXPECT_FALSE(ui->IsShowingUI<KivoMessageBoxController>());
    EXPECT_FALSE(gm->showedEmoteStyleFeaturePopup) << "the popup waits for a later turn";
    // Scored, the round no longer holds the prompts back.
    logic->playerLogicState->roundInProgress = false;
    EXPECT_TRUE(gm->ShowStartupPrompts());
    EXPECT_TRUE(ui->IsShowingUI<KivoMessageBoxController>());
}

// A round scored whose end is still to run, and a game brought back at a round's end with the round's
// results (or the won game's) up again, keep every start-up prompt back as well: no prompt over them.
TEST_F(EmoteStylePopupTest, TheRoundsResultsBroughtBackAtLaunchHoldThePromptsBack) {
    auto* logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
    gm->gameLogic = Ref<CorvaneGameLogic>(logic);
    Node* made = Instantiate(Template::Load("game/results/RoundResults"), &ui->node());
    // A template that fails to load gives null here, so the test ends at the assertion and not in
    // a crash.
    auto* results = made ? made->GetComponent<CorvaneRoundResultsController>() : nullptr;
    ASSERT_NE(results, nullptr);
    KivoLayout phone;
    phone.device = int32_t(LayoutDevices::Phone);
    phone.orientation = int32_t(LayoutOrientations::Portrait);
    results->Init(&phone, &phone);
    ui->corvaneRoundResultsControllerV2 = Ref<CorvaneRoundResultsController>(results);
    gm->isExistingUser = true;
    CorvaneGameLogicState* state = logic->playerLogicState.get();
    state->currentRoundIndex = 1;
    // The round counts as over in every step below, which leaves the pending flag and the results
    // views as the only things that can hold the prompts back.
    state->roundInProgress = false;

    // Saved in the frame between the round's scoring and its end: the end runs on the next frame.
    state->gameInProgress = true;
    // The pending flag counts here because a game is in progress. The last step sets it again
    // without one.
    logic->gameWonPendingAnim = true;
    EXPECT_FALSE(gm->ShowStartupPrompts());
    // Saved once the round's end had run: the results come back as the game is restored.
    logic->gameWonPendingAnim = false;
    state->gameInProgress = false;
    // Asserted because the refusal below proves something only if the results are really up.
    ASSERT_TRUE(ui->ShowRoundResults(false, nullptr));
    ASSERT_TRUE(logic->IsRoundResultsShowing());
    EXPECT_FALSE(gm->ShowStartupPrompts());
    EXPECT_FALSE(ui->IsShowingUI<KivoMessageBoxController>());
    EXPECT_FALSE(gm->showedEmoteStyleFeaturePopup) << "the popup waits for a later turn";

    // Removed at once, since no frames run here to finish a closing animation. With the round's
    // results gone, the next refusal can only come from the game's results.
    ui->DismissViewImmediately(results);
    ASSERT_FALSE(logic->IsRoundResultsShowing());
    // A game won at that round's end comes back at the game's results.
    {
        Node* copy = Instantiate(Template::Load("game/results/GameResults"), &ui->node());
        auto* gameResults = copy ? copy->GetComponent<CorvaneGameResultsController>() : nullptr;
        ASSERT_NE(gameResults, nullptr);
        gameResults->Init(&phone, &phone);
        ui->ShowView(gameResults);
        ASSERT_TRUE(ui->IsGameResultsShowing());
        EXPECT_FALSE(gm->ShowStartupPrompts());
        EXPECT_FALSE(gm->showedEmoteStyleFeaturePopup);
        // Leaves no results on screen for the last step, where the prompts have to appear.
        ui->DismissViewImmediately(gameResults);
    }

    // A pending flag left over from no game in play keeps nothing back.
    logic->gameWonPendingAnim = true;
    // gameInProgress has been false since the second step, so the flag alone does not count, and
    // the popup that was held back until now is shown.
    EXPECT_TRUE(gm->ShowStartupPrompts());
    EXPECT_TRUE(ui->IsShowingUI<KivoMessageBoxController>());
}

}  // namespace
