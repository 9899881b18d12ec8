#pragma once
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"

class AnimationClip;
class Button;
class ClipPlayer;
class KivoBackgroundDimmer;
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

    float minimumPointsNumberLabelTravelDuration = 0.1f;
    float intendedTotalPointsNumberLabelTravelDuration = 2;
    Ref<Button> buttonClose;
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
    void HandleCloseButtonTapped() { HandleCloseButtonClicked(true); }
    void HandleScreenSizeChanged(const KivoLayout& layout);
    void StartAnimationsForRulesetEditView(bool forwards, bool skipToEnd, Action completion);
    void ForceUpdateLeaguesHub(int currentPoints);
    void ForceUpdateParticipantsNewRankPosition();
    void CancelAllLeaderboardHubAnimations();
    void CancelAllSequences();
    void CancelAllTweeners();
    void OnViewWillBeShown();
    void OnViewWillBeDismissed();
    void OnViewDismissed();

  protected:
    void OnCreated() override;
};

/// The leagues hub screen. It destroys itself once dismissed, so every opening builds it afresh.
class TavoLeaguesHubController : public KivoMultiLayoutUI<TavoLeaguesHubElements>,
                                 public KivoIDimmableView,
                                 public KivoIPresentableUIView {
    CORVANE_OBJECT(TavoLeaguesHubController, Behaviour)
  public:
    Ref<KivoBackgroundDimmer> _dimmer;
    bool _onlyDimTablet = false;
    bool _clickingDimmerDismissesView = false;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void DoUpdate(KivoTimeVals timeVals) override;

    void RefreshHub(bool shouldScrollToPlayer, bool needsToPlayRankAnimation);
    void HandleEndGameLeaguesHubAnimation();
    void OnLeaguesHubPointsAnimationFinished();
    void UpdatePlayersNicknameInHubs(const std::string& nickname);
    void UpdateSpecialOpponentLeaderboardLineItemState();
    void ForceUpdateParticipantsNewRankPosition();
    void HandleCloseButtonClicked(bool userPressedCloseButton);
    void HandleSpecialOpponentOptOutButtonClicked();

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return _onlyDimTablet; }
    bool clickingDimmerDismissesView() override { return _clickingDimmerDismissesView; }
    void ViewDismissedByClickingDimmer() override {}
    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
};
