/*
 * Gathers the widget references of one screen layout as public members and declares the operations
 * that work on them. Player actions leave through delegates: ConfigureButtons takes the button
 * actions, while the puzzle and auto-placement callbacks are stored in members. Visuals that run
 * over time keep their tweener, sounds and sequences in members too, so they can outlast the call
 * that began them, and Cancel methods exist to stop them early. The private helpers deal with the
 * thumbnail row and with sounds.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/jigsaw/ui/KivoJigsawAudio.h"
#include "ui/views/KivoMultiLayoutElementBase.h"

// The members hold these types only through Ref, Shared, shared_ptr or plain pointers, so their
// names are enough here. A source file that calls into one of them has to include its header.
// KivoJigsawAudio is included in full instead, because PlayIfShown names its nested Hook type.
class Animator;
class CanvasGroup;
class KivoAudioRequest;
class KivoBadge;
class KivoBadgeOptions;
class Button;
class KivoEventHubPuzzleWidget;
class KivoImageFlasher;
class KivoJigsawEventInstance;
class KivoJigsawEventsData;
class KivoJigsawThumbnailToggle;
class KivoLongPressTMPButton;
class KivoPositionTweener;
class KivoToggle;
class KivoToggleGroup;
class KivoTweenSequenceController;
class Label;
class LayoutElement;
class LinearLayout;
class Material;
class Node;
class RectTransform;
class Transform;

/// One layout of the jigsaw screen: header and time left, the board and holding areas that the
/// progress view fills, the puzzle box with its animation and badge, the buttons, the
/// auto-placement switch, the puzzle thumbnails and the puzzle-earned animation.
class KivoJigsawScreenElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoJigsawScreenElements, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;
    using PuzzleToggleChanged = Delegate<void(int32_t)>;
    using OnAutoPlacementToggleChanged = Delegate<void(bool)>;

    static constexpr const char* PUZZLE_BOX_ANIMATION_LAYER_NAME = "PuzzleBoxAnimation";
    // The three marks must stay in ascending order: the flight spans 188 - 160 = 28, and the idle
    // mark lies another 226 - 188 = 38 behind its end.
    static constexpr float PUZZLE_BOX_ANIMATION_FLYING_START_FRAME_TIME = 160;
    static constexpr float PUZZLE_BOX_ANIMATION_FLYING_STOP_FRAME_TIME = 188;
    static constexpr float PUZZLE_BOX_ANIMATION_IDLE_FRAME_TIME = 226;
    static constexpr float PLAY_BUTTON_GLEAM_SPEED = 0.319f;

    Ref<Label> headerText;
    Ref<Label> textCountdownTimer;
    Ref<RectTransform> puzzleLayoutGroup;
    Ref<RectTransform> puzzleAreaRect;
    Ref<RectTransform> holdingAreaRect;
    int32_t holdingAreaRows = 2;
    Ref<LayoutElement> puzzleContainerLayoutElement;
    Vector2 maxPuzzleAreaSpace{0.9f, 0.9f};
    Ref<CanvasGroup> jigsawScreenCanvasGroup;
    Ref<Button> settingsButton;
    Ref<Button> ftueButton;
    Ref<Button> badgeButton;
    Ref<Button> puzzleBoxButton;
    Ref<KivoImageFlasher> newDealButtonFlasher;
    Ref<RectTransform> puzzleBoxUIPosition;
    Ref<KivoBadge> puzzleBoxButtonAwardedBadge;
    Ref<KivoBadgeOptions> puzzleBoxAwardedBadgeOptions;
    Ref<Button> buttonHome;
    Ref<KivoLongPressTMPButton> buttonPlay;
    Ref<Label> puzzleCompleteLabel;
    Ref<KivoToggleGroup> puzzleToggleGroup;
    Ref<LinearLayout> puzzleToggleLayoutGroup;
    // Empty until SetPuzzleChangedCB stores a callback, so it has to be checked before a call.
    PuzzleToggleChanged puzzleChanged;
    Ref<KivoToggle> autoPlacementToggle;
    OnAutoPlacementToggleChanged autoPlacementToggleChanged;
    Ref<Animator> puzzleBoxAnimator;
    Ref<Node> puzzleBoxObject;
    Vector3 puzzleBoxStartLocalPosition{};
    Shared<KivoPositionTweener> puzzleBoxToFooterCornerPositionTweener;
    // The list shares ownership, so a request stays alive at least as long as its entry; clearing
    // the list gives up this layout's hold on the sounds.
    std::vector<std::shared_ptr<KivoAudioRequest>> puzzleBoxSounds;
    // A list and not a single slot, so several sequences can be held at the same time.
    std::vector<Shared<KivoTweenSequenceController>> jigsawEventPageSequences;
    Ref<KivoEventHubPuzzleWidget> earnedPuzzleWidget;
    Ref<Transform> puzzleContainerImageTransform;

    // All six parameters have the same type, so the compiler accepts them in a wrong order. Keep
    // calls in the order play, home, settings, rewards, info, box.
    void ConfigureButtons(Action play, Action home, Action settings, Action rewards, Action info, Action box);
    void InitializeBadgeThumbnail();
    void ConfigurePuzzleToggleThumbnails();
    void UpdatePuzzleToggleProgress();
    // The last three arguments have the same form as those of
    // KivoJigsawThumbnailToggle::SetProgress, where progress is a fraction: 0.5 is shown as 50%.
    void UpdatePuzzleToggleProgress(int32_t index, bool complete, bool inProgress, float progress);
    void SetPuzzleToggleIndex(int32_t index);
    void OnPuzzleChanged(int32_t index);
    void OnAutoPlacementToggleValueChanged(bool state);
    // There is one slot, not a list: a second call replaces the earlier callback, and an empty
    // delegate removes it.
    void SetPuzzleChangedCB(PuzzleToggleChanged callback) { puzzleChanged = std::move(callback); }
    void SetAutoPlacementChangedCB(OnAutoPlacementToggleChanged callback) {
        autoPlacementToggleChanged = std::move(callback);
    }
    void SetAutoPlacementToggleAvailable(bool available);
    void UpdateAutoPlacementToggleState(bool on);
    void SetPlayButtonText(const std::string& text);
    // Two bools side by side: enabled comes first, and swapping them still compiles.
    void EnablePlayButton(bool enabled, bool gleaming);
    void GleamPlayButton(bool pulse);
    void SetPlayButtonFlashing(bool flashing);
    void AttemptToAttachPuzzleBoxBadge();
    void SetAwardedPiecesNotifications(int32_t count);
    void BadgeRewardsButton();
    void RemoveRewardsButtonBadge();
    void SetTimeLeftString(const std::string& text);
    void Configure(const std::string& eventName);
    void SetCanvasGroupInteractable(bool interactable);
    void EnablePuzzleCompleteLabel(bool animate);
    void DisablePuzzleCompleteLabel();

    void SetPuzzleBoxAnimationToIdleState();
    void SetPuzzleBoxAnimationToEventFirstAwardPieceState();
    void AnimatePuzzleBoxRewardSequence(Action completion);
    void CancelPuzzleBoxToFooterCornerPositionTweener();
    // Cancelling the animation is the same as putting the box into its idle state. The tweener
    // that moves the box to the footer corner has a cancel method of its own.
    void CancelPuzzleBoxAnimation() { SetPuzzleBoxAnimationToIdleState(); }
    // Shorthand for showing the box; hiding it goes through EnablePuzzleBoxObject(false).
    void SetPuzzleBoxActive() { EnablePuzzleBoxObject(true); }
    void EnablePuzzleBoxObject(bool enabled);
    Transform* GetPuzzleBoxObjectTransform() const;

    // The event is passed as a shared handle, but eventsData and parent are plain pointers that
    // carry no ownership, so the caller has to see to it that they live long enough.
    void ShowPuzzleEarnedAnimation(const Shared<KivoJigsawEventInstance>& event, const KivoJigsawEventsData* eventsData,
                                   Transform* parent, Action completion);
    void CancelPuzzleEarnedAnimation();
    void UpdatePuzzleEarnedAnimationVisibility();
    void CancelLayoutGroupToggleAnimations();
    /// Lays the layout out at once and sizes the square board; measure the areas only after it.
    void RebuildLayout();

    /// The board side for a space of the given size.
    static float BoardSide(Vector2 space, Vector2 maxShare);

  protected:
    void OnCreated() override;

  private:
    // The returned pointer carries no ownership.
    KivoJigsawThumbnailToggle* ThumbnailAt(int32_t index) const;
    void PlayIfShown(KivoJigsawAudio::Hook hook);
    /// Answers what puts the row back where it stood.
    std::function<void()> StartNextThumbnailSlideIn(const Shared<KivoTweenSequenceController>& sequence,
                                                    int32_t nextIndex, float delay);
    Shared<Material> playButtonMaterial_;
};
