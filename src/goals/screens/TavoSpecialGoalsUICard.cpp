/*
 * Binds a card's divider reference through reflection and switches that divider on or off,
 * touching its node only when the wanted state differs from the current one.
 */
#include "goals/screens/TavoSpecialGoalsUICard.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"

REFLECT(TavoSpecialGoalsUICard) {
    r.OwnNode(false);
    r.Field("belowCardDividerImage", &TavoSpecialGoalsUICard::belowCardDividerImage);
}

void TavoSpecialGoalsUICard::SetBelowCardDividerActive(bool active) {
    if (belowCardDividerImage && belowCardDividerImage->node().activeSelf() != active)
        belowCardDividerImage->node().SetActive(active);
}
