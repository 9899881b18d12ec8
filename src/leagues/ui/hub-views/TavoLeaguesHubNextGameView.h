#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/views/KivoLayout.h"

class AnimationClip;
class ClipPlayer;
class Image;
class KivoBadge;
class KivoEngineAnimationTweener;
class KivoGenericTweener;
class KivoImageFlasher;
class KivoTMPButton;
class Label;
class Node;
class TavoDailyChallengerLeaguesHubToastElements;
class TavoLeaguesHubAvatarView;
class TavoLeaguesHubElements;
class TavoLeaguesRulesetEditMenu;
class TavoLeaguesRulesetNextGameView;
class TavoPlayerBubble;
class TavoSpecialOpponentProgressArchive;
class TavoUnlockableReward;
class Transform;

/// The hub's footer: the players of the next league game, a status line and Play (Resume while a
/// league game is under way). While the hub's end-of-game sequence runs it waits, buttons off, and
/// then plays its content-in clip into the ready state.
class TavoLeaguesHubNextGameView : public Behaviour {
    CORVANE_OBJECT(TavoLeaguesHubNextGameView, Behaviour)
  public:
    using Action = std::function<void()>;
    using Handler = KivoTweenerBase::OnTweenCompletedCallback;
    using TweenEasing = KivoITweener::TweenEasing;

    KivoLayout _layoutType;
    Ref<Node> leagueGameStatusContainer;
    Ref<Label> leagueGameStatusLabel;
    Ref<Label> onlineGameStatusLabel;
    Ref<KivoTMPButton> buttonPlay;
    Ref<KivoTMPButton> optionalMenuButton;
    Ref<KivoBadge> optionalMenuButtonBadge;
    Ref<Image> watchAdIcon;
    Ref<KivoImageFlasher> nextDealFlasher;
    Ref<Node> onlineContainer;
    Ref<Node> leagueOpponentsContainer;
    Ref<Node> firstOpponentGodrayContainer;
    Ref<Transform> vsIconParent;
    std::vector<Ref<TavoLeaguesHubAvatarView>> leagueOpponents;
    std::vector<Ref<TavoLeaguesHubAvatarView>> playerTeamAvatars;
    Ref<ClipPlayer> contentAnimationComponent;
    Shared<AnimationClip> contentInAnimation;
    Shared<AnimationClip> contentOutHoldAnimation;
    Ref<TavoPlayerBubble> specialOpponentEmoteBubble;
    Ref<KivoTMPButton> specialOpponentOptOutButton;
    Ref<ClipPlayer> specialOpponentBloopAnimation;
    /// The line naming the next game's ruleset; shown only while rulesets are on.
    Ref<TavoLeaguesRulesetNextGameView> rulesetView;
    /// The ruleset selection, opened over the footer.
    Ref<TavoLeaguesRulesetEditMenu> rulesetEditView;
    bool rulesetEditViewInitialized = false;
    bool rulesetEditViewActive = false;
    TweenEasing rulesetTweenEasing = TweenEasing::QuadOut;
    float rulesetTweenDuration = 0.25f;
    Shared<AnimationClip> newRulesetAnimation;
    Ref<Node> dailyChallengerLeaguesHubToastContainer;
    Ref<TavoDailyChallengerLeaguesHubToastElements> dailyChallengerLeaguesHubToastBanner;
    Shared<KivoEngineAnimationTweener> newRulesetAnimationTweener;
    Shared<KivoEngineAnimationTweener> contentInAnimationTweener;
    TavoLeaguesHubElements* leaguesHubElement = nullptr;
    Action dismissRootViewAction;
    Action onSpecialOpponentOptOutButtonPressed;
    Shared<KivoGenericTweener> bloopAnimationDelayTween;

    virtual const KivoLayout& layoutType() const { return _layoutType; }
    virtual void OnViewWillBeShown() {}
    virtual void OnViewWasShown() {}
    virtual void UpdateAvatars();
    virtual void OnViewDismissed();

