#pragma once
#include <functional>
#include <string>
#include <vector>

#include "cardtable/ui/TavoUIManager.h"
#include "engine/base/Math.h"
#include "engine/base/Task.h"
#include "util/assets/KivoAssetDefinitions.h"

class Animator;
class Label;
class RectTransform;
class SpriteSheet;
class Transform;
class CanvasGroup;
class KivoCardStack;
class KivoPlayfieldPositioner;
class KivoFTUEHelpController;
class KivoHintsBannerController;
class KivoVictoryAnimation;
class KivoVictoryAnimationSequence;
class KivoVictoryExperienceAnimation;
class CorvaneGameLogic;
class CorvaneModelRound;
class CorvaneLazyLoadingDefinitions;
class CorvaneBiddingAnimationParameters;
class CorvaneBiddingController;
class CorvaneGoingAloneController;
class CorvaneAltDiscardController;
class CorvaneBiddingPipController;
class TurnTimerUIController;
class CorvaneRoundResultsController;
class CorvaneGameResultsController;
class CorvanePlayerHUDController;
class CorvaneTeamScoreBoxController;
class CorvanePlayerBubblesController;
class TavoBoostWidgetUIAnchor;

/// The game's UI manager: the way in to everything drawn over the card table. It shows the
/// round's banners and hosts the user's decision views; the game logic calls it at fixed points
/// of each round and each view answers through the callback its caller gave.
class CorvaneUIManager : public TavoUIManager {
    CORVANE_OBJECT(CorvaneUIManager, TavoUIManager)
  public:
    using IntCallback = std::function<void(int)>;
    using BoolCallback = std::function<void(bool)>;
    using FloatFunction = std::function<float()>;
    using BoolFunction = std::function<bool()>;

    static const int Intro;
    static const int Hide;
    static const int Highlight;
    static const int Move;

    /// The one game UI manager, or none before its creation.
    static CorvaneUIManager* gameInstance();

    CorvaneUIManager();

    // ---- set in content
    /// The game's lazily made views; answered by prefabDefs().
    Shared<CorvaneLazyLoadingDefinitions> wrenPrefabDefs;
    Ref<RectTransform> uiCorvaneRoot;
    Ref<Transform> backgroundUIGroup;
    Ref<Animator> roundStartPhoneAnimator;
    Ref<Animator> roundStartPhoneLandscapeAnimator;
    Ref<Animator> roundStartTabAnimator;
    Ref<Animator> dealerStartPhoneAnimator;
    Ref<Animator> dealerStartTabAnimator;
    Ref<Animator> trumpDeclarePhoneAnimator;
    Ref<Animator> trumpDeclarePhoneLandscapeAnimator;
    Ref<Animator> trumpDeclareTabAnimator;
    Ref<Animator> animatorBiddingOverlay;
    Ref<Label> roundStartPhoneRoundNumberText;
    Ref<Label> roundStartTabRoundNumberText;
    Ref<Label> trumpDeclareTextPhone;
    Ref<Label> trumpDeclareTextPhoneLandscape;
    Ref<Label> trumpDeclareTextTab;
    Ref<KivoHintsBannerController> hintBanner;
    /// The banner that names a moment of the round, such as a player going alone.
    Ref<KivoVictoryAnimation> corvaneCardSlamTextAnimation;
    /// The banner and the experience view of a round or game the user's side lost.
    Ref<KivoVictoryAnimation> corvaneRoundLastPlaceAnimation;
    Ref<KivoVictoryExperienceAnimation> corvaneRoundLastPlaceExperienceAnimation;
    /// The banner of a broken march; the table keeps it ready but no moment of this game raises it.
    Ref<KivoVictoryAnimation> corvaneBrokenAnimation;
    Ref<CanvasGroup> hintLabelParent;
    Shared<SpriteSheet> hintTextSpriteAsset;
    Shared<Sprite> corvanePlayButtonSprite;
    Shared<CorvaneBiddingAnimationParameters> biddingAnimationParameters;
    /// The trump caller's badge, per suit.
    Shared<Sprite> orderUp_Spades;
    Shared<Sprite> orderUp_Diamonds;
    Shared<Sprite> orderUp_Clubs;
    Shared<Sprite> orderUp_Hearts;

