/*
 * Registers the start popup's layoutPrefabs and bgDim fields under their names for reflection,
 * with both types passing false to OwnNode.
 */
#include "dynamicevents/podium/ui/TavoPodiumCompetitionStartController.h"

#include "engine/scene/Reflect.h"
#include "ui/views/KivoBackgroundDimmer.h"

REFLECT(TavoPodiumCompetitionStartElement) { r.OwnNode(false); }

REFLECT(TavoPodiumCompetitionStartController) {
    using C = TavoPodiumCompetitionStartController;
    r.OwnNode(false);
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("bgDim", &C::bgDim);
}
