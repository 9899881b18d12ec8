/*
 * Places a pointing hand on a board cell and plays its clip until cancelled. A new hint first
 * cancels the old one, so one hand serves all cells.
 */
#include "events/garden/board/KivoRoyalGardenTapHint.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "events/garden/board/KivoRoyalGardenCellViewBase.h"

REFLECT(KivoRoyalGardenTapHint) {
    using T = KivoRoyalGardenTapHint;
    r.Field("tapAnimation", &T::tapAnimation);
    r.Op("CancelTapHint", &T::CancelTapHint);
}

void KivoRoyalGardenTapHint::PlayTapHintForCell(KivoRoyalGardenCellViewBase* cellView) {
    CancelTapHint();
    // The cancel above has already run, so passing null simply hides the hand.
    if (!cellView) return;
    transform().setPosition(cellView->transform().position());
    node().SetActive(true);
    if (tapAnimation) tapAnimation->Play();
}

void KivoRoyalGardenTapHint::CancelTapHint() {
    if (tapAnimation) tapAnimation->Stop();
    node().SetActive(false);
}
