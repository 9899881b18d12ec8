/*
 * Pairs a presentable hub screen with the per-layout element that holds its widgets and
 * animations. The controller is the side the UI system talks to: it answers the dimmer,
 * presentation and back-button calls, and it declares hub-wide operations whose counterparts sit
 * on the element. Each element keeps its own tweeners, timers and sequence flag, so animation
 * state is not shared between layouts. The end-of-game steps are split into setup, play and
 * completion methods, and the completion handlers lead from one step to the next.
 */
#pragma once
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"

// Forward declarations are enough because this header uses these classes only through Ref, Shared
// and plain pointers. A source file that calls into one of them needs the real header.
class AnimationClip;
class Button;
class ClipPlayer;
class KivoBackgroundDimmer;
class KivoCountdownTimer;
class KivoEngineAnimationTweener;
class KivoGenericTweener;
class KivoTweenSequenceController;
class Node;
class RectTransform;
class TavoLeaguesHubLeaderboardListView;
class TavoLeaguesHubNextGameView;
class TavoLeaguesHubPlayerTierView;
class TavoLeaguesPointsTallyBadge;

/// One layout of the leagues hub: the tier header, the leaderboard of the tier and the footer
/// with the next game. The end-of-game sequence plays on the layout where it started.
class TavoLeaguesHubElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(TavoLeaguesHubElements, KivoMultiLayoutElementBase)
  public:
    using CloseAction = std::function<void(bool userPressedCloseButton)>;
    using Action = std::function<void()>;

    // These two durations are ordinary members, so an instance can carry its own values. The
    // constexpr timings further down are fixed for every layout.
    float minimumPointsNumberLabelTravelDuration = 0.1f;
    float intendedTotalPointsNumberLabelTravelDuration = 2;
    Ref<Button> buttonClose;
    // The flag tells the receiver whether the user pressed the close button or the close was asked
    // for in another way. HandleCloseButtonTapped passes true.
    CloseAction onButtonCloseClicked;
    Ref<Button> buttonHelp;
    Ref<TavoLeaguesHubPlayerTierView> playerTier;
    Ref<TavoLeaguesHubPlayerTierView> activeLeaguesSeasonPlayerTier;
    Ref<Transform> nextGameFooterContainer;
    Ref<Node> widgetPlacements;
    Ref<TavoLeaguesHubNextGameView> nextGame;
    Action onSpecialOpponentOptOutClicked;
    Ref<TavoLeaguesPointsTallyBadge> leaguesPointsTallyBadge;
    Ref<TavoLeaguesHubLeaderboardListView> leaderboard;
    Ref<ClipPlayer> nextGameAnimationComponent;
    Shared<AnimationClip> nextGameInAnimation;
    Shared<AnimationClip> nextGameOutHoldAnimation;
    Shared<AnimationClip> rulesetAnimation;
    // Animations are held in two kinds of object, sequence controllers here and single tweeners
    // below, and cancelling is likewise declared separately for sequences and for tweeners. Keep
    // the two kinds apart when adding a field.
    Shared<KivoTweenSequenceController> pointsNumberedLabelTweenerSequence;
    Shared<KivoTweenSequenceController> playerRankPositionTweenerSequence;
    Shared<KivoEngineAnimationTweener> pointsBadgeAnimationTweener;
    Shared<KivoEngineAnimationTweener> nextGameAnimationTweener;
    Shared<KivoGenericTweener> pointsDisappearGenericTweener;
    Shared<KivoGenericTweener> scrollAboveFooter;
    Shared<KivoEngineAnimationTweener> rulesetAnimationTweener;

    void Init();
    void Refresh(bool shouldScrollToPlayer, bool needsToPlayRankAnimation);
    bool IsSeasonsHeaderEnabled() const;
    TavoLeaguesHubPlayerTierView* GetActiveHeader() const;
    // Returns the season header's view directly, without consulting IsSeasonsHeaderEnabled, and
    // gives null when the reference is not set. It is therefore no substitute for GetActiveHeader.
    TavoLeaguesHubPlayerTierView* GetActiveLeaguesSeasonPlayerTierView() const {
        return activeLeaguesSeasonPlayerTier.get();
    }
    TavoLeaguesHubNextGameView* GetLeaguesHubNextGameView() const { return nextGame.get(); }
    RectTransform* GetSeasonBadgeTransform() const;
    void ScrollToPlayer();
    void AnimateScrollToPlayer();
    void SetLeaderboardListviewPlayerName(const std::string& nickname);
    void UpdateSpecialOpponentLeaderboardLineItemState();
    void OnLeaguesHubPointsAnimationFinished();
    void DoUpdate(KivoTimeVals timeVals);
    void SetAllButtonsInteractable(bool interactable);
    void HandleCloseButtonClicked(bool userPressedCloseButton);
    void HandleHelpButtonClicked();
    // Takes no argument, so it fits a plain tap callback, and fills in the flag that marks the
    // close as the user's own. Code that closes the hub by itself should call
    // HandleCloseButtonClicked with false instead.
    void HandleCloseButtonTapped() { HandleCloseButtonClicked(true); }
    void HandleScreenSizeChanged(const KivoLayout& layout);
    // The completion is taken by value, so it can be kept after the caller's own copy is gone.
    // Anything it captures by reference or pointer must still be alive when it runs.
    void StartAnimationsForRulesetEditView(bool forwards, bool skipToEnd, Action completion);
    void ForceUpdateLeaguesHub(int currentPoints);
    void ForceUpdateParticipantsNewRankPosition();
    void CancelAllLeaderboardHubAnimations();
    void CancelAllSequences();
    void CancelAllTweeners();
    void OnViewWillBeShown();
    void OnViewWillBeDismissed();
    void OnViewDismissed();

    // ==== end-of-game sequence (bodies in hub-views/TavoLeaguesHubElements.EndOfGame.cpp)
    static constexpr float POINTS_NUMBER_LABEL_Y_TRAVEL_DISTANCE = 20;
    // Equal to the default of minimumPointsNumberLabelTravelDuration but independent of it, so
    // changing one leaves the other at 0.1.
    static constexpr float POINTS_NUMBER_LABEL_Y_TRAVEL_DURATION = 0.1f;
    static constexpr float NEXT_GAME_OPEN_DELAY_ANIM = 0.8f;
    static constexpr float POINTS_DISAPPEAR_DELAY_ANIM = 1.2f;
    static constexpr float POINTS_DISAPPEAR_DURATION = 0.3f;
    static constexpr float OUTRANK_PARTICIPANT_ANIM_DURATION = 0.4f;
    static constexpr float PROMOTED_FLOW_DELAY = 0.75f;

    /// The whole sequence on this layout; the later steps follow from callbacks.
    void HandleEndGameLeaguesHubAnimation();
    void SetupLeaguesPointsTallyBadgeTransitionAnimation();
    void UpdateLineItemViews(bool includeBotAnimations);
    void PlayNextGameOutHoldAnimation();
    void SetupNextGameAnimation();
    void SetupPointsDisappearGenericTweener();
    void SetupPlayersPointsNumberLabelAnimation(int previousPoints, int currentPoints);
    void PlayPlayersPointsNumberLabelAnimation();
    float CalculatePointsTravelYDurationFromPoints(int previousPoints, int currentPoints) const;
    // The delay is twice the travel time: a yDuration of 0.1 gives 0.2, and 0 gives 0. It is
    // static because the result depends on the argument alone.
    static float CalculatePointsTravelYDelayFromDuration(float yDuration) { return 2 * yDuration; }
    void PlayPlayerPointsReceivedSound(int previousPoints, int currentPoints, int step);
    void SetupPointsBadgeImageAnimation(bool hasMoved);
    void PlayPointsBadgeImageAnimation();
    bool HasPlayerPromoted() const;
    void AnimateParticipantsNewRankPositions();
    void PlayPlayerPassBotsSound(int botsPassed, bool playerMovingUp);
    void OnPointsDisappearGenericTweenerCompleted();
    void AnimateNextGameIn();
    // Links the badge step to the rank step: the rank movement starts as soon as the badge
    // animation reports its end. A path that bypasses this callback has to start the rank step
    // itself.
    void OnPointsBadgeImageAnimationComplete() { AnimateParticipantsNewRankPositions(); }
    void OnAnimateParticipantsNewRankPositionCompleted();
    /// The two real-time waits of the sequence, stopped without their completions.
    void StopEndOfGameTimers();
    /// The tally badge's wait plus its longer flight part.
    float GetTallyBadgeTransitionTime() const;

  protected:
    void OnCreated() override;

  private:
    void OnNextGameContentInBegan();
    void OnNextGameContentInCompleted();
    // The waits are members so that one started in one step can still be reached and stopped from
    // another method. As locals they could not be found again by StopEndOfGameTimers.
    Shared<KivoCountdownTimer> tallyBadgeTimer_;
    Shared<KivoCountdownTimer> promotionFlowTimer_;
    // This wait is a tweener and not a countdown timer like the two above, so code that stops the
    // waits has to handle it through a different type.
    Shared<KivoGenericTweener> pointsBadgeFallbackWait_;
    // The follow-ups run once per sequence, even when a layout change ends the fade-out twice.
    bool followUpsStarted_ = false;
};

