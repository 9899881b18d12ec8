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
class TavoPlayerProfile;
class CorvaneGameLogic;
class KivoListViewEntryModelBase;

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
    /// The user's level, experience and title.
    Shared<TavoPlayerProfile> playerProfile;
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
    void OnBlockingViewDismissed() override;

    // ---- the settings menu and the help it opens

    /// Customisation picker pages and types the settings rows open.
    static constexpr int32_t CUSTOMIZATION_PAGE_BASIC = 0;
    static constexpr int32_t CUSTOMIZATION_TYPE_CARD_FACE = 0;
    static constexpr int32_t CUSTOMIZATION_TYPE_CARD_BACK = 1;
    static constexpr int32_t CUSTOMIZATION_TYPE_BACKGROUNDS = 2;

    /// Builds the menu's rows once and keeps the menu, hidden, as the UI manager's settings menu.
    void PreCacheSettingsMenu();
    /// The rows, decided when they are built.
    std::vector<Shared<KivoListViewEntryModelBase>> CreateSettingsMenuEntries();
    void DismissSettingsMenu();
    void SetSoundOption(bool enabled);
    void SetOneTapDiscard(bool enabled);
    void ShowCustomizationFromSettings(int32_t page, int32_t type);
    void ShowTerminologyFAQFromSettings();
    void ShowBasicRulesFAQFromSettings();
    void ShowGeneralTipsFAQFromSettings();
    void ShowFAQPage(const std::string& publishID);
    void ShowFAQSection(const std::string& section);
    void ShowCustomerSupportEmail();
    void ShowMoreGamesPageFromSettings();
    void ShowLikeUsOnFacebookPageFromSettings();
    void ShowHowToPlay(int startPageNumber);
    void ShowGameCenterAuthenticationError();
    std::string GetCustomerSupportInfoString() const;
    static std::string BoolToOnOff(bool value) { return value ? "On" : "Off"; }

  protected:
    void OnCreated() override;
    void OnStart() override;

  private:
    std::unique_ptr<CorvaneUserSettings> gameSettings_;
};
