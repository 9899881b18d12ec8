/*
 * Opens the profile and customisation pages, keeps the saved flags about what the player has seen,
 * and decides when the profile wears a badge. Page prefabs come from the UI manager's lazy
 * definitions and sounds from the core audio table; both are looked up at each use, and a missing
 * one ends the step early. The flags tie the parts together: showing the profile sets
 * hasInteractedWithPlayerProfile, which ShouldBadgePlayerProfile reads and SaveMyData stores. The
 * report card manager is optional and is tested before each use.
 */
#include "social/profile/TavoPlayerProfileManager.h"

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/manager/TavoAvatarManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "platform/PlatformSettings.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/profile/TavoPlayerProfileAudioHooks.h"
#include "social/profile/TavoPlayerProfilePageController.h"
#include "social/profile/TavoPlayerProfilesLazyLoadingDefinitions.h"
#include "social/profile/customizations/TavoPlayerProfileCustomizationsPageController.h"
#include "social/reportcard/TavoReportCardConfiguration.h"
#include "social/reportcard/TavoReportCardManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/progression/KivoProgressionController.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"

REFLECT(TavoPlayerProfileManager) {
    r.OwnNode(false);
    // Has to be filled in before OnCreated, which reads it once to build the report card manager.
    r.Field("reportCardConfiguration", &TavoPlayerProfileManager::reportCardConfiguration);
}

void TavoPlayerProfileManager::OnCreated() {
    KivoSingletonManagerBehaviour<TavoPlayerProfileManager>::OnCreated();
    // Stays null when there is no configuration or the setting is off; a setting that is absent
    // counts as off.
    reportCardManager = MakeReportCardManager(reportCardConfiguration);
}

Shared<TavoReportCardManager> TavoPlayerProfileManager::MakeReportCardManager(
    const Shared<TavoReportCardConfiguration>& configuration) {
    // Built only where the settings ask for it; its highlights have a remote switch on top.
    if (!configuration || !PlatformSettings::current().root()["playerProfile"].GetBool("reportCard", false)) return {};
    return MakeShared<TavoReportCardManager>(configuration);
}

void TavoPlayerProfileManager::DoFirstUpdate() {
    if (reportCardManager) reportCardManager->DoFirstUpdate();
}

bool TavoPlayerProfileManager::Static_IsReportCardSystemSupported() {
    Ref<TavoPlayerProfileManager> manager = instance();
    // The static queries answer false when no manager exists, so callers need not fetch or test
    // the instance themselves.
    return manager && manager->isReportCardCapabilityEnabled();
}

bool TavoPlayerProfileManager::Static_IsPlayerProfileSystemSupported() { return static_cast<bool>(instance()); }

bool TavoPlayerProfileManager::Static_IsPlayerProfileScreenViewable() {
    Ref<TavoPlayerProfileManager> manager = instance();
    return manager && manager->isPlayerProfileScreenViewable();
}

void TavoPlayerProfileManager::SaveMyData(KivoIStorageWriter& writer) {
    // LoadMyData reads the same three keys; a flag added here needs its line there, with a default
    // that suits players who have no stored value.
    writer.SetBool(HAS_INTERACTED_WITH_PLAYER_PROFILE_KEY, hasInteractedWithPlayerProfile);
    writer.SetBool(HAS_SEEN_PLAYER_PROFILE_GAME_HIGHLIGHTS_KEY, hasSeenPlayerProfileGameHighlights);
    writer.SetBool(NEEDS_TO_SEE_CUSTOMIZATIONS_FROM_PLAYER_PROFILE_KEY, needsToSeeCustomizationsFromPlayerProfile);
}

