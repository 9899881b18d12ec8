/*
 * Holds the layout, the snapshot and the animation state of one puzzle on screen.
 * UpdateWithPuzzleProgress is the entry for drawing: it clears the old nodes, measures the safe
 * area and fills the size fields, which the quads, texts and renders then read. For an award,
 * UpdateStateForAnimations runs that layout from puzzleUpdateResult and replaces the pieces by a
 * snapshot. ConvertPuzzleToRenderTexture goes through the same fields and nodes, so gallery
 * rendering and the award cannot overlap. PerformCleanup brings everything back, in full or, for a
 * resize, without touching a running animation.
 */
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "weekly/puzzles/KivoPuzzleProgress.h"
#include "weekly/puzzles/KivoPuzzleUpdateResult.h"

class Camera;
class KivoAudioRequest;
class KivoCountdownTimer;
class KivoPuzzleViewController;
class KivoResourceDefinition;
class KivoTweenerBase;
class KivoTweenerParams;
class Material;
class Node;
class ParticleSystem;
class RenderTarget;
class TextMesh;
class Texture;
class Transform;

/// Draws a puzzle of the collection in the world, in front of the table, under a camera of its
/// own: one quad a piece, cut out of the picture by the outline atlas, over a background quad and
/// inside a thin frame. It also renders any puzzle into a texture for the gallery and plays the
/// arrival of a newly earned piece after a won game.
class KivoPuzzleProgressView : public Behaviour {
    CORVANE_OBJECT(KivoPuzzleProgressView, Behaviour)
  public:
    using Action = Delegate<void()>;

    // The current stage also serves as the running flag: all values but NOT_RUNNING count as an
    // animation in progress. A full clean-up returns to NOT_RUNNING, a resize keeps the stage.
    enum class AwardAnimStage : int32_t { NOT_RUNNING = 0, INTRO = 1, OUTRO_INCOMPLETE = 2, OUTRO_COMPLETE = 3 };

    // Property names of the materials' shaders; a name changed here has to change there too. Two
    // constants have the same text but are meant for different materials, so each can change
    // without the other.
    static constexpr const char* PUZZLE_PIECE_MATERIAL_IMAGE_NAME = "_ImageTex";
    static constexpr const char* STANDARD_MATERIAL_COLOR_NAME = "_Color";
    static constexpr const char* PUZZLE_PIECE_MATERIAL_COLOR_ADD_NAME = "_ColorAdd";
    static constexpr const char* PUZZLE_PIECE_MATERIAL_BEVEL_FADE_OUT_NAME = "_BevelFadeOut";
    static constexpr const char* RENDERED_PUZZLE_MATERIAL_SCREEN_AMOUNT_NAME = "_ScreenAmount";
    static constexpr const char* PUZZLE_PIECE_AWARD_MATERIAL_COLOR_ADD_NAME = "_ColorAdd";

