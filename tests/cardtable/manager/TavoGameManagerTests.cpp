// The card-game layer's game manager: sub-manager lookups and their cache, typed access to the
// layer's game logic, and a deal on a table whose user has sound on.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>

#include "support/Testing.h"

#include "../logic/TestLogic.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/app/KivoIUpdatable.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "online/TavoOnlineGameManager.h"
#include "online/TavoOnlineGameServiceDataManager.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "ui/views/KivoLoadingIndicator.h"

namespace {

class TestTavoManager : public TavoGameManager {
    CORVANE_OBJECT(TestTavoManager, TavoGameManager)
  public:
    KivoGameLogic* logic = nullptr;
    std::unique_ptr<KivoUserSettings> settings = std::make_unique<KivoUserSettings>();
    KivoGameLogic* gameLogicBase() const override { return logic; }
    KivoUserSettings* baseSettings() const override { return settings.get(); }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
    void Frame() { DoUpdate(KivoTimeVals(0.016f, 0.016f)); }
};

class Avatars : public Lifetime {};
class ModernAvatars : public Avatars {};
class Emotes : public Lifetime {};
class Ticking : public Lifetime, public KivoIUpdatable {
  public:
    int frames = 0;
    void DoUpdate(KivoTimeVals) override { ++frames; }
    void DoFirstUpdate() override {}
};
class OtherTicking : public Ticking {};

class TavoManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        manager = Node::Create("Manager")->AddComponent<TestTavoManager>();
        logic = Node::Create("Logic")->AddComponent<TestLogic>();
        logic->CreateReplayer();
        manager->logic = logic;
    }
    void TearDown() override { SceneManager::instance().Reset(); }

    KivoTimerManager* timers = nullptr;
    TestTavoManager* manager = nullptr;
    TestLogic* logic = nullptr;
};

TEST_F(TavoManagerTest, ALookupByBaseClassIsCachedAndAMissAfterAttachingStaysAMiss) {
    manager->AddSubManager(nullptr);
    EXPECT_TRUE(manager->subManagers.empty());

    auto modern = MakeShared<ModernAvatars>();
    manager->AddSubManager(modern);
    EXPECT_EQ(manager->GetSubManager<Avatars>(), modern.get());
    manager->AddSubManager(MakeShared<Avatars>());        // refused: that class was answered by a lookup
    manager->AddSubManager(MakeShared<ModernAvatars>());  // refused: one of each class
    EXPECT_EQ(manager->subManagers.size(), 1u);
    EXPECT_EQ(manager->GetSubManager<Avatars>(), modern.get());

    // Before the sub-managers are attached a miss is not remembered.
    EXPECT_EQ(manager->GetSubManager<Emotes>(), nullptr);
    manager->hasAttachedSubManagers = true;
    EXPECT_EQ(manager->GetSubManager<Emotes>(), nullptr);
    manager->AddSubManager(MakeShared<Emotes>());  // refused: the class was answered already
    EXPECT_EQ(manager->GetSubManager<Emotes>(), nullptr);
    EXPECT_EQ(logic->GetAvatarManager<ModernAvatars>(), modern.get());
}

TEST_F(TavoManagerTest, TheLayersLogicAndTextsAreReachedThroughTheManager) {
    EXPECT_EQ(TavoGameManager::tavoInstance(), manager);
    EXPECT_EQ(TavoGameManager::tavoGameLogic(), logic);
    EXPECT_EQ(manager->GetGameEmojiRepresentation(), "");
    EXPECT_EQ(manager->baseUserTavoSettings(), nullptr);  // plain framework settings
}

TEST_F(TavoManagerTest, WithSoundOnTheCardsWaitForTheShuffleSound) {
    manager->settings->isAudioEnabled = true;
    logic->DealGame(MakeDeal(), false);
    EXPECT_FALSE(logic->animateDealNextUpdate);  // the shuffle plays first
    timers->DoUpdate({0.016f, 0.016f});
    timers->DoUpdate({0.016f, 0.016f});
    EXPECT_TRUE(logic->animateDealNextUpdate);  // no clip: the wait is 0 s, over on the next ticks
}

TEST_F(TavoManagerTest, DarkModeStaysOnOnlyWhileTheWholeTableIsTheDarkSet) {
    auto options = MakeShared<KivoCustomizationOptions>();
    auto face = MakeShared<KivoCardFaceDefinition>();
    face->_uniqueId = 5;
    options->cardFaces = {face};
    for (int id : {0, 8}) {
        auto back = MakeShared<KivoCardBackDefinition>();
        back->_uniqueId = id;
        options->cardBacks.push_back(back);
        auto background = MakeShared<KivoBackgroundDefinition>();
        background->_uniqueId = id;
        options->backgrounds.push_back(background);
    }
    options->darkModeDefinition.darkModeAvailable = true;
    options->darkModeDefinition.darkModeCardFaceID = 5;
    options->darkModeDefinition.darkModeCardBackID = 8;
    options->darkModeDefinition.darkModeBackgroundID = 8;
    options->LoadRuntimeDefinitions();
    logic->playCustomizationOptions = options;
    manager->settings->isDarkModeEnabled = true;

    KivoDictionaryStorage dark;
    dark.SetInt(KivoGameLogic::CURRENT_BACKGROUND_CHOICE, 8);
    dark.SetInt(KivoGameLogic::CURRENT_CARD_FACE_CHOICE, 5);
    dark.SetInt(KivoGameLogic::CURRENT_CARD_BACK_CHOICE, 8);
    logic->LoadMyData(dark);
    EXPECT_TRUE(manager->settings->isDarkModeEnabled);

    dark.SetInt(KivoGameLogic::CURRENT_CARD_BACK_CHOICE, 0);  // a light back under the dark table
    logic->LoadMyData(dark);
    EXPECT_FALSE(manager->settings->isDarkModeEnabled);
}

}  // namespace

