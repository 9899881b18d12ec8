/*
 * Registers the hold-to-undo tuning values for reflection under their member names; the curve
 * alone goes through a pair of conversions, to text when read and back through the parser when
 * set.
 */
#include "cardtable/input/KivoHoldUndoBehavior.h"

#include "engine/scene/Reflect.h"

REFLECT(KivoHoldUndoBehavior) {
    r.Field("individualUndoThreshold", &KivoHoldUndoBehavior::individualUndoThreshold);
    r.Field("numPromptsToUser", &KivoHoldUndoBehavior::numPromptsToUser);
    r.Field("timeInSecUntilNextUndoClick", &KivoHoldUndoBehavior::timeInSecUntilNextUndoClick);
    // A curve is written in its text form: "time,value;time,value".
    r.Property(
        "delayUntilNextTrigger", [](const KivoHoldUndoBehavior& b) { return b.delayUntilNextTrigger.ToString(); },
        [](KivoHoldUndoBehavior& b, const std::string& t) { b.delayUntilNextTrigger = AnimationCurve::Parse(t); });
}
