#include "ui/widgets/popups/RotateOverTime.h"

#include "engine/scene/Transform.h"

namespace Quenby::ZOZ {
REFLECT(RotateOverTime) { r.Field("RotationSpeed", &RotateOverTime::RotationSpeed); }

namespace {
// TODO(engine): the engine's fixed physics step; the usual 50 steps a second stand for it.
constexpr float kFixedTimeStep = 0.02f;
}  // namespace

void RotateOverTime::OnUpdate() {
    float z = transform().localEulerAngles().z;
    transform().setLocalEulerAngles({0, 0, z + RotationSpeed * kFixedTimeStep});
}
}  // namespace Quenby::ZOZ
