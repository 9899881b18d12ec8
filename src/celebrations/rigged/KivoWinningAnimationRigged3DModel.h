/*
 * Declares the celebration that plays one rigged model and the one that plays two together. The
 * pair owns two single models and drives them through the same Initialize, StartSequence and
 * CancelSequence calls that the game uses on it. Each model reports its end through the completion
 * action it was started with, and the pair counts these reports.
 */
#pragma once
#include <vector>

#include "celebrations/cards/KivoWinningAnimationBase.h"
#include "util/assets/KivoAssetDefinitions.h"

class AnimationClip;
class KivoWinningAnimationObject;
class KivoWinningAnimationRigged3DModelController;
class Node;
class Template;

/// Hides the table's cards and plays a rigged card model (a template whose root carries a
/// `KivoWinningAnimationRigged3DModelController`) with its clip: it rises, plays and slides out.
class KivoWinningAnimationRigged3DModel : public KivoWinningAnimationBase {
  public:
    // Caps the clip's own length in seconds; an explicit loop time is not capped.
    static constexpr float MAX_CLIP_DURATION = 9.0f;

    KivoWinningAnimationRigged3DModel(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                                      Rect argCardRect, const KivoStringBackedSceneObjectAsset& argRigged3DModelPrefab,
                                      Shared<AnimationClip> argAnimationToPlay, float argLoopAnimationForTime,
                                      float argModelYRotation);
    ~KivoWinningAnimationRigged3DModel() override;

    // Null until StartSequence has instantiated the model, and null again after Cleanup.
    Ref<KivoWinningAnimationRigged3DModelController> controller;
    // Planned length in seconds, outro included.
    float animationDuration = 0;
    KivoStringBackedSceneObjectAsset pathToPrefab;
    // Loaded by the constructor or Initialize and released by Cleanup.
    Shared<Template> prefabAsset;
    Ref<Node> prefabObject;
    Shared<AnimationClip> animationToPlay;
    float modelYRotation = 0;

    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void StartSequence(Action argOnComplete) override;
    void CancelSequence(bool argPerformCallback, bool argImmediate) override;
    void Cleanup(bool performCallback) override;
    float GetDuration() const override { return animationDuration; }
    float GetCancelDuration() const override;
};

/// Two rigged models side by side, both drawn by the first one's camera, which is widened to
/// hold them; the longer one is cut to the shorter one's length.
class KivoWinningAnimationMultipleRigged3DModels : public KivoWinningAnimationBase {
  public:
    // Given to both controllers after their normal outros are set up, so it applies to cancels and
    // to the cut of the longer model.
    static constexpr float CANCEL_OUTRO_SLIDE_DISTANCE = 8.0f;

    KivoWinningAnimationMultipleRigged3DModels(
        Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect,
        const std::vector<Shared<KivoWinningAnimationObject>>& winningAnimationObjects,
        float cameraSensorSizeMultiplier);

    // The shortest duration among the models.
    float animationDuration = 0;
    std::vector<Shared<KivoWinningAnimationRigged3DModel>> winningAnimationRigged3DModels;
    // Number of models that have reported their end; the pair completes when it equals the size of
    // the list.
    int animationsCompleted = 0;
    // Factor on the first camera's sensor size; the constructor replaces this default with its
    // argument.
    float cameraSensorSizeMultiplier = 1.8f;

    bool isDisplayingPreview() const override { return _isDisplayingPreview; }
    // Passes the flag on to both models as well.
    void setIsDisplayingPreview(bool value) override;
    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void StartSequence(Action argOnComplete) override;
    void CancelSequence(bool argPerformCallback, bool argImmediate) override;
    void CompleteSequence();
    float GetDuration() const override { return animationDuration; }

  private:
    bool _isDisplayingPreview = false;
};
