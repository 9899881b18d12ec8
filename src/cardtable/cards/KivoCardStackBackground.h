#pragma once
#include "cardtable/cards/KivoMeshComponents.h"
#include "engine/base/Math.h"
#include "engine/scene/Behaviour.h"

class Material;

/// The card spot drawn under a stack.
class KivoCardStackBackground : public Behaviour {
    CORVANE_OBJECT(KivoCardStackBackground, Behaviour)
  public:
    KivoMeshComponents meshComponents;

    /// Shown only with a material that has a picture; the quad takes the size and UV rectangle.
    void SetBackground(Shared<Material> materialToUse, Vector2 backgroundSize, Rect backgroundUVRect);

  private:
    bool made_ = false;
};
