#pragma once
#include "events/framework/maps/buttons/KivoSagaMapDecorationButtonParts.h"
#include "events/framework/maps/holiday/KivoHolidayEventsSagaMapLevelNodeButton.h"
#include "ui/tweens/KivoTweenerBase.h"

struct SagaMapDecorationNodeConfigData;

/// A decoration level of a holiday map: the node, with a card back waiting on the decoration spot
/// beside it in the event's colours. When the level is reached the card is revealed onto the spot.
class KivoEventsHubSagaMapLevelNodeButtonDecoration : public KivoHolidayEventsSagaMapLevelNodeButton,
                                                      public KivoSagaMapDecorationButtonParts {
    CORVANE_OBJECT(KivoEventsHubSagaMapLevelNodeButtonDecoration, KivoHolidayEventsSagaMapLevelNodeButton)
  public:
    using TweenEasing = KivoTweenerBase::TweenEasing;

    /// Redraws every time.
    void UpdateState(int levelNumber, NodeState state, bool forceUpdateState) override;
    /// Reveals the card onto the level's decoration spot; without the spot laid out it completes at once.
    void PlayUnlockAnimation(float onCompleteDelay, OnCompleteCallback onComplete) override;
    Transform& GetNodeButtonScaleTweenTransform() override;
    void SetNodeButtonLocalScale(Vector3 scale) override;

  protected:
    NodeType GetNodeButtonType() const override { return NodeType::Decoration; }
    void UpdateVisualState(NodeState state) override;

  private:
    /// The level's record, when the map is a holiday map with a controller and the level has one.
    const SagaMapDecorationNodeConfigData* Record() const;
    /// The decoration spot of this level on its piece of the strip, when it is laid out.
    Transform* Spot() const;
};