    // ---- set in content
    Shared<Material> puzzlePieceMaterial;
    // From OnCreated on, this and the other materials are the view's own copies and no longer the
    // shared assets.
    Shared<Material> puzzleBackgroundMaterial;
    Shared<Material> puzzleBorderMaterial;
    Shared<Material> puzzlePieceAwardMaterial;
    Shared<Material> renderedIncompletePuzzleMaterial;
    Shared<Material> renderedCompletePuzzleMaterial;
    // Outlines are numbered along the atlas rows from the top: in a 5 by 5 atlas they run from 0
    // to 24, and outline 7 is row 1, column 2. A number outside that range is drawn as outline 0.
    int32_t atlasRows = 5;
    int32_t atlasCols = 5;
    /// A cell's size as a fraction of a piece quad's: the rest is the tabs reaching into the neighbours.
    float pieceOverlapRatio = 0.6666667f;
    // Fractions of the safe area, not of the full screen. The smaller of the height and the width
    // limit decides, so the puzzle's proportions are kept.
    float puzzleHeightRelativeToScreenHeightPortrait = 0.85f;
    float puzzleHeightRelativeToScreenHeightLandscape = 0.85f;
    float puzzleWidthRelativeToScreenWidthMax = 0.8f;
    // A fraction of the puzzle's height: 0.01 gives a frame 8 thick around a puzzle 800 high.
    float puzzleBorderSize = 0.01f;
    // The container's local z, set again at each clean-up.
    float puzzleZValue = 10;
    // Used with both signs: the background lies at plus this value and the frame at minus it, with
    // the pieces at 0 between them.
    float puzzleBackgroundZOffset = 1;
    float particlesScaleToPuzzleWidthFactor = 350;
    Ref<Transform> puzzleContainer;
    Ref<Camera> puzzleCamera;
    Ref<ParticleSystem> pieceAwardParticleSystem;
    Ref<ParticleSystem> pieceAwardLandingParticleSystem;
    Ref<ParticleSystem> puzzleCompleteParticleSystem;
    Ref<ParticleSystem> puzzleCompleteLoopParticleSystem;
    Ref<TextMesh> awardText;
    Ref<TextMesh> puzzleNameText;
    // A share of the puzzle's height, counted from its centre: 0 is the middle and 0.5 the upper
    // edge. The completion text does not use it.
    float awardTextYOffsetRatio = 0;
    // Multiplied by the shorter side of the safe area. The default of 0 gives text of size 0, so
    // the content has to set it.
    float awardTextFontSizeRatioPhone = 0;
    float awardTextFontSizeRatioTablet = 0;
    // Multiplied by the puzzle's height, unlike the award text's ratios.
    float puzzleNameTextFontSizeRatioPhone = 0;
    float puzzleNameTextFontSizeRatioTablet = 0;
    float puzzleNameTextHeightRatio = 0.1f;
    Shared<KivoTweenerParams> animPiecePopInParams;
    Shared<KivoTweenerParams> animPuzzleSlideInParams;
    Shared<KivoTweenerParams> animPieceLandingParams;
    Shared<KivoTweenerParams> animPieceFlashParams;
    Shared<KivoTweenerParams> animPuzzleFadeOutBevelsParams;
    Shared<KivoTweenerParams> animPuzzleLightenParams;
    Shared<KivoTweenerParams> animPuzzleDarkenParams;
    Shared<KivoTweenerParams> animShowButtonsParams;
    Shared<KivoTweenerParams> animPuzzleSlideOutParams;
    float piecePopInStartScale = 0;
    float piecePopInEndScale = 3;
    float puzzleSlideOffsetRatio = 0.3f;
    float puzzleLightenAmount = 1;

    // ---- state
    Shared<KivoPuzzleProgress> puzzleProgress;
    // Not cleared by PerformCleanup, so a resize during the award can lay out the same result
    // again.
    Shared<KivoPuzzleUpdateResult> puzzleUpdateResult;
    // These sizes are in world units and come from the last layout. They stay after a clean-up, so
    // a value above 0 does not mean that a puzzle is on screen.
    float puzzleWidth = 0;
    float puzzleHeight = 0;
    float puzzlePieceSize = 0;
    float puzzleCenterX = 0;
    float puzzleCenterY = 0;
    Rect cameraRect;
    // Keyed by piece number, row * columns + column. After UpdateStateForAnimations it holds the
    // detached new piece at most.
    std::map<int32_t, Ref<Node>> currPieces;
    // A child of the view rather than of the container, so it does not follow the container's
    // slide.
    Ref<Node> newPieceObject;
    Ref<Node> backgroundObject;
    Ref<Node> completeBackgroundObject;
    Ref<Node> borderSceneObject;
    Shared<Texture> currPuzzleImage;
    // Owned by the view and given up through ReleaseSnapshot, which releases the target before the
    // reference is dropped.
    Shared<RenderTarget> renderedIncompletePuzzleTexture;
    AwardAnimStage awardAnimStage = AwardAnimStage::NOT_RUNNING;
    Action awardAnimOnCompleteAction;
    std::vector<Shared<KivoTweenerBase>> awardTweenersStarted;
    std::vector<Shared<KivoTweenerBase>> awardTweenersTemp;
    Shared<KivoCountdownTimer> showCompleteInfoTimer;
    Shared<KivoCountdownTimer> restartLoopParticlesTimer;
    std::shared_ptr<KivoAudioRequest> puzzleCompleteLoopAudioRequest;
    DateTime timeOfIntroAdvance = DateTime::MinValue;
    Ref<KivoPuzzleViewController> puzzleUi;
    bool isPuzzleSlideOutAnimating = false;

