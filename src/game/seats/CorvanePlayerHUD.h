#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "social/emotes/TavoIEmoteMenuBlockedUI.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class TavoOnlineTextAnimatedMultipleLineUI;
class TavoAvatarTrophyReward;
class TavoDynamicEventAvatarRewardElement;
class Animator;
class ClipPlayer;
class Button;
class CanvasGroup;
class Image;
class Label;
class Node;
class RectTransform;
class Sprite;
class Template;
class KivoCanvasGroupAlphaTweener;
class KivoGenericTweener;
class KivoOutlineEffect;
class KivoTweenSequenceController;
class TurnTimerUIController;

/// One seat's panel beside the table: avatar, name, rank, dealer and order-up badges, the turn
/// highlight, and the fill of the seat's turn countdown.
class CorvanePlayerHUD : public Behaviour, public TavoIEmoteMenuBlockedUI {
    CORVANE_OBJECT(CorvanePlayerHUD, Behaviour)
  public:
    using Easing = KivoTweenerBase::TweenEasing;
    enum class TimerPhase : int32_t { Bidding = 0, Turn = 1, Round = 2 };

    static constexpr const char* kAvatarActiveTrigger = "Highlight";
    static constexpr const char* kAvatarOrderUpTrigger = "Flash";
    static constexpr const char* kAvatarActiveOrderUpTrigger = "OrderUp";
    // The avatar animator's states: at rest, the glow swelling in, and the glow held through the turn.
    static constexpr const char* kAvatarRestState = "Idle";
    static constexpr const char* kAvatarTurnState = "Turn";
    static constexpr const char* kAvatarTurnHoldState = "TurnHold";
    static constexpr float kAvatarGlowOutSeconds = 0.25f;

    Ref<Image> background;
    Ref<Image> avatar;
    Ref<Label> avatarName;
    Ref<KivoOutlineEffect> specialOpponentAvatarOutlineComponent;
    Ref<RectTransform> avatarContainer;
    Ref<Label> avatarRanking;
    Ref<Animator> avatarAnimator;
    Ref<Node> avatarDealerContainer;
    Ref<Node> avatarOrderUpContainer;
    Ref<CanvasGroup> rootAlphaLayer;
    Ref<Image> backgroundShadow;
    Ref<Button> emoteMenuButton;
    Ref<Image> emoteMenuBubbleIndicator;
    Ref<RectTransform> timerTransform;
    Ref<Node> onlineOverlayWaitingForPlayer;
    Ref<TavoDynamicEventAvatarRewardElement> specialEventAvatarRewardContainer;
    Ref<Image> orderUpSprite;
    Vector2 timerHiddenMinAnchors{0, 0};
    Vector2 timerHiddenMaxAnchors{1, 1};
    Vector2 timerVisibleMinAnchors{0, -1};
    Vector2 timerVisibleMaxAnchors{1, 0};

    Vector2 avatarContainerSize() const { return avatarContainerSize_; }
    bool isShowing = false;
    bool hasBeenDisabled = false;

    TurnTimerUIController* turnTimerUIController() const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    // The open emote menu stands in for the user's display.
    void OnEmoteMenuShown() override;
    void OnEmoteMenuHid() override;

    void SetAvatarActiveState(bool active);
    void SetAvatarDealerState(bool active);
    void SetAvatarReward(Shared<TavoAvatarTrophyReward> reward);
    void PlayDealerHighlightAnimation();
    Animator* GetDealerContainerAnimator() const;
    Animator* GetOrderUpContainerAnimator() const;
    void SetAvatarOrderUpState(bool on);
    void PlayOrderUpFlashAnimation();
    void SetPlayerAvatar(const Shared<Sprite>& sprite);
    void SetPlayerAvatarName(const std::string& name);
    void SetAvatarRankingValue(const std::string& value);
    void SetAvatarRankingVisibility(bool visible);
    void SetHUDPosition(Vector2 anchor);
    void SetHUDVisibility(bool show);
    void SetBackgroundShadowVisibility(bool visible);
    Color GetBackgroundColor() const;
    void SetBackgroundColor(const Color& color);
    void FlipXHUDBackgroundImage();
    void RecordHUDTransformInfo();
    void SetupBadges(bool shouldAdjustOverallSize);
    static Rect GetExtentsInParentSpace(const RectTransform& rect);
    void SetOnlineWaitingOverlayVisibility(bool visible);
    void ToggleSpecialOpponentAvatarOutline(bool on);
    void RestoreUIAfterVSAnimation();
    Button* GetEmoteMenuButton() const;
    Image* GetEmoteMenuBubbleIndicator() const;
    Image* GetOrderUpImage() const;
    /// Not started: the caller starts it, or hands it to a sequence.
    Shared<KivoCanvasGroupAlphaTweener> GetRootLayerAlphaTweener(bool show, float duration, float delay, Easing easing);
    void PlayGameStartAnimation() {}
    void PlayFirstTurnIdleAnimation() {}

