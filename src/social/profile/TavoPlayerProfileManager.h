#pragma once
#include <functional>
#include <string>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "social/profile/customizations/TavoPlayerProfileCustomizationsToggleMenuView.h"

struct KivoAudioHook;
class KivoLayout;
class TavoPlayerProfileAudioHooks;
class TavoPlayerProfileCustomizationsPageController;
class TavoPlayerProfilePageController;
class TavoPlayerProfilesLazyLoadingDefinitions;
class TavoReportCardConfiguration;
class TavoReportCardManager;

/// The player profile: whether its screen may be shown, the profile page and the customisations
/// page, and the three flags behind the badge and nudge on the user's avatar button.
class TavoPlayerProfileManager : public KivoSingletonManagerBehaviour<TavoPlayerProfileManager> {
    CORVANE_OBJECT(TavoPlayerProfileManager, KivoSingletonManagerBehaviour<TavoPlayerProfileManager>)
  public:
    using Action = Delegate<void()>;

    static constexpr const char* HAS_INTERACTED_WITH_PLAYER_PROFILE_KEY = "HAS_INTERACTED_WITH_PLAYER_PROFILE_KEY";
    static constexpr const char* HAS_SEEN_PLAYER_PROFILE_GAME_HIGHLIGHTS_KEY =
        "HAS_SEEN_PLAYER_PROFILE_GAME_HIGHLIGHTS_KEY";
    static constexpr const char* NEEDS_TO_SEE_CUSTOMIZATIONS_FROM_PLAYER_PROFILE_KEY =
        "NEEDS_TO_SEE_CUSTOMIZATIONS_FROM_PLAYER_PROFILE_KEY";
    static constexpr const char* KEY_FIREBASE_PLAYER_PROFILE = "player_profile_screen_viewable";
    static constexpr const char* KEY_FIREBASE_SKIP_FIRST_LEVEL_UP_IF_GOALS_WILL_LEVEL = "player_profile_combine_levels";
    static constexpr const char* PROFILE_PAGE_SHOWN_EVENT = "ProfilePageShown";
    static constexpr const char* ENTRY_POINT_PARAMETER = "parameter_deprecated_entry_point";

    using CustomizationsTab = TavoPlayerProfileCustomizationsToggleMenuView::Options;

    Ref<TavoPlayerProfilePageController> profilePageController;
    Ref<TavoPlayerProfileCustomizationsPageController> playerProfileCustomizationsPageController;
    /// Null while the report card is off; its factory decides at creation.
    Shared<TavoReportCardManager> reportCardManager;
    Shared<TavoReportCardConfiguration> reportCardConfiguration;
    bool playerProfileWasOpenedFromSettingsMenu = false;
    bool hasInteractedWithPlayerProfile = false;
    bool hasSeenPlayerProfileGameHighlights = false;
    bool needsToSeeCustomizationsFromPlayerProfile = true;
    bool firebaseAppShowsPlayerProfile = false;
    bool firebaseSkipFirstLevelUpIfGoalsWillLevel = false;

    static bool Static_IsPlayerProfileSystemSupported();
    static bool Static_IsPlayerProfileScreenViewable();
    static bool Static_IsReportCardSystemSupported();
    bool isReportCardCapabilityEnabled() const { return static_cast<bool>(reportCardManager); }

    void OnCreated() override;
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    virtual bool isPlayerProfileScreenViewable() const { return firebaseAppShowsPlayerProfile; }
    virtual bool allowSkipFirstLevelUpIfGoalsWillLevel() const { return firebaseSkipFirstLevelUpIfGoalsWillLevel; }
    virtual bool defaultInAppPlayerProfileValue() const { return false; }
    virtual bool defaultSkipFirstLevelUpIfGoalsWillLevelValue() const { return false; }

    /// `location` names where the user came from; empty when returning from the customisations.
    void ShowPlayerProfilePage(const std::string& location, Action doneAction, bool showingFromCustomizationsClose,
                               bool openedFromSettingsMenu);
    /// Opens the customisations at a tab (`None`: the badges choose); an open profile page gives way,
    /// and comes back on closing when `fromProfileScreen`.
    TavoPlayerProfileCustomizationsPageController* ShowCustomizationOptionsPage(CustomizationsTab startingTab,
                                                                                bool fromProfileScreen);
    TavoPlayerProfileCustomizationsPageController* ShowCustomizationsPageFromSpecificTab(
        CustomizationsTab startingTab) {
        return ShowCustomizationOptionsPage(startingTab, false);
    }
    void ReloadProgressionData();
    void HandleScreenSizeChanged(const KivoLayout& layout);

    static const TavoPlayerProfilesLazyLoadingDefinitions* GetPrefabDefinitions();
    /// Logged and null when the sound table has no profile group; the feature then stays silent.
    static TavoPlayerProfileAudioHooks* GetAudioHooks();
    static void PlayHook(KivoAudioHook TavoPlayerProfileAudioHooks::*hook);

    bool HasNewlyUnlockedCosmetics();
    bool ShouldNudgePlayerProfile() { return HasNewlyUnlockedCosmetics(); }
    bool ShouldBadgePlayerProfile();

    void LoadFirebaseRemoteCallback(bool isFirstRun);

  protected:
    /// None unless the settings build the report card.
    virtual Shared<TavoReportCardManager> MakeReportCardManager(
        const Shared<TavoReportCardConfiguration>& configuration);
};
