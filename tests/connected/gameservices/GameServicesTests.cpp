// Platform game services: the game's manager stays away unless the settings switch it on; then
// sign-in and achievement progress reach the local game-services client, by the rules of when a
// percentage is due, and the saved progress reads back the same in any language.
#include "../../ads/AdsTestSupport.h"

#include <fstream>

#include "connected/gameservices/KivoSocialManager.h"
#include "connected/gameservices/KivoSocialPlatform.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "game/social/CorvaneSocialManager.h"
#include "platform/DesktopGameServices.h"
#include "support/SettingsGameManager.h"
#include "util/core/KivoUtil.h"

REFLECT(SettingsGameManager) {}

namespace {

class GameServicesTest : public AdsTest {
  protected:
    void Settings(bool enabled, bool login) {
        PlatformSettings::SetCurrent(PlatformSettings::FromText(
            Format(R"({{"saveCipherKey":"Cv4n3Kq9","gameServices":{{"enabled":{0}}},"adParams":{{{1}}}}})",
                   enabled ? "true" : "false", login ? R"("GPGLoginEnabled":true)" : "")));
        ads->DoFirstUpdate();
        ads->InitializeAds(true, true);
        Frame();
    }
    /// The manager as the game starts it, then the device's client installed as a port would.
    CorvaneSocialManager* StartSwitchedOn(bool login = true) {
        Settings(true, login);
        auto* social = Node::Create("Social")->AddComponent<CorvaneSocialManager>();
        social->LoadMyData(save);
        social->DoFirstUpdate();
        client = std::make_shared<DesktopGameServices>(KivoUtil::GetPersistentDataPath());
        GameServices::SetActive(client);
        social->setCurrentPlatform(std::make_shared<KivoEngineSocialPlatform>());
        return social;
    }
    void SignIn(CorvaneSocialManager* social) {
        bool answered = false;
        social->AuthenticateUser(std::function<void(bool)>([&](bool ok) { answered = ok; }), false);
        for (int i = 0; i < 10 && !answered; ++i) Frame();
        ASSERT_TRUE(answered);
        Frame();
    }
    double Reported(const std::string& id) const {
        for (const auto& a : client->achievements())
            if (a.id == id) return a.percentCompleted;
        return -1;
    }

    KivoDictionaryStorage save;
    std::shared_ptr<DesktopGameServices> client;
};

TEST_F(GameServicesTest, SwitchedOffTheManagerRemovesItselfAndNoSignInHappens) {
    Settings(false, true);
    Node::Create("Social")->AddComponent<CorvaneSocialManager>();
    Frame();
    EXPECT_FALSE(KivoSocialManager::instance());
    EXPECT_FALSE(KivoSocialManager::IsSocialAchievementsEnabled());
}

TEST_F(GameServicesTest, AchievementsReachTheLocalClientOnceSignedIn) {
    CorvaneSocialManager* social = StartSwitchedOn();
    ASSERT_EQ(KivoSocialManager::achievementInstance().get(), social);
    social->SetAchievementProgress("corvane.tricks", 5, 10);
    EXPECT_EQ(Reported("corvane.tricks"), -1) << "nothing is sent before a sign-in";

    SignIn(social);
    EXPECT_TRUE(social->AreSocialFeaturesAvailable());
    social->SetAchievementProgress("corvane.tricks", 5, 10);
    EXPECT_EQ(Reported("corvane.tricks"), 50);
    social->SetAchievementCompleted("corvane.tricks", 5, 10, false);
    EXPECT_EQ(Reported("corvane.tricks"), 50) << "5 does not reach 10";
    social->SetAchievementCompleted("corvane.tricks", 5, 10, true);
    EXPECT_EQ(Reported("corvane.tricks"), 100) << "smaller is better";
    EXPECT_EQ(Events("treasuredata", "Achievement earned").size(), 1u);
    social->IncrementAchievementProgress("corvane.tricks", 10);
    EXPECT_EQ(Events("treasuredata", "Achievement earned").size(), 1u) << "a complete one is not reported again";

    // The client keeps what it was told in the data folder.
    std::ifstream in(std::filesystem::path(KivoUtil::GetPersistentDataPath()) / DesktopGameServices::FILE_NAME);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("\"corvane.tricks\""), std::string::npos);
}

