/*
 * A prop zone returns itself through a weak link to its pool, destroys itself if that pool is
 * gone, and hides its guide object on start.
 */
#include "events/framework/maps/props/KivoSagaMapPropsZone.h"

#include "engine/scene/Node.h"

REFLECT(KivoSagaMapPropsZone) { r.Field("guideObject", &KivoSagaMapPropsZone::guideObject); }

void KivoSagaMapPropsZone::ReturnToPool() {
    if (Shared<KivoSagaMapPropsZonePool> pool = sourcePool.lock()) {
        pool->Return(Ref<KivoSagaMapPropsZone>(this));
        return;
    }
    Destroy(&node());
}

void KivoSagaMapPropsZone::UpdatePropsZoneGuideObjectVisibility(bool visible) {
    if (guideObject) guideObject->SetActive(visible);
}

void KivoSagaMapPropsZone::OnStart() { UpdatePropsZoneGuideObjectVisibility(false); }
