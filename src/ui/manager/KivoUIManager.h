/*
 * Declares the abstract UI manager through which a card game opens its screens, popups, toasts and
 * loading indicator, along with two small layout helpers. Most Show methods hand back a controller
 * or keep one in a field, and views enter and leave the screen through PushView and PopView, with
 * HandlePushedView and HandlePoppedView as the reactions. Games vary the behaviour by overriding
 * the virtual questions and hooks, and four pure virtuals must be implemented before the class can
 * be instantiated. Banner, badge, HUD and tap-to-skip state sits in public fields shared by these
 * methods, so writing one directly bypasses whatever the matching method does.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoToastManager.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/containers/KivoIntTuple.h"
#include "util/links/KivoLinkManager.h"
#include "util/localization/LocString.h"

// These types appear below only as pointers, references or arguments of holder templates, so a
// declaration is enough here. A source file that calls into one of them has to include its full
// definition.
class Button;
class Camera;
class Node;
class RectTransform;
class Template;
class Texture;
struct KivoAudioHook;
class KivoCountdownTimer;
class KivoDealBase;
class KivoGameLogic;
class KivoGenericTweener;
class KivoJiraReportBugPopupController;
class KivoLazyLoadingDefinitions;
class KivoLoadingIndicator;
class KivoLoadingScreenBackgroundDummy;
class KivoMessageBoxController;
class KivoWeeklyEventDefinition;
class KivoWeeklyEventsPromptController;
class KivoTimerBase;
// Screens and HUD parts of other features; the manager keeps them while they exist.
class KivoAnimationCollectionPopupController;
class KivoCrossPromoResultScreenTray;
class KivoCrownVictoryAnimationSequence;
class KivoCustomImagePreviewController;
class KivoCustomImageRepositionerController;
class KivoCustomizePickerController;
class KivoCustomizePreviewController;
class KivoDailyChallengeVictoryAnimation;
class KivoDailyChallengesController;
class KivoDailyStreakEndGameController;
class KivoDailyStreakHubController;
class KivoDailyStreakPromptController;
class KivoDealNumberLabelController;
class KivoFirebaseRemoteConfig;
class KivoGameWonExpResult;
class KivoGoalsController;
class KivoHeaderController;
class KivoImagePickerResults;
class KivoIWinningSequence;
class KivoJigsawPieceEarnedController;
class KivoLeaderboardController;
class KivoLevelUpController;
class KivoListViewController;
class KivoListViewEntryModelBase;
class KivoNicknamePopupController;
class KivoPlayMenuController;
class KivoProgressionController;
class KivoQuickVictoryAnimation;
class KivoQuickVictoryAnimationSequence;
class KivoReplayController;
class KivoResultsController;
class KivoRoyalGardenWateringCansEarnedController;
class KivoSagaMapScreenController;
class KivoSagaMapWorldSpaceController;
class KivoTimedEventToolbarController;
class KivoToolbarController;
class KivoTrophyRoomPopupController;
class KivoTrophyVictoryAnimationSequence;
class KivoVictoryAnimation;
class KivoVictoryExperienceAnimation;
class KivoVictoryExperienceAnimationSequence;
class KivoWeeklyEventsBadgesScreenController;
class KivoWeeklyEventsPlayfieldButtonController;
class KivoBackgroundDefinition;
class KivoCardFaceDefinition;
class KivoCardBackDefinition;
class KivoResourceDefinition;
class KivoAnimationCollectionMenuController;
class KivoTextBlockMenuController;
class KivoWinningDealsSettingMenuController;
// Fixing the underlying type makes the enum complete without its enumerators, so it can be passed
// by value below. The real definition must name the same int32_t, or the two declarations
// conflict.
enum class KivoToolbarButtons : int32_t;

/// Where a banner strip exists, per device and orientation.
class PlayfieldBannerAdsLayoutConfig {
    CORVANE_STRUCT(PlayfieldBannerAdsLayoutConfig)
  public:
    // The four flags cover phone or tablet crossed with portrait or landscape, and all start off.
    // A default-constructed config therefore asks for no banner anywhere until at least one flag
    // is set.
    bool showBannerForPhonePortrait = false;
    bool showBannerForPhoneLandscape = false;
    bool showBannerForTabletPortrait = false;
    bool showBannerForTabletLandscape = false;

    bool BannerAdEnabledForLayout(const KivoLayout& layout) const;
    bool BannerAdEnabledForAnyLayout() const;
};

/// Keeps a rectangle's authored size for use at run time.
class KivoUIRectTransformSnapshotData : public Behaviour {
    CORVANE_OBJECT(KivoUIRectTransformSnapshotData, Behaviour)
  public:
    // Both sizes stay 0 until something fills them, so a snapshot that was never recalculated or
    // loaded reports a 0 by 0 rectangle instead of signalling an error.
    float _width = 0;
    float _height = 0;
    float width() const { return _width; }
    float height() const { return _height; }
    /// An authoring step: copies the rectangle's size, and does nothing while the game runs.
    void Recalculate();
    /// Whether the game runs; tests turn it off to author.
    static bool& applicationIsPlaying();
};

/// The framework's UI facade: builds the HUD, opens every framework screen and popup through the
/// view stack, and keeps all of it laid out for the screen. The card-game layer and the game
/// derive from it.
class KivoUIManager : public KivoUIManagerBase, public KivoILinkHandler {
    CORVANE_OBJECT(KivoUIManager, KivoUIManagerBase)
  public:
    using Action = std::function<void()>;
    using BoolAction = std::function<void(bool)>;
    using OnScreenSizeChangedCallback = Delegate<void(const KivoLayout&)>;
    using ToastType = KivoToastManager::ToastType;
    /// A picker choice: the preview mode and the pending background, card face and card back.
    using CustomizationPreviewCallbackCB = Delegate<void(int32_t, const KivoBackgroundDefinition*,
                                                         const KivoCardFaceDefinition*, const KivoCardBackDefinition*)>;

    // Three toast durations hold the same 3.0 but are separate constants, so changing one leaves
    // the other two as they were.
    static constexpr float DAILY_CHALLENGE_TOAST_SHOW_DURATION = 3.0f;
    static constexpr float DEAL_NUMBER_TOAST_SHOW_DURATION = 3.0f;
    static constexpr float DAILY_STREAK_SHOW_DURATION = 3.0f;
    static constexpr float TOOLBAR_BANNER_AD_TOAST_OFFSET = 20.0f;
    static constexpr float DEBUG_NEXT_LOW_MEMORY_DELAY = 5.0f;
    // A string_view does not convert implicitly to std::string. Passing this key or the next one
    // to a std::string parameter needs an explicit std::string(...) around it.
    static constexpr std::string_view CONFIG_TAP_TO_SKIP_KEY = "tap_to_skip";
    static constexpr std::string_view WELCOME_BACK_POPUP_LINK_KEY = "welcomeback";

    static Ref<KivoUIManager> instance();
    /// The same as a plain pointer (null when none or destroyed), for what asks every frame.
    static KivoUIManager* current();

    // Only a derived class can run this, since the class still has pure virtuals. Virtual calls
    // made during construction reach this class's versions and not the game's overrides, and
    // prefabDefs() has no version here at all, so set-up that needs the templates belongs in a
    // later life-cycle step.
    KivoUIManager();

    // ---- fields, in declaration order
    Multicast<void(const KivoLayout&)> onScreenSizeChanged;
    // The future-days box has to be reachable after its button was pressed, because that press
    // does not close it. CloseRVFutureDayPopUp takes no argument for the same reason.
    Ref<KivoMessageBoxController> rvMessageBox;
    Ref<Camera> backgroundCamera;
    float initialBackgroundCameraDepth = 0;
    Ref<KivoVictoryAnimation> youWinVictoryAnimation;
    KivoIntTuple youWinLargerFontSize;
    KivoIntTuple youWinStandardFontSize;
    KivoIntTuple youWinSmallerFontSize;
    Ref<KivoQuickVictoryAnimation> quickYouWinVictoryAnimation;
    KivoIntTuple quickVictoryYouWinFontSize;
    // Read through quickVictoryCardAnimationDelay(). The accessor is only a convenience for
    // readers, as the field itself is public and can still be assigned.
    float _quickVictoryCardAnimationDelay = 0;
    // Feeds useQuickVictoryAnimation(), which ShouldUseQuickVictoryAnimation() returns by default.
    // With the initial false both answer no; a game that overrides the virtual can answer
    // differently from this flag, so code choosing a sequence should ask the virtual.
    bool _useQuickVictoryAnimation = false;
    /// Whether the results screen may count down to the next puzzle piece.
    bool shouldShowPuzzlePieceTimerOnResultsScreen = false;
    /// Whether the play menu may show that today's win brings a puzzle piece.
    bool shouldShowPuzzlePieceBadgeOnPlayMenu = false;
    // Can still be empty when the scene left the banner to be built on first use. Code that needs
    // it calls BuildDailyChallengeVictoryAnimation first, as the crown and trophy steps do.
    Ref<KivoDailyChallengeVictoryAnimation> dailyChallengeVictoryAnimation;
    /// Builds the daily-challenge banner when a scene leaves it to be built on first use; run once,
    /// by BuildDailyChallengeVictoryAnimation.
    std::function<void()> buildsDailyChallengeVictoryAnimation;
    Ref<KivoVictoryExperienceAnimation> experienceVictoryAnimation;
    Shared<Template> resultsUIPrefab;
    Shared<Template> messageBoxUIPrefab;
    Ref<KivoLoadingIndicator> loadingIndicator;
    Ref<KivoToastManager> _toastManager;
    Ref<KivoPlayMenuController> playMenu;
    Ref<KivoDailyStreakEndGameController> dailyStreakEndGameScreenController;
    Ref<KivoDailyStreakHubController> dailyStreakHubController;
    Ref<KivoJigsawPieceEarnedController> pieceEarnedController;
    Ref<KivoMessageBoxController> rewardPromptMessageBox;
    Ref<KivoLevelUpController> levelUpController;
    Ref<KivoGoalsController> goalController;
    Ref<KivoWeeklyEventsPlayfieldButtonController> weeklyEventsPlayfieldButton;
    Ref<KivoCrossPromoResultScreenTray> resultsScreenCrossPromoTray;
    Ref<KivoTimedEventToolbarController> timedEventToolbar;
    Ref<KivoRoyalGardenWateringCansEarnedController> wateringCansEarnedController;
    // Header and toolbar each have their own config, so a layout can carry a banner in one strip
    // and none in the other. A change meant for both has to be made twice.
    PlayfieldBannerAdsLayoutConfig headerBannerAdConfig;
    PlayfieldBannerAdsLayoutConfig toolBarBannerAdConfig;
    Ref<KivoToolbarController> toolBar;
    Ref<KivoHeaderController> inGameHeader;
    Ref<KivoDailyChallengesController> dailyChallengesMenu;
    Ref<KivoTrophyRoomPopupController> trophyRoom;
    Ref<KivoReplayController> replayController;
    Ref<KivoProgressionController> progressionBarController;
    // These four list menus share one controller type but are kept in separate fields, so one can
    // be closed while another stays open. DismissASettingsMenu therefore takes the menu it should
    // close.
    Ref<KivoListViewController> settingsMenu;
    Ref<KivoListViewController> legalSettings;
    Ref<KivoListViewController> userDataRightsSettings;
    Ref<KivoListViewController> googlePlayGamesMenu;
    Ref<KivoLoadingScreenBackgroundDummy> loadingScreenBackgroundDummy;
    Ref<KivoAnimationCollectionPopupController> animationCollectionPopup;
    Ref<KivoSagaMapScreenController> sagaMapController;
    Ref<KivoWeeklyEventsBadgesScreenController> weeklyEventsBadgesScreenController;
    Ref<KivoDealNumberLabelController> dealNumberLabelController;
    // A firing reaches only those listening at that moment. The flag that follows holds the state
    // so it can also be read between firings, and the two have to be changed together to agree.
    Multicast<void(bool)> onSettingsBadgeChanged;
    bool isSettingsBadged = false;
    Multicast<void(bool)> onGoalsBadgeChanged;
    bool isGoalsBadged = false;
    bool defaultAllowTapToSkip = false;
    Ref<Node> tapToSkipClone;
    Shared<KivoTimerBase> tapToSkipUITimer;
    Shared<KivoTimerBase> delaytapToSkipStartTimer;
    float tapToSkipUITimerSafeHideDelay = 0;
    float _reduceHeaderIntroAnimSpeedByPercentage = 1.0f;
    // Holds what was asked for, not what is on screen. IsHUDSetToShow() returns this flag directly
    // and looks at no node, so its answer can differ from what is visible, for instance while a
    // transition is running.
    bool wantsToShowHUD = true;
    bool debugShowLowMemoryWarnings = false;
    float nextLowMemoryTimestamp = -1;
    // Several effects can run at once, so this is a list. Each entry shares ownership of its
    // tweener and keeps it alive for as long as the entry stays in the list.
    std::vector<Shared<KivoGenericTweener>> activeGenieEffectTweeners;
    // The base IsTapToSkipWinAnimEnabled() returns exactly this flag and does not look at
    // defaultAllowTapToSkip. It starts false, so the base answer is no until something sets it.
    bool firebaseTapToSkipEnabled = false;
    // One height for each mix of Android or iOS with landscape or portrait. All start at 0, so a
    // combination left unconfigured gives a header of no height.
    float strovaAndroidLandscapeSettingsHeaderHeight = 0;
    float strovaiOSLandscapeSettingsHeaderHeight = 0;
    float strovaAndroidPortraitSettingsHeaderHeight = 0;
    float strovaiOSPortraitSettingsHeaderHeight = 0;

    // ---- read-only properties
    float quickVictoryCardAnimationDelay() const { return _quickVictoryCardAnimationDelay; }
    bool useQuickVictoryAnimation() const { return _useQuickVictoryAnimation; }
    // Hands out the raw pointer behind the field without testing it, so a caller that may run
    // before the toast manager is assigned has to check for null.
    KivoToastManager* toastManager() const { return _toastManager.get(); }
    float reduceHeaderIntroAnimSpeedByPercentage() const { return _reduceHeaderIntroAnimSpeedByPercentage; }
    KivoFirebaseRemoteConfig* firebaseRemoteConfig() const;
    // The camera field is inherited from the base class. The pointer does not follow a later
    // change of camera, so ask again instead of storing it.
    Camera* GetUICamera() const { return uiCamera.get(); }

    // ---- life cycle
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void LoadFirebaseRemoteConfigData();

    // ---- abstract and overridable operations, in slot order
    virtual KivoLazyLoadingDefinitions* prefabDefs() const = 0;
    // The virtuals in this block stand in slot order, so moving one or inserting another in the
    // middle breaks that order.
    virtual bool IsTapToSkipWinAnimEnabled() { return firebaseTapToSkipEnabled; }
    virtual void CreateInGameHeader();
    virtual Shared<Template> GetProgressionBarPrefab();
    virtual void SetUIButtonInteraction(bool allow);
    virtual float GetBottomBarHeight();
    virtual float GetMiniBottomBarHeight();
    virtual float GetToastVerticalOffset();
    virtual void ConfigureResultsScreen(KivoResultsController* resultsScreen);
    // Off in the framework; a game opts in by overriding it to return true.
    virtual bool UseNewNicknameUI() { return false; }
    virtual std::string GetTrophyRoomSolvedTextFormat();
    virtual bool IsResultsUIShowing();
    virtual void DismissResultsUI();
    virtual void SetUIForAfterGame();
    virtual void SetToolBarButtonsForAfterGame();
    // Two overloads share this name. A derived class that overrides just one hides the other from
    // calls made through the derived type, unless it adds a using declaration or overrides both.
    virtual void SetToolBarButtonInteraction(bool interactable);
    virtual void SetToolBarButtonInteraction(KivoToolbarButtons button, bool interactable);
    virtual void SetHeaderButtonInteraction(bool interactable);
    virtual void SetSettingsButtonBadgeVisible(bool visible);
    virtual void BadgeGoalsButton(bool visible);
    virtual void ShowDealBasedUI();
    // Takes the deal by reference, so there must be one. Callers holding a Shared deal have to
    // check that it is not empty before dereferencing it for this call.
    virtual std::string GetDealNumberLabelText(const KivoDealBase& deal);
    // The base says no for any deal type, so 0 and 5 both give false. A game that wants the label
    // overrides this and tests the type; the cast to void only silences the unused-parameter
    // warning.
    virtual bool ShouldDealTypeShowDealNumberLabel(int32_t dealType) {
        (void)dealType;
        return false;
    }
    virtual bool IsDealNumberLabelFeatureAvailable() { return false; }
    virtual void ShowDealBasedToolbarButtons();
    virtual void UpdateAutoCompleteToolbarButtonVisibility();
    // A game that answers true here also needs to override ShowAlternateHeaderContent, whose base
    // version does nothing.
    virtual bool ShouldShowAlternateHeaderContent() { return false; }
    virtual void ShowAlternateHeaderContent() {}
    // The default action is an empty std::function, and calling an empty one throws
    // std::bad_function_call, so implementations test it first. The default arguments come from
    // the static type of the caller's pointer, so an override should repeat the same defaults.
    virtual void SetToolbarShowing(bool show, Action onComplete = {});
    virtual void ToggleToolbar(Action onComplete = {});
    virtual bool ShouldShowDealNumberLabelOnPortrait();
    virtual void InitPlayMenu();
    virtual void ShowPlayMenu(Action onComplete = {});
    virtual void DismissPlayMenu();
    virtual bool ShouldDismissPlayMenuImmediately() { return false; }
    // The entries come by value, so a caller finished with its list can move it in and avoid
    // copying the vector. The menu is returned to the caller, and destroyOnDismiss decides whether
    // it is meant to survive being closed for another use.
    virtual KivoListViewController* CreateSettingsMenu(const std::string& title,
                                                       std::vector<Shared<KivoListViewEntryModelBase>> entries,
                                                       Action closeAction, const std::string& buttonText,
                                                       bool destroyOnDismiss);
    // Pure, because the entries differ from game to game. An implementation can build its list and
    // pass it to CreateAndShowSettingsMenu or CreateSettingsMenu.
    virtual void ShowSettingsMenu() = 0;
    virtual void DismissSettingsMenu(bool movingToNewScreen = false);
    // An empty hook, so an override has no base work to preserve.
    virtual void HandleStartupPopupDismissed() {}
    virtual KivoDailyChallengesController* CreateDailyChallengesMenu();
    // The overload without arguments forwards here with an empty action and an empty entry point,
    // so an override must accept both. Overriding this one also hides the short form from calls
    // made through the derived type.
    virtual KivoDailyChallengesController* ShowDailyChallengesUI(Action onComplete, const std::string& entryPoint);
    virtual void OnDailyChallengePlayPressed();
    virtual void SendDailyChallengeButtonAnalytics(const DateTime& date);
    // Returned by value, so an override can call this version, add its own entries and return the
    // result.
    virtual AnalyticsParams GetDailyChallengeButtonAnalyticsParameters(const DateTime& date);
    virtual void OnDailyChallengesMenuPlayPressed();
    virtual void ShowCalendarOrDealDailyChallenge() {}
    // On by default, unlike most of the yes-or-no hooks here, so a game without this leaderboard
    // has to override it to return false.
    virtual bool ShouldShowDailyChallengesMenuLeaderboardButton() { return true; }
    virtual void OnDailyChallengesMenuLeaderboardPressed();
    virtual DateTime GetBestDailyChallengeSelection();
    virtual void OnDailyChallengePlayFuturePressed();
    virtual void DismissDailyChallengesUI();
    // ---- the weekly objective event's message boxes
    KivoMessageBoxController* ShowWeeklyEventDealObjectiveFailedPopup();
    KivoMessageBoxController* CreateWeeklyEventSoftFailPopup(const std::string& popupName);
    void ShowWeeklyEventSoftFailPopup();
    // ---- the weekly objective event's prompts
    /// A weekly prompt, configured once and shown; each of its buttons closes it first.
    KivoWeeklyEventsPromptController* ShowWeeklyEventsPrompt(const std::string& titleText, const std::string& mainText,
                                                             const std::string& button1Text,
                                                             const std::string& button2Text, const std::string& image,
                                                             bool showTimer,
                                                             const Shared<KivoWeeklyEventDefinition>& definition,
                                                             Delegate<void()> onPlay, Delegate<void()> onClose,
                                                             Delegate<void()> onShown, bool showPlayButtonDecoration);
    /// The weekly button on the table, made once the weekly events are available.
    void CreateWeeklyEventsPlayfieldButton();
    /// Made and configured on first use, then shown on the current event's year.
    virtual void ShowWeeklyEventsBadgeScreen();
    void ShowWeeklyEventsNewEventPrompt();
    // The prompt itself is not virtual but this reaction is, so a game changes what the button
    // leads to and not how the prompt is shown.
    virtual void OnWeeklyEventsNewEventPromptTryNowPressed();
    void ShowEndEventPopup();
    void ShowWeeklyEventsEndingSoonPopup();
    virtual void ShowWeeklyEventsPopup();
    void ShowWeeklyEventSagaMapBlockerPopup(int32_t unlockedLevel);
    // Both button reactions receive the popup's name and the option's name as adjacent strings.
    // Swapping them still compiles, so keep popup first and option second.
    virtual void OnWeeklyEventSagaMapBlockerPopupPlayButtonPressed(const std::string& popupName,
                                                                   const std::string& optionName);
    virtual void OnWeeklyEventSagaMapBlockerPopupCloseButtonPressed(const std::string& popupName,
                                                                    const std::string& optionName);
    // ---- the weekly level map
    /// The weekly map after a won weekly deal, unlocking the next level; the actions are not used.
    virtual void ShowWeeklyEventsGameWonPopup(Action onShown, Action onClose);
    /// A fresh map screen over the week's map; with `unlockNextLevel` the level won is celebrated first.
    virtual void ShowWeeklyEventSagaMap(bool unlockNextLevel);
    // The step is reached with or without a badge animation and the flag says which. Code here
    // must not assume that an animation has just run.
    void OnWeeklyEventSagaMapEarnBadgeAnimationCompleted(bool wasAnimationPlayed);
    void OnWeeklyEventSagaMapLevelTransitionCompleted();
    void OnWeeklyEventSagaMapPlayButtonClicked();
    /// The weekly events' map, none while they are absent.
    KivoSagaMapWorldSpaceController* GetWeeklyEventSagaMapWorldSpaceController() const;
    bool IsSagaMapEnabled() const;
    virtual void DismissSagaMap();
    virtual void ShowDailyChallengeToast();
    // Expects screen coordinates. A point from WorldToUISpace is in UI space and has to go through
    // UIToScreenSpace first; both are plain Vector2 values, so the compiler does not catch a
    // mix-up.
    virtual bool IsScreenPointBlockedByUI(Vector2 screenPosition);
    virtual void HandleLowMemoryCallback();
    virtual Shared<KivoIWinningSequence> CreateVictorySequence(const std::string& headerText,
                                                               const std::string& subheaderText, bool gotNewRecord,
                                                               const std::string& animationCollectionName,
                                                               float animationCollectionDelay);
    // Takes the same five arguments in the same order as CreateVictorySequence but returns the
    // concrete type, so a caller can switch between the two without reordering anything.
    virtual Shared<KivoQuickVictoryAnimationSequence> CreateQuickVictorySequence(
        const std::string& headerText, const std::string& subheaderText, bool gotNewRecord,
        const std::string& animationCollectionName, float animationCollectionDelay);
    virtual bool ShouldShowProgressionInQuickVictorySequence() { return true; }
    // The result is a plain pointer, so it transfers no ownership and can be null. An override
    // checks it before reading, and must not keep it longer than the caller keeps the object.
    virtual Shared<KivoVictoryExperienceAnimationSequence> CreateExperienceVictorySequence(
        uint32_t experienceEarned, int32_t clipType, bool shouldHideProgressionUIAtEnd,
        const KivoGameWonExpResult* result);
    virtual void ShowProgressionUI(bool withInteraction, Action onShown = {});
    virtual void ShowLevelUpDialog(uint32_t newLevel, const std::string& rewardText, Action onDone = {});
    virtual void LevelUpDialogShown() {}
    virtual void AllNewTitlesHaveBeenSeen() {}
    // The action comes first, so awarding goals without a callback is written ShowGoalsUI({},
    // true). Called with no arguments it has no callback and awards nothing.
    virtual void ShowGoalsUI(Action onDone = {}, bool shouldAwardGoals = false);
    virtual void OnGoalsButtonPressed() {}
    virtual LocString GetGoalsTutorialGoalDescKey();
    virtual bool ShouldShowBadgeOnGoalsButton();
    virtual int32_t GetAmountShouldShowOnGoalsBadge();
    // This is the overload that games override. Two non-virtual ones with the same name, taking
    // nothing or just the flag, are declared further down, and an override here hides both from
    // calls made through the derived type.
    virtual void OnWinningDealsLeaderboardButtonPressed(const Shared<KivoDealBase>& deal, bool showSMHTWButton);
    virtual std::string GetLeaderboardHeader(const Shared<KivoDealBase>& deal);
    virtual std::string GetLeaderboardSubHeader(const Shared<KivoDealBase>& deal);
    virtual std::string GetLeaderboardSubHeaderForDailyChallengeDate(const DateTime& date);
    // Pure, as is the next method: each game supplies its own names and headers. They are separate
    // lists, so nothing in the types keeps their lengths or order in step.
    virtual std::vector<std::string> GetLeaderboardNames() = 0;
    virtual std::vector<std::string> GetYourBestHeaders() = 0;
    virtual KivoLeaderboardController* ShowLocalLeaderboard(int32_t leaderboardType,
                                                            const std::vector<std::string>& tabNames);
    virtual void OnLocalLeaderboardButtonPressed() {}
    virtual void OnSMHTWButtonPressed(KivoLeaderboardController* leaderboard, const Shared<KivoDealBase>& deal);
    virtual void ShowDailyChallengeFTUE(bool openToLastPage);
    virtual KivoReplayController* ShowReplayControls();
    virtual void HideReplayControls();
    virtual void HandleFirstViewPushed();
    virtual bool useTrueBannerSizeForHeaderHeight() const { return false; }
    // The questions about whether a banner may appear are virtual, while the TryToShow methods
    // further down are not. A game changes the policy by overriding the questions.
    virtual bool PlayfieldBannerAdsAvailable();
    virtual bool HeaderPlayfieldBannerAdEnabled();
    virtual bool ToolbarPlayfieldBannerAdEnabled();
    virtual void UpdatePlayfieldBannerAdSpace();
    // Hiding the banner and giving up its space are separate choices. With collapseSpace false the
    // strip is meant to keep its room, so the table need not move.
    virtual void HidePlayfieldBannerAds(bool collapseSpace);
    virtual bool CurrentGameStateAllowsPlayfieldBannerAds();
    virtual bool ArePlayfieldBannerAdsEnabledForAnyLayout();
    virtual void HandleLastViewPopped();
    virtual void ShowHUD(bool argShowHUD);
    virtual void ResetHUDHeaderValues() {}
    // The config is shared and not copied at the call, so a caller that keeps its pointer and
    // edits it later may alter a toast that is still waiting. Make a new config for each toast.
    virtual bool EnqueueToast(ToastType type, std::shared_ptr<KivoToastConfig> config);
    // onPreview, onSet and onCancel have the same type, so passing them in the wrong order
    // compiles without a warning. The page and type numbers before them can be swapped just as
    // silently.
    virtual KivoCustomizePickerController* ShowThemesPickerMenu(int32_t page, int32_t type,
                                                                CustomizationPreviewCallbackCB onPreview,
                                                                CustomizationPreviewCallbackCB onSet,
                                                                CustomizationPreviewCallbackCB onCancel,
                                                                Action onTweenIn = {});
    // A second, non-virtual overload takes ids in place of the three definitions. A literal 0 in
    // those places matches the id version exactly, while nullptr selects this one, so write
    // nullptr to pass no definition.
    virtual KivoCustomizePreviewController* ShowCustomizePreviewer(int32_t mode, const KivoBackgroundDefinition* bg,
                                                                   const KivoCardFaceDefinition* face,
                                                                   const KivoCardBackDefinition* back,
                                                                   const std::string& entryPoint, Action onSet,
                                                                   Action onCancel);
    virtual std::string GetNewCardFacePopUpImageName(bool useFourColorSuit);
    // Has to be matched by StopPlayButtonGlow once the button no longer needs attention.
    virtual void StartPlayButtonGlow();
    virtual void StopPlayButtonGlow();
    virtual void FadeTableauBackgrounds(bool argShowHUD);
    // Returns a fresh list, so an override can call this version and then add, remove or reorder
    // entries before returning it.
    virtual std::vector<Shared<KivoListViewEntryModelBase>> CreateLegalSettingsList();
    virtual void ShowUserDataRightsSettings();
    virtual KivoAnimationCollectionMenuController* ShowAnimationCollectionMenu(const Shared<Template>& screenAsset);
    // By default this repeats the configured flag. Override it when the choice depends on more
    // than configuration, such as the kind of deal just won.
    virtual bool ShouldUseQuickVictoryAnimation() { return useQuickVictoryAnimation(); }
    virtual bool CanHideProgressionUIBetweenWinningSequences();
    virtual void ShowDailyStreakEndGameController(Action callback);
    virtual void OnDailyStreakNewFeaturePromptPlayClicked();
    virtual LinkStatus CanDeepLinkToView();
    virtual bool ShouldCancelDeepLinkForGameInProgress();
    // Still virtual, so a game can handle its own links first and pass the rest to this version.
    // The returned status is how the link manager learns what became of the link.
    LinkStatus AttemptHandleLink(const PendingLink& pendingLink, HandlingContext context) override;
    virtual void ShowWelcomeBackPopup();
    virtual void DealWelcomeBackPopupGame();

    // ---- input and HUD interaction
    void DisableInput();
    void EnableInput();
    bool IsInputEnabled() const;
    void BringBackgroundCameraToFront();
    void SendBackgroundCameraToBack();
    void SetHUDButtonInteraction(bool allow);
    void PlayGoalsButtonWiggleAnimation();
    void SubscribeToScreenSizeChanged(const OnScreenSizeChangedCallback& callback);
    // Takes the delegate again and not a token, so a subscriber keeps the one it passed to
    // SubscribeToScreenSizeChanged in order to remove it.
    void UnsubscribeFromScreenSizeChanged(const OnScreenSizeChangedCallback& callback);

    // ---- daily challenges
    KivoDailyChallengesController* ShowDailyChallengesUI() { return ShowDailyChallengesUI({}, {}); }
    bool IsDailyChallengesUIShowing() const;
    /// The calendar's selected day, date only; the minimum date without a calendar.
    DateTime GetSelectedDate() const;
    // Today's date comes first and the chosen date second. With today the 10th and the 12th
    // chosen, swapping them would make the 12th count as today, and the compiler would not object.
    void AttemptDealSelectedDailyChallenge(const DateTime& currentDate, const DateTime& selectedDate);
    void DealSelectedDailyChallenge(const DateTime& selectedDate);
    /// Today's challenge by the server's clock, `dayOffset` days on.
    void DealCurrentDailyChallenge(int dayOffset);
    void OnDailyChallengesTrophyMeterPressed();
    // The first action belongs to the choice of not dealing and the second to the random deal.
    // Both have the same type, so their order is the only thing that tells them apart.
    void ShowDailyChallengeNetworkNotAvailableMessageBox(Action onNoDeal, Action onRandomDeal);
    /// The box is kept in rvMessageBox while it shows: its future-deal button leaves it up during the video.
    void ShowDailyChallengeFutureDaysMessageBox(Action onClassicDeal, Action onFutureDeal);
    void CloseRVFutureDayPopUp();

    // ---- heights and bars
    float GetTimedEventToolBarToggleTravelDistance();
    void PositionTimedEventToolbar();
    void OnBottomBarHeightChanged();
    /// Lays the table out again when the bottom bar's height is no longer the one it was laid out with.
    void FollowBottomBarHeight();
    void SetupTimedEventToolbar(const KivoStringBackedSceneObjectAsset& toolbarAsset);
    // True here asks for hiding, while true in UpdateTimedEventToolbarVisibility asks for showing.
    // False here only lifts the forced hide; it is not a demand to show the bar.
    void UpdateTimedEventToolbar(bool forceHidden);
    void UpdateTimedEventToolbarVisibility(bool visible);
    void ToggleTimedEventToolbar();

    // ---- playfield banner
    void TryToShowPlayfieldBannerAd();
    bool IsPlayfieldBannerAdObjectActive();
    void TryToShowHeaderPlayfieldBannerAd();
    void TryToShowToolbarPlayfieldBannerAd();
    void ShowHeaderPlayfieldBannerAd();
    void ShowToolbarPlayfieldBannerAd();
    void CollapseHeaderPlayfieldBannerAdSpace(bool collapseSpace);
    void HideToolbarInternalPlayfieldBannerAd(bool collapseSpace);

    // ---- coordinates and sizes
    Vector2 UIToScreenSpace(Vector2 ui);
    // The result is in UI space. To test a world point against the UI, chain the calls:
    // WorldToUISpace, then UIToScreenSpace, then IsScreenPointBlockedByUI or
    // IsPointInRectTransform.
    Vector2 WorldToUISpace(Vector3 worldPoint);
    // The rectangle is taken by reference, so a caller with a pointer checks it for null first.
    bool IsPointInRectTransform(Vector2 screenPoint, RectTransform& rect);
    Vector2 GetCrossPromoGetXImagePixelSize();
    Vector2 GetCrossPromoTrayImagePixelSize();
    Vector2 GetCrossPromoResultsImagePixelSize();
    bool IsCrossPromoTrayClosed();

    // ---- results, nickname, trophy room
    KivoResultsController* ShowResultsUI(bool performNewRecordAnimations, Action onTweenInComplete = {});
    bool ShouldShowRoyalGardenOnResultsScreen();
    std::vector<Shared<Template>> LoadResultsScreenRoyalGardenPrefabs();
    KivoNicknamePopupController* ShowNicknameUpdate();
    KivoTrophyRoomPopupController* ShowTrophyRoom();

    // ---- badges
    void AddSettingsBadgeListener(const Delegate<void(bool)>& listener);
    void AddGoalsBadgeListener(const Delegate<void(bool)>& listener);

    // ---- deal-based content
    void ShowDealBasedHeaderContent();
    // Despite the name, the deal is an argument, and as a Shared it can be empty.
    bool ShouldShowDealNumberLabelForCurrentDeal(const Shared<KivoDealBase>& deal);
    void AttemptToShowDealNumberLabel();
    void UpdateDealNumberLabelToggleVisibility(bool animate);

    // ---- play menu, settings menus, message boxes, loading
    KivoListViewController* CreateListViewController();
    // Unlike CreateSettingsMenu it takes no button text and no destroyOnDismiss flag, so a caller
    // that needs control over either uses the longer form and shows the menu itself.
    KivoListViewController* CreateAndShowSettingsMenu(const std::string& title,
                                                      std::vector<Shared<KivoListViewEntryModelBase>> entries,
                                                      Action closeAction);
    void AddInteractionAnalyticsEventsToSettingsMenu(KivoListViewController* menu, const std::string& menuName);
    void DismissASettingsMenu(KivoListViewController* menu);
    void RemoveDarkModeBadgeFromSettings();
    // The data-rights popups, built for the data-rights manager and returned not shown.
    template <class T>
    T* CreateUserDataRightsConfirmationPopup(const Shared<Template>& prefab) {
        // T cannot be deduced from the template argument, so the caller names it, as in
        // CreateUserDataRightsConfirmationPopup<MyPopup>(prefab). The same holds for the three
        // creators that follow. Member templates cannot be virtual, so a game cannot override
        // them.
        return InstantiateMultiLayoutUI<T>(prefab);
    }
    template <class T>
    T* CreateUserDataRightsRequestStatusPopup(const Shared<Template>& prefab) {
        return InstantiateMultiLayoutUI<T>(prefab);
    }
    template <class T>
    T* CreateUserDataRightsRevokedPopup(const Shared<Template>& prefab) {
        return InstantiateMultiLayoutUI<T>(prefab);
    }
    template <class T>
    T* CreateUserDataRightsCaliforniaRightsPopup(const Shared<Template>& prefab) {
        return InstantiateMultiLayoutUI<T>(prefab);
    }
    // Creating and showing are separate, so a caller sets the text and buttons in between and then
    // calls ShowMessageBox. Passing nullptr to this name selects the overload that takes a parent.
    KivoMessageBoxController* CreateMessageBox();
    KivoMessageBoxController* CreateMessageBox(Transform* parent);
    KivoMessageBoxController* CreateMessageBox(const Shared<Template>& messageBoxPrefab);
    void ShowMessageBox(KivoMessageBoxController* box);
    void ShowMessageBox(KivoMessageBoxController* box, bool playMessageBoxSound);
    void ShowMessageBox(KivoMessageBoxController* box, const std::string& popupName);
    // A literal name must not fall to the sound overload.
    void ShowMessageBox(KivoMessageBoxController* box, const char* popupName) {
        // A pointer converts to bool by a built-in conversion, which wins over building a
        // std::string. Without this overload ShowMessageBox(box, "offline") would mean play the
        // sound, and the name would be lost. The name must not be null, since std::string cannot
        // be built from a null pointer.
        ShowMessageBox(box, std::string(popupName));
    }
    void ShowMessageBoxWithoutDefaultAudio(KivoMessageBoxController* box);
    void DismissMessageBox(KivoMessageBoxController* box);
    KivoJiraReportBugPopupController* CreateJiraReportBugPopup();
    // The returned id is what StopLoading needs, so keep it and stop the operation on failure
    // paths as well. The defaults give no cancel callback, a 0.5 delay, a cancellable operation
    // and no ad placement; setting the last one means spelling out the first three.
    uint32_t StartLoading(Delegate<void()> cancelCallback = {}, float showDelay = 0.5f, bool cancellable = true,
                          bool isAdPlacement = false);
    void StopLoading(uint32_t operationId);
    // Takes no operation id, so it ends no operation; each one still needs its own StopLoading.
    void SetLoadingIndicatorVisibility(bool visible);

    // ---- HUD reactions
    bool IsHUDSetToShow() const { return wantsToShowHUD; }
    // With a delay the request is finished later by OnTapToSkipDelayEnded, which receives the same
    // visibility and layer values. The defaults mean the normal layer and no delay.
    void SetTapToSkipVisibility(bool visibility, bool forceTopLayer = false, float delayStart = 0);
    // The last action belongs before the original view goes away and onAnimationCompleted after
    // the animation, so work that still needs the view goes in the last one. A null audio hook
    // means no override.
    void DismissViewWithGenieEffect(KivoIPresentableUIView* view, RectTransform* target,
                                    Action onAnimationCompleted = {}, const KivoAudioHook* audioHookOverride = nullptr,
                                    Action actionToRunBeforeDismissingOriginalView = {});

    // ---- toasts and goals badge
    void DequeueNextToast();
    // Covers the toasts that are waiting, not the one on screen. Clearing both also takes
    // DismissCurrentToast.
    void DequeueAllPendingToasts();
    void DismissCurrentToast(bool forceEarlyDismissal = false);
    void DismissToastsOfType(ToastType type);
    bool IsToastOfTypeInToastQueue(ToastType type) const;
    void ShowDealNumberToast(int32_t dealNumber);
    bool IsNewGoalsToastQueued();
    /// Whether the new-goals toast is the dedicated goal toast view rather than the plain toast.
    bool UsesNewGoalToastView() const;
    void UpdateGoalsButtonBadgeIfNeeded();

    // ---- victory, progression, level up, goals
    /// Builds the daily-challenge banner if it is still to be built; the crown and trophy steps do.
    void BuildDailyChallengeVictoryAnimation();
    Shared<KivoCrownVictoryAnimationSequence> CreateCrownVictorySequence(const Shared<KivoDealBase>& completedDeal);
    Shared<KivoTrophyVictoryAnimationSequence> CreateTrophyVictorySequence(const Shared<KivoDealBase>& completedDeal);
    void HideProgressionUI(Action onHidden = {});
    void SetProgressUIInteractable(bool interactable);
    void ShowProgressionAutomaticTitle();
    void StartProgressionAnimation(Transform* start, uint32_t awardExperience, Action onComplete = {});
    // One experience amount is given for the whole list of starts, not one for each. The
    // transforms are not owned, so they have to stay alive while the animation uses them.
    void StartProgressionAnimation(const std::vector<Transform*>& starts, uint32_t awardExperience,
                                   Action onComplete = {});
    // The flags pull in opposite directions: true in the first asks for the completion callback to
    // be used, true in the second asks for one to be cancelled. They are adjacent bools, so check
    // the order at every call.
    void CancelProgressionAnimations(bool useOnCompleteCallback, bool cancelAnimCompleteCallback);
    bool IsLevelUpViewShowing() const;
    void ShowGenderPickerDialog(Action onDone = {});
    void OnGoalsGameDealt();
    void DismissAllSagaMaps();
    void ShowGoalsTutorialPopup(Action onDone = {});
    void ShowGoalsAchievementsTutorialPopup(Action onDone = {});
    void ShowDealForfeitPopup(Action onDeal, bool showGoalsRedeal);

    // ---- settings lists
    void ShowLegalSettings();
    void DismissLegalSettings();
    // Writes into the caller's list and returns nothing, so the entries can join a list that is
    // already partly built. Where the call stands among the other additions affects where they
    // appear.
    void AddDataPrivacySettingsMenuEntries(std::vector<Shared<KivoListViewEntryModelBase>>& entries);
    void DismissUserDataRightsSettings();
    KivoListViewController* CreateGooglePlayGameMenu(const std::string& title,
                                                     std::vector<Shared<KivoListViewEntryModelBase>> entries,
                                                     Action closeAction, const std::string& buttonText);
    // The menu works through the getter and setter instead of owning the value. Whatever they
    // capture has to outlive the menu and not merely this call.
    KivoWinningDealsSettingMenuController* ShowWinningDealsSettingMenu(std::function<float()> getter,
                                                                       std::function<void(float)> setter,
                                                                       const Shared<Template>& screenAsset);
    KivoTextBlockMenuController* ShowTextBlockMenu(const std::string& title, const std::string& description,
                                                   const Shared<Template>& screenAsset);

    // ---- prompts, links, loading-screen background
    void ShowRepeatableNetworkNotAvailableMessageBox(std::function<bool()> hasInternet, Action onSuccessfulDismiss);
    /// The plain no-network box: one button that closes it and runs `onDismiss` when given.
    void ShowNetworkNotAvailableMessageBox(Action onDismiss = {});
    void ShowGenericNetworkErrorMessageBox(Action onDismiss);
    void ShowCustomizationOptionsReset(int32_t resetType);
    void ShowOrientationLockSettingRemovedPopup();
    void OnImagePickerPermissionsFailed();
    void ShowDisableDontKeepActivitiesPrompt(Action onDismissed);
    void ShowLoadingScreenBackgroundDummy();
    void DismissLoadingScreenBackgroundDummy(bool dismissImmediately, Action onDismissed = {});
    bool IsLoadingScreenBackgroundDummyVisible() const;

    // ---- customisation
    KivoCustomizePreviewController* ShowCustomizePreviewer(int32_t mode, int32_t backgroundId, int32_t cardFaceId,
                                                           int32_t cardBackId, const std::string& entryPoint,
                                                           Action onSet, Action onCancel);
    // onSet and onCancel share a type, here and in the method below, so mind their order:
    // acceptance first, cancellation second.
    void AttemptToEnableDarkMode(Action onSet, Action onCancel);
    void AttemptToDisableDarkMode(Action onSet, Action onCancel);
    // A card back picture leads to the repositioner, while a background picture leads to the
    // preview controller, so the two return types are not interchangeable.
    KivoCustomImageRepositionerController* ShowCustomCardBackImagePreview(const KivoImagePickerResults& picked,
                                                                          Action onSet);
    KivoCustomImagePreviewController* ShowCustomBackgroundImagePreview(const KivoImagePickerResults& picked,
                                                                       Action onSet);
    KivoCustomImageRepositionerController* ShowCustomImageRepositioner(bool animate = false);
    void ShowNewCardFacePopup(const KivoCardFaceDefinition* face, bool useFourColorSuit);

    // ---- leaderboards
    void OnWinningDealsLeaderboardButtonPressed();
    void OnWinningDealsLeaderboardButtonPressed(bool showSMHTWButton);
    void OnHeaderLeaderboardButtonPressed();
    void OnResultsLeaderboardButtonPressed();
    virtual bool CanShowLeaderboard(const Shared<KivoDealBase>& deal);
    // The header and subheader are both strings and the two lists are both string vectors. Either
    // pair can be swapped without a compile error, so keep names before best headers.
    KivoLeaderboardController* ShowLeaderboardForWinningDeal(const Shared<KivoDealBase>& deal, bool showSMHTWButton,
                                                             const std::string& header, const std::string& subheader,
                                                             const std::vector<std::string>& leaderboardNames,
                                                             const std::vector<std::string>& yourBestHeaders);
    // Has a framework version, unlike the pure GetLeaderboardNames, so a game overrides it only
    // when its local tabs differ.
    virtual std::vector<std::string> GetLocalLeaderboardNames();

    // ---- daily streak, collections, event rewards
    void DismissDailyStreakEndGameController();
    bool AttemptShowDailyStreakHubStartup(Action onDismissed);
    void ShowDailyStreakHub(int32_t entryPoint, Action callback);
    void DismissDailyStreakHubController();
    bool AttemptToShowDailyStreakNewFeaturePrompt();
    void ShowDailyStreakFreezePopup(Action onDismissed);
    /// A new streak notification prompt under the root canvas, not yet shown; none without its template.
    KivoDailyStreakPromptController* CreateDailyStreakPrompt();
    void ShowWinAnimationCollectionPopup(const std::string& newlyEarnedAnimationName);
    void DismissWinAnimationCollectionPopup();
    void ShowWinningAnimationCollectionNewFeaturePrompt();
    void ShowNewPieceEarnedPopup(Action callback);
    void DismissPieceEarnedPopup();
    // The first action is for building and the second for the award of extra pieces. They have the
    // same type, so only their order distinguishes them.
    void ShowExtraPiecesPopup(Action buildAction, Action extraPiecesAwarded, int32_t extraPieces,
                              bool showRewardedVideoOption);
    void ShowCansEarnedPopup(Action callback);
    void DismissCansEarnedPopup();
    void ShowPuzzleGallery(const std::string& analyticsEventName);
    // Paging stays with the caller: given a resource and a flag, onChangePage returns another
    // resource, so the detail view needs no list of its own. The returned pointer can be null and
    // should be tested.
    void ShowPuzzleGalleryDetail(
        const KivoResourceDefinition* resource, Action onPreviewSet,
        std::function<const KivoResourceDefinition*(const KivoResourceDefinition*, bool)> onChangePage);

  protected:
    // A derived class that overrides this or OnDestroyed has to call the version here explicitly,
    // otherwise the framework's part of the set-up or tear-down does not run.
    void OnCreated() override;
    void OnDestroyed() override;

    void HandleScreenResize() override;
    void HandlePushedView(KivoIPresentableUIView* view, bool forceInstantDim) override;
    void HandlePoppedView(KivoIPresentableUIView* view) override;
    void UpdateUIForPlayfieldChange() override;
    // Overriding one overload hides the base class's others of the same name. The using
    // declaration after it brings them back for this class and those derived from it.
    bool CheckForUIVisibility(int startIndex) override;
    using KivoUIManagerBase::CheckForUIVisibility;

  public:
    // Kept public between two protected sections so that code outside the class can deliver the
    // back press.
    bool OnAndroidBackButtonPressed() override;

  protected:
    void PrecacheProgressionUI();
    /// Pushes a view with its present tween and, when asked, the window-in sound.
    void PushView(KivoIPresentableUIView* view, bool playSound = true, Action onComplete = {});
    /// Dismisses a view in any stack position with its tween and, when asked, the window-out sound.
    void PopView(KivoIPresentableUIView* view, bool playSound = true, Action onComplete = {});
    /// The template at one of the lazily loaded paths, or none.
    Shared<Template> LoadLazy(const KivoStringBackedSceneObjectAsset KivoLazyLoadingDefinitions::*path) const;
    /// The template's root instantiated under the UI root, or none.
    Node* InstantiateUnderRoot(const Shared<Template>& prefab, Transform* parent = nullptr);
    void PauseGameplayTimer();
    // A plain pointer, to be tested before use and not stored across a change of game.
    KivoGameLogic* gameLogic() const;

  private:
    void OnHandednessChanged(KivoHandedness handedness);
    void OnTapToSkipDelayEnded(bool visibility, bool forceTopLayer);
    // Receives the connection check as a function and not as a result, so each press can ask
    // afresh. If the first press finds no network and the second does, only the second is a
    // success that leads to onSuccess.
    void OnRetryPressed(KivoMessageBoxController* box, std::function<bool()> hasInternet, Action onSuccess);
    // The value is a pointer so that null can mean no value, which stays distinct from an empty
    // string.
    void SendSettingSelected(const std::string& id, const std::string* value);
};
