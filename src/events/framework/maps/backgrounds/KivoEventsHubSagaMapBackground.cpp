/*
 * Places the background at its fixed depth once and leaves the look, the resizing and the
 * scrolling as empty hooks for derived classes.
 */
#include "events/framework/maps/backgrounds/KivoEventsHubSagaMapBackground.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

REFLECT(KivoEventsHubSagaMapBackground) {
    r.Field("_backgroundCamera", &KivoEventsHubSagaMapBackground::_backgroundCamera);
}

void KivoEventsHubSagaMapBackground::OnCreated() { InitBackground(); }

void KivoEventsHubSagaMapBackground::InitBackground() {
    // InitBackground is public and also runs from OnCreated, so the flag makes a second call
    // harmless to a position changed since.
    if (isInitialized) return;
    isInitialized = true;
    Vector3 at = transform().localPosition();
    transform().setLocalPosition({at.x, 0, BACKGROUND_Z_DEPTH});
}

void KivoEventsHubSagaMapBackground::UpdateBackgroundWithConfigData(const Shared<KivoEventsHubSagaMapConfigData>&) {}

void KivoEventsHubSagaMapBackground::ResizeWithRect(Rect) {}

void KivoEventsHubSagaMapBackground::UpdateMaterialOffset(float) {}