    // ---- turn countdown
    void SetTimerCompletion(float completion, float totalDuration, TimerPhase phase);
    void ResetTimerUI();
    /// "1:05" for 65 seconds.
    static std::string FormatTimerText(int seconds);

  private:
    static Animator* FirstActiveAnimator(Node* container);
    void PlaceAvatarForName(bool named);
    /// Shows or hides the display, or, while the emote menu stands in for it, what the menu gives back.
    void SetShown(bool show);
    /// The order-up badge; `pop` plays the avatar's pop as a bid fixes trump.
    void ShowOrderUpBadge(bool on, bool pop);
    /// Whether the round waits on this display's seat for a card.
    bool IsSeatToPlay() const;
    bool hiddenByEmoteMenu_ = false;
    // Whether the table lit this seat for its turn: an animator starts again at rest when it is shown again.
    bool lit_ = false;
    bool shownUnderEmoteMenu_ = false;
    Vector2 avatarContainerSize_{};
    // Where the avatar, and the trophy and emote button over it, rest in a plate with a name line.
    struct NamedRest {
        Ref<RectTransform> rect;
        float y = 0;
    };
    std::vector<NamedRest> namedRests_;
    bool namedRestsRecorded_ = false;
};

/// One layout's four seat displays, made from the per-seat templates.
class CorvanePlayerHUDElement : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(CorvanePlayerHUDElement, Behaviour)
  public:
    using Easing = KivoTweenerBase::TweenEasing;
    static constexpr float VS_ANIM_FADE_OUT_BACKGROUND_DURATION = 0.6f;

    KivoLayout _layoutType;
    Shared<Template> playerTopHUD;
    Shared<Template> playerLeftHUD;
    Shared<Template> playerRightHUD;
    Shared<Template> playerBottomHUD;
    std::array<Ref<CorvanePlayerHUD>, 4> playerHUDs;
    std::vector<Shared<KivoTweenerBase>> activeMiscTweeners;
    std::vector<Shared<KivoTweenSequenceController>> activeMiscTweenSequences;
    Shared<KivoCanvasGroupAlphaTweener> vsBackgroundFadeOutTweener;
    Ref<CanvasGroup> leaguesVsBackgroundPortrait;
    Ref<CanvasGroup> leaguesVsBackgroundLandscape;
    float onlineMatchmakingCycleLengthSeconds = 0.15f;
    /// The two-line text that waits, online, for the next round.
    Ref<TavoOnlineTextAnimatedMultipleLineUI> onlineMatchmakingLabel;
    Ref<Node> specialOpponentMatchIntroTextSceneObject;
    Ref<ClipPlayer> specialOpponentMatchIntroTextAnimation;
    Shared<KivoGenericTweener> roundWaitingSpinner;

    const KivoLayout& layoutType() const override { return _layoutType; }

    void LoadPlayerHUDs();
    CorvanePlayerHUD* GetHUD(int seat) const;
    void SetVisibilityForAllHUDs(bool show, bool animate, float duration, float delay, Easing easing);
    std::vector<Shared<KivoCanvasGroupAlphaTweener>> GetVisibilityTweenersForAllHUDs(bool show, float duration,
                                                                                     float delay, Easing easing);
    void StartMiscTweener(const Shared<KivoTweenerBase>& tweener);
    void StartMiscTweenSequence(const Shared<KivoTweenSequenceController>& sequence);
    void CancelAllCurrentAnimations(bool isUndoCancel);
    void CancelVsBackgroundTweener();
    Shared<KivoCanvasGroupAlphaTweener> SetBackgroundOutVsAnimation(float duration, float delay);
    void TriggerFadeOutVSAnimation();
    void RestoreUIAfterVSAnimation();
    void HideOnlineWaitingForNextRoundUI();
    void GenerateOnlineRoundWaitingTween();
    void ToggleSpecialOpponentMatchInfoText(bool on);
    void SetVsBackground(bool on);

  private:
    CanvasGroup* CurrentVsBackground() const;
};

