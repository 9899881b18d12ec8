#pragma once
#include "engine/scene/Behaviour.h"

namespace Quenby::ZOZ {
/// Keeps its node spinning about the screen axis by a fixed step a frame (loading spinners).
class RotateOverTime : public Behaviour {
    CORVANE_OBJECT(RotateOverTime, Behaviour)
  public:
    float RotationSpeed = 1;

  protected:
    void OnUpdate() override;
};
}  // namespace Quenby::ZOZ
