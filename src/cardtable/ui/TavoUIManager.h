/*
 * Declares the state and the hook points through which a card game puts its own screens on top of
 * the framework's UI manager. The class is abstract: the game supplies the pure virtual
 * operations, while the other virtual ones have a version here that a game may replace. Steps that
 * lead out of a running game take the action to run as a callback, since the player may first have
 * to answer a forfeit dialog. Curtain transitions take a callback for their end in the same way.
 * Banner rules are split between stored flags and virtual queries.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/EnumNames.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoPlayMenuController.h"

// Naming these classes is enough here because the header uses them just as pointers or inside Ref
// and Shared. A source that calls into one of them needs its full header.
class Sprite;
class KivoListViewController;
class KivoIPresentableUIView;
class TavoCurtainTransitionView;
class TavoDailyChallengerFeatureRevealController;
class TavoDailyChallengerResultsLoseController;
class TavoDailyChallengerResultsWinController;
class TavoMultiTrackerWidgetUIAnchor;
class TavoGameLogic;

/// The card-game layer's UI facade: the play menu with its competitive and online buttons and a
/// forfeit warning before leaving a game, the undo slot that turns into a leagues button, the
/// statistics menu, curtain transitions, the header's deal-type button, the daily-challenge
/// calendar and toast, and the banner-space rules of the table. The game derives from it.
class TavoUIManager : public KivoUIManager {
    CORVANE_OBJECT(TavoUIManager, KivoUIManager)
  public:
    // Says where an attempt to leave the game came from. Invalid is zero and is what
    // contextForAttemptedForfeit starts with, so an unset context can be told from a real one. A
    // value added here also needs its name in the ENUM_NAMES list below the class.
    enum class ForfeitWarningContext : int32_t {
        Invalid = 0,
        ForceWarning = 1,
        ForceNoWarning = 2,
        PlayMenuLeagues = 3,
        PlayMenuNewGame = 4,
        PlayMenuOnline = 5,
        EventDailyTournament = 6,
    };
    using ForfeitClosedCallback = std::function<void(bool forfeit)>;
    using DoneCallback = std::function<void()>;

    static constexpr std::string_view KEY_FIREBASE_BANNERS_ALLOWED = "playfield_banner_enabled";
    static constexpr std::string_view KEY_FIREBASE_BANNERS_USE_OPAQUE = "playfield_banner_use_opaque";
    static constexpr std::string_view FORFEIT_DIALOG_IMAGE = "Message Box Images/Img_Popup_Icon_MessageBox_Privacy_";
    static constexpr std::string_view WARNING_IMAGE = "Message Box Images/Img_Popup_Icon_MessageBox_Warning_";
    // Float division gives about 1.78; with integer operands the constant would be 1.
    static constexpr float SHORT_PHONE_ASPECT_RATIO = 16.0f / 9.0f;

    /// The UI manager when it is the card-game layer's, else none.
    static Ref<TavoUIManager> TavoInstance();

    TavoUIManager();

    // ---- fields, in declaration order
    Shared<Sprite> toolbarButtonLeaguesSprite;
    Ref<KivoListViewController> statisticsMenu;
    /// The daily challenger's results, dismissed with the calendar.
    Ref<TavoDailyChallengerResultsWinController> dailyChallengerResultsWinController;
    Ref<TavoDailyChallengerResultsLoseController> dailyChallengerResultsLoseController;
    Shared<Sprite> toolbarButtonUndoSprite;
    Ref<TavoCurtainTransitionView> curtainsTransitionView;
    Ref<TavoMultiTrackerWidgetUIAnchor> playfieldWidgetAnchor;
    // A list and not a single reference, so several views can be held at once. Views on their way
    // out have a list of their own, curtainsDismissingViews_.
    std::vector<Ref<Behaviour>> curtainsShowingViews;
    Ref<TavoDailyChallengerFeatureRevealController> dailyChallengerFeatureRevealController;
    bool hasShownPlayfieldBannerSpacingThisSession = false;
    ForfeitWarningContext contextForAttemptedForfeit = ForfeitWarningContext::Invalid;
    Shared<Template> getProgressionBarPrefabPath_LastCachedPrefabPath;
    bool hasFirebasePlayfieldBannerValueRecentlyChanged = false;
    bool firebaseAppSupportsPlayfieldBanners = false;
    bool firebaseAppUseOpaqueForPlayfieldBanner = false;
    bool defaultInAppPlayfieldBannersOpaqueValue = false;

    // ---- new overridable operations, in slot order
    virtual bool clientAppSupportsPlayfieldBanners() const { return false; }
    // Answers from the stored flag, unlike the two banner queries beside it, which are fixed at
    // false. The flag starts as false, and a game that overrides this must read the flag itself if
    // stored values are still to count.
    virtual bool useOpaqueImageForPlayfieldBanners() const { return firebaseAppUseOpaqueForPlayfieldBanner; }
    virtual bool clientSupportsPlayfieldBannersOnShortPhones() const { return false; }
    virtual void ShowStatisticsMenu();
    // One of six operations marked = 0 in this class. A derived game that leaves one of them out
    // stays abstract itself and cannot be created.
    virtual void InitSupportedOrientations() = 0;
    virtual void OnMidGameScoreButtonPressed() = 0;
    virtual void InitToolbar();
    virtual void UpdateToolbarUndoButtonInteractionForCurrentGameState();
    virtual void ConfigureGoalToolbarButton();
    virtual void ConfigureUndoToolbarButton();
    virtual bool ShouldShowUndoToolbarButtonAsLeagues();
    virtual void OnUndoButtonPressed();
    virtual bool IsToolbarButtonsActive() = 0;
    virtual KivoPlayMenuController* BuildPlayMenuController() = 0;
    virtual void ConfigurePlayMenuBeforeShowing();
    virtual bool AreNonTutorialPlayMenuFeaturesEnabled();
    virtual bool AttemptToConfigureTutorialOnlyPlayMenuButtons();
    virtual void ConfigureDefaultPlayMenuButtons();
    virtual void OnPlayMenuNewGamePressedFromTutorial();
    virtual void DealNewGameFromPlayMenu() = 0;
    virtual void OnPlayMenuOnlinePressed(const std::string& location);
    virtual bool ShouldSuppressForfeitWarning();
    // Virtual, unlike AttemptForfeitWarningBeforeAction, so a game can replace the path into
    // online play without touching the one shared by other actions.
    virtual void AttemptForfeitWarningBeforeStartingOnlineGame(DoneCallback callback);
    virtual bool IsGameResultsShowing() = 0;
    virtual bool IsTutorialGameActive();
    virtual bool defaultInAppPlayfieldBannersValue() const { return false; }

    // ---- overrides of the framework's manager
    void DoFirstUpdate() override;
    void CreateInGameHeader() override;
    Shared<Template> GetProgressionBarPrefab() override;
    std::string GetTrophyRoomSolvedTextFormat() override;
    void ShowDealBasedToolbarButtons() override;
    // The default argument comes from the static type the caller uses, while the body that runs
    // comes from the object. Keep it equal to the base's default, or a call through KivoUIManager
    // and one through this class would pass different values. The same goes for the other
    // overrides that have one.
    void ToggleToolbar(Action onComplete = {}) override;
    void InitPlayMenu() override;
    void ShowPlayMenu(Action onComplete = {}) override;
    bool IsScreenPointBlockedByUI(Vector2 screenPosition) override;
    void ShowProgressionUI(bool withInteraction, Action onShown = {}) override;
    bool ShouldShowBadgeOnGoalsButton() override;
    int32_t GetAmountShouldShowOnGoalsBadge() override;
    bool PlayfieldBannerAdsAvailable() override;
    bool HeaderPlayfieldBannerAdEnabled() override;
    void UpdatePlayfieldBannerAdSpace() override;
    void HidePlayfieldBannerAds(bool collapseSpace) override;
    bool CurrentGameStateAllowsPlayfieldBannerAds() override;
    void ShowHUD(bool argShowHUD) override;
    // The three delegates share one signature, so two of them swapped at a call still compile.
    // Their order is preview, set, cancel.
    KivoCustomizePickerController* ShowThemesPickerMenu(
        int32_t page, int32_t type,
        Delegate<void(int32_t, const KivoBackgroundDefinition*, const KivoCardFaceDefinition*,
                      const KivoCardBackDefinition*)>
            onPreview,
        Delegate<void(int32_t, const KivoBackgroundDefinition*, const KivoCardFaceDefinition*,
                      const KivoCardBackDefinition*)>
            onSet,
        Delegate<void(int32_t, const KivoBackgroundDefinition*, const KivoCardFaceDefinition*,
                      const KivoCardBackDefinition*)>
            onCancel,
        Action onTweenIn = {}) override;
    // Declaring this overload hides the base's other overloads of the same name, and the
    // using-declaration after it brings them back. ShowDailyChallengesUI below has its
    // using-declaration for the same reason.
    KivoCustomizePreviewController* ShowCustomizePreviewer(int32_t mode, const KivoBackgroundDefinition* bg,
                                                           const KivoCardFaceDefinition* face,
                                                           const KivoCardBackDefinition* back,
                                                           const std::string& entryPoint, Action onSet,
                                                           Action onCancel) override;
    using KivoUIManager::ShowCustomizePreviewer;
    std::vector<Shared<KivoListViewEntryModelBase>> CreateLegalSettingsList() override;
    bool CanHideProgressionUIBetweenWinningSequences() override;

    // ---- daily challenges calendar
    KivoDailyChallengesController* CreateDailyChallengesMenu() override;
    using KivoUIManager::ShowDailyChallengesUI;
    /// Shown at once: the layer's calendar reads the clock it has.
    KivoDailyChallengesController* ShowDailyChallengesUI(Action onComplete, const std::string& entryPoint) override;
    void OnDailyChallengePlayPressed() override;
    void DismissDailyChallengesUI() override;
    void ShowDailyChallengeToast() override;

    // ---- other operations
    /// Called by the card-game manager when remote values arrive.
    void LoadFirebaseRemoteCallback(bool firstRun);
    /// The goals controller when it is the layer's goals screen.
    KivoGoalsController* goalsScreenController() const;
    void OnResetStatistics();
    void DismissStatisticsMenu();
    bool IsCurrentDeviceAShortPhone();
    /// The emote picker, or none while a customisation picker is displayed.
    Node* ShowEmotePickerMenu(const std::string& entryPoint, DoneCallback onSave);
    void UpdateHeaderButtonForGameType();
    void RefreshPlayMenuBadges();
    bool ShouldBadgePlayMenu();
    void SetUndoToolbarButtonAsLeagues();
    void SetUndoToolbarButtonAsUndo();
    void OnSettingButtonPressed();
    void SetWidgetInteraction(bool allow);
    void DisplayNoInternetConnectionMessageBox();
    /// Logs and keeps the label when the loc string names no key.
    void SetPlayMenuButtonLocalizationByLocString(PlayMenuButtons button, const LocString& locString);
    void OnPlayMenuNewGamePressed();
    void AttemptForfeitWarningBeforeAction(DoneCallback action);
    // The action is handed over rather than run by the caller, because the player's answer may
    // come later. Code after the call must not assume that the action has run.
    void AttemptForfeitWarningBeforeAction(DoneCallback action, ForfeitWarningContext context);
    void OnPlayMenuLeaguesPressed();
    // The answer arrives through the callback, with true for a forfeit. The deal is passed as a
    // pointer to const, so the dialog can describe it but not change it.
    void ShowForfeitConfirmationDialog(ForfeitClosedCallback closed, const KivoDealBase* deal);
    void ShowViewWithCurtainsTransition(KivoIPresentableUIView* view, DoneCallback done);
    void DismissViewWithCurtainsTransition(KivoIPresentableUIView* view, DoneCallback done);
    void OnDailyChallengerCloseButtonPressed();
    void ShowDailyChallengerFeatureRevealPopup();
    void OnDailyChallengerFeatureRevealPlayNowPressed();
    void OnDailyChallengerFeatureRevealNotNowPressed();
    void ShowDailyChallengerToast(bool dealing);
    std::string GetProgressionBarPrefabPath();

  protected:
    void HandleScreenResize() override;
    void HandleShownView(KivoIPresentableUIView* view) override;
    void OnDestroyed() override;
    TavoGameLogic* tavoGameLogic() const;
    /// The bar may have been made before the profile's switch arrived: a hidden bar of the other kind is
    /// made again from the asset that holds now.
    void RemakeStaleProgressionBar();

  private:
    void PlacePlayfieldWidgetForHand();
    void OnHandednessValueChanged(KivoHandedness handedness);
    void RunForfeitStep(const DoneCallback& action);
    void PutCurtainViewOnScreen(const Ref<Behaviour>& view);
    std::vector<Ref<Behaviour>> curtainsDismissingViews_;
    bool hadHeaderBackdrop_ = false;
};
ENUM_NAMES(TavoUIManager::ForfeitWarningContext, Invalid, ForceWarning, ForceNoWarning, PlayMenuLeagues,
           PlayMenuNewGame, PlayMenuOnline, EventDailyTournament)
