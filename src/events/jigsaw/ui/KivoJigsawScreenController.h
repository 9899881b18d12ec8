/*
 * Declares the jigsaw board screen: the state of one visit and the steps that work on it. Code
 * outside configures, hides and refreshes it, the view callbacks start and end the visit, and the
 * piece moves carry pieces from the box to the holding area or the board. The state is kept once
 * here and copied into the layouts, so a layout change can be answered by writing it out again.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/jigsaw/ui/KivoJigsawScreenElements.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

// Used here only through pointers, references and handles, which spares includers the full
// headers.
class KivoAudioRequest;
class KivoJigsawEventProgressView;
class KivoJigsawEventsManager;
class KivoJigsawPuzzleData;
class Node;
class Template;

/// The board of the active jigsaw event: the puzzle being built, the holding area, the puzzle box
/// that ejects earned pieces, the thumbnails, and the buttons. The pieces themselves are drawn by
/// the progress view over the areas the current layout measures. The screen destroys itself when
/// dismissed, so every visit starts with a new one. It does not take the back key.
class KivoJigsawScreenController : public KivoMultiLayoutUI<KivoJigsawScreenElements>,
                                   public KivoIPresentableUIView,
                                   public KivoIFullScreenCover {
    CORVANE_OBJECT(KivoJigsawScreenController, Behaviour)
  public:
    using Action = Delegate<void()>;

    static constexpr float FLYING_PUZZLE_DURATION_TO_HOLDING = 0.4f;
    static constexpr float FLYING_PUZZLE_TO_HOLDING_DELAY = 0.25f;
    static constexpr float ROTATION_ANGLE_TO_HOLDING = -180.0f;
    static constexpr float SCALE_UP_INITIAL_DIVISOR_TO_HOLDING = 2.0f;
    static constexpr float SCALE_DOWN_MULTIPLIER_TO_HOLDING = 1.5f;
    // This share and the next add up to 1.0, so growing and shrinking together fill the duration
    // they are applied to; change them as a pair.
    static constexpr float SCALE_UP_DURATION_MULTIPLIER_TO_HOLDING = 0.3f;
    static constexpr float SCALE_DOWN_DURATION_MULTIPLIER_TO_HOLDING = 0.7f;
    static constexpr float FLYING_PUZZLE_TO_BOARD_DURATION = 0.3f;
    static constexpr float SCALE_UP_MULTIPLIER_GIFT_BOX = 1.3f;
    static constexpr float SCALE_DURATION_GIFT_BOX = 0.1f;
    static constexpr float PUZZLE_COMPLETED_DELAY = 1.0f;
    static constexpr float LANDING_STEP_DELAY = 0.15f;
    // Lies above the 0.001 limit in RunViewedFlow, which treats anything smaller as no delay.
    static constexpr float VIEWED_FLOW_DELAY = 0.1f;

    // Guards the one-time button setup in Configure.
    bool hasBeenConfigured = false;
    // Run by ViewWasDismissed after the screen is hidden and before its node is destroyed. May be
    // empty.
    Action viewDismissCallback;
    // Raised when the viewed flow gets under way, so it can fire again in the same visit for the
    // next puzzle.
    Multicast<void()> onPuzzleEventPuzzleBoardViewed;
    // Last second written to the label; an equal value is ignored.
    int32_t prevTimeLeftSeconds = 0;
    int32_t soundPieceCounter = 0;
    bool puzzlePieceTapped = false;
    // Goes into the closing analytics event as text, also when it is 0.
    int32_t puzzlePiecesAutoPlacedCounter = 0;
    // Null until ViewWillBeShown fetches it from the manager, hence the null tests around its
    // uses.
    Ref<KivoJigsawEventProgressView> jigsawProgressView;
    Ref<KivoJigsawEventsManager> jigsawEventsManager;
    std::vector<std::shared_ptr<KivoAudioRequest>> piecesFlyingToHoldingAreaSounds;
    Shared<Template> puzzleCompletedEffect;
    // Short-lived compared with the template above: each layout change destroys it, not just
    // dismissal.
    Ref<Node> puzzleCompletedEffectInstance;
    // At most one at a time, since the old pointer is dismissed before a new one is made.
    Ref<Node> piecePointer;
    // True from ViewWillBeShown until ViewWasDismissed; it lets OnEnabled tell a re-enable from
    // the first activation.
    bool isShowing = false;
    // Keeps layout changes from drawing the puzzle again between HideTemporarily and
    // ShowTemporarily.
    bool isPuzzleHidden = false;
    // The puzzle on view, which differs from the event's current one while the player browses
    // other thumbnails.
    int32_t currentPuzzleIndexShowing = 0;
    bool isAutoAnimatingPiecesToBoardArea = false;

    // ---- called from outside the screen
    void Configure(const std::string& eventName, const std::string& playButtonText, Action dismissCallback);
    void UpdateTimeLeftLabel(int32_t secondsLeft, const std::string& text);
    void RefreshAwardedPiecesNotifications();
    void HideTemporarily();
    void ShowTemporarily();
    void ShowImmediately();
    void HideImmediately();
    void ShowPuzzleEventFTUE(bool firstViewing, Action dismissed);

    // ---- the screen's own flow
    void ShowPuzzle();
    void HandleEventPuzzleViewed();
    // Delays under 0.001 act at once; larger ones go through a timer.
    void RunViewedFlow(float delay);
    bool AttemptToShowPiecePointer();
    void DismissPiecePointer();
    void OnPlayButtonClicked();
    void HomeButtonPressed();
    void OnBadgeButtonPressed();
    void ShowSettings();
    void OnInfoButtonPressed();
    void OnPuzzleBoxPressed();
    void OnPuzzleChanged(int32_t puzzleIndex);
    void OnPuzzleCompleted();
    // On true the press has been used up and the caller must not go on to leave the board.
    bool AttemptToCompleteCurrentPuzzle();
    void ShowPuzzleEarnedAnimation();
    void CleanUpAnimations();

    void SetPlayButtonEnabled(bool enabled, bool gleam);
    void SetPlayButtonText(const std::string& text);
    void SetAwardedPiecesNotifications(int32_t count);
    void HidePuzzleBox();
    void UpdateRewardsCollectionIconBadge();
    void CleanUpPuzzleCompleteEffects();

    // ---- piece moves
    void OnPuzzlePieceTapped(int32_t puzzleIndex, int32_t pieceIndex);
    void AnimateFromHoldingToBoard(int32_t pieceIndex, Action completion);
    void PlayPuzzlePieceToBoardSounds(float delay);
    void HandleTransferOfPiecesFromPuzzleBox(bool animated, Action callback);
    void TransferPiecesToHoldingArea(bool animated, Action callback);
    void AnimateJigsawPiecesFromFooterBoxToHolding(int32_t pieceIndex, int32_t holdingSlot, int32_t pendingAtStart,
                                                   Action completion);
    void PlayJigsawPiecesFromFooterBoxToHoldingSounds(float delay);
    void AnimateBouncePuzzleBoxUI(float delay, int32_t badgeCount, Action completion);
    void AutoAnimatePiecesFromAwardedBoxToBoard(bool animated, Action callback);
    void AnimateJigsawPiecesFromFooterBoxToBoard(const Shared<KivoJigsawPuzzleData>& puzzleData, int32_t puzzleIndex,
                                                 int32_t pieceIndex, int32_t ordinal, int32_t totalPending, bool isLast,
                                                 Action completion);
    void OnAutoPlacementToggleValueChanged(bool state);
    void HandleAutoPlacementToggleOnAnimationsIfAny();
    void CleanUpPuzzlePiecesFlyingToHoldingAreaSequence();

    // ---- view
    void HandleScreenSizeChanged(const KivoLayout& layout) override;
    // Both updates are empty: the screen is driven by callbacks, timers and animation ends, not by
    // frames.
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    bool IsCovering() override;

  protected:
    void OnEnabled() override;

  private:
    void DismissScreenAndShowHub();
    void PlayBoxIntro(Action completion);
    void LandAutoPlacedPiece(Action callback);
    void OnPuzzleCompletedUnlessCollected(int32_t puzzleIndex);
    void EnsurePuzzleCompletedEffect();
    void SetAllCanvasGroupsInteractable(bool interactable);
    void SetAllPlayButtonsFlashing(bool flashing);
    void ShowAutoPlacedWaitingPiece(const std::vector<int32_t>& pieces, size_t next, bool hadPending);
    int32_t CurrentIndexForFlights() const;
    bool CurrentPuzzleCompleteForFlights() const;
};
