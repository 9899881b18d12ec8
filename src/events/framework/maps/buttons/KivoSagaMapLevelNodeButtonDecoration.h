#pragma once
#include "events/framework/maps/buttons/KivoSagaMapDecorationButtonParts.h"
#include "events/framework/maps/buttons/KivoSagaMapLevelNodeButton.h"
#include "ui/tweens/KivoTweenerBase.h"

/// A decoration level of the weekly map: the node with a card back standing on the decoration
/// spot beside it. When the level is reached the card is revealed: it grows out of the node,
/// settles, swings half-way and flies onto its spot.
class KivoSagaMapLevelNodeButtonDecoration : public KivoSagaMapLevelNodeButton,
                                             public KivoSagaMapDecorationButtonParts {
    CORVANE_OBJECT(KivoSagaMapLevelNodeButtonDecoration, KivoSagaMapLevelNodeButton)
  public:
    using TweenEasing = KivoTweenerBase::TweenEasing;
    static constexpr int DECORATION_FRONT_DEFAULT_SORTING_LAYER =
        KivoSagaMapDecorationCard::FRONT_DEFAULT_SORTING_LAYER;
    static constexpr int DECORATION_FRONT_ANIMATION_SORTING_LAYER =
        KivoSagaMapDecorationCard::FRONT_ANIMATION_SORTING_LAYER;

    NodeType type() const override { return NodeType::Decoration; }
    /// Redraws every time.
    void UpdateState(int levelNumber, NodeState state, bool forceUpdateState) override;
    void UpdateState(NodeState state) override;
    /// Reveals the card onto the level's decoration spot; without the spot laid out the card front
    /// hides and the completion comes at once.
    void PlayUnlockAnimation(float onCompleteDelay, OnCompleteCallback onComplete) override;
    /// The reveal from the node at `nodePosition` onto a spot at `spotPosition` turned by
    /// `spotRotation` degrees about the view axis.
    void PlayDecorationReveal(Vector3 nodePosition, Vector3 spotPosition, float spotRotation, float onCompleteDelay,
                              OnCompleteCallback onComplete);
    Transform& GetNodeButtonScaleTweenTransform() override;
    void SetNodeButtonLocalScale(Vector3 scale) override;

  private:
    /// The decoration spot of this level on its piece of the strip, when it is laid out in a map.
    Transform* Spot() const;
};