    int32_t puzzleRows() const;
    int32_t puzzleCols() const;

    // ---- layout and rendering
    void UpdateWithPuzzleProgress(const Shared<KivoPuzzleProgress>& progress, bool resizeOnly);
    // With resizeOnly the nodes go but the picture, the snapshot and the award's state stay.
    void PerformCleanup(bool resizeOnly);
    Node* GetPuzzlePieceObjectFromPieceIndex(int32_t pieceIndex) const;
    /// The picture of a collection background; none (logged) when the options lack it.
    Shared<Texture> GetCustomizationImageAsset(int32_t customizationId);
    Node* AddBackground(float centerX, float centerY, float width, float height, float depth, bool crop);
    Node* AddPuzzleBorder(float centerX, float centerY, float width, float height, float frameSize);
    Node* AddPuzzlePiece(int32_t pieceRow, int32_t pieceCol, int32_t atlasRow, int32_t atlasCol, float size, float x,
                         float y, const Color& vertexColor);
    void UpdateAwardText(bool forCompletion);
    // Each call makes a new target, which the receiver has to release.
    Shared<RenderTarget> CreateTextureOfCurrView(int32_t outputHeight);
    /// The caller owns the answer and releases it.
    Shared<RenderTarget> ConvertPuzzleToRenderTexture(const KivoResourceDefinition& definition, int32_t outputHeight,
                                                      float bevelFade);
    // Does nothing without puzzleUpdateResult, so that has to be set first.
    void UpdateStateForAnimations(bool detachNewPiece, bool resizeOnly);

    // ---- the piece's arrival
    void StartPieceAwardAnimationSequence(const Shared<KivoPuzzleUpdateResult>& result, Action onComplete);
    void AdvanceAnimation(bool screenSizeChanged);
    float GetPuzzleAwardAnimationDuration() const;
    bool IsAwardAnimationOccurring() const { return awardAnimStage != AwardAnimStage::NOT_RUNNING; }
    void StartAwardTweener(const Shared<KivoTweenerBase>& tweener);
    void CancelCurrentAwardTweeners();
    void StartFinalStageOfAnimations();
    void StartPuzzleCompleteAnimations();
    void StartPuzzleSlideOutAnimations(bool startImmediately, Action onBegan, Action onComplete, bool reverse);
    void StartPuzzleCompleteParticles();
    void PlayParticleSystem(ParticleSystem* effect, const Vector3& worldPosition, float preWarmSeconds);
    void StopParticleSystem(ParticleSystem* effect);
    void SetPuzzleCompleteLoopAudioActive(bool on);
    void OnAwardAnimationComplete();
    void ShowPuzzleUIView();
    void DismissPuzzleUIView(bool animate = true);
    void ShowCustomizePreview();

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    bool PuzzleComplete() const;
    // Bound into a delegate for the game manager's frame rate limiter; it answers true for as long
    // as an award stage is running.
    bool BlockFrameRateLimiter() { return IsAwardAnimationOccurring(); }
    void ShowCompleteInfo();
    void ReleaseSnapshot();
    Shared<Material> flashCopy_;
    // Tells OnDestroyed whether the blocker still has to be taken back from the game manager.
    bool blockerRegistered_ = false;
};
