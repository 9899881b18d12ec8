#pragma once
#include "engine/scene/Behaviour.h"

/// Clips the graphics beneath its node to the shape of the graphic on the same node (through the
/// stencil buffer), also rounded or irregular ones. Ray casts outside the shape miss the children.
class Mask : public Behaviour {
    CORVANE_OBJECT(Mask, Behaviour)
  public:
    /// Draw the masking graphic itself, or use it only as the shape.
    bool showMaskGraphic = true;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
};
