#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cardtable/ui/TavoCardGameValues.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"

class TavoResultsHeaderView;
class TavoSpecialOpponentDefinition;
class TavoSpecialOpponentProgressionContentView;
class TavoUnlockableReward;
class CanvasGroup;
class ClipPlayer;
class Image;
class Label;
class Material;
class Node;
class Sprite;
class Texture;
class KivoAudioRequest;
class KivoBackgroundDimmer;
class KivoGenericTweener;
class KivoJigsawResultsDisplay;
class KivoTimerBase;
class KivoTMPButton;
class KivoTweenerBase;
class CorvaneGameResultsController;
class CorvaneTeamScoreBox;

/// The rematch reveal's steps, in order.
struct CorvaneGameResultsRematchAnimationParams {
    CORVANE_STRUCT(CorvaneGameResultsRematchAnimationParams)
  public:
    TavoAnimationSequenceParameters scaleOutOldJackParams{1, 0};
    TavoAnimationSequenceParameters scaleInNewJackParams{1, 0};
    TavoAnimationSequenceParameters enableExplosionParams{1, 0};
    TavoAnimationSequenceParameters resetTextParams{1, 0};
    TavoAnimationSequenceParameters changeTitleParams{1, 0};
    TavoAnimationSequenceParameters hideOpponentEmoteParams{1, 0};
    TavoAnimationSequenceParameters showOpponentMadEmoteParams{1, 0};
    TavoAnimationSequenceParameters hideCloseButtonParams{1, 0};
};

/// One layout of the game results: page one with the final scores, page two with the podium.
class CorvaneGameResultsElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(CorvaneGameResultsElements, KivoMultiLayoutElementBase)
  public:
    static constexpr float LEAGUES_POINTS_DELAY = 1.5f;

    using RematchAnimationParams = CorvaneGameResultsRematchAnimationParams;

    Ref<CorvaneGameResultsController> controller;
    Ref<TavoResultsHeaderView> headerView;
    Ref<KivoTMPButton> backButton;
    Ref<KivoTMPButton> nextButton;
    Ref<KivoTMPButton> rematchButton;
    Ref<Node> rematchRVIcon;
    Ref<Label> rematchSubtitleLabel;
    Ref<Node> pageOne;
    Ref<CorvaneTeamScoreBox> pageOneAllyTeamBox;
    Ref<CorvaneTeamScoreBox> pageOneOpponentTeamBox;
    Ref<Label> pageOneMessage;
    Ref<Node> pageTwo;
    Ref<Image> pageTwoTrophyImage;
    Shared<Material> pageTwoTrophyDefaultFastMaterial;
    Ref<ClipPlayer> trophyAnimation;
    Ref<Node> podiumContainer;
    Ref<CanvasGroup> pageTwoGodRayGroup;
    Ref<Image> godRayImage;
    Ref<Image> godRaysDots;
    Ref<CorvaneTeamScoreBox> pageTwoAllyTeamBox;
    Ref<CorvaneTeamScoreBox> pageTwoOpponentTeamBox;
    Shared<Sprite> firstPlaceTrophy;
    Shared<Sprite> firstPlaceOnlineTrophy;
    Shared<Sprite> secondPlaceTrophy;
    Ref<TavoSpecialOpponentProgressionContentView> specialOpponentProgressionWidget;
    /// The special opponent of the game just played, or none.
    Shared<TavoSpecialOpponentDefinition> specialOpponentInGame;
    Ref<Node> specialEventBannerParent;
    /// The jigsaw week's section, in the podium's place once a won round's pieces are to be shown.
    Ref<KivoJigsawResultsDisplay> jigsawBuildPuzzleDisplay;
    std::function<void()> onTrophyAnimationCompleteAction;
    Shared<KivoTimerBase> leaguesPointsTimer;
    Shared<KivoTimerBase> animationsCompleteTimer;
    Shared<KivoTweenerBase> sequenceTweener;
    bool allyTeamWon = false;
    bool displayedInEndGameFlow = false;
    bool alreadyPressedNextButton = false;
    bool willOfferRematch = false;
    bool isPlayingRematchAnimations = false;
    std::shared_ptr<KivoAudioRequest> resultsPlacementAudio;
    std::vector<Shared<KivoGenericTweener>> rematchAnimationSequenceTweens;
    Shared<Texture> loadedRematchImage;
    RematchAnimationParams rematchAnimationParams;

    bool IsSpecialOpponentGame() const { return specialOpponentInGame != nullptr; }
    bool isPageOneActive() const;
    bool IsShowingJigsawResults() const;

    void Init(CorvaneGameResultsController& owner);
    void SetupPageOne();
    void SetupPageTwo();
    void SetHeaderLabel(bool pageOneActive);
    void OnArrowButtonDown(bool isLeft);
    void PlayTrophyAnimation();
    void DoLeaguesAnimationsIfNeeded(std::function<void()> callback);
    void OnAnimationsFinished();
    void StopAllAnimations(bool isDismissing);
    void SetNextButtonInteractable(bool value);
    void StopPlacementSound();
    /// The user's trophy on both pages follows the rewards manager while the view shows.
    void OnRewardsChanged(TavoUnlockableReward* reward, bool unlocked);
    void StopListeningForRewards();
    /// The frame rate stays up while the podium page shows.
    bool BlockFrameRateLimiter();
    void RemoveFrameRateLimiterBlocker();

    void OnNextButtonPressed();
    void OnRematchButtonPressed();
    /// The game's points leave for the hub on the tally badge; the end-of-game flow finishes once it has grown.
    void SendPointsTallyBadge();
    void CloseGameResultsScreen();
    void PlayRematchAnimations(bool runOnThisElement);
    void CancelRematchAnimation();
    void RunRematchSequences();

    static std::string GetLeaguesPointsText(bool isFirstPlace);
    static bool SupportsLeaguesPoints();

  private:
    void ShowPage(bool pageOne);
    /// Set once the screen is on its way out: what its animations lead to no longer follows.
    bool leaving_ = false;
};
