/*
 * Swaps the marker's picture in place, and does nothing when either the new sprite or the renderer
 * is missing.
 */
#include "events/framework/maps/marker/KivoEventsHubSagaMapLevelMarker.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

REFLECT(KivoEventsHubSagaMapLevelMarker) { r.Field("markerSprite", &KivoEventsHubSagaMapLevelMarker::markerSprite); }

void KivoEventsHubSagaMapLevelMarker::SetMarkerSprite(const Shared<Sprite>& sprite) {
    if (sprite && markerSprite) markerSprite->sprite = sprite;
}