void TavoPlayerProfileManager::LoadMyData(KivoIStorageReader& reader) {
    hasInteractedWithPlayerProfile = reader.GetBool(HAS_INTERACTED_WITH_PLAYER_PROFILE_KEY, false);
    hasSeenPlayerProfileGameHighlights = reader.GetBool(HAS_SEEN_PLAYER_PROFILE_GAME_HIGHLIGHTS_KEY, false);
    // Defaults to true, unlike the other two flags: a player with nothing stored still has the
    // customisations to see.
    needsToSeeCustomizationsFromPlayerProfile =
        reader.GetBool(NEEDS_TO_SEE_CUSTOMIZATIONS_FROM_PLAYER_PROFILE_KEY, true);
}

// ---- pages

void TavoPlayerProfileManager::ShowPlayerProfilePage(const std::string& location, Action doneAction,
                                                     bool showingFromCustomizationsClose, bool openedFromSettingsMenu) {
    // On the way back from the customisations the argument is ignored and the first entry point is
    // kept. Opened from settings (true), then reopened on closing the customisations with
    // openedFromSettingsMenu false, the flag is still true.
    if (!showingFromCustomizationsClose) playerProfileWasOpenedFromSettingsMenu = openedFromSettingsMenu;
    // An empty location opens the page without logging an entry point.
    if (!location.empty())
        KivoAnalyticsManager::LogEvent(FlurryAndTD, PROFILE_PAGE_SHOWN_EVENT, ENTRY_POINT_PARAMETER, location);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const TavoPlayerProfilesLazyLoadingDefinitions* defs = GetPrefabDefinitions();
    if (!ui || !defs || !defs->profilePageController) return;
    auto* page = ui->InstantiateMultiLayoutUI<TavoPlayerProfilePageController>(defs->profilePageController);
    if (!page) return;
    profilePageController = Ref<TavoPlayerProfilePageController>(page);
    // doneAction is moved into the page here, so it must not be used further down.
    page->Init(std::move(doneAction));
    // The opening sound belongs to a fresh visit and is left out on a return from the
    // customisations.
    if (!showingFromCustomizationsClose) PlayHook(&TavoPlayerProfileAudioHooks::playerProfileOpen);
    ui->ShowView(page);
    // Set only once the page has been shown; the early returns above leave it as it was, so a
    // failed opening does not use up the badge.
    hasInteractedWithPlayerProfile = true;
}

// Returns the page for further setup, or null if the UI manager, the prefab or the page itself is
// missing.
TavoPlayerProfileCustomizationsPageController* TavoPlayerProfileManager::ShowCustomizationOptionsPage(
    CustomizationsTab startingTab, bool fromProfileScreen) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const TavoPlayerProfilesLazyLoadingDefinitions* defs = GetPrefabDefinitions();
    if (!ui || !defs || !defs->customizationsPageController) return nullptr;
    auto* page =
        ui->InstantiateMultiLayoutUI<TavoPlayerProfileCustomizationsPageController>(defs->customizationsPageController);
    if (!page) return nullptr;
    playerProfileCustomizationsPageController = Ref<TavoPlayerProfileCustomizationsPageController>(page);
    // The entry details are stored before InitTogglesAndPages, so that they are in place while the
    // tabs are set up.
    page->viewShownFromProfileScreen = fromProfileScreen;
    page->startingTabOption = startingTab;
    page->InitTogglesAndPages();
    ui->ShowView(page);
    // The profile goes away only after the new page is up. If the page cannot be made, the
    // function has already returned and the profile stays on screen.
    if (profilePageController) ui->DismissView(profilePageController.get());
    PlayHook(&TavoPlayerProfileAudioHooks::playerProfileCustomizationsPageOpen);
    return page;
}

void TavoPlayerProfileManager::ReloadProgressionData() {
    // The page and the progression bar are refreshed independently; either may be absent without
    // holding back the other.
    if (profilePageController) profilePageController->ReloadProgressionData();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && ui->progressionBarController) ui->progressionBarController->ReloadView();
}

void TavoPlayerProfileManager::HandleScreenSizeChanged(const KivoLayout& layout) {
    if (profilePageController) profilePageController->HandleScreenSizeChanged(layout);
}