    void Populate();
    void SetIsWaiting(bool isWaiting);
    void SetNextGameLabel(bool isWaitingState, const std::string& text);
    std::string GetWaitingStatusNextGameText() const;
    std::string GetReadyStatusNextGameText() const;
    void PlayOutHoldAnimation();
    void SetupContentInAnimation(float delay, Handler completed);
    void AddContentInAnimationOnBegan(Handler began);
    void StartContentInAnimation();
    void CancelContentInAnimation();
    void OnContentInAnimationCompleted() { AttemptToAnimateDailyChallengerToast(); }
    void SetAllButtonsInteractable(bool interactable);
    void RefreshBadges();
    void AttemptToAnimateDailyChallengerToast();
    void CancelDailyChallengerToastAnimation(bool markAsSeen);
    void OnOptionalMenuButtonPressed() { CancelDailyChallengerToastAnimation(true); }
    void PlaySpecialOpponentAnimationsFromCompletingRV(const Shared<TavoSpecialOpponentProgressArchive>& archive);
    void PlaySpecialOpponentBloopAnimationInLeaguesHub();
    void PlaySpecialOpponentEmoteFromLeaguesHUB(const Shared<TavoSpecialOpponentProgressArchive>& archive);
    void CancelBloopDelayTweenAndSpecialOpponentEmote();
    void OnLeaguesDealPlayButton();
    void OnOnlineDealPlayButton();
    bool IsOnlineLeaguesHubActive() const;
    void AttachOnlineDealPlayButtonAssets();
    void HandleScreenSizeChanged(const KivoLayout& layout);
    void DoUpdate(KivoTimeVals timeVals);
    void StartAnimationsForRulesetEditView(bool forwards, bool skipToEnd, Action completion);
    /// The loop that marks a newly unlocked ruleset, on the footer's own clip player.
    void StartNewRulesetUnlockedAnimation();
    void StopNewRulesetUnlockedAnimation();
    /// After a layout change: the new footer's selection takes over the old one's state.
    void SyncFromOldLayout(TavoLeaguesHubNextGameView& oldFooter);
    void RulesetEditViewDelayedInit(float delay, Action completion);
    TavoLeaguesRulesetNextGameView* GetRulesetView() const { return rulesetView.get(); }
    float GetRulesetTweenDuration() const { return rulesetTweenDuration; }
    TweenEasing GetRulesetTweenEasing() const { return rulesetTweenEasing; }

  protected:
    /// Avatar slot `slot` shows seat `seat` of the next game; false when there is no such seat.
    bool ShowSeatInSlot(TavoLeaguesHubAvatarView& slot, int seat, bool outlineSpecialOpponent);

  private:
    Ref<ClipPlayer> newRulesetAnimationPlayer_;
    Shared<KivoGenericTweener> rulesetEditDelay_;
    // Play starts an online game instead of a league one; chosen at Populate.
    bool playsOnline_ = false;
    void HandlePlayButton();
    void HandleMenuButton();
};

/// The footer for games of two players: the user and the versus icon are always shown.
class TavoLeaguesHub1v1NextGameView : public TavoLeaguesHubNextGameView {
    CORVANE_OBJECT(TavoLeaguesHub1v1NextGameView, TavoLeaguesHubNextGameView)
  public:
    void UpdateAvatars() override;
};

/// The game's footer: the user and the partner (seats 0 and 2) on one side, seats 1 and 3 facing them.
class CorvaneLeaguesHubNextGameView : public TavoLeaguesHubNextGameView {
    CORVANE_OBJECT(CorvaneLeaguesHubNextGameView, TavoLeaguesHubNextGameView)
  public:
    void OnViewWillBeShown() override;
    void UpdateAvatars() override;
    void OnViewDismissed() override;

  protected:
    void OnDestroyed() override;

  private:
    bool listeningToRewards_ = false;
    // The user's trophy follows an unlock or expiry while the hub shows.
    void OnPlayerRewardsChanged(TavoUnlockableReward* reward, bool isUnlocked);
    void ShowUsersAvatarTrophy();
    void StopListeningToRewards();
};
