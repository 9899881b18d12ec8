#pragma once
#include "events/travel/map/KivoTravelEventsSagaMapBaseLevelNode.h"

/// The plain numbered node of a souvenir map: the travel node, tinted by the souvenir
/// configuration, and done at once when the marker arrives.
class KivoTravelSouvenirEventsSagaMapBaseLevelNode : public KivoTravelEventsSagaMapBaseLevelNode {
    CORVANE_OBJECT(KivoTravelSouvenirEventsSagaMapBaseLevelNode, KivoTravelEventsSagaMapBaseLevelNode)
  public:
    void PlayUnlockAnimation(float onCompleteDelay, OnCompleteCallback onComplete) override;

  protected:
    void UpdateVisualState(NodeState state) override;
};
