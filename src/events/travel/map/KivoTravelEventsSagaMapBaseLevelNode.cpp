/*
 * Drives a plain level node: its number, its tint, its unlock step and its highest-level effect.
 * UpdateState is the entry point and remembers the last number and state, so repeated calls redo
 * only what changed. Tints come from the map's config data, and the highest-level effect is
 * delegated to KivoSagaMapNodeButtonEffects.
 */
#include "events/travel/map/KivoTravelEventsSagaMapBaseLevelNode.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/base/Format.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "engine/text/TextMesh.h"
#include "events/framework/maps/buttons/KivoSagaMapNodeButtonEffects.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapDefinitions.h"
#include "events/travel/map/KivoTravelEventsSagaMapConfigData.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoTravelEventsSagaMapBaseLevelNode) {
    using C = KivoTravelEventsSagaMapBaseLevelNode;
    r.Field("markerPosition", &C::markerPosition);
    r.Field("levelNumberText", &C::levelNumberText);
    r.Field("baseSprite", &C::baseSprite);
    r.Field("highestUnlockLevelEffect", &C::highestUnlockLevelEffect);
}

// The number and the state are checked separately, and forceUpdateState affects only the state.
// Repeating level 12 as Locked with force set reapplies the tint but leaves the text alone.
void KivoTravelEventsSagaMapBaseLevelNode::UpdateState(int levelNumber, NodeState state, bool forceUpdateState) {
    if (levelNumber != displayedLevelNumber) {
        displayedLevelNumber = levelNumber;
        UpdateLevelNumberText(levelNumber);
    }
    if (state != currentState || forceUpdateState) {
        currentState = state;
        UpdateVisualState(state);
    }
}

void KivoTravelEventsSagaMapBaseLevelNode::UpdateVisualState(NodeState state) {
    // The cast yields null for absent config data and for the souvenir map's config, which is a
    // sibling type; the node then keeps its current look.
    if (auto* travel = dynamic_cast<KivoTravelEventsSagaMapConfigData*>(sagaMapConfigData.get()))
        UpdateBaseNodeVisualState(travel->baseNodeConfigData, state);
}

void KivoTravelEventsSagaMapBaseLevelNode::UpdateBaseNodeVisualState(const TravelEventsBaseNodeConfigData& nodeConfig,
                                                                     NodeState state) {
    const bool locked = state == NodeState::Locked;
    if (baseSprite) baseSprite->color = locked ? nodeConfig.nodeBaseLockedColor : nodeConfig.nodeBaseUnlockedColor;
    // Only the text's node is switched off, so a number set while locked is already in place when
    // the level unlocks.
    if (levelNumberText) levelNumberText->node().SetActive(!locked);
}

void KivoTravelEventsSagaMapBaseLevelNode::UpdateLevelNumberText(int levelNumber) {
    if (!levelNumberText) return;
    levelNumberText->setText(Format("{0:N0}", levelNumber));
    // The font size is looked up only when the number changes, so sagaMapConfigData has to be set
    // before the first UpdateState for it to apply.
    if (sagaMapConfigData && sagaMapConfigData->sagaMapDefinitions)
        levelNumberText->setFontSize(sagaMapConfigData->sagaMapDefinitions->GetNodeFontSize(levelNumber));
}

// Changes nothing visible itself: it plays the arrival sound and reports completion after the
// delay.
void KivoTravelEventsSagaMapBaseLevelNode::PlayUnlockAnimation(float onCompleteDelay, OnCompleteCallback onComplete) {
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&hooks->travelSagaMapArriveNextNode);
    if (Ref<KivoTimerManager> timers = KivoTimerManager::instance()) {
        // The lambda captures onComplete by value because this method has returned by the time the
        // timer fires.
        timers->StartCountdownTimer(
            onCompleteDelay, {this, [onComplete](KivoTimerBase&) { DelegateExtensions::InvokeNullCheck(onComplete); }});
        return;
    }
    // With no timer manager the callback runs at once, before this method returns, so a caller
    // waiting on it is not left hanging.
    DelegateExtensions::InvokeNullCheck(onComplete);
}

void KivoTravelEventsSagaMapBaseLevelNode::ToggleHighestLevelEffect(bool show, bool hideImmediately) {
    KivoSagaMapNodeButtonEffects::ToggleHighestLevelEffect(*this, highestUnlockLevelEffect, show, hideImmediately);
}

bool KivoTravelEventsSagaMapBaseLevelNode::DoesHighestLevelEffectRepeat() {
    return KivoSagaMapNodeButtonEffects::DoesEffectRepeat(highestUnlockLevelEffect);
}

// Falls back to the node's own transform, so callers get a valid reference even with no marker
// assigned.
Transform& KivoTravelEventsSagaMapBaseLevelNode::GetMarkerPosition() {
    return markerPosition ? *markerPosition : transform();
}