/// The leagues hub screen. It destroys itself once dismissed, so every opening builds it afresh.
class TavoLeaguesHubController : public KivoMultiLayoutUI<TavoLeaguesHubElements>,
                                 public KivoIDimmableView,
                                 public KivoIPresentableUIView {
    // The macro is given Behaviour as the base, although the class derives from it through the
    // KivoMultiLayoutUI template. The promotion popup is declared the same way.
    CORVANE_OBJECT(TavoLeaguesHubController, Behaviour)
  public:
    Ref<KivoBackgroundDimmer> _dimmer;
    // Both dimmer options start as false and are read through the accessors below, so they can
    // differ per instance. The promotion popup returns fixed values instead.
    bool _onlyDimTablet = false;
    bool _clickingDimmerDismissesView = false;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    // Nothing is needed on the first update; the hub's per-frame work goes through DoUpdate.
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;

    void RefreshHub(bool shouldScrollToPlayer, bool needsToPlayRankAnimation);
    void HandleEndGameLeaguesHubAnimation();
    void OnLeaguesHubPointsAnimationFinished();
    void UpdatePlayersNicknameInHubs(const std::string& nickname);
    void UpdateSpecialOpponentLeaderboardLineItemState();
    void ForceUpdateParticipantsNewRankPosition();
    void HandleCloseButtonClicked(bool userPressedCloseButton);
    void HandleSpecialOpponentOptOutButtonClicked();

    // Hands out a plain pointer without passing on ownership. It is null when no dimmer has been
    // set, so callers must check it.
    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return _onlyDimTablet; }
    bool clickingDimmerDismissesView() override { return _clickingDimmerDismissesView; }
    // The empty body means that a tap on the dimmer triggers no extra work in the hub itself.
    void ViewDismissedByClickingDimmer() override {}
    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
};