/// The seat displays of every layout, and the four seats' turn countdowns.
class CorvanePlayerHUDController : public KivoMultiLayoutUI<CorvanePlayerHUDElement>, public KivoIPersistentUI {
    CORVANE_OBJECT(CorvanePlayerHUDController, Behaviour)
  public:
    using TimerPhase = CorvanePlayerHUD::TimerPhase;
    using TimerEnd = std::function<void()>;

    std::array<float, 4> timerCompletionAmounts{};
    std::array<Shared<KivoGenericTweener>, 4> turnCountdownTimers;
    std::vector<bool> timerIntervalCheckpoints;

    TurnTimerUIController* turnTimerUIController() const;
    /// The table's controller, the last one initialised.
    static CorvanePlayerHUDController* gameInstance();

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void CancelAllCurrentAnimations(bool isUndoCancel);

    void SetPlayerAvatar(int seat, const Shared<Sprite>& sprite);
    void SetPlayerAvatarName(int seat, const std::string& name);
    void SetPlayerAvatarActiveState(int seat, bool active);
    void SetPlayerAvatarDealerState(int seat, bool active);
    void SetPlayerAvatarSpecialOpponent(int seat, bool on);
    void SetPlayerAvatarReward(int seat, Shared<TavoAvatarTrophyReward> reward);
    void SetPlayerRank(int seat, int rank);
    void SetAllHUDPositions(Vector2 bottom, Vector2 left, Vector2 top, Vector2 right);
    void HideAll();
    void SetVisibilityForAllHUDs(bool show, bool animate);
    CorvanePlayerHUD* GetActiveHUDByIndex(int seat) const;
    std::vector<CorvanePlayerHUD*> GetHUDsByIndex(int seat) const;
    std::array<Vector3, 4> GetHUDBidPipAnchorPositions() const;
    float GetAvailableHorizSpaceBetweenHuds() const;
    void HandleToggleSpecialOpponentMatchInfoText(bool on);
    void HandleSetVsBackground(bool on);
    void TriggerFadeOutVsAnim();
    void StartOnlineWaitingForNextRoundUI();
    void StopOnlineRoundWaitingForPlayer();
    void HideAllReadyStatusVisualsForOnline();
    void RefreshReadyStatusVisualsForOnline(const std::vector<int>* readySeats);

    // ---- turn countdowns
    void StartTurnTimer(int seat, float timeLeft, float visualDuration, TimerEnd onTimerEnd, float startingCompletion,
                        float endingCompletion);
    void CancelTurnTimer(int seat, bool resetTimerVisualToZeroCompletion);
    void CancelAllTurnTimers(bool resetTimerVisualToZeroCompletion);
    void ResetCountdownTimerBools();
    void ResetTimerUI(int seat);
    void SetActiveHUDTimerCompletion(int seat, float completion, float duration, TimerPhase phase);
    void PlayCountdownSound(float secondsLeft);
    /// Whether this checkpoint's tick sounded.
    bool PlayCountdownSound(float secondsToCheckAgainst, float secondsLeft, std::vector<bool>::reference checkpoint);
    /// The countdown's phase from the game model: none while it is in no timed state.
    virtual std::optional<TimerPhase> CurrentTimerPhase() const;
    /// Ticks sounded so far.
    int countdownTicksPlayed = 0;
};