// The client's file was replaced by an empty one when the disk was full: what it had been told was
// gone at the next start.
TEST(DesktopGameServicesTest, AFullDiskLeavesTheFileAsItWas) {
    TempFolder folder;
    const std::filesystem::path small = folder.path() / "small";
    std::filesystem::create_directories(small);
    if (std::system(("mount -t tmpfs -o size=64k tmpfs " + small.string() + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here";
    struct Unmount {
        std::string path;
        ~Unmount() { std::system(("umount " + path).c_str()); }
    } unmount{small.string()};
    DesktopGameServices client(small.string());
    client.Authenticate({});
    client.ReportScore("corvane.best", 40, {});
    std::ofstream(small / "filler", std::ios::binary) << std::string(1 << 20, 'f');
    ExpectError("No space left");
    client.ReportScore("corvane.rounds", 7, {});
    EXPECT_EQ(DesktopGameServices(small.string()).ScoreOf("corvane.best"), 40);
}

TEST_F(GameServicesTest, SignInRules) {
    CorvaneSocialManager* social = StartSwitchedOn(false);
    std::optional<bool> answer;
    social->SetSocialEnabled(true, [&](bool ok, std::optional<std::string> error) {
        answer = ok;
        EXPECT_FALSE(error);
    });
    EXPECT_EQ(answer, false) << "without the ad parameter the switch is off again at once";
    EXPECT_FALSE(social->socialEnabled());

    Destroy(&social->node());
    Frame();
    social = StartSwitchedOn(true);
    social->AuthenticateUser(std::function<void(bool)>(), true);
    Run(0.1f);
    EXPECT_TRUE(social->isAuthenticated());
    EXPECT_FALSE(social->IsInitialized()) << "a sign-in without a callback does not initialise";
    social->SetAchievementProgress("a", 1, 2);
    EXPECT_EQ(Reported("a"), -1);
}

TEST_F(GameServicesTest, SavedProgressIsInvariantAndMergesWithThePlatforms) {
    save.SetString(KivoSocialManager::PREFS_ACTIVE_ACHIEVEMENTS,
                   "a\x1F"
                   "50.5\x1E"
                   "b\x1F\x1E");
    CorvaneSocialManager* social = StartSwitchedOn();
    // The first update read the text with the dummy platform, which makes no achievements.
    EXPECT_TRUE(social->achievements.empty());
    social->pendingActiveAchievementsString = save.GetString(KivoSocialManager::PREFS_ACTIVE_ACHIEVEMENTS, "");
    social->setCurrentPlatform(std::make_shared<KivoEngineSocialPlatform>());
    social->ProcessSavedAchievements();
    ASSERT_EQ(social->achievements.size(), 1u);
    EXPECT_EQ(social->achievements.Get("a")->percentCompleted, 50.5);
    EXPECT_EQ(social->SerializeAchievements(),
              "a\x1F"
              "50.5\x1E");

    // The platform knows less: after the sign-in the local figure goes up to it.
    client->Authenticate(nullptr);
    client->ReportProgress("a", 20, nullptr);
    Frame();
    SignIn(social);
    Run(0.1f);
    EXPECT_EQ(Reported("a"), 50.5);
}

TEST_F(GameServicesTest, ProgressPushedAtSignInCompletesAndIsCountedLikeAnyReport) {
    // "a" was finished here, the platform last heard 20; "b" the platform never listed.
    save.SetString(KivoSocialManager::PREFS_ACTIVE_ACHIEVEMENTS,
                   "a\x1F"
                   "100\x1E"
                   "b\x1F"
                   "100\x1E");
    CorvaneSocialManager* social = StartSwitchedOn();
    social->pendingActiveAchievementsString = save.GetString(KivoSocialManager::PREFS_ACTIVE_ACHIEVEMENTS, "");
    social->ProcessSavedAchievements();
    ASSERT_EQ(social->achievements.size(), 2u);
    client->Authenticate(nullptr);
    client->ReportProgress("a", 20, nullptr);
    Frame();
    SignIn(social);
    Run(0.1f);
    for (const char* id : {"a", "b"}) {
        EXPECT_EQ(Reported(id), 100) << id;
        EXPECT_TRUE(social->IsAchievementCompleted(id)) << id;
    }
    EXPECT_EQ(Events("treasuredata", "Achievement earned").size(), 2u);
}

TEST_F(GameServicesTest, AScheduledSignInWaitsItsDelayAndOnlyTheLaunchOneSignsInSilentlyWithItsAnswer) {
    auto* game = Node::Create("Game")->AddComponent<SettingsGameManager>();
    game->doSystemsNeedToBeChecked = false;  // its own frames stay out of the way
    for (bool fromLaunch : {false, true}) {
        SCOPED_TRACE(fromLaunch ? "from launch" : "later");
        CorvaneSocialManager* social = StartSwitchedOn();
        game->ScheduleUserAuthentication();
        game->AuthenticateUserIfScheduled(fromLaunch, 0.5f);
        EXPECT_FALSE(game->userAuthenticationScheduled);
        Run(0.4f);
        EXPECT_FALSE(social->IsInitialized()) << "the sign-in waits for its delay";
        Run(0.3f);
        EXPECT_TRUE(social->isAuthenticated());
        // Only a sign-in with an answer to give initialises the manager.
        EXPECT_EQ(social->IsInitialized(), fromLaunch);
        Destroy(&social->node());
        Frame();
    }
}

}  // namespace
