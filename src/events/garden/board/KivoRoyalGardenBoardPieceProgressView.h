/*
 * Declares the view that counts one flower shape's finished pieces: Init gives it the shape,
 * SyncState redraws it from the active board, and PlayFullyRevealedTween animates its check mark.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

class Graphic;
class Image;
class KivoButton;
class KivoRoyalGardenScreenAnimationParameters;
class KivoTweenSequenceController;
class Label;
class ParticleSystem;
class RectTransform;

/// One flower shape's count of finished pieces, in the screen's header.
class KivoRoyalGardenBoardPieceProgressView : public Behaviour {
    CORVANE_OBJECT(KivoRoyalGardenBoardPieceProgressView, Behaviour)
  public:
    Ref<Label> progressLabel;
    Ref<KivoButton> progressViewButton;
    Ref<Image> shapeImage;
    /// One more silhouette behind the shape per further piece.
    std::vector<Ref<Image>> backgroundShapeImages;
    Ref<ParticleSystem> pieceProgressCompleteParticleBurst;
    Ref<RectTransform> completionCheckmarkRectTransform;
    Ref<Graphic> completionCheckmarkCanvasRenderer;
    // Selects the pieces that SyncState counts; -1 stands for no shape yet.
    int32_t pieceShapeIndex = -1;

    const KivoRoyalGardenScreenAnimationParameters* animationParameters() const;

    void Init(int32_t shapeIndex);
    void SyncState();
    void OnProgressViewButtonPressed();
    int32_t GetPieceShapeIndex() const { return pieceShapeIndex; }
    void PlayFullyRevealedTween();

  private:
    // Holds the check mark's sequence while it plays, as the method that starts it keeps no other
    // reference.
    Shared<KivoTweenSequenceController> checkmarkSequence;
};