    // ---- views it creates
    Ref<CorvaneTeamScoreBoxController> teamScoreBoxController;
    Ref<CorvanePlayerHUDController> playerHUDs;
    /// The seats' speech bubbles.
    Ref<CorvanePlayerBubblesController> playerBubblesController;
    Ref<TurnTimerUIController> turnTimerUIController;
    Ref<CorvaneRoundResultsController> corvaneRoundResultsControllerV2;
    /// Made anew for each showing.
    Ref<CorvaneGameResultsController> gameResultsController;
    /// A second round results view; nothing makes it, it is only resized and read when set.
    Ref<CorvaneRoundResultsController> corvaneRoundResultsController;
    Ref<CorvaneBiddingPipController> playerBidPipsController;
    Ref<CorvaneBiddingController> biddingController;
    Ref<CorvaneGoingAloneController> goingAloneController;
    Ref<CorvaneAltDiscardController> altDiscardController;
    /// Where the table shows a running boost; the table's layout places and scales it.
    Ref<TavoBoostWidgetUIAnchor> playfieldBoostWidget;

    // ---- state
    bool isShowingGameResultsController = false;
    Shared<KivoVictoryAnimationSequence> corvaneCardSlamTextAnimationSequence;
    FloatFunction hintBannerYPositionOverride;
    bool useExtendedHintBannerWidth = false;
    bool hintBannerInTopBar = false;
    BoolFunction hintBannerInTopBarWhen;
    bool hintBannerBesideExperience = false;  // the experience header was up when the banner was placed
    /// The banner's place over the table, to go back to from the top bar.
    Ref<Transform> hintBannerTableParent;

    CorvaneGameLogic* gameLogic() const;
    /// The trump caller's badge for a suit (1 to 4); none for others.
    Shared<Sprite> GetOrderUpSprite(int suit) const;

    // ---- life cycle
    KivoLazyLoadingDefinitions* prefabDefs() const override;
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void HandleHandednessChanged(KivoHandedness handedness) override;
    void UpdateUIForPlayfieldChange() override;
    /// The bidding overlay lies over the table on the table's own canvas, not on it: it goes off and
    /// on with the table under a covering screen.
    bool CheckForUIVisibility(int startIndex) override;
    using TavoUIManager::CheckForUIVisibility;

    // ---- round start and banners
    void HandleUIForNewRound();
    Animator* GetTrumpDeclareAnimator();
    void SetTrumpDeclareText(int suit);
    void StartCorvaneMomentTextAnimationSequence(const std::string& header);
    void TriggerBiddingOverlay(bool argShow);
    void ShowDealerToken();
    /// Drops a dealer token still on its way, and refuses one until the next round's start.
    void StopDealerToken();
    Task WaitToExecuteAction(float delay, std::function<void()> action);

    // ---- decision views
    void ShowBiddingPhaseView(IntCallback onBidChosen, int currBidIndex);
    void ShowDiscardPhaseView(BoolCallback onChoiceMade);
    void ShowGoingAloneView(std::function<void()> onGoingAloneChosen, std::function<void()> onNoThanksChosen);
    void ShowAltDiscardView(std::function<void()> onDiscardCB);
    void DismissAltDiscardView();
    void DismissBiddingPhaseView();
    void DismissGoingAloneView();
    bool IsBiddingPhaseViewShowingOnTop() const;
    bool IsGoingAloneViewShowingOnTop() const;
    bool IsNonDismissingViewDisplayed() const;

    // ---- bid pips
    void InitializeBidPips();
    void UpdateBidPipVisibility(bool show, bool reset);

