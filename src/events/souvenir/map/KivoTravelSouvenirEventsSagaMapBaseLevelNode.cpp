/*
 * Colours the plain map node from the souvenir configuration and, when it is unlocked, plays the
 * arrival sound and reports completion.
 */
#include "events/souvenir/map/KivoTravelSouvenirEventsSagaMapBaseLevelNode.h"

#include "events/travel/map/KivoTravelEventsSagaMapConfigData.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoTravelSouvenirEventsSagaMapBaseLevelNode) {}

void KivoTravelSouvenirEventsSagaMapBaseLevelNode::UpdateVisualState(NodeState state) {
    auto* souvenir = dynamic_cast<KivoTravelSouvenirEventsSagaMapConfigData*>(sagaMapConfigData.get());
    // With a configuration of another type the node keeps the look it has.
    if (!souvenir) return;
    // The inherited tinting takes the travel structure, so the two base colours are copied over
    // and its other fields keep their defaults.
    TravelEventsBaseNodeConfigData tints;
    tints.nodeBaseLockedColor = souvenir->baseNodeConfigData.nodeBaseLockedColor;
    tints.nodeBaseUnlockedColor = souvenir->baseNodeConfigData.nodeBaseUnlockedColor;
    UpdateBaseNodeVisualState(tints, state);
}

// The delay is ignored. onComplete runs before this call returns, so callers must have their state
// ready beforehand.
void KivoTravelSouvenirEventsSagaMapBaseLevelNode::PlayUnlockAnimation(float, OnCompleteCallback onComplete) {
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&hooks->travelSagaMapArriveNextNode);
    DelegateExtensions::InvokeNullCheck(onComplete);
}
