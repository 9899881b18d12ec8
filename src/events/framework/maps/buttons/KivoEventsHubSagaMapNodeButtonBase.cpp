/*
 * Gives node buttons their fallback behaviour: the map config is stored, an unlock completes at
 * once, and scaling and the marker both use the button's own transform.
 */
#include "events/framework/maps/buttons/KivoEventsHubSagaMapNodeButtonBase.h"

#include "engine/scene/Transform.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoEventsHubSagaMapNodeButtonBase) {
    r.Field("_selectedNodeScale", &KivoEventsHubSagaMapNodeButtonBase::_selectedNodeScale);
}

void KivoEventsHubSagaMapNodeButtonBase::Init(Shared<KivoEventsHubSagaMapConfigData> config) {
    sagaMapConfigData = std::move(config);
}

void KivoEventsHubSagaMapNodeButtonBase::SetSagaMapConfigData(Shared<KivoEventsHubSagaMapConfigData> config) {
    sagaMapConfigData = std::move(config);
}

// The delay is dropped and the callback is invoked before this returns, so a caller must have its
// own state ready first.
void KivoEventsHubSagaMapNodeButtonBase::PlayUnlockAnimation(float, OnCompleteCallback onComplete) {
    DelegateExtensions::InvokeNullCheck(onComplete);
}

Transform& KivoEventsHubSagaMapNodeButtonBase::GetNodeButtonScaleTweenTransform() { return transform(); }

// Writes the transform that GetNodeButtonScaleTweenTransform returns; an override that scales
// another part has to change both.
void KivoEventsHubSagaMapNodeButtonBase::SetNodeButtonLocalScale(Vector3 scale) { transform().setLocalScale(scale); }

Transform& KivoEventsHubSagaMapNodeButtonBase::GetMarkerPosition() { return transform(); }
