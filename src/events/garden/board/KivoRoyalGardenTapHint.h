#pragma once
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

class ClipPlayer;
class KivoRoyalGardenCellViewBase;

/// The hand that points at one cell during the first visit; its clip plays on its own.
class KivoRoyalGardenTapHint : public Behaviour {
    CORVANE_OBJECT(KivoRoyalGardenTapHint, Behaviour)
  public:
    Ref<ClipPlayer> tapAnimation;

    void PlayTapHintForCell(KivoRoyalGardenCellViewBase* cellView);
    void CancelTapHint();
};
