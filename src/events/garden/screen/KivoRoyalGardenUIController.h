/*
 * Declares the garden screen's interface on two levels: a set of widgets and animations for one
 * layout, and a controller that stands above the layouts and repeats many of their operations
 * under the same names. Callers talk to the controller; the widgets, button callbacks, fades and
 * sequences are stored in each layout. The time-left value and the outer canvas group belong to
 * the controller, so there is one of each for the screen. A change to an operation offered on both
 * levels has to be made in both signatures.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

// Names alone are enough here because these types appear only behind handles, pointers and
// references. An inline body that calls into one of them would need its full header.
class Button;
class CanvasGroup;
class Image;
class KivoCountdownTimer;
class KivoEventHubBadgeWidget;
class KivoGenericTweener;
class KivoLongPressTMPButton;
class KivoRoyalGardenBoardPieceProgressView;
class KivoRoyalGardenEventInstance;
class KivoRoyalGardenFlowerComposition;
struct KivoRoyalGardenMiniGamePiece;
class KivoRoyalGardenScreenAnimationParameters;
class KivoTweenSequenceController;
class Label;
class Material;
class Node;
class ParticleSystem;
class RectTransform;
class Sprite;
class Transform;

/// One layout of the garden's header and footer: title, time left, reward pots, piece progress,
/// the buttons, and the completion, sparkle and final-award animations.
class KivoRoyalGardenScreenHeaderElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoRoyalGardenScreenHeaderElements, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;
    using GardenAction = Delegate<void(int32_t)>;
    using TweenEasing = KivoITweener::TweenEasing;

    static constexpr float PLAY_BUTTON_GLEAM_SPEED = 0.319f;
    // A compile-time constant shared by the layouts, whereas dimmerFadeDuration below is a member
    // and can differ from one layout to the next.
    static constexpr float PROGRESS_VIEWS_HIDE_DURATION = 0.2f;

    // Scene objects are held through Ref, while sprites, timers, tweeners and sequences are held
    // through Shared. New members should keep to the same split.
    Ref<RectTransform> fullAreaContainer;
    Ref<RectTransform> headerContainer;
    Ref<RectTransform> footerContainer;
    Ref<RectTransform> titleContainer;
    Ref<RectTransform> leftSectionContainer;
    Ref<RectTransform> middleSectionContainer;
    Ref<RectTransform> rightSectionContainer;
    Ref<Button> settingsButton;
    Ref<Button> exitButton;
    Ref<Button> badgeButton;
    Ref<KivoLongPressTMPButton> infoButton;
    Ref<KivoLongPressTMPButton> playButton;
    Ref<Label> headerText;
    Ref<Label> headerTextShadow;
    Ref<Label> timerText;
    Ref<CanvasGroup> timerCanvasGroup;
    Ref<CanvasGroup> rewardDimmerCanvasGroup;
    float dimmerFadeDuration = 0.2f;
    Ref<RectTransform> boardPieceProgressViewContainer;
    Ref<CanvasGroup> boardPieceProgressViewsCanvasGroup;
    std::vector<Ref<KivoRoyalGardenBoardPieceProgressView>> boardPieceProgressViews;
    // The pots, their texts and the tier backgrounds sit in separate vectors. Nothing in the types
    // keeps their lengths equal, so an index that is valid for one has to be checked against the
    // others too.
    std::vector<Ref<KivoRoyalGardenFlowerComposition>> rewardFlowerPots;
    std::vector<Ref<Label>> rewardText;
    Shared<Sprite> inactiveTierBackerSprite;
    Shared<Sprite> activeTierBackerSprite;
    std::vector<Ref<Image>> tierTextBgImages;
    // Starts at -1, which matches no entry of a zero-based vector, so a new layout counts as
    // showing no tier yet. Check it before using it as an index.
    int32_t displayedCurrentTierIndex = -1;
    Shared<KivoCountdownTimer> delayedRewardsSyncTimer;
    Ref<Node> sparkleEffects;
    Ref<Transform> sparkleTarget;
    Ref<KivoEventHubBadgeWidget> earnedBadgeWidget;
    Ref<Transform> badgeContainerImageTransform;
    Shared<KivoTweenSequenceController> badgeSparkleSequence;
    Shared<KivoTweenSequenceController> finalFlowerAwardedSequence;
    Ref<CanvasGroup> eventCompleteMessageCanvasGroup;
    Ref<Label> eventCompleteMessageText;
    Ref<ParticleSystem> eventCompleteParticleBurst;
    // Default for the fade-in only. It applies together with the easing below, which starts as
    // Linear.
    float eventCompleteMessageFadeInDuration = 0.3f;
    TweenEasing eventCompleteMessageFadeInTweenEasing = TweenEasing::Linear;
    Action onExitButtonPressed;
    Action onPlayButtonPressed;
    Action onBadgeButtonPressed;
    Action onInfoButtonPressed;
    Action onSettingsButtonPressed;
    // The two fades keep separate handles, in line with their separate cancel methods, so stopping
    // the dimmer need not disturb the progress views, and the other way round.
    Shared<KivoGenericTweener> progressViewsFadeTweener;
    Shared<KivoGenericTweener> rewardScreenDimmerFadeTweener;

    bool isLandscape() const;
    const KivoRoyalGardenScreenAnimationParameters& animationParameters() const;

    // These getters hand out the raw pointer behind a Ref without passing on ownership. Callers
    // must not delete it, and should fetch it again rather than keep it.
    Button* GetSettingsButton() const { return settingsButton.get(); }
    KivoLongPressTMPButton* GetInfoButton() const { return infoButton.get(); }
    Button* GetExitButton() const { return exitButton.get(); }
    RectTransform* GetHeaderAreaContainerRectTransform() const { return headerContainer.get(); }
    RectTransform* GetFooterAreaContainerRectTransform() const { return footerContainer.get(); }
    RectTransform* GetExitButtonRectTransform() const;
    RectTransform* GetPlayButtonRectTransform() const;

    void Init();
    void InitBoardPieceProgressViews();
    void InitRewardViews();
    void SyncBoardPieceProgressViews();
    void PlayPieceFullyRevealedTween(const KivoRoyalGardenMiniGamePiece& piece);
    void SyncRewardViews(bool animate);
    void GrowFlowerForTierIndex(int32_t index);
    void SetActiveGardenRewardBackground(int32_t activeIndex);
    // Unlike the other button callbacks, this one carries an int32_t, so a single handler can tell
    // the pots apart. The controller's OnFlowerPotButtonPressed has the matching signature.
    void SetOnFlowerPotButtonPressed(GardenAction callback);
    void SetPlayButtonText(const std::string& text);
    void SetTimerText(const std::string& text);
    void EnableHeaderButtons(bool enabled);
    void EnablePlayButton(bool enabled);
    void GleamPlayButton(bool pulse);
    /// The board shows its pointer walkthrough.
    bool IsHeaderInputBlocked() const;
    /// No text means the default message.
    void SetEventCompleteMessageVisible(bool visible, bool animate, const std::string* text, bool playAudio);
    void AttachRewardsButtonBadge();
    void RemoveRewardsButtonBadge();
    void HandleLayoutChanged(const KivoLayout& layout);
    void UpdateSafeAreaContainerLayout();
    void CancelAllAnimations();
    void CancelProgressViewsFadeAnimations();
    void ShowProgressViews(bool animate);
    void HideProgressViews(bool animate);
    void ShowRewardScreenDimmer(bool animate);
    void HideRewardScreenDimmer(bool animate);
    void CancelRewardScreenDimmerAnimations();
    // onCompleted is taken by value, so the caller's own delegate may go out of scope while the
    // sparkle is still under way.
    void AnimateSparkleToBadge(int32_t startIndex, Action onCompleted);
    void ShowFinalFlowerEarnedAnimation(const Shared<KivoRoyalGardenEventInstance>& event, Transform* parent,
                                        Action onComplete);
    float GetHeightForRewardScreen() const;

    // Each of these setters holds one callback: a second call replaces the first instead of adding
    // to it, and passing an empty delegate clears it. The argument is taken by value and then
    // moved into place.
    void SetOnExitButtonPressed(Action callback) { onExitButtonPressed = std::move(callback); }
    void SetOnPlayButtonPressed(Action callback) { onPlayButtonPressed = std::move(callback); }
    void SetOnBadgeButtonPressed(Action callback) { onBadgeButtonPressed = std::move(callback); }
    void SetOnInfoButtonPressed(Action callback) { onInfoButtonPressed = std::move(callback); }
    void SetOnSettingsButtonPressed(Action callback) { onSettingsButtonPressed = std::move(callback); }

  private:
    void RefreshRewardViews();
    void OnSettingsClicked();
    void OnInfoClicked();
    void OnBadgeClicked();
    void OnExitClicked();
    void OnPlayClicked();
    // Takes no arguments, so whatever it needs about the running award has to come from members
    // such as finalAwardComplete_ and finalAwardWidgetNode_.
    void FinishFinalAward();
    Shared<Material> playButtonMaterial_;
    Shared<KivoTweenSequenceController> completeMessageSequence_;
    Action finalAwardComplete_;
    Ref<Node> finalAwardWidgetNode_;
};

/// The garden screen's interface: one header layout per supported device shape, kept in step, the
/// one matching the screen shown.
class KivoRoyalGardenUIController : public KivoMultiLayoutUI<KivoRoyalGardenScreenHeaderElements>,
                                    public KivoIPresentableUIView,
                                    public KivoIFullScreenCover {
    // The macro is given Behaviour as the parent, not the multi-layout template that the class
    // derives from directly.
    CORVANE_OBJECT(KivoRoyalGardenUIController, Behaviour)
  public:
    using Action = Delegate<void()>;

    Ref<CanvasGroup> canvasGroup;
    // One value for the whole controller, not one per layout, and it starts at 0.
    int32_t prevTimeLeftSeconds = 0;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& layout) override;
    // The first-update hook is empty, as are the four shown and dismissed hooks below. Work tied
    // to those moments has to be added here or started by another call.
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override {}
    // Gives the same false answer to every back press and has no side effects, whatever state the
    // screen is in.
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    // Constant, so the screen reports itself as covering even while it is fading or not
    // interactable.
    bool IsCovering() override { return true; }

    void OnFlowerPotButtonPressed(int32_t gardenIndex);
    void SetOnExitButtonPressed(Action callback);
    void SetOnPlayButtonPressed(Action callback);
    void SetOnBadgeButtonPressed(Action callback);
    void SetOnInfoButtonPressed(Action callback);
    void SetOnSettingsButtonPressed(Action callback);
    void SetPlayButtonText(const std::string& text);
    void SetHeaderButtonsEnabled(bool enabled);
    void SetPlayButtonEnabled(bool enabled);
    void UpdatePlayButtonGleam();
    void RemoveAllBadges();
    void UpdateSafeAreaContainerLayout();
    void SetCanvasGroupInteractable(bool interactable);
    // The text is a pointer so that null can be told apart from an empty string. The parameters
    // match the layout's method one for one.
    void SetEventCompleteMessageVisible(bool visible, bool animate, const std::string* text, bool playAudio);
    void InitBoardPieceProgressViews();
    void SyncBoardPieceProgressViews();
    void PlayProgressViewFullyRevealedTweenForGamePiece(const KivoRoyalGardenMiniGamePiece& piece);
    void SyncRewardViews(bool animate);
    // The parameter is called a garden index in the name here and a tier index on the layout. Both
    // are plain int32_t, so the compiler will not notice if two different numberings are mixed up.
    void GrowFlowerForGardenIndex(int32_t index);
    void SetActiveGardenRewardBackground(int32_t index);
    // There is one onCompleted but there may be several layouts. Handing it to more than one of
    // them would run it once per layout, so only one may receive it. The same holds for onComplete
    // in the method below.
    void AnimateSparkleToBadge(int32_t startIndex, Action onCompleted);
    void ShowFinalFlowerEarnedAnimation(const Shared<KivoRoyalGardenEventInstance>& event, Transform* parent,
                                        Action onComplete);
    void ShowProgressViews(bool animate);
    void HideProgressViews(bool animate);
    void ShowRewardScreenDimmer(bool animate);
    void HideRewardScreenDimmer(bool animate);
    void CancelProgressViewsFadeAnimations();
    void CancelRewardScreenDimmerAnimations();
    float GetHeightForRewardScreen() const;
    void UpdateTimeLeftLabel();
};