    // ---- results
    /// False when the results cannot be shown: then nothing waits for their dismissal.
    bool ShowRoundResults(bool animate, std::function<void()> onDismissCallback);
    /// False when the game results cannot be made.
    bool ShowResultsMenu(bool isEndGameFlow, bool isShownAtLaunch);
    void DismissResultsMenu(bool animate, std::function<void()> dismissRoundResultCallback);
    bool IsRoundResultsShowing();
    bool IsGameResultsShowing() override;
    /// What the table waits on (round results waiting for their Next, the user's bid or discard, a popup
    /// before a relaxed game) goes with the rest, and still leads on once the table is clear.
    void DismissAllViewsImmediately() override;
    /// While set, a sweep leaves the first start's how-to-play away for good: for a screen opened from
    /// outside the game's own flow over the first start (a tool showing one screen).
    void SetSweptFirstRunHelpStaysAway(bool staysAway) { sweptFirstRunHelpStaysAway_ = staysAway; }
    void UpdateRoundResultsAvatars();

    // ---- victory sequences
    bool ShouldUseQuickVictoryAnimation() override;
    Shared<KivoIWinningSequence> CreateVictorySequence(const std::string& headerText, const std::string& subheaderText,
                                                       bool gotNewRecord, const std::string& animationCollectionName,
                                                       float animationCollectionDelay) override;
    Shared<KivoVictoryExperienceAnimationSequence> CreateExperienceVictorySequence(
        uint32_t experienceEarned, int32_t clipType, bool shouldHideProgressionUIAtEnd,
        const KivoGameWonExpResult* result) override;
    void OnDailyStreakNewFeaturePromptPlayClicked() override;

    // ---- hint banner and positions
    void PositionHintBanner();
    /// Whether the trump or a moment's banner is up over the top bar.
    bool TopBarBannerShown();
    void HideHintUnderTopBarBanner();
    /// A ghost match's score bar, which stands in the top bar's band, gives way while a text stands there.
    void HideGhostMatchBarUnderTopBarText();
    void SetUseExtendedHintBannerWidthOverride(bool extend) { useExtendedHintBannerWidth = extend; }
    void SetHintBannerYPositionOverride(FloatFunction yPosOverride) { hintBannerYPositionOverride = yPosOverride; }
    /// The banner stands in the top bar between its two buttons, scaled to the bar, instead of over the table:
    /// always, or whenever `when` holds, asked each time the banner is placed.
    void SetHintBannerInTopBar(bool inTopBar, BoolFunction when = {}) {
        hintBannerInTopBar = inTopBar;
        hintBannerInTopBarWhen = std::move(when);
    }
    float GetHintBannerYPosition();
    /// The top of the user's seat display, in the banner's coordinates over the table; 0 without one.
    float GetUserSeatTop();
    float GetCorvaneBrokenYPosition();
    Vector2 ViewportToWorldPoint(Vector2 viewportPoint);
    Vector2 ConvertFromPlayfieldToUISpace(KivoPlayfieldPositioner* positioner, Vector3 v);

    // ---- table fades
    void FadeTableauBackgrounds(bool argShowHUD) override;
    void FadeCardStack(KivoCardStack& stack, bool fadeIn);

    // ---- toolbar, menus and analytics
    bool useTrueBannerSizeForHeaderHeight() const override { return true; }
    bool clientAppSupportsPlayfieldBanners() const override { return false; }
    bool useOpaqueImageForPlayfieldBanners() const override { return false; }
    bool DoesGameSupportBannerAdsForDevicePlatform() override { return false; }
    bool UseNewNicknameUI() override { return true; }
    std::vector<std::string> GetLeaderboardNames() override { return {}; }
    std::vector<std::string> GetYourBestHeaders() override;
    std::string GetCurrentDeviceAndOrientationString() override;
    LocString GetGoalsTutorialGoalDescKey() override;
    void InitSupportedOrientations() override;

