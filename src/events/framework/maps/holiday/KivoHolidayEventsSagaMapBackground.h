/*
 * Holds the picture, vignette and material of a drifting ground. InitBackground has to come first,
 * as it makes the material that the later calls scale and shift.
 */
#pragma once
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/framework/maps/backgrounds/KivoEventsHubSagaMapBackground.h"

class Material;
class SpriteRenderer;

/// A holiday map's ground: the event's picture under a vignette, drifting as the map scrolls.
class KivoHolidayEventsSagaMapBackground : public KivoEventsHubSagaMapBackground {
    CORVANE_OBJECT(KivoHolidayEventsSagaMapBackground, KivoEventsHubSagaMapBackground)
  public:
    static constexpr float SCROLL_SPEED_PORTRAIT = 0.1f;

    Ref<SpriteRenderer> backgroundSpriteRenderer;
    Ref<SpriteRenderer> backgroundVignette;
    // A running sum: at speed 0.1, an offset of 5 lowers y by 0.5.
    Vector2 textureOffset{0, 0};
    // While this is null, UpdateMaterialOffset leaves textureOffset alone.
    Shared<Material> backgroundMaterial;
    float scrollSpeed = SCROLL_SPEED_PORTRAIT;

    void InitBackground() override;
    void UpdateBackgroundWithConfigData(const Shared<KivoEventsHubSagaMapConfigData>& configData) override;
    void ResizeWithRect(Rect rect) override;
    void UpdateMaterialOffset(float offset) override;
};
