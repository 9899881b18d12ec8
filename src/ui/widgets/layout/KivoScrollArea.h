#pragma once
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class RectTransform;

/// Keeps its rectangle over another one: same world position, height and width.
class KivoScrollArea : public Behaviour {
    CORVANE_OBJECT(KivoScrollArea, Behaviour)
  public:
    Ref<RectTransform> targetRectTransform;
    Ref<RectTransform> ourTransform;

  protected:
    void OnStart() override;
    void OnUpdate() override;
};