    void InitToolbar() override;
    void ConfigureGoalToolbarButton() override;
    bool IsToolbarButtonsActive() override;
    void ShowToolbarForCurrentGameAndAppUserHasControl();
    void OnMoreGamesButtonPressed();
    void OnHelpButtonPressed();
    void OnGoalsButtonPressed() override;
    void OnPlayButtonPressed();
    void OnHintButtonPressed();

    KivoFTUEHelpController* ShowTutorialView(int startPageNumber, bool argKeepOpenUntilEnd);
    KivoFTUEHelpController* ShowTutorialHowToPlayView(int startPageNumber, bool argKeepOpenUntilEnd);
    bool IsTutorialViewShowing();
    void DismissTutorialView();
    void ShowGoalsUI(Action onDonePressed = {}, bool shouldAwardGoals = false) override;
    void OnMidGameScoreButtonPressed() override;
    void ShowEmojiStylePopup();

    KivoPlayMenuController* BuildPlayMenuController() override;
    void ConfigurePlayMenuBeforeShowing() override;
    void ConfigureDefaultPlayMenuButtons() override;
    void DealNewGameFromPlayMenu() override;
    void DismissPlayMenu() override;
    void OnPlayMenuOnlinePressed(const std::string& location) override;
    bool AreNonTutorialPlayMenuFeaturesEnabled() override;
    bool ShouldSuppressForfeitWarning() override;

    void ShowSettingsMenu() override;
    void UpdateCustomerServiceBadging(bool argShouldShowBadging);
    void UpdateSettingsMenuBadging(bool argShouldShowBadging);
    void ResetHUDHeaderValues() override;

  protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void HandleScreenResize() override;
    void HandleShownView(KivoIPresentableUIView* view) override;
    void HandlePushedView(KivoIPresentableUIView* view, bool forceInstantDim) override;

  private:
    void ScrollSettingsMenuToEntry(std::string_view id);
    /// The content path of one of the game's lazily made views; empty when unset.
    std::string ViewPath(KivoStringBackedSceneObjectAsset CorvaneLazyLoadingDefinitions::*path) const;
    KivoFTUEHelpController* ShowHowToPlayPages(const std::string& path, int startPageNumber, bool keepOpenUntilEnd,
                                               bool logClose);
    void DismissRoundResults(bool animate, std::function<void()> completion);
    Animator* RoundStartAnimator();
    Animator* DealerStartAnimator();
    void LogToolbarEvent(std::string_view name, int services);
    void HideTitleGenderTabs();
    void ShowGameResultsOnceTableIsClear();
    void ShowFirstRunHelpOnceTableIsClear();
    void WaitForClearTable();
    void CheckSweptViewsOnNextFrame();
    void CheckSweptViews();
    void CheckSweptGameResults();
    void CheckSweptFirstRunHelp();
    void CheckSweptDecision();
    void CheckSweptNewGamePopup();
    void StopWaitingForClearTable();
    std::vector<TaskHandle> waits_;
    Shared<KivoTweenerBase> dealerTokenTween_;
    Ref<KivoProgressionController> genderTabsHiddenOn_;
    bool dealerTokenShown_ = false;
    bool gameResultsSwept_ = false;
    bool firstRunHelpSwept_ = false;
    bool newGamePopupSwept_ = false;
    /// How the user's decision views on screen were asked, so that one swept unanswered is asked again.
    std::function<void()> askBidding_;
    std::function<void()> askGoingAlone_;
    bool biddingAsksDiscard_ = false;
    /// A decision view swept unanswered: how to ask again, the round that waits for the answer, and
    /// whether the answer is a discard (else a bid).
    std::function<void()> sweptDecision_;
    Shared<CorvaneModelRound> sweptDecisionRound_;
    bool sweptDecisionIsDiscard_ = false;
    bool sweptFirstRunHelpStaysAway_ = false;
    bool waitingForClearTable_ = false;
    bool sweptCheckPending_ = false;
};
