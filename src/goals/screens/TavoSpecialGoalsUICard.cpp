#include "goals/screens/TavoSpecialGoalsUICard.h"

#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"

REFLECT(TavoSpecialGoalsUICard) {
    r.OwnNode(false);
    r.Field("belowCardDividerImage", &TavoSpecialGoalsUICard::belowCardDividerImage);
}
