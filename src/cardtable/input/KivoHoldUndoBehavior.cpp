#include "cardtable/input/KivoHoldUndoBehavior.h"

#include "engine/scene/Reflect.h"

// TODO(engine): register delayUntilNextTrigger once an AnimationCurve can be a content field.

REFLECT(KivoHoldUndoBehavior) {
    r.Field("individualUndoThreshold", &KivoHoldUndoBehavior::individualUndoThreshold);
    r.Field("numPromptsToUser", &KivoHoldUndoBehavior::numPromptsToUser);
    r.Field("timeInSecUntilNextUndoClick", &KivoHoldUndoBehavior::timeInSecUntilNextUndoClick);
}
