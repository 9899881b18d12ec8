/*
 * Adapts the airplane's cloud particles to a landscape screen and leaves them as the scene set
 * them in portrait.
 */
#include "events/souvenir/tokens/KivoTravelSouvenirAirplane.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/views/KivoUIManagerBase.h"

namespace Kivo::Scripts::Events::TravelEvents {

REFLECT(KivoTravelSouvenirAirplane) {
    using T = KivoTravelSouvenirAirplane;
    r.RequireTransform<RectTransform>();
    r.Field("_MapBlocker", &T::_MapBlocker);
    r.Field("_canvasGroup", &T::_canvasGroup);
    r.Field("_particles", &T::_particles);
}

// The node is scaled first, even if it carries no particle system; the emitter's box is set just
// when there is one. Both keep z at 1, so the clouds spread across the screen and not in depth.
void KivoTravelSouvenirAirplane::AttemptConfigureCloudParticlesLandscape() {
    if (!KivoUIManagerBase::isLandscape() || !_particles) return;
    _particles->transform().setLocalScale({PARTICLES_SCALE_LANDSCAPE, PARTICLES_SCALE_LANDSCAPE, 1});
    if (auto* system = _particles->GetComponent<ParticleSystem>()) {
        system->shape = ParticleShape::Box;
        system->shapeScale = {PARTICLES_SHAPE_X_SCALE_LANDSCAPE, PARTICLES_SHAPE_Y_SCALE_LANDSCAPE, 1};
    }
}

}  // namespace Kivo::Scripts::Events::TravelEvents
