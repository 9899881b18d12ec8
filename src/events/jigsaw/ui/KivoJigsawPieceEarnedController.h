#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoBackgroundDimmer;
class KivoJigsawAnimationParameters;
class KivoTweenSequenceController;
class Node;
class RawImage;
class RectTransform;
class Texture;
class Transform;

/// One layout of the piece-earned popup: a slot a piece, each image under a container with a
/// canvas group, and the title.
class KivoJigsawPieceEarnedElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoJigsawPieceEarnedElements, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;

    std::vector<Ref<RectTransform>> puzzleImagesContainers;
    std::vector<Ref<RawImage>> puzzleImages;
    std::vector<Vector3> puzzleImagePositions;
    std::vector<Vector3> puzzleImageRotations;
    int32_t numberOfAwardedPieces = 0;
    int32_t pieceIndex = 0;
    int32_t defaultNumPiecesToAward = 0;
    int32_t maxPieceIndex = 0;
    int32_t piecesAwardedCounter = 0;
    Ref<Node> pieceEarnedText;
    Shared<KivoTweenSequenceController> transitionInSequenceController;
    std::vector<Shared<KivoTweenSequenceController>> puzzleCollectSequenceControllerList;

    const KivoJigsawAnimationParameters* animParams() const;
    /// Slot i shows image i, but only when every image has a slot.
    void Configure(const std::vector<Shared<Texture>>& puzzlePieceTextures, int32_t defaultNumPiecesToAward);
    /// `onEnded` runs once per container tween.
    void AnimateShowView(Action onEnded);
    /// Sends at most one award's worth of slots to the events button, one after the other.
    void PreparePuzzlePiecesAndAnimate(Action onFinished, int32_t numberOfAwardedPieces);
    void HidePuzzlePieces();
    void HideTitle();
    void CancelAnimationTweeners();
    bool IsCollectionAnimationPlaying() const { return !puzzleCollectSequenceControllerList.empty(); }
    Transform* GetPuzzlePieceContainer(int32_t index) const;

  private:
    void FlyPiece(int32_t index, Action onFinished);
    void OnPieceLanded();
};

/// After a won round of a jigsaw week: the new pieces scale in, then fly one after another into the
/// events button, whose badge counts each one as it lands; the popup then closes itself.
class KivoJigsawPieceEarnedController : public KivoMultiLayoutUI<KivoJigsawPieceEarnedElements>,
                                        public KivoIPresentableUIView,
                                        public KivoIDimmableView {
    CORVANE_OBJECT(KivoJigsawPieceEarnedController, Behaviour)
  public:
    using Action = Delegate<void()>;
    static constexpr float COLLECT_DELAY = 0.3f;
    static constexpr float FINISH_DELAY = 0.25f;

    /// Run at most once.
    std::function<void()> viewDismissCallback;
    Ref<KivoBackgroundDimmer> bgDim;
    int32_t numberOfAwardedPieces = 0;

    bool isTransitioning() const { return isTransitioning_; }
    void setIsTransitioning(bool value) { isTransitioning_ = value; }

    void Configure(std::function<void()> onViewDismiss);
    void OnCollectedFinished();

    void HandleScreenSizeChanged(const KivoLayout& layout) override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    KivoBackgroundDimmer* dimmer() override { return bgDim.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}

  private:
    void OnShowEnded();
    void Collect();
    void HandlePiecesCollected();
    bool isTransitioning_ = false;
};
