#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cardtable/manager/TavoGameManager.h"
#include "engine/base/Ref.h"
#include "game/app/CorvaneUserSettings.h"

class CorvaneDealDataAsset;
class CorvaneGameLogic;

/// The app's composition root: the one game manager of the main scene. It decides in which fixed
/// order every other manager is started, ticked, saved and loaded, and answers the framework's
/// questions about the game.
class CorvaneGameManager : public TavoGameManager {
    CORVANE_OBJECT(CorvaneGameManager, TavoGameManager)
  public:
    static constexpr int PROCESS_KILLER_DEFAULT_SECONDS = 600;
    static constexpr std::string_view MORE_GAMES_SETTINGS_ENTRY_ID = "MoreGames";
    static constexpr std::string_view FACEBOOK_SETTINGS_ENTRY_ID = "LikeUsOnFacebook";
    static constexpr std::string_view SHOWED_EMOTE_STYLE_FEATURE_PROMPT_KEY = "ShowedEmoteStyleFeaturePrompt";
    /// Seconds of real time after the first update before the settings event goes out.
    static constexpr float STARTUP_SETTINGS_EVENT_DELAY = 10.0f;

    CorvaneGameManager();

    /// The framework's game manager when it is the game's, else null.
    static CorvaneGameManager* AsGM();

    /// The table's controller; none in a scene without a table.
    Ref<CorvaneGameLogic> gameLogic;
    /// The scripted deals a new user plays first, in order.
    std::vector<Shared<CorvaneDealDataAsset>> tutorialDeals;
    // TODO(core): playerProfile (TavoPlayerProfile) once the framework's player profile exists
    /// The game's settings; the framework sees them as baseSettings.
    CorvaneUserSettings& gameSettings() const { return *gameSettings_; }
    /// Set at a round's end after more than 4 rounds when the user's side took more tricks; never reset.
    bool canShowAppRaterAfterGameWon = false;
    bool showedEmoteStyleFeaturePopup = false;
    std::array<int, 4> daysToCheckAppRater{};

    /// The analytics player-data column of a setting.
    static std::string TDKey(std::string_view key);

    // ---- answers to the framework, in its slot order

    KivoGameLogic* gameLogicBase() const override;
    KivoUserSettings* baseSettings() const override;
    int GetAvatarOffsetIndex() override;
    void OnPause() override;
    void OnResume() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void DoFirstUpdate() override;
    bool ShowStartupPrompts() override;
    bool CanShowResumePrompts() override;
    bool AttemptToShowCardBackRewardPopup() override { return false; }
    bool AttemptToShowNewFeaturesPopups() override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    bool CanShowAppRaterNow() override { return canShowAppRaterAfterGameWon; }
    void OnFreshInstall() override;
    void PauseGameplayTimer() override;
    std::string GetAppStoreID() override;
    void UpdateFabricKeyValues() override;
    bool DoesAppSupportAndroidFullscreenSetting() override { return false; }
    std::string GetAppTitle() override;
    void OnInternalBannerAdClicked(bool) override {}
    void AttachRequiredSubManagers() override;

  protected:
    void OnCreated() override;
    void OnStart() override;

  private:
    std::unique_ptr<CorvaneUserSettings> gameSettings_;
};
