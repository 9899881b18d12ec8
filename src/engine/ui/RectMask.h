#pragma once
#include "engine/base/Math.h"
#include "engine/scene/Behaviour.h"

/// Clips the graphics beneath its node to its rectangle, cheaply (no stencil; the clip is a
/// scissor and graphics wholly outside are skipped). Nested rectangle masks intersect.
/// Ray casts outside the rectangle miss the children.
class RectMask : public Behaviour {
    CORVANE_OBJECT(RectMask, Behaviour)
  public:
    /// Extra clip margin, left, bottom, right, top (units; positive shrinks).
    Vector4 padding{0, 0, 0, 0};
    /// The clip rectangle in canvas space.
    Rect canvasRect() const;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
};
