#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoBackgroundDimmer;
class KivoTMPButton;
class KivoTweenSequenceController;
class RectTransform;

/// One layout of the extra-pieces prompt: its two buttons and where the extra pieces appear.
class KivoJigsawExtraPiecesPromptElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoJigsawExtraPiecesPromptElements, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;

    Ref<KivoTMPButton> buildButton;
    Ref<KivoTMPButton> buildExtraPiecesButton;
    /// Used in turn.
    std::vector<Ref<RectTransform>> extraPieceSpawnTransforms;

    void Configure(Action onBuild, Action onExtraPieces, int32_t extraPieces, bool showRewardedVideoOption);
    void UpdateBuildButtonsInteractiveState(bool isActive);
};

/// Offered from the won round's jigsaw section: build the puzzle now, or watch a video for extra
/// pieces, which then fly into the events button before the board opens.
class KivoJigsawExtraPiecesPromptController : public KivoMultiLayoutUI<KivoJigsawExtraPiecesPromptElements>,
                                              public KivoIPresentableUIView,
                                              public KivoIDimmableView {
    CORVANE_OBJECT(KivoJigsawExtraPiecesPromptController, Behaviour)
  public:
    using Callback = std::function<void()>;
    static constexpr float COLLECT_EVENT_DELAY_BETWEEN_PIECES = 0.5f;
    static constexpr float COLLECT_EVENT_BTN_SCALE_UP_DURATION = 0.1f;
    static constexpr float COLLECT_EVENT_BTN_SCALE_UP_MULTIPLIER = 1.2f;
    static constexpr float COLLECT_PUZZLE_POSITION_DURATION = 0.5f;
    static constexpr float COLLECT_PUZZLE_POSITION_DELAY = 0.2f;
    static constexpr float COMPLETION_DELAY = 0.3f;
    static constexpr const char* RV_BADGE_PATH = "Prefabs/_VX/Kivo_ui_vx_badge/Kivo_ui_vx_badge_rv";

    Callback buildPuzzleCallback;
    Callback extraPieceAwardCallback;
    std::vector<Shared<KivoTweenSequenceController>> pieceAwardTweeners;
    bool pieceAwardInProgress = false;
    Ref<KivoBackgroundDimmer> _dimmer;

    void Configure(Callback buildAction, Callback extraPiecesAwarded, int32_t extraPieces,
                   bool showRewardedVideoOption);
    /// The answer of the rewarded video: the pieces per puzzle from the current one on.
    void OnAwardFinished(bool success, const std::vector<std::vector<int32_t>>& pieces);

    void HandleScreenSizeChanged(const KivoLayout& layout) override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    /// Made anew for every showing, so once closed it goes.
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}

  private:
    void OnBuildPressed();
    void OnExtraPiecesPressed();
    void SetButtonsInteractable(bool interactable);
    void FlyPiece(int32_t puzzle, int32_t piece, int32_t position, RectTransform* start, RectTransform* destination,
                  int32_t remaining);
    void OnPieceLanded(int32_t position, int32_t remaining, const Shared<class KivoTweenerBase>& pulse);
    void Complete();
    int32_t flightsPending_ = 0;
    bool completing_ = false;
};
