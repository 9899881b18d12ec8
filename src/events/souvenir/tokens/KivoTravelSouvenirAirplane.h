#pragma once
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class CanvasGroup;
class Node;
class RectTransform;

namespace Kivo::Scripts::Events::TravelEvents {

/// The airplane that crosses the screen, trailing clouds, before the souvenir map or a souvenir
/// deal comes up: a full-screen element whose blocker hides what changes behind it.
class KivoTravelSouvenirAirplane : public Behaviour {
    CORVANE_OBJECT(KivoTravelSouvenirAirplane, Behaviour)
  public:
    static constexpr float PARTICLES_SCALE_LANDSCAPE = 400.0f;
    static constexpr float PARTICLES_SHAPE_X_SCALE_LANDSCAPE = 10.0f;
    static constexpr float PARTICLES_SHAPE_Y_SCALE_LANDSCAPE = 20.0f;

    Ref<RectTransform> _MapBlocker;
    Ref<CanvasGroup> _canvasGroup;
    Ref<Node> _particles;

    RectTransform* mapBlocker() const { return _MapBlocker.get(); }
    CanvasGroup* canvasGroup() const { return _canvasGroup.get(); }
    Node* particles() const { return _particles.get(); }

    /// Held sideways, the clouds fill the wider screen.
    void AttemptConfigureCloudParticlesLandscape();
};

}  // namespace Kivo::Scripts::Events::TravelEvents

using KivoTravelSouvenirAirplane = Kivo::Scripts::Events::TravelEvents::KivoTravelSouvenirAirplane;