const TavoPlayerProfilesLazyLoadingDefinitions* TavoPlayerProfileManager::GetPrefabDefinitions() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoLazyLoadingDefinitions* defs = ui ? ui->prefabDefs() : nullptr;
    // Null if any link is missing: UI manager, definitions or the profile's own group. Callers
    // have to test the result.
    return defs ? defs->GetSubDefinition<TavoPlayerProfilesLazyLoadingDefinitions>() : nullptr;
}

TavoPlayerProfileAudioHooks* TavoPlayerProfileManager::GetAudioHooks() {
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    Shared<TavoPlayerProfileAudioHooks> hooks;
    if (audio && audio->coreAudioHooks()) hooks = audio->coreAudioHooks()->GetSubHooks<TavoPlayerProfileAudioHooks>();
    if (!hooks) {
        // A missing group is logged on each request, so every attempt to play a sound leaves an
        // entry.
        KivoLogger::LogError("Player Profile | audio hooks are not defined.");
        return nullptr;
    }
    // The group lives in the core sound table for the whole run.
    return hooks.get();
}

void TavoPlayerProfileManager::PlayHook(KivoAudioHook TavoPlayerProfileAudioHooks::*hook) {
    // The hook is named by pointer to member, as in
    // &TavoPlayerProfileAudioHooks::playerProfileOpen, so the null test for the group is written
    // once here and not at each call.
    if (TavoPlayerProfileAudioHooks* hooks = GetAudioHooks()) (hooks->*hook).Play();
}

// ---- badge and nudge

bool TavoPlayerProfileManager::HasNewlyUnlockedCosmetics() {
    TavoGameManager* gm = TavoGameManager::tavoInstance();
    // Without a game manager the avatar checks are skipped, and emotes alone can still give true.
    if (auto* avatars = gm ? gm->GetSubManager<TavoAvatarManager>() : nullptr) {
        if (avatars->HasOfflineAvatarDefinitionsNeededToBeBadged()) return true;
        if (avatars->HasOnlineAvatarHatsNeededToBeBadged()) return true;
    }
    Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance();
    return emotes && emotes->HasEmoteDefinitionsNeededToBeBadged();
}

bool TavoPlayerProfileManager::ShouldBadgePlayerProfile() {
    // New cosmetics always badge the profile. Otherwise it takes a player who has seen the
    // highlights but never opened the profile: seen true and interacted false gives a badge, and
    // showing the page once ends that reason.
    return HasNewlyUnlockedCosmetics() || (!hasInteractedWithPlayerProfile && hasSeenPlayerProfileGameHighlights);
}

void TavoPlayerProfileManager::LoadFirebaseRemoteCallback(bool isFirstRun) {
    KivoFirebaseRemoteConfig* remote = KivoFirebaseRemoteConfig::current();
    // The in-app default serves twice: as the fallback handed to the remote lookup, and as the
    // value when there is no remote config at all. Change it in its own function, so that both
    // paths keep agreeing.
    firebaseAppShowsPlayerProfile =
        remote ? remote->GetRemoteConfigValueBool(KEY_FIREBASE_PLAYER_PROFILE, defaultInAppPlayerProfileValue())
               : defaultInAppPlayerProfileValue();
    firebaseSkipFirstLevelUpIfGoalsWillLevel =
        remote ? remote->GetRemoteConfigValueBool(KEY_FIREBASE_SKIP_FIRST_LEVEL_UP_IF_GOALS_WILL_LEVEL,
                                                  defaultSkipFirstLevelUpIfGoalsWillLevelValue())
               : defaultSkipFirstLevelUpIfGoalsWillLevelValue();
    // The report card manager reads its own remote values, so it is told as well, with isFirstRun
    // passed on unchanged.
    if (reportCardManager) reportCardManager->LoadFirebaseRemoteCallback(isFirstRun);
}
