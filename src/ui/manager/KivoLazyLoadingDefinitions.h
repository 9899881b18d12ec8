/*
 * Gives the UI code one place to find a screen by path and turn it into a template only when it is
 * wanted. KivoUIManager names a path field by pointer to member in its LoadLazy and gets back a
 * template to instantiate, or none. An unset path and a failed load give the same empty result, so
 * the caller has to test it. A derived definition can offer further paths, grouped by feature,
 * through GetSubDefinition.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "util/assets/KivoAssetDefinitions.h"

class Template;
class TypeInfo;

/// Where the screens that are built on first use live. An unset path means that screen does not
/// exist in this build. The card-game layer and the game derive their own and add feature
/// sub-definitions.
class KivoLazyLoadingDefinitions : public DataAsset {
    CORVANE_OBJECT(KivoLazyLoadingDefinitions, DataAsset)
  public:
    using Path = KivoStringBackedSceneObjectAsset;

    Path defaultToolbarPath;
    Path defaultHeaderPath;
    Path loadingScreenBackgroundDummy;
    Path dealNumberLabelControllerPath;
    Path dailyChallengesMainMenuPath;
    Path smhtwPath;
    Path trophyRoomPopupPath;
    Path dailyChallengeFTUEPath;
    Path leaderboardPath;
    Path nickNamePromptPath;
    Path themesPath;
    Path customizePreviewPath;
    Path customImagePickerPreviewPath;
    Path customImageRepositionerPath;
    // Typed as KivoStringBackedAsset, so a pointer to a Path member cannot select it and LoadLazy
    // calls written for screens do not fit it.
    KivoStringBackedAsset backgroundFadeMaterialPath;
    // One template serves the legal list, the data-rights list and the other menus built by
    // CreateSettingsMenu, so a change of path reaches them together.
    Path listViewControllerPath;
    Path winningDealsSettingMenuPath;
    Path textBlockMenuPath;
    Path progressionBarPath;
    Path levelUpPath;
    Path genderPickerPath;
    Path goalsMainMenuPath;
    Path goalsTutorialPopupPath;
    Path goalsAchievementsTutorialPopupPath;
    Path ftueHeaderOverlayPath;
    Path tutorialViewPath;
    Path puzzleViewPrefab;
    Path puzzleGalleryPrefab;
    Path puzzleDetailPrefab;
    Path specialEventsPath;
    Path specialEventToolbarPath;
    Path specialEventsMessagePopupPath;
    Path weeklyEventPlayfieldButtonPath;
    Path weeklyEventNewEventPromptPath;
    Path weeklyEventsBadgeWidget;
    Path weeklyEventsBadgeScreenPath;
    Path eventHubControllerPath;
    Path eventPlayfieldButtonPath;
    Path eventNewEventPromptPath;
    Path eventIconWidgetPath;
    Path eventHubBadgeWidget;
    Path eventsRewardCollectionPath;
    Path holidayEventSagaMapUIScreenPath;
    Path holidayEventSagaMapWorldSpacePath;
    Path travelEventSagaMapUIScreenPath;
    Path travelEventSagaMapWorldSpacePath;
    Path royalGardenCansEarnedPath;
    Path royalGardenInfoScreenPath;
    // Unset entries are dropped on loading, so positions can shift: with three paths and the
    // middle one unset, the third path's template comes back at index 1.
    std::vector<Path> resultsScreenRoyalGardenPrefabPaths;
    Path travelSouvenirEventSagaMapUIScreenPath;
    Path travelSouvenirEventSagaMapWorldSpacePath;
    Path travelSouvenirAirplaneTransitionUI;
    Path jigsawUIScreenPath;
    Path jigsawUIFtuePath;
    Path jigsawExtraPiecesPromptPath;
    Path jigsawPieceEarnedPath;
    Path jigsawEventPuzzleWidget;
    KivoStringBackedAsset jigsawEventIconMaterial;
    KivoStringBackedAsset jigsawPiecePreviewMaterial;
    KivoStringBackedAsset jigsawPointer;
    Path eventsSagaMapPath;
    Path brainTrainingPointIconPath;
    Path brainTrainingEventPageControllerPath;
    Path brainTrainingEventFtueControllerPath;
    Path travelSouvenirCardTokenPath;
    // The fallback for ShowAnimationCollectionMenu, used when its caller passes no template.
    Path winningAnimationCollectionMenuPath;
    Path winningAnimationCollectionPopupPath;
    Path resultsScreenCrossPromoTrayPath;
    Path uiGenieEffectPrefab;
    Path tapToSkipUIPath;
    Path dailyStreakEndGameControllerPath;
    Path dailyStreakPopUpPromptPath;
    Path dailyStreakHubPath;
    Path tesselCrossPromoPopup;
    Path tesselResultsScreenCrossPromoTrayPath;
    Path debugInputDialog;
    Path debugLogViewPath;
    Path scrollViewPath;
    Path frameReportTool;
    Path debugWinningAnimationsControllerPath;
    Path debugHeaderToolsPath;
    Path debugReportJiraBugPopupPath;
    Path debugReportBugStatusIndicator;
    Path debugCloudSyncStatusPath;
    Path debugCloudSyncStatusMenuPath;

    /// The paths of one feature's screens; none here, derived definitions answer their features'.
    template <class T>
    const T* GetSubDefinition() const {
        // A cast from void* neither checks nor adjusts the pointer, so GetSubDefinitionOf must
        // return the address of a T for T's own type. Null passes through unchanged.
        return static_cast<const T*>(GetSubDefinitionOf(T::StaticType()));
    }
    // An override should compare the type it is given and fall back to this answer for types it
    // does not know. Callers have to expect null.
    virtual const void* GetSubDefinitionOf(const TypeInfo&) const { return nullptr; }

    /// The templates of the paths that are set, in list order.
    static std::vector<Shared<Template>> LoadResultsScreenOptions(const std::vector<Path>& options);

    /// The template at a path, or none when the path is unset or names nothing.
    static Shared<Template> LoadTemplate(const Path& path);

  protected:
    KivoLazyLoadingDefinitions() = default;
};
