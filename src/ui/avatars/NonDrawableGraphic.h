#pragma once
#include "engine/ui/Graphic.h"

/// Takes pointer events over its rectangle and draws nothing, so empty parts of a list still drag.
class NonDrawableGraphic : public Graphic {
    CORVANE_OBJECT(NonDrawableGraphic, Graphic)

  protected:
    void PopulateMesh(UIMesh& mesh) override;
};
