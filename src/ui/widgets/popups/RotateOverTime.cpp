/*
 * Adds RotationSpeed times the fixed time step to the node's local z angle at each update, zeroing
 * x and y.
 */
#include "ui/widgets/popups/RotateOverTime.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace Quenby::ZOZ {
REFLECT(RotateOverTime) { r.Field("RotationSpeed", &RotateOverTime::RotationSpeed); }

void RotateOverTime::OnUpdate() {
    float z = transform().localEulerAngles().z;
    transform().setLocalEulerAngles({0, 0, z + RotationSpeed * Time::fixedDeltaTime()});
}
}  // namespace Quenby::ZOZ