REFLECT(TestTavoManager) {}

TEST_F(TavoManagerTest, EveryFrameUpdatesEachUpdatingSubManagerOnceAsTheListChanges) {
    auto first = MakeShared<Ticking>();
    manager->AddSubManager(MakeShared<Emotes>());  // not updated: it has no frames
    manager->AddSubManager(first);
    manager->Frame();
    manager->Frame();
    EXPECT_EQ(first->frames, 2);

    // One added later is updated from its first frame on; one put in another's place is updated
    // in its place, and the one it replaced no longer.
    auto later = MakeShared<OtherTicking>();
    manager->AddSubManager(later);
    manager->Frame();
    auto replacement = MakeShared<Ticking>();
    manager->subManagers[1].second = replacement;
    manager->subManagers[0].second = MakeShared<ModernAvatars>();
    manager->Frame();
    EXPECT_EQ(first->frames, 3);
    EXPECT_EQ(later->frames, 2);
    EXPECT_EQ(replacement->frames, 1);
}

TEST_F(TavoManagerTest, ANewSubManagerWhereAFreedOneStoodIsAskedAgainWhetherItUpdates) {
    // One block of memory holds one object after another, so the second has the first's address.
    // The one without frames fills the place with zeros: an update sent to it through the
    // first's interface would find no table of functions where the first had one.
    struct Blank : Lifetime {
        void* words[4] = {};
    };
    alignas(std::max_align_t) static unsigned char place[sizeof(Ticking) + sizeof(Blank)];
    auto hold = [](auto* object) {
        return Shared<Lifetime>(std::shared_ptr<Lifetime>(object, [](Lifetime* o) { o->~Lifetime(); }));
    };
    manager->AddSubManager(hold(new (place) Ticking()));
    manager->Frame();
    EXPECT_EQ(reinterpret_cast<Ticking*>(place)->frames, 1);

    // Each is freed before the next is made in its place.
    manager->subManagers[0].second = nullptr;
    manager->subManagers[0].second = hold(new (place) Blank());  // no frames: must not be ticked
    manager->Frame();
    manager->subManagers[0].second = nullptr;
    auto* ticking = new (place) OtherTicking();
    manager->subManagers[0].second = hold(ticking);
    manager->Frame();
    manager->Frame();
    EXPECT_EQ(ticking->frames, 2);
    manager->subManagers[0].second = nullptr;
    manager->Frame();
}

namespace {
/// Online play that never reaches a server.
class KeyedOnline : public TavoOnlineGameManager {
    CORVANE_OBJECT(KeyedOnline, TavoOnlineGameManager)
  public:
    void OnCancelOnlineMatchmakingAttempts() override {}
    void MakeNewInstances(std::shared_ptr<TavoOnlineAppAttachment>&,
                          std::shared_ptr<TavoOnlineNetworkHandler>&) override {}
};
}  // namespace

REFLECT(KeyedOnline) {}

TEST_F(TavoManagerTest, TheCrashReportersKeysNameTheOnlineIdsWhileOnlinePlayIsOn) {
    manager->UpdateFabricKeyValues();
    EXPECT_FALSE(KivoFirebaseCrashlyticsHandler::pendingCustomKVPs().ContainsKey("OnlineGame_PlayerEntityID"));

    Node* node = Node::Create("Online");
    node->SetActive(false);
    auto* online = node->AddComponent<KeyedOnline>();
    online->matchmakingIndicator = Ref<KivoLoadingIndicator>(node->AddComponent<KivoLoadingIndicator>());
    online->reconnectingIndicator = Ref<KivoLoadingIndicator>(node->AddComponent<KivoLoadingIndicator>());
    node->SetActive(true);
    ASSERT_TRUE(TavoOnlineGameManager::IsOnlineEnabled());
    online->serviceDataManager->previousEntityId = "entity-7";
    manager->UpdateFabricKeyValues();
    const auto& keys = KivoFirebaseCrashlyticsHandler::pendingCustomKVPs();
    ASSERT_TRUE(keys.ContainsKey("OnlineGame_PlayerEntityID"));
    EXPECT_EQ(keys.Get("OnlineGame_PlayerEntityID"), "entity-7");
    EXPECT_EQ(keys.Get("OnlineGame_CURRENT_GAME_INFO"), "None");  // no game being played
}
