#pragma once
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Camera;
class KivoEventsHubSagaMapConfigData;

/// The picture far behind an events-hub map's strip, seen by a camera of its own. Each event's
/// map gives it its look; this base only puts it at its depth.
class KivoEventsHubSagaMapBackground : public Behaviour {
    CORVANE_OBJECT(KivoEventsHubSagaMapBackground, Behaviour)
  public:
    static constexpr float BACKGROUND_Z_DEPTH = 300;

    Ref<Camera> _backgroundCamera;
    bool isInitialized = false;

    Camera* backgroundCamera() const { return _backgroundCamera.get(); }

    virtual void InitBackground();
    virtual void UpdateBackgroundWithConfigData(const Shared<KivoEventsHubSagaMapConfigData>& configData);
    virtual void ResizeWithRect(Rect rect);
    virtual void UpdateMaterialOffset(float offset);

  protected:
    void OnCreated() override;
};
